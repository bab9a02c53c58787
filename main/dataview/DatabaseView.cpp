/*
 * Shows the response records of one survey in a grid, lets the user edit them, and carries out the
 * menu commands aimed at that window. Opening connects the survey, builds the editing rules over
 * the grid's own data, fills that data from the store, and then starts following the window's
 * activation. Edits and commands go to the rules, which change the data behind the grid; the cells
 * are then repainted, the statistics recounted and Undo and Redo set afresh. The command bar and
 * panes come from the services, so the window drives them while it is active and lets go when it
 * is not. A failed opening closes the window, so callers must not count on it afterwards.
 */
#include "dataview/DatabaseView.h"

#include "appenv/App_Spelling.h"
#include "appenv/ApplicationData.h"
#include "datastores/VlmSurvey.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppWaitCursor.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "host/gui/GridPrint.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/RecentFiles.h"
#include "model/IDataConnection.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "platform/SearchDescription.h"
#include "platform/TextPrompter.h"
#include "platform/fg_Export.h"
#include "platform/fg_Helpers.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

// These texts are the keys the settings are stored under, so rewording one would lose sight of the
// choice already saved.
const char* const DatabaseView::kViewAsText = "View As Text";
const char* const DatabaseView::kHideRecordId = "Hide Record Id";
const char* const DatabaseView::kShowQuestionPane = "Show Question Pane in the Database module";
const char* const DatabaseView::kShowStatisticsPane = "Show Statistics Pane in the Database module";

namespace {

// A twip is 1/1440 inch, so the heading column is about 0.17 inch wide and the zoom box below a
// little over 2 inches high.
constexpr int kHeadingColumnTwips = 250;
// The limit is in characters and is exclusive: on a double-click a text of 101 characters opens
// the zoom box, one of exactly 100 does not.
constexpr int kZoomAfter = 100;
constexpr int kZoomHeightTwips = 3000;
const QLatin1String kNoQuestion("[No Question associated with this column]");

} // namespace

// The prompter is taken from mServices and not from the parameter, which has been moved from by
// then. Members are initialised in the order they are declared, so mServices must stay declared
// before mPrompts. The prompter pointer must not be null, as it is dereferenced here.
DatabaseView::DatabaseView(DatabaseViewServices services, QWidget* parent)
    : QWidget(parent)
    , mServices(std::move(services))
    , mPrompts(*mServices.prompter)
    , mGrid(new Grid(this))
{
    setObjectName(QStringLiteral("DatabaseView"));
    // Closing the window also deletes it, which is why the opening functions at the end hold it
    // through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentWindows::setKind(this, DocumentKind::ResponseData);
    mGrid->setObjectName(QStringLiteral("DataGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGrid);
    // One rectangular block of cells is the selection; typing starts an edit.
    mGrid->setSelectionMode(Grid::SelectionFree);
    mGrid->setEditable(true);
    // Two filters are needed because Qt delivers keys to the view that has the focus but mouse
    // events to its viewport; eventFilter tells them apart by the watched object.
    mGrid->view()->installEventFilter(this);
    mGrid->view()->viewport()->installEventFilter(this);

    // An edit starts only if the rules give a length for the cell. No rules yet, or no length from
    // them, cancels the edit before an editor opens.
    connect(mGrid, &Grid::beforeEdit, this, [this](int row, int col, bool* cancel) {
        guarded(QStringLiteral("DataGrid_StartEdit"), [&] {
            const std::optional<int> length = mRules ? mRules->EditStart(row, col) : std::nullopt;
            if (!length) {
                *cancel = true;
                return;
            }
            // The text before the edit is kept because the grid holds the new text by the time
            // afterEdit comes, and the rules are given both.
            mEditStartText = mGrid->TextMatrix(row, col);
            mGrid->editing().setEditMaxLength(*length);
        });
    });
    connect(mGrid, &Grid::afterEdit, this, [this](int row, int col) {
        if (!mRules)
            return;
        App_SetStatusText(QStringLiteral("Writing changes to the database"));
        // The rules work on the data directly, without the grid noticing, so the cell has to be
        // reported as changed afterwards. Statistics and the Undo state come last, since both
        // depend on what the rules did.
        mRules->EditEnded(row, col, mGrid->TextMatrix(row, col), mEditStartText);
        mGrid->cellsChanged({ row, col, row, col });
        followChanges();
        UpdateMenus();
    });
    connect(mGrid, &Grid::selChange, this, [this] {
        // Filling the grid can move the selection many times; while loading, the rows and rules
        // are not yet fit to be reported on.
        if (mIsLoading)
            return;
        Rv_UpdateStatus();
        UpdateMenus();
    });
    connect(mGrid, &Grid::rowColChange, this, [this] {
        // The panes also serve other windows, so one that is not active must leave them alone.
        if (mIsLoading || !mActive)
            return;
        if (toolChecked("miVStatisticsPane"))
            Rv_UpdateStatGrid();
    });
}

DatabaseView::~DatabaseView()
{
    // The heading function given to the pane captures this window, so it must be withdrawn before
    // the window goes. A close has already done so through Form_Deactivate; this covers a window
    // deleted while still active.
    if (mActive)
        setPaneHeading(nullptr);
}

// --- Settings ----------------------------------------------------------------------------------

bool DatabaseView::ViewAsText()
{
    // The setting is read on each call and not kept in a field, so all database windows share one
    // choice and a change made in one is seen by the next to ask.
    return AppCon_IsYes(QLatin1String(kViewAsText));
}

void DatabaseView::setViewAsText(bool on)
{
    AppCon_SetVal(QLatin1String(kViewAsText), on ? QStringLiteral("YES") : QStringLiteral("NO"));
}

// An empty function withdraws the heading. The pane that received it is remembered in
// mHeadingPane, so that the withdrawal reaches that same pane.
void DatabaseView::setPaneHeading(std::function<std::optional<QString>()> heading)
{
    // The pane is asked for only when the window becomes active; it is cleared on the pane that
    // was given the heading, never made for that.
    const bool clearing = !heading;
    if (!clearing && mServices.statPane)
        mHeadingPane = mServices.statPane();
    if (mHeadingPane)
        mHeadingPane->setActiveColumnHeading(std::move(heading));
    // The flag was taken at the top because the function has been moved from by now and can no
    // longer be tested.
    if (clearing)
        mHeadingPane = nullptr;
}

// The result is null when no command bar service was given, so callers test it before use.
CommandBar* DatabaseView::bar() const
{
    return mServices.commandBar ? mServices.commandBar() : nullptr;
}

// A missing bar or tool counts as unchecked. Without a command bar the statistics are therefore
// not recounted after an edit.
bool DatabaseView::toolChecked(const char* name) const
{
    CommandBar* b = bar();
    CommandBarTool* tool = b ? b->findTool(QLatin1String(name)) : nullptr;
    return tool && tool->checked();
}

// --- Opening -----------------------------------------------------------------------------------

bool DatabaseView::Af_PromptOpen(bool UseLocal)
{
    // An empty location comes from a missing data access installation, a missing prompt service or
    // a prompt that yields nothing, and each of these closes the window. True means that a
    // location was chosen and tried; whether the survey connected is seen from the rules.
    return guarded(QStringLiteral("DatabaseView.Af_PromptOpen"), false, [&] {
        const QString location = appData().IsMdacInstalled(mPrompts) && mServices.promptLocation
            ? mServices.promptLocation(UseLocal)
            : QString();
        if (location.isEmpty()) {
            closeWindow();
            return false;
        }
        Af_OpenFile(location);
        return true;
    });
}

bool DatabaseView::Af_OpenFile(const QString& DataLocation)
{
    // The steps run in a fixed order: installation check, connection, then loading the grid. A
    // false from any of them leads to the close below, so the caller has nothing to tidy up.
    const bool opened = guarded(QStringLiteral("DatabaseView.Af_OpenFile"), false, [&] {
        if (!appData().IsMdacInstalled(mPrompts))
            return false;
        const AppWaitCursor wait;
        // The survey is shared because the rules and other windows are handed it too. It is
        // dropped again if it cannot be initialised, so a null mSurvey means not connected to the
        // rest of the class.
        mSurvey = std::make_shared<VlmSurvey>(mPrompts, mServices.opening, mServices.sqlAsk);
        if (!mSurvey->Initialize(DataLocation)) {
            mSurvey.reset();
            return false;
        }
        App_SetStatusText(QStringLiteral("Connected to the database"));
        // Locations that are not files stay out of the recent files list. The entry is made before
        // the grid is loaded, so a file that connects but fails to load is still listed.
        if (VlmSurvey::KindOfLocation(DataLocation) == VlmSurvey::LocationKind::File)
            RecentFiles_Add(DataLocation);
        return Form_Load();
    });
    // The close stands outside the guarded block so that it happens whichever step failed.
    if (!opened)
        closeWindow();
    return opened;
}

bool DatabaseView::Form_Load()
{
    // While this is set, the selection handlers and followChanges do nothing, so the half-filled
    // grid is not counted or described.
    mIsLoading = true;
    const bool loaded = guarded(QStringLiteral("DatabaseView.Form_Load"), false, [&] {
        try {
            // The rules are bound to the grid's data and to this survey, and must exist before
            // Rv_UpdateDataView below, which returns at once without them. A second load replaces
            // them.
            mRules.emplace(mPrompts, mGrid->data(), mSurvey);
            // Painting is off during the fill, and both ways out, the normal end and the catch,
            // turn it on again; a new early return would have to do the same.
            mGrid->setRedraw(false);
            App_SetStatusText(QStringLiteral("Opening Database"));
            // The pane may still show figures counted for another window.
            if (mServices.statPane)
                if (DatabaseStatPane* pane = mServices.statPane())
                    pane->Clear();
            IDataConnection& store = *mSurvey->DataConnection();
            Questionnaire* questionnaire = mSurvey->GetQuestionnaire().get();
            // The store fills the data; the grid shows it afresh in one pass.
            mGrid->fillStore([&](GridStore& data) { store.FillGrid(data, questionnaire); });
            setWindowTitle(store.Label());
            // This follows the fill because it works on the filled cells and then fits the answer
            // columns to their texts. The heading and Record Id widths are set after it.
            Rv_UpdateDataView();
            mGrid->setColWidth(0, kHeadingColumnTwips);
            // Column 0 is the row heading, column 1 the record id, and the answers start at column
            // 2. A hidden record id gets width 0 and is not removed, so the answers keep their
            // column numbers.
            if (mGrid->Cols() > 1) {
                if (AppCon_IsYes(QLatin1String(kHideRecordId)))
                    mGrid->setColWidth(1, 0);
                else
                    mGrid->setTextMatrix(0, 1, QStringLiteral("Record Id"));
            }
            mGrid->setRedraw(true);
            return true;
        } catch (const AppError& e) {
            // Painting comes back before the message, so the window behind the dialog is not left
            // frozen.
            mGrid->setRedraw(true);
            Debug_ErrorDialog(e.number(), e.text(), QStringLiteral("processing database"));
            return false;
        }
    });
    // The flag is cleared on failure as well, and before activation, whose selection of the first
    // answer should reach the handlers.
    mIsLoading = false;
    if (!loaded)
        return false;
    // Activation is followed only after a good load, because Form_Activate reads the survey, the
    // rules and the filled cells.
    followActivation();
    mGrid->setFocus();
    return true;
}

void DatabaseView::closeWindow()
{
    // The flag goes up before the close, since closing can make the area announce activations and
    // the handler must not activate this window again.
    mUnloaded = true;
    // Inside an MDI area the frame around the window is closed, which closes this widget with it;
    // closing the widget alone would leave the frame behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
    } else {
        close();
    }
}

// --- Grid ----------------------------------------------------------------------------------------

QString DatabaseView::Rv_RecordKey(int Row) const
{
    return mRules ? mRules->RecordKey(Row) : QString();
}

void DatabaseView::Rv_UpdateDataView()
{
    if (!mRules)
        return;
    // Puts the cells into text or code form as the setting says. The rules change the data
    // underneath, so the whole grid is reported as changed.
    mRules->UpdateDataView(ViewAsText());
    mGrid->cellsChanged({ 0, 0, mGrid->Rows() - 1, mGrid->Cols() - 1 });
    // Row 0 holds the headings, so more than one row means at least one record to fit the columns
    // to.
    if (mGrid->Rows() > 1)
        Rv_AutoFitColumns();
}

void DatabaseView::Rv_AutoFitColumns()
{
    guarded(QStringLiteral("Rv_AutoFitColumns"), [&] {
        // The fit starts at column 2, which keeps the narrow heading column as it is and a hidden
        // record id at width 0. With two columns or fewer there are no answers to fit.
        if (mGrid->Cols() <= 2)
            return;
        mGrid->setAutoSizeMode(Grid::AutoSizeColWidth);
        mGrid->autoSize(2, mGrid->Cols() - 1);
    });
}

void DatabaseView::Rv_UpdateStatus()
{
    guarded(QStringLiteral("Rv_UpdateStatus"), [&] {
        const GridRect sel = mGrid->selection();
        // Without a current cell the selection means nothing, so -1 is passed for both rows; with
        // rows 3 to 5 selected, 3 and 5 are passed.
        const bool none = mGrid->Row() < 0;
        App_SetStatusText(ResponseViewRules::StatusText(mGrid->store(), none ? -1 : sel.row1, none ? -1 : sel.row2));
    });
}

// Fills the question and statistics panes for the current column. Either pane may be absent, and
// each is then passed over by itself.
void DatabaseView::Rv_UpdateStatGrid()
{
    guarded(QStringLiteral("Rv_UpdateStatGrid"), [&] {
        if (!mRules)
            return;
        DatabaseQuestionPane* questionPane = mServices.questionPane ? mServices.questionPane() : nullptr;
        DatabaseStatPane* statPane = mServices.statPane ? mServices.statPane() : nullptr;
        const int col = mGrid->Col();
        // The column is checked against the grid first, as it can be -1 when there is no current
        // cell; the key is then empty and the next test catches it.
        const QString field = col >= 0 && col < mGrid->Cols() ? mGrid->colKey(col) : QString();
        // The row heading and the record id belong to no question. The statistics are cleared here
        // so that those of the previous column do not stay on show.
        if (field.isEmpty() || field == QLatin1String("RecordId") || col <= 1) {
            if (questionPane)
                questionPane->setQuestionText(kNoQuestion);
            if (statPane)
                statPane->Clear();
            return;
        }
        const std::shared_ptr<IQuestion> question = mRules->QuestionOfColumn(col);
        if (!question)
            return;
        if (statPane)
            statPane->CalculateStats(*mGrid, question.get());
        // The column's key goes along with the request, so the text can be that of one field
        // within the question.
        if (questionPane)
            questionPane->setQuestionText(question->GetQuestionText(field));
    });
}

// Reads the records again from the store, as after an undone step on whole records, without losing
// the column layout the user has set up.
void DatabaseView::Rv_Grid_Refresh()
{
    if (!mSurvey || !mSurvey->DataConnection())
        return;
    guarded(QStringLiteral("Rv_Grid_Refresh"), [&] {
        IDataConnection& store = *mSurvey->DataConnection();
        Questionnaire* questionnaire = mSurvey->GetQuestionnaire().get();
        // The columns keep their lists and widths: the store refills the texts only.
        std::vector<GridColumn> columns;
        // The columns are copied before the refill, which may replace them.
        for (int c = 0; c < mGrid->Cols(); ++c)
            columns.push_back(mGrid->store().column(c));
        mGrid->fillStore([&](GridStore& data) {
            store.FillGrid(data, questionnaire);
            // A column gets its old settings back only if the same key is still at the same
            // position. If the store now gives more columns than before, the extra ones keep what
            // the fill gave them.
            for (int c = 0; c < data.cols() && c < int(columns.size()); ++c)
                if (data.column(c).key == columns[size_t(c)].key) {
                    // Assigning the old column must not bring back an old heading, so the freshly
                    // read one is set aside and written again after the assignment.
                    const QString heading = data.text(0, c);
                    data.column(c) = columns[size_t(c)];
                    data.setText(0, c, heading);
                }
        });
        // The fill has rewritten the headings, so the Record Id caption is put back. If the column
        // is hidden, its restored width of 0 hides it and no caption is needed.
        if (mGrid->Cols() > 1 && !AppCon_IsYes(QLatin1String(kHideRecordId)))
            mGrid->setTextMatrix(0, 1, QStringLiteral("Record Id"));
    });
    Rv_UpdateStatus();
    followChanges();
}

// For changes whose extent is not known here, such as a paste, an undo or a replace of all
// matches: the whole grid is repainted, then the statistics are counted.
void DatabaseView::showChanges()
{
    mGrid->cellsChanged({ 0, 0, mGrid->Rows() - 1, mGrid->Cols() - 1 });
    followChanges();
}

// Call this after the data has changed, not before. It costs nothing when the statistics pane is
// switched off, the window is not active or the grid is still loading.
void DatabaseView::followChanges()
{
    // The statistics pane counts the values the grid holds now.
    if (!mIsLoading && mActive && toolChecked("miVStatisticsPane"))
        Rv_UpdateStatGrid();
}

// --- Editing -------------------------------------------------------------------------------------

void DatabaseView::Rv_EditCopy()
{
    guarded(QStringLiteral("Rv_EditCopy"), [&] {
        DatabaseStatPane* statPane = mServices.statPane ? mServices.statPane() : nullptr;
        QWidget* focus = QApplication::focusWidget();
        // With the focus inside the statistics pane, Copy takes the figures there; otherwise it
        // takes the selected answers.
        if (statPane && focus && statPane->isAncestorOf(focus)) {
            fg_EditCopy(statPane->statGrid());
            return;
        }
        fg_EditCopy(*mGrid);
    });
}

void DatabaseView::Rv_EditPaste()
{
    if (!mRules)
        return;
    guarded(QStringLiteral("Rv_EditPaste"), [&] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // A clipboard without text, such as one holding only a picture, is told to the user and
        // leaves the cells as they were.
        if (!data || !data->hasText()) {
            mPrompts.message({ QStringLiteral("Only Text can be pasted into the grid."), QStringLiteral("Text Only"),
                PromptIcon::Information });
            return;
        }
        mRules->Paste(mGrid->selection(), data->text());
        showChanges();
        UpdateMenus();
    });
}

// PromptUser is handed on to the rules: Cut passes false, as the text has just been copied, while
// Edit > Clear and the Delete key pass true.
void DatabaseView::Rv_ClearCells(bool PromptUser)
{
    if (!mRules)
        return;
    mRules->Clear(mGrid->selection(), PromptUser);
    showChanges();
    UpdateMenus();
}

void DatabaseView::Rv_Undo()
{
    if (!mRules)
        return;
    // The kind of step is asked before the undo, because afterwards the rules would answer for the
    // step that comes next.
    const bool records = mRules->UndoIsRecords();
    mRules->Undo();
    // A step on whole records changes which rows there are, so the grid is read again from the
    // store; for changes to cells a repaint is enough.
    if (records)
        Rv_Grid_Refresh();
    showChanges();
    UpdateMenus();
}

void DatabaseView::Rv_Redo()
{
    if (!mRules)
        return;
    // As in Rv_Undo, the kind of step must be known before Redo uses it up.
    const bool records = mRules->RedoIsRecords();
    mRules->Redo();
    if (records)
        Rv_Grid_Refresh();
    showChanges();
    UpdateMenus();
}

void DatabaseView::Rv_Zoom()
{
    guarded(QStringLiteral("Rv_Zoom"), [&] {
        const int row = mGrid->Row();
        const int col = mGrid->Col();
        // Zoom is for answers alone: the heading row, the row heading and the record id are left
        // out.
        if (!mRules || row <= 0 || col <= 1)
            return;
        const QString shown = mRules->ZoomText(row, col);
        TextPrompter prompter(mPrompts);
        prompter.Af_Open(shown, mGrid->colKey(col), kZoomHeightTwips);
        // The cell is written only if the text differs from what was shown, so leaving the box
        // without a change adds no step to undo.
        if (prompter.TextString != shown) {
            // The old value passed is the grid's own text for the cell, not the text the zoom box
            // showed.
            mRules->UpdateCell(row, col, prompter.TextString, mGrid->TextMatrix(row, col));
            mGrid->cellsChanged({ row, col, row, col });
            followChanges();
            UpdateMenus();
        }
    });
}

// --- Find and replace ----------------------------------------------------------------------------

void DatabaseView::Rv_Find()
{
    guarded(QStringLiteral("Rv_Find"), [&] {
        QString proposed;
        // The current cell's text is proposed as the search text. Unlike Zoom, this accepts the
        // record id in column 1; on a heading the proposal stays empty.
        if (mGrid->Row() >= 1 && mGrid->Col() >= 1)
            proposed = fg_GetCellText(*mGrid, mGrid->Row(), mGrid->Col());
        if (mServices.findDialog)
            mServices.findDialog(proposed);
    });
}

// Gives the row of the match, or -1 when there is none. A status message left in the search
// description is the sign that nothing was found.
int DatabaseView::Af_Find(SearchDescription& Search)
{
    return guarded(QStringLiteral("DatabaseView.Af_Find"), -1, [&] {
        if (mGrid->Rows() <= 1) {
            Search.StatusMessage = QStringLiteral("No data to search");
            return -1;
        }
        // The search starts at the current cell. A row of -1 or 0 becomes 1, to stay off the
        // headings; a column of -1 becomes 1, but 0 is kept.
        int32_t row = mGrid->Row() < 1 ? 1 : mGrid->Row();
        int32_t col = mGrid->Col() < 0 ? 1 : mGrid->Col();
        Search.FindInGrid(*mGrid, row, col);
        return Search.StatusMessage.isEmpty() ? row : -1;
    });
}

bool DatabaseView::Af_Replace(SearchDescription& Search)
{
    if (!mRules)
        return false;
    const int row = mGrid->Row() < 1 ? 1 : mGrid->Row();
    const int col = mGrid->Col() < 0 ? 1 : mGrid->Col();
    const bool on = mRules->ReplaceCell(Search, row, col);
    // In a grid without records the start row is still raised to 1 while Rows() is 1, so the test
    // 1 < 1 fails and no cell outside the grid is reported.
    if (row < mGrid->Rows() && col < mGrid->Cols())
        mGrid->cellsChanged({ row, col, row, col });
    followChanges();
    UpdateMenus();
    return on;
}

void DatabaseView::Af_ReplaceAll(SearchDescription& Search)
{
    if (!mRules)
        return;
    // The selection moves with each match, so painting stays off until all of them are done.
    mGrid->setRedraw(false);
    // The current cell ends on the last match.
    mRules->ReplaceAll(Search, [this](int row, int col) { mGrid->select(row, col, row, col); });
    mGrid->setRedraw(true);
    showChanges();
    UpdateMenus();
}

// --- Commands ------------------------------------------------------------------------------------

bool DatabaseView::BandOpen(CommandBarBand&, bool&)
{
    return true;
}

bool DatabaseView::ComboBoxSelectionChange(CommandBarTool&)
{
    return false;
}

// Needed after each change the rules make, as it may have added or used up a step. Before the
// rules exist the two tools are left as they are.
void DatabaseView::UpdateMenus()
{
    guarded(QStringLiteral("UpdateMenus"), [&] {
        CommandBar* b = bar();
        if (!b || !mRules)
            return;
        b->tool(QStringLiteral("miEUndo")).setEnabled(mRules->CanUndo());
        b->tool(QStringLiteral("miERedo")).setEnabled(mRules->CanRedo());
    });
}

// Sends a command to the method for its category. False means that this window did not handle it,
// as for Help and unknown categories.
bool DatabaseView::CommandHandler(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("DatabaseView CommandHandler"), false, [&] {
        const QString& category = Tool.category();
        if (category == QLatin1String("File"))
            return FileMenuCommands(Tool);
        if (category == QLatin1String("Edit"))
            return EditMenuCommands(Tool);
        if (category == QLatin1String("View"))
            return ViewMenuCommands(Tool);
        if (category == QLatin1String("Insert"))
            return InsertMenuCommands(Tool);
        if (category == QLatin1String("Format"))
            return FormatMenuCommands(Tool);
        if (category == QLatin1String("Tools"))
            return ToolsMenuCommands(Tool);
        if (category == QLatin1String("Records"))
            return RecordsMenuCommands(Tool);
        if (category == QLatin1String("Help"))
            return false;
        if (category == QLatin1String("Other"))
            return OtherMenuCommands(Tool);
        return false;
    });
}

bool DatabaseView::FileMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("FileMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miFNewShortcut")) {
            VD_CreateDatabase(mPrompts, mServices.commands);
        } else if (name == QLatin1String("miFSave")) {
            mPrompts.message({ QStringLiteral("Databases are saved continuously as you make changes to them.\r\nChoose "
                                              "Save As... if you want to save the database to a different format."),
                QStringLiteral("File Save"), PromptIcon::Information });
        } else if (name == QLatin1String("miFSaveAs")) {
            VD_SaveAs(mPrompts, mServices.commands, *mSurvey, mGrid->data());
        } else if (name == QLatin1String("miFPrint")) {
            if (mServices.printGrid)
                mServices.printGrid(*mGrid, windowTitle());
        } else if (name == QLatin1String("miFPageSetup") || name == QLatin1String("miFSend")) {
            // Nothing: the grid has no page set-up of its own.
        } else if (name == QLatin1String("miFPreviewInBrowser")
            || name == QLatin1String("miFPreviewInBrowserShortcut")) {
            // Both commands produce the page from the grid's present look; the last argument is
            // true for the menu command and false for the shortcut.
            fg_SaveAsHTML(mPrompts, mGrid->store(), fg_Look(*mGrid), mSurvey->DataConnection()->Label(),
                name == QLatin1String("miFPreviewInBrowser"));
        } else {
            return false;
        }
        return true;
    });
}

bool DatabaseView::EditMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("EditMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miEUndo")) {
            Rv_Undo();
        } else if (name == QLatin1String("miERedo")) {
            Rv_Redo();
        } else if (name == QLatin1String("miECut")) {
            // The copy must come before the clearing. It takes the answer grid directly, not
            // through Rv_EditCopy, so Cut copies the same cells it clears even when the focus is
            // in the statistics pane.
            fg_EditCopy(*mGrid);
            Rv_ClearCells(false);
        } else if (name == QLatin1String("miECopy")) {
            Rv_EditCopy();
        } else if (name == QLatin1String("miEPaste")) {
            Rv_EditPaste();
        } else if (name == QLatin1String("miEClear")) {
            Rv_ClearCells(true);
        } else if (name == QLatin1String("miESelectAll")) {
            fg_SelectAll(*mGrid);
        } else if (name == QLatin1String("miEFind") || name == QLatin1String("miEReplace")) {
            Rv_Find();
        } else if (name == QLatin1String("miEFindAgain")) {
            mPrompts.message({ QStringLiteral("Feature not implemented"), appEnv().productNameLong() });
        } else {
            // An unknown name in this category is reported and still counts as handled, whereas
            // the File, View, Tools and Other categories return false for one.
            Debug_IllegalCase(name, QStringLiteral("EditMenuCommands"));
        }
        return true;
    });
}

bool DatabaseView::ViewMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("ViewMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miVZoom")) {
            Rv_Zoom();
        } else if (name == QLatin1String("miVChoiceLabels")) {
            // The setting and the check mark are turned together, and the grid is redone
            // afterwards because Rv_UpdateDataView reads the setting.
            setViewAsText(!ViewAsText());
            Tool.setChecked(!Tool.checked());
            Rv_UpdateDataView();
        } else if (name == QLatin1String("miVQuestionPane")) {
            Tool.setChecked(!Tool.checked());
            if (CommandBar* b = bar())
                b->band(QStringLiteral("tbDBQst")).setVisible(Tool.checked());
            // SavePaneSettings reads the check marks, so the tool has to be turned before it is
            // called.
            SavePaneSettings();
        } else if (name == QLatin1String("miVStatisticsPane")) {
            Tool.setChecked(!Tool.checked());
            if (DatabaseStatPane* pane = mServices.statPane ? mServices.statPane() : nullptr) {
                if (Tool.checked())
                    pane->ShowStats();
                else
                    pane->HideStats();
            }
            SavePaneSettings();
        } else if (name == QLatin1String("miVRefresh")) {
            Rv_Grid_Refresh();
        } else if (name == QLatin1String("miVTableGridLines")) {
            Tool.setChecked(!Tool.checked());
            mGrid->appearance().setGridLines(Tool.checked());
        } else {
            return false;
        }
        return true;
    });
}

bool DatabaseView::InsertMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("InsertMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        // The commands for files and for members both pass 0; Form_Activate enables one or the
        // other, depending on the survey.
        if (name == QLatin1String("miINewBlankRecord"))
            Rv_NewRecBlank();
        else if (name == QLatin1String("miINewRecordsFromMail"))
            Rv_NewRec(1);
        else if (name == QLatin1String("miINewRecordsFromFiles") || name == QLatin1String("miINewRecordsForMembers"))
            Rv_NewRec(0);
        else if (name == QLatin1String("miINewRecordsFromInterviews"))
            Rv_NewRec(3);
        else if (name == QLatin1String("miINewRecordsFromHandheld"))
            Rv_NewRec(2);
        else if (name == QLatin1String("miINewRecordsForTesting"))
            Rv_InsertTestRecords();
        else if (name == QLatin1String("miIResponseCircle"))
            mGrid->editing().editCell();
        else
            Debug_IllegalCase(name, QStringLiteral("InsertMenuCommands"));
        return true;
    });
}

bool DatabaseView::FormatMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("FormatMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miOFont")) {
            Rv_Grid_SetFont();
        } else if (name == QLatin1String("miOFontColor")) {
            Rv_Grid_SetColorDlg();
        } else if (name == QLatin1String("miORowHeight")) {
            Rv_Grid_SetRowHeight();
        } else if (name == QLatin1String("miOAutoFitRows")) {
            guarded(QStringLiteral("Rv_AutoFitRows"), [&] {
                if (mGrid->Cols() <= 2)
                    return;
                // The mode stays with the grid after the call, so it is put back to column width
                // once the rows have been fitted.
                mGrid->setAutoSizeMode(Grid::AutoSizeRowHeight);
                mGrid->autoSize(2, mGrid->Cols() - 1);
                mGrid->setAutoSizeMode(Grid::AutoSizeColWidth);
            });
        } else if (name == QLatin1String("miOAutoFitColumns")) {
            Rv_AutoFitColumns();
        } else if (name == QLatin1String("miOColumnWidth")) {
            Rv_Grid_SetColWidth();
        } else if (name == QLatin1String("miOHideSelectedColumns")) {
            Rv_Grid_HideCols();
        } else if (name == QLatin1String("miOUnhideSpecificColumns")) {
            Rv_Grid_ShowSpecificCols();
        } else if (name == QLatin1String("miOHideSelectedRows")) {
            Rv_Grid_HideRows();
        } else if (name == QLatin1String("miOUnhideAllRows")) {
            fg_ShowAllRows(*mGrid);
        } else if (name == QLatin1String("miOFreezeColumns")) {
            Rv_Grid_FreezeColumns();
        } else if (name == QLatin1String("miOUnfreezeAllColumns")) {
            Rv_Grid_UnreezeColumns();
        } else if (name == QLatin1String("miOUnhideAllColumns")) {
            fg_ShowAllCols(*mGrid);
        } else {
            Debug_IllegalCase(name, QStringLiteral("FormatMenuCommands"));
        }
        return true;
    });
}

bool DatabaseView::ToolsMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("ToolsMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miTAnalyzeWithExcel")) {
            VD_AnalyzeWithExcel(mPrompts, mGrid->data(), mServices.commands.openWithProgram);
        } else if (name == QLatin1String("miTManageWithAccess")) {
            VD_ManageWithAccess(mPrompts, mServices.commands, *mSurvey, mGrid->data());
        } else if (name == QLatin1String("miTSpelling")) {
            CheckSpelling();
            mPrompts.message(
                { QStringLiteral("Spelling check completed."), QStringLiteral("Spelling"), PromptIcon::Information });
        } else if (name == QLatin1String("miTThesaurus")) {
            CheckThesaurus();
        } else if (name == QLatin1String("miTPresentWithPowerPoint")) {
            // The slide show is an optional service; without it the user is told so. It gets the
            // shared survey, which can thus outlive this window.
            if (mServices.presentWithSlides)
                mServices.presentWithSlides(mSurvey);
            else
                notAvailable(QStringLiteral("slide show"));
        } else {
            return false;
        }
        return true;
    });
}

bool DatabaseView::RecordsMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("RecordsMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miRFilterbySelection")) {
            // Mode 1 keeps the rows that match the selection, and mode 2 below leaves them out.
            fg_FilterGrid(*mGrid, 1);
        } else if (name == QLatin1String("miRFilterExcludingSelection")) {
            fg_FilterGrid(*mGrid, 2);
        } else if (name == QLatin1String("miRShowAllRecords")) {
            fg_ShowAllRows(*mGrid);
        } else if (name == QLatin1String("miRSortAscending") || name == QLatin1String("miRSortDescending")) {
            const GridRect sel = mGrid->selection();
            // With the heading row counted, more than 2 rows means at least two records, the
            // fewest worth sorting. The row heading in column 0 cannot be sorted by; selecting
            // columns 3 to 5 passes 3 and 5.
            if (sel.col1 >= 1 && mGrid->Rows() > 2)
                mGrid->sortRows(sel.col1, sel.col2, name == QLatin1String("miRSortAscending"));
        } else if (name == QLatin1String("miRDeleteRecord(s)")) {
            Rv_DeleteRecords();
        } else if (name == QLatin1String("miRIdentifyDuplicateRecords")) {
            VD_DeDup(mPrompts, *mSurvey->DataConnection(), mGrid->data());
            // The check for duplicates is given the grid's data directly, so the grid has to be
            // repainted afterwards.
            showChanges();
        } else if (name == QLatin1String("miRProfileRecords")) {
            Rv_ProfileRecord(QString());
        } else if (name == QLatin1String("miRDataEntry")) {
            Rv_DataEntry();
        } else {
            Debug_IllegalCase(name, QStringLiteral("RecordsMenuCommands"));
        }
        return true;
    });
}

bool DatabaseView::OtherMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("OtherMenuCommands"), true, [&] {
        const QString& name = Tool.name();
        if (name == QLatin1String("miOPInvite")) {
            if (mServices.openInvitations)
                mServices.openInvitations(mSurvey);
            else
                notAvailable(QStringLiteral("invitation manager"));
        } else if (name == QLatin1String("miOPresentation")) {
            if (mServices.openPresentation)
                mServices.openPresentation(mSurvey);
            else
                notAvailable(QStringLiteral("presentation window"));
        } else {
            return false;
        }
        return true;
    });
}

// --- Activation, panes, keys, unloading ----------------------------------------------------------

void DatabaseView::followActivation()
{
    // The connection to the area is made once; a second load of the same window must not connect
    // again, or each activation would be handled twice.
    if (mFollowing)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    // Outside an MDI area no activation signal will come, so the window counts as active straight
    // away.
    if (!area) {
        Form_Activate();
        return;
    }
    mFollowing = true;
    if (CommandBar* b = bar()) {
        // The menu bar is registered first, then shown at once if this window is already in front.
        b->registerMenuBar(this, MenuState::menuBarOf(WindowKind::ResponseData));
        if (area->activeSubWindow() == sub)
            b->showMenuBarFor(this);
    }
    // The signal carries null when no window is active, which counts as not mine and deactivates
    // this one. mActive keeps either step from running twice in a row, and mUnloaded keeps a
    // closing window from coming back to life.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        const bool mine = active && active->widget() == this;
        if (mine && !mActive && !mUnloaded)
            Form_Activate();
        else if (!mine && mActive)
            Form_Deactivate();
    });
    // A window already in front when the connection is made has missed its signal, so it is
    // activated by hand.
    if (area->activeSubWindow() == sub)
        Form_Activate();
}

void DatabaseView::Form_Activate()
{
    guarded(QStringLiteral("DatabaseView.Form_Activate"), [&] {
        // Set before the selection below, because the rowColChange handler ignores moves in a
        // window that is not active.
        mActive = true;
        // The pane gets a function and not a text, so it reads the heading of whichever column is
        // current when it asks. The function uses this window and must be withdrawn before the
        // window goes.
        setPaneHeading([this]() -> std::optional<QString> {
            const int col = mGrid->Col();
            if (col < 0 || col >= mGrid->Cols())
                return QString();
            return mGrid->TextMatrix(0, col);
        });
        if (CommandBar* b = bar()) {
            // The general state for this kind of window is set first, and the lines below then
            // adjust single tools; in the other order it could undo them.
            MenuState(*b, InstallationFacts::current()).ActivateWindowKind(WindowKind::ResponseData);
            b->band(QStringLiteral("tbDBQst")).setFlags(0);
            b->band(QStringLiteral("tbDBStat")).setFlags(0);
            // Tools are looked up by name and skipped if the bar does not have them.
            for (const char* name :
                { "miFPrint", "miFPreviewInBrowser", "miVZoom", "miOFont", "miOFontColor", "miTOfficeLinks",
                    "miTManageWithAccess", "miTAnalyzeWithExcel", "miTPresentWithPowerPoint", "miRDeleteRecord(s)" })
                if (CommandBarTool* t = b->findTool(QLatin1String(name)))
                    t->setEnabled(true);
            for (const char* name : { "miFPageSetup", "miFSendTo", "miFPrintPreview", "miEPasteSpecial", "miIHyperlink",
                     "miVRuler", "miVShowAll", "miTPublishWithWord", "mnuFastFormat", "miOFormatPainter" })
                if (CommandBarTool* t = b->findTool(QLatin1String(name)))
                    t->setEnabled(false);
            const bool own = InstallationFacts::current().isVelmora();
            // Each link may be missing; without a survey, a questionnaire or its web properties,
            // members is false and the command for files stays enabled.
            const std::shared_ptr<Questionnaire> q = mSurvey ? mSurvey->GetQuestionnaire() : nullptr;
            const std::shared_ptr<WebProperties> web = q ? q->Properties() : nullptr;
            const bool members = web && web->SurveyType == 2 && web->StoreToTable;
            if (CommandBarTool* t = b->findTool(QStringLiteral("miINewRecordsFromInterviews")))
                t->setVisible(own);
            if (CommandBarTool* t = b->findTool(QStringLiteral("miINewRecordsForMembers"))) {
                t->setVisible(own);
                t->setEnabled(members);
            }
            if (CommandBarTool* t = b->findTool(QStringLiteral("miINewRecordsFromFiles")))
                t->setEnabled(!members);
            if (CommandBarTool* t = b->findTool(QStringLiteral("miVChoiceLabels")))
                t->setChecked(ViewAsText());
            // Tools have been shown or hidden above, so the bar has to be laid out again.
            b->recalcLayout();
        }
        // Spelling follows the language of the survey in front, which may differ from that of the
        // window before it.
        if (mSurvey && mSurvey->GetQuestionnaire())
            SetDictionaryLanguage(*mServices.spelling, mSurvey->GetQuestionnaire()->Properties()->Language);
        // Cell (1, 2) is the first answer of the first record, so it needs at least one record and
        // one answer column. This runs on each activation, and the earlier selection is not kept.
        if (mGrid->Rows() > 1 && mGrid->Cols() > 2)
            mGrid->select(1, 2, 1, 2);
        // The panes are shown or hidden before they are filled. The filling is called directly and
        // not through followChanges, because the question pane needs its text even when the
        // statistics are off.
        GetInfoPane();
        Rv_UpdateStatGrid();
        UpdateMenus();
    });
}

void DatabaseView::Form_Deactivate()
{
    mActive = false;
    setPaneHeading(nullptr);
    App_SetStatusText(QString());
}

// Carries the saved settings over to the tools and panes, the reverse of SavePaneSettings. Nothing
// is saved here.
void DatabaseView::GetInfoPane()
{
    guarded(QStringLiteral("GetInfoPane"), [&] {
        CommandBar* b = bar();
        if (!b)
            return;
        const bool question = AppCon_IsYes(QLatin1String(kShowQuestionPane));
        b->band(QStringLiteral("tbDBQst")).setVisible(question);
        b->tool(QStringLiteral("miVQuestionPane")).setChecked(question);
        const bool statistics = AppCon_IsYes(QLatin1String(kShowStatisticsPane));
        b->tool(QStringLiteral("miVStatisticsPane")).setChecked(statistics);
        if (DatabaseStatPane* pane = mServices.statPane ? mServices.statPane() : nullptr) {
            if (statistics)
                pane->ShowStats();
            else
                pane->HideStats();
        }
    });
}

void DatabaseView::SavePaneSettings()
{
    guarded(QStringLiteral("SavePaneSettings"), [&] {
        // Without a bar both tools would read as unchecked, and saving would overwrite the user's
        // choices with No.
        if (!bar())
            return;
        AppCon_SetVal(QLatin1String(kShowQuestionPane),
            toolChecked("miVQuestionPane") ? QStringLiteral("Yes") : QStringLiteral("No"));
        AppCon_SetVal(QLatin1String(kShowStatisticsPane),
            toolChecked("miVStatisticsPane") ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
}

// Closes the window on request and never refuses, so Cancel comes back false.
void DatabaseView::Af_Unload(bool& Cancel)
{
    Form_Activate();
    closeWindow();
    Cancel = false;
}

void DatabaseView::closeEvent(QCloseEvent* event)
{
    // Only a window that connected to a survey and made its rules saves the panes; a failed
    // opening leaves the settings alone. This comes first, while the tools still show this
    // window's state.
    if (mSurvey && mRules)
        SavePaneSettings();
    App_RestoreCursor();
    // Set again here because a close may come from the frame and not through closeWindow.
    mUnloaded = true;
    if (mActive)
        Form_Deactivate();
    event->accept();
    if (mServices.activateMainWindow)
        mServices.activateMainWindow();
}

bool DatabaseView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event before it looks for a shortcut. Accepting it makes the key arrive as an
    // ordinary key press: Delete is claimed here and then clears the cells in the KeyPress part
    // below. The two lists of keys must stay in step.
    if (event->type() == QEvent::ShortcutOverride && watched == mGrid->view()) {
        // The window's own keys come before the command bar's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that Delete on the number pad counts as a plain Delete.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_W && mods == Qt::ControlModifier)
            || ((key->key() == Qt::Key_F2 || key->key() == Qt::Key_F12 || key->key() == Qt::Key_Delete)
                && mods == Qt::NoModifier)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == mGrid->view()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_W && mods == Qt::ControlModifier) {
            // Closing only schedules the deletion, so the filter can still return normally.
            closeWindow();
            return true;
        }
        if (key->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
            mGrid->editing().editCell();
            return true;
        }
        if (key->key() == Qt::Key_F12 && mods == Qt::NoModifier) {
            if (mSurvey)
                VD_SaveAs(mPrompts, mServices.commands, *mSurvey, mGrid->data());
            // The key is used up even without a survey, so the grid does not see it.
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            // Delete clears the selected cells as Edit > Clear does (an open editor takes the key
            // itself).
            Rv_ClearCells(true);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == mGrid->view()->viewport()) {
        // The right button pops the Edit menu up where the pointer is.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            guarded(QStringLiteral("DataGrid_MouseUp"), [&] {
                mGrid->setFocus();
                if (CommandBar* b = bar())
                    b->band(QStringLiteral("mnuEdit")).popup(mouse->globalPosition().toPoint());
            });
            // The release is held back from the view once the menu has been asked for.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == mGrid->view()->viewport()) {
        const int row = mGrid->Row();
        const int col = mGrid->Col();
        // The current cell is tested, not the pointer's position. The length is that of the text
        // as displayed; shorter texts, headings and record ids fall through to the grid's own
        // double-click.
        if (row > 0 && col > 1 && row < mGrid->Rows() && col < mGrid->Cols()
            && mGrid->store().displayText(row, col).size() > kZoomAfter) {
            Rv_Zoom();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- The program's entries -----------------------------------------------------------------------

DocumentWindowKind DatabaseView_WindowKind(DatabaseViewServices services)
{
    // The services are captured by value, so the functions can be used after the caller's copy is
    // gone. The second one ignores a window of another type, and a failed opening closes the
    // window by itself.
    return { [services] { return static_cast<QWidget*>(new DatabaseView(services)); },
        [](QWidget* window, const QString& fileName) {
            if (auto* view = qobject_cast<DatabaseView*>(window))
                view->Af_OpenFile(fileName);
        } };
}

DatabaseView* DatabaseView_Open(const DatabaseViewServices& services, const QString& location)
{
    auto* view = new DatabaseView(services);
    QPointer<DatabaseView> guard(view);
    // The window joins the area before it is opened, because followActivation, run at the end of
    // loading, looks for the frame as its parent; without one it would be treated as standing
    // alone.
    if (services.addDocumentWindow)
        services.addDocumentWindow(view);
    // The window has already closed itself by now, so it must not be closed or deleted again here.
    if (!view->Af_OpenFile(location))
        return nullptr;
    return guard.data();
}

void DatabaseView_PrintGrid(Grid& grid, const QString& documentName)
{
    guarded(QStringLiteral("Rv_Print"), [&] { printGridAskingPrinter(grid, documentName); });
}

DatabaseView* DatabaseView_PromptOpen(const DatabaseViewServices& services, bool local)
{
    auto* view = new DatabaseView(services);
    QPointer<DatabaseView> guard(view);
    if (services.addDocumentWindow)
        services.addDocumentWindow(view);
    view->Af_PromptOpen(local);
    // The rules are made while loading, so a prompt without a location or a survey that could not
    // be connected gives null, even if the closed window has not been deleted yet.
    return guard && guard->rules() ? guard.data() : nullptr;
}
