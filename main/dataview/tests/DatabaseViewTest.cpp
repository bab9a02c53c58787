// The response data window in the main window (offscreen) over real wide response databases:
// opening by File > Open and by the data location prompt, caption, headings and the hidden record
// key, labels or codes, the status text, the panes, the command routing, the keys, find and
// Replace All (one undo step), both panes open at a readable size, the status text beside a tool's
// description. QUORVEX_SCREENSHOT_DIR names a folder for pictures of the window with both panes and
// of the status bar.
#include "DataWindowFixture.h"

#include "datastores/DeepJetConnection.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/DatabaseView.h"
#include "dataview/frmDataLocationDlg.h"
#include "host/AppCon.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "platform/SearchDescription.h"
#include "platform/tests/DialogTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>

namespace {

using DataViewTest::DataWindow;

// openByFile relies on start() having registered the response window kind, and on makeDatabase()
// having written the file at path. It then returns the newest entry of views(), which lists the
// windows in creation order.
TEST_F(DataWindow, FileOpenShowsTheRecordsWithTheKeyHiddenAndChoiceLabels)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("responses.mdb"));
    EXPECT_EQ(DocumentWindows::kindOf(view), DocumentKind::ResponseData);
    // Row 0 holds the headings, so five records give six rows, and grid row n shows record n.
    ASSERT_EQ(g.Rows(), 6);
    const QStringList names = fieldNames();
    const int choice = g.colIndex(names.at(0));
    EXPECT_EQ(g.TextMatrix(0, choice), names.at(0));
    // The key column keeps its place at column 1 with no width, so code that counts columns still
    // finds the fields from column 2 on.
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_EQ(AppCon_GetStr(QLatin1String(DatabaseView::kHideRecordId), QString()), QStringLiteral("YES"));
    // Record 2 stores the code 10, whose label is "Yes". displayText gives what the user sees,
    // while TextMatrix gives the stored code.
    EXPECT_EQ(g.store().displayText(2, choice), QStringLiteral("Yes"));
    EXPECT_TRUE(RecentFiles::entries().contains(path));
    // Activation makes the first field of the first record current.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 2);

    // Status texts from the selection.
    g.select(1, 2, 1, 2);
    EXPECT_EQ(statusText(), QStringLiteral("Row 1 of 5"));
    g.select(2, 2, 4, 3);
    EXPECT_EQ(statusText(), QStringLiteral("Rows 2-4 of 5"));

    // The panes follow the column: the key column names no question, the time column leaves them.
    g.select(1, choice, 1, choice);
    // Called directly, so that the check does not depend on the selection's own events having been
    // processed.
    view->Rv_UpdateStatGrid();
    const QString questionText = questionPane->questionText();
    EXPECT_NE(questionText, QString());
    g.select(1, g.colIndex(QStringLiteral("Time_Submitted")), 1, g.colIndex(QStringLiteral("Time_Submitted")));
    view->Rv_UpdateStatGrid();
    EXPECT_EQ(questionPane->questionText(), questionText);
    // This selection has to come after the Time_Submitted check, because it replaces the very
    // question text that check compares with.
    g.select(1, 1, 1, 1);
    view->Rv_UpdateStatGrid();
    EXPECT_EQ(questionPane->questionText(), QStringLiteral("[No Question associated with this column]"));
}

// The fixture's makeDatabase writes a wide store, so this test fills its own through
// DeepJetConnection and sets path to it. The same window must then show one grid row per record,
// although the file keeps one row per answer.
TEST_F(DataWindow, AOneRowPerAnswerDatabaseOpensToo)
{
    path = dir + QStringLiteral("/deep.mdb");
    {
        // The connection lives in its own block, so it is closed and destroyed before the window
        // opens the same file.
        DeepJetConnection store(prompts, ModelTest::testServices());
        ASSERT_TRUE(store.CreateDatabase(doc(), path));
        ASSERT_TRUE(store.OpenConnection(path));
        const QStringList names = fieldNames();
        for (int n = 1; n <= 3; ++n) {
            FieldDictionary record;
            // Each record gets the code 10 and a name but no essay, so "Yes" is expected in every
            // row.
            record.Add(names.at(0), QStringLiteral("10"));
            record.Add(names.at(2), QStringLiteral("Name %1").arg(n));
            ASSERT_TRUE(store.AddRecord(record));
        }
        store.CloseConnection();
    }
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("deep.mdb"));
    ASSERT_EQ(g.Rows(), 4);
    const int choice = g.colIndex(fieldNames().at(0));
    ASSERT_GE(choice, 2);
    EXPECT_EQ(g.store().displayText(3, choice), QStringLiteral("Yes"));
    const int name = g.colIndex(fieldNames().at(2));
    // EditEnded takes the row, the column, the new text and then the old one. Calling it does what
    // the end of a cell edit does, without an editor being opened.
    view->rules()->EditEnded(2, name, QStringLiteral("Anna"), g.TextMatrix(2, name));
    // A connection of its own reads the value back, so the edit must have reached the file and not
    // just the grid. Rv_RecordKey turns grid row 2 into the key of its record, which need not
    // equal the row number.
    DeepJetConnection reader(prompts, ModelTest::testServices());
    ASSERT_TRUE(reader.OpenConnection(path));
    EXPECT_EQ(reader.GetFieldValue(view->Rv_RecordKey(2), fieldNames().at(2)), QStringLiteral("Anna"));
    reader.CloseConnection();
}

// The whole path is run here: the menu tool calls openDatabase, that calls
// DatabaseView_PromptOpen, and that asks promptLocation, which is switched from the recording fake
// to the real dialog.
TEST_F(DataWindow, OpenDatabasePersonalAsksTheDataLocationDialog)
{
    makeDatabase();
    start();
    services.promptLocation = [this](bool) { return frmDataLocationDlg::Af_PromptLocation(prompts); };
    mainTargets.openDatabase = [this](bool local) { DatabaseView_PromptOpen(services, local); };
    const auto answer = [&](bool ok) {
        // The callback runs only once the dialog is up, after answer() has returned. That is why
        // ok is captured by value, and why answer() must be called before the tool click, which
        // blocks while the dialog is open.
        DialogTest::whenModal([&, ok](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Data Location"));
            QLineEdit* edit = w->findChild<QComboBox*>(QStringLiteral("Combo1"))->lineEdit();
            // The path is typed in both runs, so the cancelled one shows that a valid location is
            // dropped and not merely that an empty one is ignored.
            edit->setText(path);
            if (ok)
                w->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
            else
                dialog->reject();
        });
    };
    answer(false);
    program->window->ActiveBar_ToolClick(&tool("miODPersonal"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(views().isEmpty()) << "Cancel opens nothing";
    answer(true);
    program->window->ActiveBar_ToolClick(&tool("miODPersonal"));
    QCoreApplication::processEvents();
    ASSERT_EQ(views().size(), 1);
    EXPECT_EQ(views().first()->DataGrid().Rows(), 6);
}

// The setting belongs to the program while the displayed text belongs to each window's grid. A
// window that is already open therefore keeps its labels until Rv_UpdateDataView rebuilds it.
TEST_F(DataWindow, ChoiceLabelsChangeTheSettingAndOnlyTheWindowThatRebuilds)
{
    makeDatabase();
    start();
    DatabaseView* first = openByFile(path);
    // Opening a file that is already open makes a second window over it and does not bring the
    // first one forward; the test needs the two to differ.
    DatabaseView* second = openByFile(path);
    ASSERT_TRUE(first && second && first != second);
    const int choice = second->DataGrid().colIndex(fieldNames().at(0));
    EXPECT_TRUE(click(*second, "miVChoiceLabels"));
    EXPECT_EQ(AppCon_GetStr(QLatin1String(DatabaseView::kViewAsText), QString()), QStringLiteral("NO"));
    EXPECT_FALSE(tool("miVChoiceLabels").checked());
    // Record 2 again: with labels off the clicked window shows the stored 10, while the other
    // still shows "Yes" for the same record.
    EXPECT_EQ(second->DataGrid().store().displayText(2, choice), QStringLiteral("10"));
    EXPECT_EQ(first->DataGrid().store().displayText(2, choice), QStringLiteral("Yes"));
    first->Rv_UpdateDataView();
    EXPECT_EQ(first->DataGrid().store().displayText(2, choice), QStringLiteral("10"));
    // The tool is a toggle, so the second click puts the setting back to YES.
    EXPECT_TRUE(click(*second, "miVChoiceLabels"));
    EXPECT_EQ(AppCon_GetStr(QLatin1String(DatabaseView::kViewAsText), QString()), QStringLiteral("YES"));
}

TEST_F(DataWindow, TheRecordKeyIsHeadedWhenNotHiddenAndAnEmptyStoreCountsNoRecords)
{
    makeDatabase(0);
    // start() appends these lines to the fixture's own settings, and they have to be there before
    // the window is made, since the key column's width follows from them.
    start({ QStringLiteral("Hide Record Id=NO") });
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->DataGrid().Rows(), 1);
    EXPECT_EQ(view->DataGrid().TextMatrix(0, 1), QStringLiteral("Record Id"));
    EXPECT_GT(view->DataGrid().ColWidth(1), 0);
    view->Rv_UpdateStatus();
    EXPECT_EQ(statusText(), QStringLiteral("Row 1 of 0"));
}

// Three ways to end without a window are tried in turn: a file that is no database, a cancelled
// prompt, and a prompt answered with that same bad file. A good location afterwards shows that the
// failures left the services usable.
TEST_F(DataWindow, ALocationThatFailsOrIsCancelledOpensNoWindow)
{
    start();
    const QString notADatabase = dir + QStringLiteral("/notes.mdb");
    TestEnv::writeBytes(notADatabase, "just some notes, no database");
    // True does not mean that a window stayed open; only views(), read after the events have run,
    // tells that.
    EXPECT_TRUE(Win_FileOpen(notADatabase));
    QCoreApplication::processEvents();
    EXPECT_TRUE(views().isEmpty());
    // The message may go to the test's prompter or to the program's own, so both are counted.
    EXPECT_GT(prompts.messages().size() + program->prompts.messages().size(), 0) << "the store tells why";

    locationAnswer.clear();
    EXPECT_EQ(DatabaseView_PromptOpen(services, true), nullptr);
    QCoreApplication::processEvents();
    // A single entry proves two things: opening by file asked for no location, and the prompt was
    // passed local as true.
    EXPECT_EQ(prompted, QList<bool> { true });
    EXPECT_TRUE(views().isEmpty());

    locationAnswer = notADatabase;
    // The window is added to the main window before it has any data, so a failed open has to take
    // it away again. Don't use the pointer after the events below have run.
    auto* view = new DatabaseView(services);
    program->window->addDocumentWindow(view);
    EXPECT_TRUE(view->Af_PromptOpen(false));
    QCoreApplication::processEvents();
    EXPECT_TRUE(views().isEmpty());

    makeDatabase();
    locationAnswer = path;
    DatabaseView* opened = DatabaseView_PromptOpen(services, true);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->DataGrid().Rows(), 6);
}

// A tool is handled when both its category and its name fit. miFSave appears twice for this
// reason: it is taken under "File" and refused under "Test". A refused tool returns false, which
// leaves it to the caller.
TEST_F(DataWindow, ToolsAreRoutedByCategoryAndName)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    struct Case {
        const char* name;
        const char* category; // set on the tool for the case
        bool handled;
    };
    const Case cases[] = {
        { "miFSave", "File", true },
        { "miFPageSetup", "File", true },
        { "miFPrint", "File", true },
        { "miFOpen", "File", false },
        { "miEPasteSpecial", "Edit", true },
        { "miEFind", "Edit", true },
        { "miEReplace", "Edit", true },
        { "miVZoomCombo", "View", false },
        { "miVRefresh", "View", true },
        { "miTOptions", "Tools", false },
        { "miHAnswerSearch", "Help", false },
        { "miWWindowList", "Window", false },
        { "miFSave", "Test", false },
        { "miOHome", "Other", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandBarTool& t = tool(c.name);
        // The tools belong to the program's command bar and are shared by the cases, so the
        // category is put back after each one.
        const QString before = t.category();
        t.setCategory(QLatin1String(c.category));
        prompts.clear();
        EXPECT_EQ(view->CommandHandler(t), c.handled);
        t.setCategory(before);
    }
    // Save says so and writes nothing; Paste Special is an unknown case; Find proposes the cell.
    tool("miFSave").setCategory(QStringLiteral("File"));
    auto* told = dynamic_cast<ScriptedPrompter*>(&prompter());
    ASSERT_TRUE(told);
    told->clear();
    // The whole file is compared byte for byte, so any write by Save would show, even one that
    // leaves the records alike.
    const QByteArray fileBefore = TestEnv::readBytes(path);
    view->CommandHandler(tool("miFSave"));
    ASSERT_EQ(told->messages().size(), 1);
    EXPECT_EQ(told->messages().first().title, QStringLiteral("File Save"));
    EXPECT_EQ(TestEnv::readBytes(path), fileBefore);
    EXPECT_TRUE(MainWindowTest::diagnosticsText().contains(QStringLiteral("miEPasteSpecial")));
    view->DataGrid().select(
        3, view->DataGrid().colIndex(fieldNames().at(2)), 3, view->DataGrid().colIndex(fieldNames().at(2)));
    view->Rv_Find();
    // The table above already ran miEFind, which added a proposal of its own, so only the last
    // entry belongs to this call.
    EXPECT_EQ(proposals.last(), QStringLiteral("Name 3"));
    // The one entry comes from the miFPrint case in the table; a second would mean that another
    // tool printed too.
    EXPECT_EQ(printed, QStringList { "responses.mdb" }) << "Print names the document after the caption";

    // Undo and Redo follow the stacks.
    view->UpdateMenus();
    // None of the table's cases changed a cell, so the undo stack must still be empty here.
    EXPECT_FALSE(tool("miEUndo").enabled());
    view->rules()->EditEnded(
        1, view->DataGrid().colIndex(fieldNames().at(2)), QStringLiteral("Anna"), QStringLiteral("Name 1"));
    view->UpdateMenus();
    EXPECT_TRUE(tool("miEUndo").enabled());
    EXPECT_FALSE(tool("miERedo").enabled());
    view->Rv_Undo();
    // UpdateMenus is not called again before these two checks, so Rv_Undo has to refresh the tools
    // itself.
    EXPECT_FALSE(tool("miEUndo").enabled());
    EXPECT_TRUE(tool("miERedo").enabled());
}

// The window, its rules and its commands put every question to the prompter the window is made
// with: none reaches the prompter installed for the program.
TEST_F(DataWindow, TheWindowAsksThePrompterItIsMadeWith)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    const int name = g.colIndex(fieldNames().at(2));
    struct Case {
        const char* what;
        std::function<void()> act;
        QString title; // of the one message
    };
    // Every action must put exactly one message to the window's own prompter, and the title tells
    // which question it was. Answers are queued before the action because the prompt takes its
    // answer while the action is running.
    const Case cases[] = {
        { "Save", [&] { click(*view, "miFSave"); }, QStringLiteral("File Save") },
        { "identify duplicates, cancelled",
            [&] {
                prompts.queueAnswer(PromptAnswer::Cancel);
                click(*view, "miRIdentifyDuplicateRecords");
            },
            QStringLiteral("Idenitfy Duplicates") },
        { "clear, answered No",
            [&] {
                g.select(1, name, 1, name);
                prompts.queueAnswer(PromptAnswer::No);
                view->Rv_ClearCells(true);
            },
            QLatin1String(ResponseViewRules::kClearTitle) },
        { "paste into the key column",
            [&] {
                // Column 1 is the record key, which may not be pasted over, so the paste ends in a
                // message.
                g.select(1, 1, 1, 1);
                QApplication::clipboard()->setText(QStringLiteral("9"));
                view->Rv_EditPaste();
            },
            QLatin1String(ResponseViewRules::kPasteTitle) },
        { "paste of no text",
            [&] {
                QApplication::clipboard()->clear();
                view->Rv_EditPaste();
            },
            QStringLiteral("Text Only") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter installed; // the program's, while the case runs
        // The prompter is shared by the cases; without the clear, messages from an earlier case
        // would break the count of one.
        prompts.clear();
        c.act();
        EXPECT_TRUE(installed.messages().isEmpty());
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().first().title, c.title);
    }
}

TEST_F(DataWindow, CtrlWClosesF2StartsAnEditAndF12SavesAs)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    QTableView* table = view->DataGrid().view();
    view->DataGrid().select(
        2, view->DataGrid().colIndex(fieldNames().at(2)), 2, view->DataGrid().colIndex(fieldNames().at(2)));
    QTest::keyClick(table, Qt::Key_F2);
    QWidget* editor = table->indexWidget(table->currentIndex());
    // Depending on how the view holds its editor, it is found by the current index or as a line
    // edit inside the viewport.
    if (!editor)
        editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor) << "F2 opens the editor";
    // Escape drops the edit, so the name stays as it was and the next key press goes to the table.
    QTest::keyClick(editor, Qt::Key_Escape);

    // F12 saves the window's data through the Save As dialog (scripted: a text file).
    const QString saved = dir + QStringLiteral("/saved.tsv");
    // Scripting this after the window is made still works, because the hook handed to the window
    // looks up commands.saveFile at each call.
    commands.saveFile = [&](const QString&, const QString&, const QString&) { return saved; };
    QTest::keyClick(table, Qt::Key_F12);
    EXPECT_TRUE(TestEnv::readBytes(saved).contains("Essay of record 3"));

    // Ctrl+W must match its modifiers exactly: with Shift added, the window stays open.
    QTest::keyClick(table, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(views().size(), 1);
    // This closes the window, so view and table must not be used from here on.
    QTest::keyClick(table, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(views().isEmpty());
    // Closing wrote both pane settings.
    EXPECT_EQ(
        AppCon_GetStr(QLatin1String(DatabaseView::kShowQuestionPane), QString()).toUpper(), QStringLiteral("YES"));
    EXPECT_EQ(
        AppCon_GetStr(QLatin1String(DatabaseView::kShowStatisticsPane), QString()).toUpper(), QStringLiteral("YES"));
}

TEST_F(DataWindow, FindAndReplaceAllWalkTheFieldCells)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    const int name = g.colIndex(fieldNames().at(2));
    struct Case {
        const char* what;
        const char* find;
        const char* replace;
        int16_t direction;
        bool wrap;
        const char* status;
        const char* record3; // the name of record 3 afterwards
    };
    // The cases build on each other and their order matters. Record 3 goes from "Name 3" to "Name
    // Name 3", stays so when nothing matches, and ends as "N 3". Under Wrap the first case must
    // stop at 5, one per record, although each new text contains "Name" again.
    const Case cases[] = {
        { "a replacement holding the find text, under Wrap", "Name", "Name Name", SearchDescription::kDown, true,
            "5 Replacements", "Name Name 3" },
        { "no match", "zzz", "y", SearchDescription::kDown, true, "0 Replacements", "Name Name 3" },
        { "upward, one full pass", "Name Name", "N", SearchDescription::kUp, false, "5 Replacements", "N 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchDescription search;
        search.FindString = QLatin1String(c.find);
        search.ReplaceString = QLatin1String(c.replace);
        search.Direction = c.direction;
        search.WrapSearch = c.wrap;
        g.select(1, 1, 1, 1); // a start in the key column stays in the field columns
        view->Af_ReplaceAll(search);
        EXPECT_EQ(search.StatusMessage, QLatin1String(c.status));
        EXPECT_EQ(stored(QStringLiteral("3"), fieldNames().at(2)), QLatin1String(c.record3));
        EXPECT_EQ(g.TextMatrix(3, name), QLatin1String(c.record3));
    }

    // Find moves to the next match and wraps back to the only match.
    SearchDescription find;
    find.FindString = QStringLiteral("N 4");
    find.WrapSearch = true;
    // The search starts on the only match. With wrap it goes round the grid and comes back to row
    // 4; without wrap nothing further matches, so the result is -1.
    g.select(4, name, 4, name);
    EXPECT_EQ(view->Af_Find(find), 4);
    EXPECT_EQ(g.Row(), 4);
    find.WrapSearch = false;
    EXPECT_EQ(view->Af_Find(find), -1);
    EXPECT_EQ(find.StatusMessage, QStringLiteral("No matches found"));
    // Each Replace All is one undo step: the last one undone puts its five names back.
    view->Rv_Undo();
    EXPECT_EQ(stored(QStringLiteral("3"), fieldNames().at(2)), QStringLiteral("Name Name 3"));
    EXPECT_EQ(g.TextMatrix(3, name), QStringLiteral("Name Name 3"));
}

TEST_F(DataWindow, ZoomEditsTheWholeTextOfALongEssayAndADoubleClickOpensIt)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    const int essay = g.colIndex(fieldNames().at(1));
    // 600 + 3 + 397 makes 1000 characters, well past the 100 at which a double click turns to the
    // text dialog.
    const QString long1000 = QString(600, u'a') + QStringLiteral("cat") + QString(397, u'b');
    ASSERT_TRUE(view->rules()->EditEnded(2, essay, long1000, g.TextMatrix(2, essay)));
    auto* told = dynamic_cast<ScriptedPrompter*>(&prompter());
    ASSERT_TRUE(told);
    told->clear();
    const QString edited = long1000 + QStringLiteral(" and more");
    told->queueText(edited);
    g.select(2, essay, 2, essay);
    EXPECT_TRUE(click(*view, "miVZoom"));
    ASSERT_EQ(told->texts().size(), 1);
    EXPECT_EQ(told->texts().first().text, long1000) << "the dialog shows the whole value";
    EXPECT_EQ(told->texts().first().title, fieldNames().at(1));
    EXPECT_EQ(stored(QStringLiteral("2"), fieldNames().at(1)), edited);
    EXPECT_EQ(g.TextMatrix(2, essay), edited);
    // Only the Zoom edit is taken back. The earlier EditEnded was a step of its own, so the text
    // returns to the 1000 characters and not to the first essay.
    view->Rv_Undo();
    EXPECT_EQ(stored(QStringLiteral("2"), fieldNames().at(1)), long1000);

    // A double click on a cell of more than 100 characters opens the text dialog, not the editor.
    program->window->show();
    // An empty optional stands for Cancel in the text dialog.
    told->queueText(std::nullopt);
    // The model counts neither the heading row nor the grid's column 0, so each index is one less
    // than in the grid: model row 1 is grid row 2, the record with the long essay.
    const QRect cell = g.view()->visualRect(g.view()->model()->index(1, essay - 1));
    QTest::mouseDClick(g.view()->viewport(), Qt::LeftButton, {}, cell.center());
    // The list was not cleared after Zoom, so the first entry is Zoom's and the second comes from
    // the double click.
    EXPECT_EQ(told->texts().size(), 2);
    EXPECT_EQ(stored(QStringLiteral("2"), fieldNames().at(1)), long1000) << "Cancel changes nothing";

    // The right button pops the Edit menu up.
    QTest::mouseClick(g.view()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu* edit = bar().band(QStringLiteral("mnuEdit")).menu();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isVisible());
    // The popup is closed so that it does not stay open over the rest of the run.
    edit->hide();
}

TEST_F(DataWindow, CopyTakesTheStatisticsWhenTheirGridHasTheFocus)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    // The pane's grid is filled by hand, so the test depends on no computed statistics. The copied
    // text is "2.5" alone, although the selection also covers the name in column 0.
    Grid& stats = statPane->statGrid();
    stats.setRows(2);
    stats.setCols(2);
    stats.setTextMatrix(1, 0, QStringLiteral("Mean"));
    stats.setTextMatrix(1, 1, QStringLiteral("2.5"));
    stats.select(1, 0, 1, 1);
    // The copy follows the focus: the pane's window is made the active one and its grid given
    // the focus, each waited for.
    statPane->show();
    statPane->activateWindow();
    QApplication::setActiveWindow(statPane.get());
    // Activation and focus arrive as events, so each is waited for. The minute is only an upper
    // limit, and the wait ends as soon as the state is reached.
    ASSERT_TRUE(QTest::qWaitForWindowActive(statPane.get(), 60000)) << "the pane's window was never activated";
    stats.view()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stats.view()->hasFocus(); }, 60000))
        << "the pane's grid never got the focus";
    view->Rv_EditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2.5")) << "the statistics, not the responses";

    statPane->hide();
    program->window->show();
    program->window->activateWindow();
    QApplication::setActiveWindow(program->window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get(), 60000)) << "the main window was never activated";
    view->DataGrid().view()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->DataGrid().view()->hasFocus(); }, 60000))
        << "the responses' grid never got the focus";
    view->DataGrid().select(3, 2, 3, 2);
    view->Rv_EditCopy();
    // Record 3 stores the code 21, so "No" shows that Copy takes the label the user sees and not
    // the code.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("No"));
}

// The status bar while the mouse is on a tool: the tool's description and the window's status
// text ("Row 25 of 200") both read whole, side by side, at the main window's first size and
// narrower. QUORVEX_SCREENSHOT_DIR gets a picture of the status bar at each width.
TEST_F(DataWindow, TheStatusTextAndAToolsDescriptionBothRead)
{
    makeDatabase(200);
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    QMainWindow& window = *program->window;
    window.show();
    QCoreApplication::processEvents();
    Grid& g = view->DataGrid();
    g.select(25, 2, 25, 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(statusText(), QStringLiteral("Row 25 of 200"));

    // The mouse on the toolbar's Remove Filter, as the user points at it.
    QToolBar* toolbar = bar().band(QStringLiteral("tbDB")).toolBar();
    ASSERT_TRUE(toolbar && toolbar->isVisible());
    // A toolbar makes its own button for each action, and the mouse events must go to that button,
    // not to the tool.
    QWidget* button = toolbar->widgetForAction(tool("miRShowAllRecords").action());
    ASSERT_TRUE(button);
    QStatusBar* status = window.statusBar();
    const auto* label = status->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    ASSERT_TRUE(label);
    const QString tip = QStringLiteral("Show every record");
    // The main window's first width, and narrower.
    for (const int width : { 1024, 800, 640 }) {
        SCOPED_TRACE(width);
        window.resize(width, 720);
        QCoreApplication::processEvents();
        // The mouse enters the button.
        const QPointF inside(button->width() / 2.0, button->height() / 2.0);
        // The event is made by hand because no real mouse is there; it carries the same point
        // relative to the button, to the window and to the screen.
        QEnterEvent enter(inside, button->mapTo(&window, inside), button->mapToGlobal(inside));
        QApplication::sendEvent(button, &enter);
        QCoreApplication::processEvents();
        // An ASSERT, since the geometry checks below mean something only while the description is
        // showing.
        ASSERT_EQ(status->currentMessage(), tip);
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), QStringLiteral("Row 25 of 200"));
        // The message is drawn from the bar's left edge up to the first of the band's texts; the
        // text stands whole within the bar.
        const QFontMetrics metrics(status->font());
        EXPECT_GE(label->x(), metrics.horizontalAdvance(tip) + 6) << "the description is not drawn over";
        // The label must be at least as wide as its text, or the end of "Row 25 of 200" would be
        // cut off.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_LE(label->geometry().right(), status->width());
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            // The file is named by the window's real width, which can be larger than the one asked
            // for if the layout's minimum size does not allow it.
            status->grab().save(out + QStringLiteral("/response-status-bar-%1.png").arg(window.width()));
            window.grab().save(out + QStringLiteral("/response-window-%1.png").arg(window.width()));
        }
        // Leaving the button clears the message, so the next width starts from an empty bar.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_TRUE(status->currentMessage().isEmpty()) << "the description goes with the mouse";
    }
}

TEST_F(DataWindow, ShownWithBothPanes)
{
    makeDatabase();
    // The main window docks the panes and owns them from then on.
    DatabaseQuestionPane* question = questionPane.release();
    DatabaseStatPane* statistics = statPane.release();
    // The getters made by DataWindowServices read the unique pointers, which are null after the
    // release, so both are replaced with ones that hold the raw pointers.
    services.questionPane = [question] { return question; };
    services.statPane = [statistics] { return statistics; };
    // Set before start(), so that the main window finds the panes by name when it docks them; for
    // other names it gets null.
    mainTargets.paneWindow = [question, statistics](const QString& name) -> QWidget* {
        if (name == QLatin1String("DatabaseQuestionPane"))
            return question;
        return name == QLatin1String("DatabaseStatPane") ? statistics : nullptr;
    };
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    program->window->resize(1100, 700);
    program->window->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        sub->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(question->parentWidget()) << "docked";
    EXPECT_TRUE(statistics->parentWidget()) << "docked";
    Grid& g = view->DataGrid();
    g.select(2, 2, 2, 2);
    view->Rv_UpdateStatGrid();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tool("miVQuestionPane").checked());
    EXPECT_TRUE(tool("miVStatisticsPane").checked());
    // Both open readable: the statistics show their longest name with a value beside it, the
    // question a line of words; neither is folded away.
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_TRUE(question->isVisible());
    // Sizes are measured in the panes' own fonts and not in fixed pixels, so the limits hold
    // whatever font the machine uses.
    const QFontMetrics stat(statistics->statGrid().view()->font());
    EXPECT_GE(statistics->width(),
        stat.horizontalAdvance(QStringLiteral("Standard Deviation"))
            + stat.horizontalAdvance(QStringLiteral("66.67% of the sample answering")));
    EXPECT_GE(statistics->height(), 8 * stat.height()) << "the frequencies and a first statistic show";
    const QFontMetrics text(question->findChild<QPlainTextEdit*>(QStringLiteral("txtQstTxt"))->font());
    EXPECT_GE(question->width(), 30 * text.averageCharWidth());
    EXPECT_GE(question->height(), 3 * text.lineSpacing());
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        program->window->grab().save(out + QStringLiteral("/response-window.png"));
}

} // namespace
