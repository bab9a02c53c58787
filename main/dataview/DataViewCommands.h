// The commands of the response data that menus and the home page call: create a response
// database (a file beside the questionnaire, or the survey's tables on a database server), mark
// the duplicate respondents in the grid, export the grid under another format, analyse it in a
// workbook, open the response database in the program registered for it, and apply a saved
// chart format. Each command catches and reports its own failures (creating on a server leaves
// them to its caller) and ends silently when the user cancels a dialog.
//
// What lies outside this folder goes through the DataViewCommandHooks each command is handed: the
// dialogs (so tests script them), opening a file with its registered program, and the windows of
// later work (the database window, the presentation's chart). The program's composition root
// makes them once and hands them to the windows that call the commands.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class ChartModel;
class GridStore;
class IDataConnection;
class Prompter;
class Questionnaire;
struct SqlAsk;
class VlmSurvey;
struct QuestionnaireOpening;

struct DataViewCommandHooks {
    // The save dialog: title, types ("mdb|tsv"), default extension; the path or "".
    std::function<QString(const QString& title, const QString& types, const QString& extension)> saveFile;
    // The recent-files dialog: kind, extension, prompt; the path or "".
    std::function<QString(const QString& kind, const QString& extension, const QString& prompt)> chooseRecent;
    // Lets the user choose and open a questionnaire file; false after Cancel or a failure.
    std::function<bool(std::shared_ptr<Questionnaire>& questionnaire)> selectQuestionnaire;
    // Opens the questionnaire file (an older one converted, the path then naming the file saved);
    // false when it was not opened.
    std::function<bool(std::shared_ptr<Questionnaire>& questionnaire, QString& path)> openQuestionnaire;
    // Asks for a data source (the connection descriptor) or "" after Cancel.
    std::function<QString()> promptSqlLocation;
    // Opens the response database (a file or a connection descriptor) in a database window.
    // Default: the user is told where the database is, as no database window is built yet.
    std::function<void(const QString& location)> openDatabaseWindow;
    // Opens the file with the program the desktop registered for it; false when it cannot.
    std::function<bool(const QString& file)> openWithProgram;
    // Whether the desktop has a program registered for files with the extension ("mdb").
    std::function<bool(const QString& extension)> programRegistered;
    // Applies a chart format file to the chart of the active slide. Default: the chart
    // operations' cfx_ApplyTemplate, over the defaults' prompter and the application data.
    std::function<void(ChartModel& chart, const QString& formatFile)> applyChartTemplate;
};

// The working default of every hook, asking through the prompter and opening questionnaires with
// `opening` (the composition root binds openDatabaseWindow to the response data window).
DataViewCommandHooks dataViewCommandDefaults(Prompter& prompts, std::shared_ptr<const QuestionnaireOpening> opening);

// Each command asks and tells the user through the prompter it is handed.

// Creates the survey's tables on a database server for a questionnaire the user chooses and
// opens them (the store asks for a login through `ask`); true when created. Failures of the
// store are reported by it; others reach the caller.
bool VD_CreateSqlDatabase(Prompter& prompts, const SqlAsk& ask, const DataViewCommandHooks& hooks);
// Creates the response database file beside a questionnaire the user chooses (its name with the
// extension "MDB") and opens it; an existing database is offered for viewing, never replaced.
void VD_CreateDatabase(Prompter& prompts, const DataViewCommandHooks& hooks);
// Colours red the grid rows (found by their exact record key in column 1) of the store's
// duplicate records and tells how many there were.
void VD_DeDup(Prompter& prompts, IDataConnection& store, GridStore& grid);
// Saves the grid under the format of the extension the user gives: MDB, SAV, TSV/TXT (tabs),
// CSV (comma and blank), XLSX or XLS (a workbook). Hidden rows and the heading row are written.
void VD_SaveAs(Prompter& prompts, const DataViewCommandHooks& hooks, VlmSurvey& survey, GridStore& grid);
// Writes the grid to a workbook in a temporary file and opens it with its registered program
// (DataViewCommandHooks::openWithProgram).
void VD_AnalyzeWithExcel(
    Prompter& prompts, GridStore& grid, const std::function<bool(const QString& file)>& openWithProgram);
// Opens the survey's response database file (or a copy of the grid in a new one, for stores that
// are no such file) with the program registered for response databases.
void VD_ManageWithAccess(Prompter& prompts, const DataViewCommandHooks& hooks, VlmSurvey& survey, GridStore& grid);
// 9 when a program is registered for response database files (".mdb"), else 0.
int VD_AccessVersion(const DataViewCommandHooks& hooks);
// Asks for a chart format file and applies it to the chart.
void cfx_ApplyTemplate_Dlg(const DataViewCommandHooks& hooks, ChartModel& chart);
