/*
 * Carries out the commands of the data view: making a response database in a file or on an SQL
 * server, marking duplicates, exporting the grid, and handing data to other programs. Dialogs, the
 * opening of questionnaires and the starting of programs are reached through hooks, which
 * dataViewCommandDefaults fills with the program's own functions and a caller may replace. An
 * empty path or location from a hook ends a command without a message. Errors take different ways:
 * several commands only log them, VD_SaveAs shows them, and VD_CreateSqlDatabase leaves them to
 * its caller.
 */
#include "dataview/DataViewCommands.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/ResponseGrid.h"
#include "datastores/VlmSurvey.h"
#include "dataview/DbLoginDialog.h"
#include "files/FileName.h"
#include "files/Shell_Execute.h"
#include "files/fg_SaveAs.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/DesktopDefaults.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "platform/CommonDialogs.h"
#include "platform/VLMExcel.h"
#include "platform/fg_Export.h"
#include "reports/ChartOperations.h"
#include "textlib/String_Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Runs the work and turns an AppError or a lack of memory into a log entry under the procedure's
// name; other exceptions pass through. A return inside the work ends only the work, and the caller
// is not told of a failure, so a command that must know keeps a flag, as VD_DeDup does.
template <typename F> void logged(const char* procedure, F&& work)
{
    try {
        work();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QLatin1String(procedure));
    } catch (const std::bad_alloc&) {
        Debug_Log(7, QStringLiteral("Out of memory"), QLatin1String(procedure));
    }
}

} // namespace

// The hooks hold the prompter by reference, so it must outlive them. The opening is shared and
// kept alive by the copies in the two questionnaire hooks, which dereference it unchecked: it must
// not be null.
DataViewCommandHooks dataViewCommandDefaults(Prompter& prompts, std::shared_ptr<const QuestionnaireOpening> opening)
{
    DataViewCommandHooks hooks;
    hooks.saveFile = [&prompts](const QString& title, const QString& types, const QString& extension) {
        return Prompt_FileSave(prompts, title, types, extension, QString());
    };
    hooks.chooseRecent = [](const QString& kind, const QString& extension, const QString& prompt) {
        return RecentFiles_OpenDlg(kind, extension, prompt);
    };
    hooks.selectQuestionnaire = [&prompts, opening](std::shared_ptr<Questionnaire>& questionnaire) {
        return SelectQuestionnaire(prompts, *opening, questionnaire);
    };
    hooks.openQuestionnaire = [&prompts, opening](std::shared_ptr<Questionnaire>& questionnaire, QString& path) {
        return OpenQuestionnaire(prompts, *opening, questionnaire, path);
    };
    hooks.promptSqlLocation = [&prompts] { return DbLoginDialog::Af_PromptLocation(prompts); };
    hooks.openDatabaseWindow = [&prompts](const QString& location) {
        // The data's own window is not part of this version: the user learns where it is. A
        // database that was there before comes this way too, so nothing is said of making it.
        QString where = location.section(u'|', 0, 0); // never the login of a descriptor
        prompts.message({ QLatin1String("The response database is ready:") + kCrLf + where + kCrLf + kCrLf
                + QLatin1String("Open it from the response data view to add and look at responses."),
            QStringLiteral("Response Database"), PromptIcon::Information });
    };
    hooks.openWithProgram = [&prompts](const QString& file) { return Shell_OpenFile(prompts, file); };
    hooks.programRegistered = [](const QString& extension) { return Desktop_HasProgramForExtension(extension); };
    hooks.applyChartTemplate = [&prompts](ChartModel& chart, const QString& file) {
        ChartOperations(prompts, appData(), App_SetStatusText, MenuState::GetMenuPathText)
            .cfx_ApplyTemplate(chart, file);
    };
    return hooks;
}

// True only when the database was made and its window hook called; a cancelled dialog and a failed
// step both give false. Nothing is caught here, so an AppError reaches the caller.
bool VD_CreateSqlDatabase(Prompter& prompts, const SqlAsk& ask, const DataViewCommandHooks& hooks)
{
    DeepSqlConnection store(prompts, ask);
    const QString location = hooks.promptSqlLocation();
    if (location.isEmpty())
        return false;
    // Connecting comes before the choice of a questionnaire, so a location that cannot be opened
    // ends the command before the user is asked for more.
    if (!store.OpenConnection(location))
        return false;
    // The questionnaire chosen is opened with the program's opening, which makes it.
    std::shared_ptr<Questionnaire> questionnaire;
    if (!hooks.selectQuestionnaire(questionnaire) || !questionnaire)
        return false;
    // The result is kept and not tested at once, so that the connection is closed on success and
    // on failure alike, and before the window hook gets the location.
    const bool created = store.CreateDatabase(*questionnaire);
    store.CloseConnection();
    if (!created)
        return false;
    hooks.openDatabaseWindow(location);
    return true;
}

void VD_CreateDatabase(Prompter& prompts, const DataViewCommandHooks& hooks)
{
    logged("VD_CreateDatabase", [&] {
        QString path = hooks.chooseRecent(QStringLiteral("questionnaire"), appBranding().FileExtension,
            QStringLiteral("Select the Questionnaire to use in creating a new database."));
        if (path.isEmpty())
            return;
        std::shared_ptr<Questionnaire> questionnaire;
        // The path goes in by reference and the opening may change it. The database's name is
        // therefore derived from it only afterwards.
        if (!hooks.openQuestionnaire(questionnaire, path) || !questionnaire)
            return;
        const QString database = FileName_NewExt(path, QStringLiteral("MDB"));
        // File names differ by case here: a database written as ".mdb" is the same database.
        QString existing;
        // The first candidate found wins: where both spellings exist, the one ending in ".MDB" is
        // offered.
        for (const QString& candidate : { database, FileName_NewExt(path, QStringLiteral("mdb")) })
            if (existing.isEmpty() && QFileInfo::exists(candidate))
                existing = candidate;
        if (!existing.isEmpty()) {
            if (prompts.message({ QLatin1String("The database associated with that questionnaire file already exists.")
                        + kCrLf + QLatin1String("Would you like to view it now?"),
                    QStringLiteral("Existing Database"), PromptIcon::Question, PromptButtons::YesNo })
                == PromptAnswer::Yes)
                hooks.openDatabaseWindow(existing);
            // Yes or No, the command ends here, so a database that exists is never created over.
            return;
        }
        std::unique_ptr<IDataConnection> store;
        // This flag alone chooses between the deep and the wide file store. Only the deep one is
        // given the questionnaire's services.
        if (appData().IsDOZedorid)
            store = std::make_unique<DeepJetConnection>(prompts, questionnaire->services());
        else
            store = std::make_unique<JetDataConnection>(prompts);
        if (store->CreateDatabase(*questionnaire, database))
            hooks.openDatabaseWindow(database);
    });
}

// Colours the rows of the records the store reports as duplicates, then tells their number. The
// store does the comparing; the grid only serves to find each key's row.
void VD_DeDup(Prompter& prompts, IDataConnection& store, GridStore& grid)
{
    if (prompts.message({ QLatin1String("This will identify duplicate records in the database and highlight each "
                                        "record's row in red.")
                + kCrLf
                + QLatin1String("(Note: Databases with a small number of fields could easily have respondents "
                                "with identical responses.)"),
            QStringLiteral("Idenitfy Duplicates"), PromptIcon::None, PromptButtons::OkCancel })
        != PromptAnswer::Ok)
        return;
    ResponseGrid rows(grid);
    App_ShowWaitCursor(QStringLiteral("Identifying duplicates"));
    // Drawing is held back while the rows are coloured. It is switched on again outside the logged
    // work, as is the cursor's return, so a failure in the store cannot leave the grid frozen or
    // the wait cursor showing.
    rows.setRedraw(false);
    int count = 0;
    bool done = false;
    logged("VD_DeDup", [&] {
        const CoreCollection duplicates = store.DuplicateRecords();
        count = int(duplicates.Count());
        for (const QVariant& key : duplicates) {
            // The record key exactly: key 1 is not the row of key 10.
            const int row = rows.FindRow(key.toString(), 1, 1);
            // A key without a row in the grid is passed over but stays in the count: with three
            // keys and one of them not shown, two rows turn red and the message says three. Column
            // 0 keeps its colour.
            if (row > 0)
                rows.setCellForeColor(row, 1, row, rows.Cols() - 1, 0x0000FF);
        }
        // Reached only when every key was handled. After an error it stays false and no total is
        // told, though rows coloured before the error stay red.
        done = true;
    });
    rows.setRedraw(true);
    App_RestoreCursor();
    if (!done)
        return;
    QString text
        = String_Plural(count, QStringLiteral("duplicate record was"), QStringLiteral("duplicate records were"));
    // The check for an empty text comes first because at(0) needs a character to read.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    prompts.message({ text + QLatin1String(" identified in the database."), QStringLiteral("Duplicate Records"),
        PromptIcon::Information });
}

void VD_SaveAs(Prompter& prompts, const DataViewCommandHooks& hooks, VlmSurvey& survey, GridStore& grid)
{
    // The list only shapes the dialog, with sav offered under one branding alone. The branches
    // below go by the extension of the name returned, so txt and xls are exported too, although
    // the list has neither.
    const QString types
        = appBranding().IsVelmora() ? QStringLiteral("mdb|sav|tsv|csv|xlsx") : QStringLiteral("mdb|tsv|csv|xlsx");
    const QString file = hooks.saveFile(QStringLiteral("Save As"), types, QStringLiteral("mdb"));
    if (file.isEmpty())
        return;
    App_ShowWaitCursor(QLatin1String("Exporting data to ") + file);
    try {
        // Upper case makes "data.csv" and "DATA.CSV" take the same branch.
        const QString extension = FileName_Ext(file).toUpper();
        const std::shared_ptr<IDataConnection>& store = survey.DataConnection();
        const std::shared_ptr<Questionnaire>& questionnaire = survey.GetQuestionnaire();
        // The mdb and sav exports are the store's work and need the questionnaire. The text and
        // workbook exports read the grid alone, so they also work with no database open.
        const bool needsStore = extension == QLatin1String("MDB") || extension == QLatin1String("SAV");
        // Thrown inside the try, so the user sees it in the same error dialog as a failed export.
        if (needsStore && (!store || !questionnaire))
            throw AppError(91, QStringLiteral("No response database is open."));
        if (extension == QLatin1String("MDB"))
            store->SaveAsMDB(*questionnaire, grid, file);
        else if (extension == QLatin1String("SAV"))
            store->SaveAsSPSS(*questionnaire, grid, file);
        else if (extension == QLatin1String("TSV") || extension == QLatin1String("TXT"))
            fg_SaveAs(grid, file, QStringLiteral("\t"), 0, 2, false);
        else if (extension == QLatin1String("CSV"))
            fg_SaveAs(grid, file, QStringLiteral(", "), 0, 2, false);
        else if (extension == QLatin1String("XLSX") || extension == QLatin1String("XLS"))
            fg_FileExportXLS(prompts, grid, file);
        else {
            // For an unknown extension nothing is written: the case is logged and the user is told
            // which types can be chosen.
            Debug_IllegalCase(file, QStringLiteral("Save As"));
            prompts.message({ QLatin1String("The responses cannot be saved as \"") + QFileInfo(file).fileName()
                    + QLatin1String("\": choose a file type (mdb, sav, tsv, txt, csv or xlsx)."),
                QStringLiteral("Save As"), PromptIcon::Information });
        }
    } catch (const AppError& e) {
        Debug_ErrorDialog(e.number(), e.text(), QStringLiteral("exporting database"));
    }
    // Placed after the catch, so the cursor comes back after an export that failed with an
    // AppError as well.
    App_RestoreCursor();
}

// Writes the grid to a new temporary workbook and passes its path to the given function. When the
// workbook cannot be started, filled or saved, the command ends without opening anything.
void VD_AnalyzeWithExcel(
    Prompter& prompts, GridStore& grid, const std::function<bool(const QString& file)>& openWithProgram)
{
    logged("VD_AnalyzeWithExcel", [&] {
        VLMExcel workbook(prompts);
        if (!workbook.Success())
            return;
        if (!workbook.AddSheetVS(grid, QString(), true))
            return;
        // Qt replaces the six X with characters that make the name unique. The ending stays
        // ".xlsx", by which a program for the file can be found.
        QTemporaryFile file(QDir::tempPath() + QLatin1String("/Responses-XXXXXX.xlsx"));
        file.setAutoRemove(false); // the program that opens it reads it after this returns
        if (!file.open())
            throw AppError(75, QStringLiteral("No temporary file for the workbook can be made."));
        // The name exists only once the file is open. It is then closed, so that the workbook can
        // write to the same path.
        const QString path = file.fileName();
        file.close();
        if (!workbook.SaveAs(path))
            return;
        openWithProgram(path);
    });
}

// No real version is looked up: the answer is 9 when a program is registered for mdb files and 0
// when there is none or the question itself fails. VD_ManageWithAccess tests for less than 9, so
// only these two values matter.
int VD_AccessVersion(const DataViewCommandHooks& hooks)
{
    try {
        return hooks.programRegistered(QStringLiteral("mdb")) ? 9 : 0;
    } catch (...) {
        return 0;
    }
}

void VD_ManageWithAccess(Prompter& prompts, const DataViewCommandHooks& hooks, VlmSurvey& survey, GridStore& grid)
{
    logged("VD_ManageWithAccess", [&] {
        if (VD_AccessVersion(hooks) < 9) {
            prompts.message({ QStringLiteral("No program for response database files (.mdb) is installed. Install "
                                             "one (for example a database browser for SQLite files) to use this "
                                             "feature."),
                QStringLiteral("Response Database Program"), PromptIcon::Information });
            return;
        }
        const std::shared_ptr<IDataConnection>& store = survey.DataConnection();
        if (!store)
            throw AppError(91, QStringLiteral("No response database is open."));
        // A store of this type, or one derived from it, already keeps its data in such a file, so
        // that file is opened directly. The data of any other store is first exported to a file
        // the user names.
        if (dynamic_cast<JetDataConnection*>(store.get())) {
            hooks.openWithProgram(store->DataSource());
            return;
        }
        const QString file = hooks.saveFile(
            QStringLiteral("Specify the local database filename"), QStringLiteral("mdb"), QStringLiteral("mdb"));
        // The questionnaire is tested as well because the export below dereferences it.
        if (file.isEmpty() || !survey.GetQuestionnaire())
            return;
        store->SaveAsMDB(*survey.GetQuestionnaire(), grid, file);
        // The file's presence decides, so no program is started when the export left nothing on
        // disk.
        if (QFileInfo::exists(file))
            hooks.openWithProgram(file);
    });
}

void cfx_ApplyTemplate_Dlg(const DataViewCommandHooks& hooks, ChartModel& chart)
{
    logged("cfx_ApplyTemplate_Dlg", [&] {
        const QString file = hooks.chooseRecent(
            QStringLiteral("Chart Format"), QStringLiteral("chf"), QStringLiteral("Open a Chart Slide Format"));
        // An empty name means no format was chosen, and the chart stays as it is.
        if (!file.isEmpty())
            hooks.applyChartTemplate(chart, file);
    });
}
