// The response data window (kind 3, tag "3"): the records of one response store in the grid
// "DataGrid", one row per record and one column per response field, captioned with the store's
// label. The user edits cells in place or in the text dialog, pastes, cuts, clears, undoes and
// redoes, finds and replaces; every change is written to the store at once, so the window has
// nothing to save and never refuses to close. Its rules live in ResponseViewRules, below it.
//
// The window holds its survey (the questionnaire and the open store) shared, so that a
// presentation made from it can share it. The question and statistics panes of the main window
// follow its current column while it is the active window.
#pragma once

#include "datastores/DBImport.h"
#include "datastores/SqlLogin.h"
#include "dataview/DataViewCommands.h"
#include "dataview/ResponseViewRules.h"
#include "mainwindow/IWindow.h"
#include "platform/IDocumentCalls.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class CommandBar;
class CommandBarTool;
class DatabaseQuestionPane;
class DatabaseStatPane;
class Grid;
class Prompter;
class SpellingComponent;
class VlmSurvey;

// What the window uses of the rest of the program, handed in by the composition root.
struct DatabaseViewServices {
    // Where the window and its commands ask and tell the user (the program's prompter).
    Prompter* prompter = nullptr;
    // The spelling checker that takes the dictionary of the questionnaire's language when the
    // window comes to the front (not owned).
    SpellingComponent* spelling = nullptr;
    // How the survey of a window opens the questionnaire of a database on a server.
    std::shared_ptr<const QuestionnaireOpening> opening;
    // What the response stores the window opens ask: a login and the survey of a questionnaire
    // without a data table (the program's login form and table picker).
    SqlAsk sqlAsk;
    // The docked panes (made on first use by the main window's pane band).
    std::function<DatabaseQuestionPane*()> questionPane;
    std::function<DatabaseStatPane*()> statPane;
    // The shared find and replace dialog over the active document window, with the proposed text.
    std::function<void(const QString& proposed)> findDialog;
    // The two prompts for a data location: a personal database file (true) or a server's
    // descriptor (false); "" after Cancel.
    std::function<QString(bool local)> promptLocation;
    // The thesaurus for a word: the replacement the user chose, "" for none.
    std::function<QString(QWidget* parent, const QString& word)> thesaurus;
    // Prints the grid after the print dialog, named after the window's caption.
    std::function<void(Grid& grid, const QString& documentName)> printGrid;
    // The windows of later work on the window's survey: the presentation window, the slide show
    // file, the invitation manager. Unset, the user is told the window is not in this version.
    std::function<void(const std::shared_ptr<VlmSurvey>& survey)> openPresentation;
    std::function<void(const std::shared_ptr<VlmSurvey>& survey)> presentWithSlides;
    std::function<void(const std::shared_ptr<VlmSurvey>& survey)> openInvitations;
    // The data-view commands' dialogs and programs (File > New, Save As, the Tools menu's
    // programs, the profile report's viewer).
    DataViewCommandHooks commands;
    // What the record import of the Insert menu uses: its dialogs and other sources.
    DBImport::Hooks importHooks;
    // The main window: its command bar (null while there is none), the document windows it holds
    // (a window opened by DatabaseView_Open and _PromptOpen joins them) and its own activation
    // after a window closes. Empty: no main window (a window shown on its own).
    std::function<CommandBar*()> commandBar;
    std::function<void(QWidget* window)> addDocumentWindow;
    std::function<void()> activateMainWindow;
};

class DatabaseView : public QWidget, public IWindow, public IDocumentCalls {
    Q_OBJECT
public:
    explicit DatabaseView(DatabaseViewServices services, QWidget* parent = nullptr);
    ~DatabaseView() override;

    // Asks for a location (a database file with local, else a server's table) and opens it; true
    // when a location was chosen, whether or not it opened.
    bool Af_PromptOpen(bool UseLocal);
    // Opens the location and loads the grid; false when the store could not be opened or the
    // load failed (the window then closes itself; the store told the user why).
    bool Af_OpenFile(const QString& DataLocation);

    Grid& DataGrid() { return *mGrid; }
    const std::shared_ptr<VlmSurvey>& survey() const { return mSurvey; }
    ResponseViewRules* rules() { return mRules ? &*mRules : nullptr; }

    // "View As Text": the one program-wide choice of labels (true) or codes for coded columns.
    static bool ViewAsText();
    static void setViewAsText(bool on);

    QString Rv_RecordKey(int Row) const;
    void Rv_UpdateDataView();
    void Rv_UpdateStatus();
    void Rv_UpdateStatGrid();
    void Rv_Grid_Refresh();
    void Rv_EditCopy();
    void Rv_EditPaste();
    void Rv_ClearCells(bool PromptUser);
    void Rv_Undo();
    void Rv_Redo();
    void Rv_Find();
    void Rv_Zoom();
    void Rv_AutoFitColumns();

    // Layout of the grid (nothing of it reaches the store).
    void Rv_Grid_HideCols();
    void Rv_Grid_HideRows();
    void Rv_Grid_ShowSpecificCols();
    void Rv_Grid_FreezeColumns();
    void Rv_Grid_UnreezeColumns();
    void Rv_Grid_SetColWidth();
    void Rv_Grid_SetRowHeight();
    void Rv_Grid_SetColorDlg();
    void Rv_Grid_SetFont();

    // Records: a blank one, records imported from a source (0 files, 1 mail, 2 handheld, 3
    // interviews), test records, deleting the selected records (one undo step), the profile report
    // of the selected records.
    void Rv_NewRecBlank();
    void Rv_NewRec(int RecordSource);
    void Rv_InsertTestRecords();
    void Rv_DeleteRecords();
    void Rv_ProfileRecord(const QString& FileName);
    // The in-place editor on the current cell.
    void Rv_DataEntry();

    // Spelling of the typed answers (the columns of "text" and "textarea" questions) of the
    // selection, or of the whole grid when one cell is selected: column by column, top to bottom,
    // each cell with a misspelt word in the spelling dialog; a correction is written whole to the
    // store at once (no undo). Cancel in the dialog stops the check before the next cell.
    void CheckSpelling();
    // The thesaurus on the current cell of a typed-answer column; the replacement chosen is
    // written to the store.
    void CheckThesaurus();
    // The spelling dialog's action: 6 (the user stopped) ends the running check.
    void mSpellcheck_DialogAction(int Action);

    // IWindow.
    bool BandOpen(CommandBarBand& Band, bool& Cancel) override;
    bool CommandHandler(CommandBarTool& Tool) override;
    void UpdateMenus() override;
    bool ComboBoxSelectionChange(CommandBarTool& Tool) override;

    // IDocumentCalls (no Af_Update: the window has no options of its own).
    void Af_Unload(bool& Cancel) override;
    int Af_Find(SearchDescription& Search) override;
    bool Af_Replace(SearchDescription& Search) override;
    void Af_ReplaceAll(SearchDescription& Search) override;

    // Activation (each time the window becomes the active child) and deactivation.
    void Form_Activate();
    void Form_Deactivate();

    // The settings keys of the window.
    static const char* const kViewAsText; // "View As Text"
    static const char* const kHideRecordId; // "Hide Record Id"
    static const char* const kShowQuestionPane; // "Show Question Pane in the Database module"
    static const char* const kShowStatisticsPane; // "Show Statistics Pane in the Database module"

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Form_Load();
    void GetInfoPane();
    void SavePaneSettings();
    void followActivation();
    void closeWindow();
    CommandBar* bar() const;
    // The statistics pane's heading of the active window's current column (null: none).
    void setPaneHeading(std::function<std::optional<QString>()> heading);
    bool toolChecked(const char* name) const;
    // Shows the cells a rules operation wrote; the statistics pane follows them.
    void showChanges();
    // The statistics pane recomputed for the values the grid now holds (when it is shown).
    void followChanges();

    bool FileMenuCommands(CommandBarTool& Tool);
    bool EditMenuCommands(CommandBarTool& Tool);
    bool ViewMenuCommands(CommandBarTool& Tool);
    bool InsertMenuCommands(CommandBarTool& Tool);
    bool FormatMenuCommands(CommandBarTool& Tool);
    bool ToolsMenuCommands(CommandBarTool& Tool);
    bool RecordsMenuCommands(CommandBarTool& Tool);
    bool OtherMenuCommands(CommandBarTool& Tool);
    // The user is told the window is not in this version.
    void notAvailable(const QString& window);

    DatabaseViewServices mServices;
    Prompter& mPrompts;
    QPointer<DatabaseStatPane> mHeadingPane;
    Grid* mGrid;
    std::shared_ptr<VlmSurvey> mSurvey;
    std::optional<ResponseViewRules> mRules;
    bool mIsLoading = false;
    bool mActive = false;
    bool mFollowing = false;
    bool mUnloaded = false;
    QString mEditStartText;
    bool mSpellStopRequested = false;
};

// The response data window as the main window's document kind 3 (File > Open and the recent
// files of ".mdb" files).
struct DocumentWindowKind;
DocumentWindowKind DatabaseView_WindowKind(DatabaseViewServices services);
// A new window on the location, added to the main window; null when it did not open.
DatabaseView* DatabaseView_Open(const DatabaseViewServices& services, const QString& location);
// Prints the grid after the print dialog, the document named documentName (the program's
// DatabaseViewServices::printGrid). Failures are reported as "Rv_Print".
void DatabaseView_PrintGrid(Grid& grid, const QString& documentName);
// A new window on a location the user chooses; the window, or null after Cancel or a failure.
DatabaseView* DatabaseView_PromptOpen(const DatabaseViewServices& services, bool local);
