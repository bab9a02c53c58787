// The invitation window's commands in the main window: which tools it runs itself and what they
// do, the enabled, ticked and shown tools by tab, list source and the message editor's state, the
// Edit commands with the subject box last in use, and printing.
#include "InvitationTestSupport.h"

#include "dataview/DataViewCommands.h"
#include "host/AppCon.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationWindows.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "platform/ClipboardViewer.h"
#include "platform/CommonDialog.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/SpellChecker.h"
#include "richtextui/RichTextView.h"
#include "richtextui/frmPrintPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace InvitationTest;
using DialogTest::whenModal;
using MainWindowTest::StartedProgram;

namespace {

// The text expected for a tool whose menu the window claims but whose operation it does not have.
// In the table below miEUnknown, miVRuler and miIPicture show it and still count as handled,
// whereas miINUnknown shows nothing and is passed on.
const QLatin1String kNotImplemented("That feature is not yet implemented.");

// Adds to the invitation fixture the services a main window is started with. A test that needs the
// real command bar makes its own StartedProgram from mainTargets and then calls openInMain(); the
// tests that go without a main window use open() and a bare CommandBar with hand-made tools.
class InvitationCommandsTest : public InvitationFixture {
protected:
    void SetUp() override
    {
        InvitationFixture::SetUp();
        // The recorder is in place before a test body starts its program, so Find and Replace add
        // the text they propose to findDialogs and no real dialog comes up.
        mainTargets.findReplaceDialog = [this](const QString& proposed) { findDialogs << proposed; };
    }
    void TearDown() override { InvitationFixture::TearDown(); }

    // An invitation window of the main window, on a questionnaire, shown and active.
    InvitationManager* openInMain()
    {
        InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
        // EXPECT and not ASSERT, because ASSERT_NE returns without a value and cannot stand in a
        // function that returns a pointer. Each caller therefore checks the result again with
        // ASSERT_NE before using it.
        EXPECT_NE(w, nullptr);
        // Lets the pending show and activation events through, so that the window is in its
        // working state before a test sends it a command.
        QCoreApplication::processEvents();
        return w;
    }

    // The tool of the layout, or one added under the name and category when the layout has none.
    static CommandBarTool& toolOf(CommandBar& bar, const QString& name, const QString& category)
    {
        // A tool of the real layout is preferred, since it carries the category the program gives
        // it; the dispatch test then asserts that this is the category its row names.
        if (CommandBarTool* t = bar.findTool(name))
            return *t;
        // Static, so the number goes on rising from call to call: the first added tool gets 9901,
        // the next 9902, and no two tools added here share an id.
        static int nextId = 9900;
        return bar.addTool(++nextId, name, category, name);
    }

    QStringList findDialogs;
    // The main window's services the programs of the tests are started with.
    MainWindowTest::ScriptedMainWindowServices mainTargets;
};

// The texts of the messages shown, in their order. Comparing the result with a list of one entry
// checks the wording and also that nothing else was shown.
QStringList messageTexts(const ScriptedPrompter& prompts)
{
    QStringList texts;
    for (const PromptMessage& m : prompts.messages())
        texts << m.text;
    return texts;
}

// --- Dispatch ----------------------------------------------------------------------------------------

TEST_F(InvitationCommandsTest, EachToolGoesToItsMenuAndDoesItsOperation)
{
    // The program has to exist before openInMain(), which opens the invitation in its main window.
    // Its own prompts object is the one the rows below queue answers on and read messages from.
    StartedProgram program(MainWindowTest::kNoHomePage, {}, MainWindowTest::madeWith(mainTargets), &prompts);
    int wizardRuns = 0;
    // Stands in for both wizard commands: it counts the call and returns false, as a cancelled
    // wizard does, so the invitation must come out as it was.
    services.runWizard = [&](const QString&, const QString&) {
        ++wizardRuns;
        return false;
    };
    // The list in a workbook goes to the program for workbooks.
    TestEnv::ScopedEnv env;
    // On Unix Qt takes its temporary directory from TMPDIR, so temporary files made during this
    // test land in a fresh directory.
    env.set("TMPDIR", TestEnv::freshDir(QStringLiteral("tmp")));
    QStringList workbooks;
    // The real export runs and writes its file; only the last step, handing the file to a
    // spreadsheet program, is replaced by one that notes the path and reports success.
    services.analyzeWithExcel = [&](GridStore& list) {
        VD_AnalyzeWithExcel(prompts, list, [&](const QString& file) {
            workbooks << file;
            return true;
        });
    };
    InvitationManager* w = openInMain();
    ASSERT_NE(w, nullptr);
    CommandBar& bar = program.window->commandBar();
    const QString titled = QDir(folder).filePath(QStringLiteral("titled.inv"));

    using Check = std::function<void(InvitationManager&)>;
    // One command and its expected outcome. The loop gives each row the same start: the message
    // "Hello world" with "Hello " selected, the subject "Subject" with the cursor at 0, an empty
    // clipboard and no file path. Other state, such as ticks and flags, carries over, so rows that
    // depend on it set it themselves.
    struct Case {
        const char* category;
        const char* tool;
        int focus; // 1 the message, 2 the subject box
        // The index given to switchToTab(): 0 is the message and 2 the respondent list.
        int tab;
        // Written to ListSource: 1 for the invitation's own list, 2 for a master panel. The rows
        // on the message tab leave it at 0.
        int source;
        // What CommandHandler() must return. False means that the window did not take the tool and
        // the main window is to run it.
        bool handled;
        QString message; // the one message shown, "" for none
        // Runs after the common start is set up but before the focus is set and the prompts are
        // cleared; check runs after the command and the comparison of messages. Either may be
        // empty.
        Check prepare;
        Check check;
    };
    // An empty std::function tests as false, so a row with it skips that step.
    const Check none;
    // Builds a check for the message text alone. The pointer is copied into the returned lambda,
    // which is sound because each caller passes a string literal, and literals last as long as the
    // program.
    const auto messageIs = [](const char* text) {
        return [text](InvitationManager& win) { EXPECT_EQ(win.message().TXNormal().Text(), QLatin1String(text)); };
    };
    // Compares the two texts only. The selection, the clipboard and the changed flags are not
    // looked at, so a row that cares about those checks them in addition, as miECopy and
    // miESelectAll do.
    const auto unchanged = [](InvitationManager& win) {
        EXPECT_EQ(win.message().TXNormal().Text(), QStringLiteral("Hello world"));
        EXPECT_EQ(win.message().txtSubject()->text(), QStringLiteral("Subject"));
    };
    // A tool that opens a dialog: the dialog comes up and is cancelled, which changes nothing.
    QString dialogShown;
    // Used as the prepare step, because a modal dialog holds up CommandHandler() until it closes:
    // whatever is to close it must be arranged before the command runs.
    const auto cancelDialog = [&](InvitationManager&) {
        // Emptied first, so that the class name noted by an earlier row cannot pass for a dialog
        // of this one.
        dialogShown.clear();
        whenModal([&](QWidget* dialog) {
            dialogShown = QString::fromLatin1(dialog->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
            else
                dialog->close();
        });
    };
    const auto dialogCancelled = [&](InvitationManager& win) {
        // Without this line a tool that opened nothing would pass as well, since the texts would
        // be unchanged in that case too.
        EXPECT_FALSE(dialogShown.isEmpty());
        unchanged(win);
    };
    // The names are matched with their case: miFSave is run here, while mifsave is left alone. A
    // worked row: miECut with the focus on the message takes the six selected characters, so the
    // clipboard holds "Hello " and "world" remains; with the focus on the subject box the same
    // tool changes nothing.
    const Case cases[] = {
        // File: Save writes a titled document; Save As asks for a name; Send To is to come.
        { "File", "miFSave", 1, 0, 0, true, {},
            [&](InvitationManager& win) {
                // The loop has just cleared the path, so it is given back here. With a path Save
                // writes without asking, which the empty saveDialogs confirms; the dirty flag is
                // raised so that its clearing can be seen.
                win.Invitation.INVFilePath = titled;
                win.Invitation.IsDirty = true;
            },
            [&](InvitationManager& win) {
                EXPECT_TRUE(QFile::exists(titled));
                EXPECT_FALSE(win.Invitation.IsDirty);
                EXPECT_TRUE(saveDialogs.isEmpty());
            } },
        { "File", "miFSaveAs", 1, 0, 0, true, {}, none, [&](InvitationManager&) { EXPECT_EQ(saveDialogs.size(), 1); } },
        { "File", "miFSendTo", 1, 0, 0, true,
            QStringLiteral("The message could not be sent.\r\nYou must specify some recipients for this message."),
            none, none },
        { "File", "miFOpen", 1, 0, 0, false, {}, none, unchanged },
        { "File", "mifsave", 1, 0, 0, false, {}, none, unchanged },
        // Edit in the message.
        { "Edit", "miECut", 1, 0, 0, true, {}, none,
            [](InvitationManager& win) {
                EXPECT_EQ(win.message().TXNormal().Text(), QStringLiteral("world"));
                EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hello "));
            } },
        { "Edit", "miECopy", 1, 0, 0, true, {}, none,
            [&](InvitationManager& win) {
                unchanged(win);
                EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hello "));
            } },
        { "Edit", "miEPaste", 1, 0, 0, true, {},
            [](InvitationManager&) { QApplication::clipboard()->setText(QStringLiteral("Bye ")); },
            messageIs("Bye world") },
        { "Edit", "miEUndo", 1, 0, 0, true, {},
            [](InvitationManager& win) { win.message().TXNormal().setSelText(QStringLiteral("Hi ")); },
            messageIs("Hello world") },
        { "Edit", "miERedo", 1, 0, 0, true, {},
            [](InvitationManager& win) {
                // Redo needs a change that was undone: "Hello " becomes "Hi ", Undo brings "Hello
                // world" back, and the command must lead to "Hi world" again.
                win.message().TXNormal().setSelText(QStringLiteral("Hi "));
                win.message().TXNormal().Undo();
            },
            messageIs("Hi world") },
        { "Edit", "miEPasteSpecial", 1, 0, 0, true, {},
            [](InvitationManager&) { QApplication::clipboard()->setText(QStringLiteral("Bye ")); },
            messageIs("Bye world") },
        { "Edit", "miESelectAll", 1, 0, 0, true, {}, none,
            [](InvitationManager& win) { EXPECT_EQ(win.message().TXNormal().SelLength(), 11); } },
        { "Edit", "miEClear", 1, 0, 0, true, {}, none, messageIs("world") },
        // Edit with the subject box last in use: only Clear does anything, there.
        { "Edit", "miEUndo", 2, 0, 0, true, {},
            [](InvitationManager& win) { win.message().TXNormal().setSelText(QStringLiteral("Hi ")); },
            messageIs("Hi world") },
        { "Edit", "miECut", 2, 0, 0, true, {}, none, unchanged },
        { "Edit", "miEPaste", 2, 0, 0, true, {},
            [](InvitationManager&) { QApplication::clipboard()->setText(QStringLiteral("Bye ")); }, unchanged },
        { "Edit", "miESelectAll", 2, 0, 0, true, {}, none,
            [&](InvitationManager& win) {
                unchanged(win);
                // Still the six characters selected at the start: Select All with the subject box
                // last in use touches neither the message nor the subject.
                EXPECT_EQ(win.message().TXNormal().SelLength(), 6);
                EXPECT_FALSE(win.message().txtSubject()->hasSelectedText());
            } },
        { "Edit", "miEClear", 2, 0, 0, true, {}, none,
            [](InvitationManager& win) {
                // Nothing is selected in the subject box and its cursor is at 0, so Clear takes
                // the character after the cursor, the "S", as the Delete key would.
                EXPECT_EQ(win.message().txtSubject()->text(), QStringLiteral("ubject"));
                EXPECT_EQ(win.message().TXNormal().Text(), QStringLiteral("Hello world"));
            } },
        { "Edit", "miEFind", 1, 0, 0, true, {}, none,
            [&](InvitationManager&) { EXPECT_EQ(findDialogs, QStringList { QStringLiteral("Hello ") }); } },
        { "Edit", "miEReplace", 1, 0, 0, true, {}, none,
            [&](InvitationManager&) { EXPECT_EQ(findDialogs, QStringList { QStringLiteral("Hello ") }); } },
        { "Edit", "miEShowClipboard", 1, 0, 0, true, {}, none,
            [](InvitationManager&) {
                // The viewer is looked for among the visible top-level windows because the command
                // returns while it is still open. It is closed at the end so that it does not stay
                // up during the later rows.
                ClipboardViewer* viewer = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* v = qobject_cast<ClipboardViewer*>(top); v && v->isVisible())
                        viewer = v;
                ASSERT_NE(viewer, nullptr);
                viewer->close();
            } },
        { "Edit", "miEUnknown", 1, 0, 0, true, kNotImplemented, none, unchanged },
        // View.
        { "View", "miVShowAll", 1, 0, 0, true, {}, none,
            [&](InvitationManager& win) {
                EXPECT_TRUE(win.message().TXNormal().FormattingMarks());
                EXPECT_TRUE(bar.tool(QStringLiteral("miVShowAll")).checked());
                // The marks and the tick are not part of the start the loop restores, so this row
                // puts them back itself.
                win.message().TXNormal().setFormattingMarks(false);
                bar.tool(QStringLiteral("miVShowAll")).setChecked(false);
            } },
        { "View", "miVTaskPane", 1, 0, 0, true, {},
            [&](InvitationManager&) { bar.tool(QStringLiteral("miVTaskPane")).setChecked(false); },
            [&](InvitationManager&) {
                EXPECT_TRUE(bar.tool(QStringLiteral("miVTaskPane")).checked());
                EXPECT_TRUE(bar.band(QStringLiteral("tbInvitePane")).visible());
            } },
        { "View", "miVToolbars", 1, 0, 0, true, {}, cancelDialog, dialogCancelled },
        { "View", "miVRefresh", 1, 2, 1, true, {}, none, none },
        // A master-panel list without its panel database (it is connected while open): nothing to read.
        { "View", "miVRefresh", 1, 2, 2, true, {}, none, none },
        { "View", "miVRuler", 1, 0, 0, true, kNotImplemented, none, none },
        // Insert: the message's own tools change the message as the user's change.
        { "Insert", "miIBullet", 1, 0, 0, true, {},
            [](InvitationManager& win) {
                // With the caret at 0 the bullet and its space land in front of the text and
                // "Hello " is kept.
                win.message().TXNormal().setSelStart(0);
                // Cleared after the caret is placed, so that the flag found set in the check can
                // only come from the command.
                win.message().MessageChanged = false;
            },
            [](InvitationManager& win) {
                EXPECT_EQ(win.message().TXNormal().Text(), QStringLiteral("\u2022 Hello world"));
                EXPECT_TRUE(win.message().MessageChanged);
            } },
        { "Insert", "miISymbol", 1, 0, 0, true, {}, cancelDialog, dialogCancelled },
        { "Insert", "miIDateAndTime", 1, 0, 0, true, {},
            [](InvitationManager& win) { win.message().MessageChanged = false; },
            [](InvitationManager& win) {
                // The date chosen, in place of the selection.
                const QString text = win.message().TXNormal().Text();
                // The selected "Hello " is replaced and "world" is kept. The exact text depends on
                // the date format, so only the two ends and the current year are tested.
                EXPECT_TRUE(text.endsWith(QLatin1String("world")) && !text.startsWith(QLatin1String("Hello")))
                    << text.toStdString();
                EXPECT_TRUE(text.contains(QString::number(QDate::currentDate().year()))) << text.toStdString();
                EXPECT_TRUE(win.message().MessageChanged);
            } },
        { "Insert", "miICalculation", 1, 0, 0, true, {}, cancelDialog, dialogCancelled },
        { "Insert", "miINewBlankRecord", 1, 2, 1, true, {}, none,
            [](InvitationManager& win) { EXPECT_GE(win.list().grid().Rows(), 2); } },
        { "Insert", "miINewRecordsFromFiles", 1, 2, 1, true, {}, cancelDialog, dialogCancelled },
        { "Insert", "miINewRecordsFromAddressbook", 1, 2, 2, true,
            QStringLiteral("Not Supported When Using a Master Panel"), none, none },
        { "Insert", "miINewRecordsFromMasterPanel", 1, 2, 2, true, {}, none, none },
        { "Insert", "miIPicture", 1, 0, 0, true, kNotImplemented, none, unchanged },
        // Tools: what the window does not run goes to the main window.
        { "Tools", "miTOptions", 1, 0, 0, false, {}, none, unchanged },
        // The spelling check of the message, here without a dictionary.
        { "Tools", "miTSpelling", 1, 0, 0, true,
            QStringLiteral("Spelling cannot be checked because no dictionary is chosen or the chosen one cannot be "
                           "read. Choose a dictionary in the spelling options."),
            none, unchanged },
        { "Tools", "miTThesaurus", 1, 0, 0, true, {}, cancelDialog, dialogCancelled },
        { "Tools", "miTAnalyzeWithExcel", 1, 2, 1, true, {}, none,
            [&](InvitationManager&) {
                ASSERT_EQ(workbooks.size(), 1);
                EXPECT_TRUE(workbooks.at(0).endsWith(QLatin1String(".xlsx")));
                // An .xlsx workbook is a ZIP archive, and such a file starts with the letters PK;
                // this shows that a real workbook was written and not just a name passed on.
                EXPECT_TRUE(TestEnv::readBytes(workbooks.at(0)).startsWith("PK"));
            } },
        // The respondent list's commands, and what the main window runs.
        { "Records", "miRSortAscending", 1, 2, 1, true, {}, none, none },
        { "Records", "miRSortDescending", 1, 2, 1, true, {}, none, none },
        { "Records", "miRDeleteRecord(s)", 1, 2, 1, true, {}, none, none },
        { "Records", "miRIdentifyDuplicateRecords", 1, 2, 1, true, {},
            [&](InvitationManager&) { program.prompts.queueChoice(0); }, none },
        { "Records", "miRFilterbySelection", 1, 2, 1, false, {}, none, none },
        // The Invitation menu.
        { "Invites", "miINSend", 1, 0, 0, true,
            QStringLiteral("The message could not be sent.\r\nYou must specify some recipients for this message."),
            none, none },
        // The export wizard, cancelled: nothing changes.
        { "Invites", "miINSendExternally", 1, 0, 0, true, {}, [&](InvitationManager&) { wizardRuns = 0; },
            [&](InvitationManager& win) {
                EXPECT_EQ(wizardRuns, 1);
                unchanged(win);
                // Back to 0 for the row of miINCreateMessageFromWizard, which has no prepare step
                // and expects a count of exactly 1.
                wizardRuns = 0;
            } },
        { "Invites", "miINLink", 1, 0, 0, true, {},
            [&](InvitationManager&) { program.prompts.queueInput(QStringLiteral("http://example.org/s.htm")); },
            [](InvitationManager& win) {
                EXPECT_EQ(win.Invitation.URL, QStringLiteral("http://example.org/s.htm"));
                EXPECT_TRUE(win.Invitation.IsDirty);
            } },
        { "Invites", "miINAOLMessage", 1, 0, 0, true, {},
            [&](InvitationManager&) { program.prompts.queueText(QStringLiteral("AOL users: copy the address.")); },
            [](InvitationManager& win) {
                EXPECT_EQ(win.Invitation.AOLMessage, QStringLiteral("AOL users: copy the address."));
                EXPECT_TRUE(win.Invitation.IsDirty);
            } },
        { "Invites", "miINCreateMessageFromWizard", 1, 0, 0, true, {}, none,
            [&](InvitationManager& win) {
                EXPECT_EQ(wizardRuns, 1);
                unchanged(win);
            } },
        { "Invites", "miINInsertMessageFromFile", 1, 0, 0, true, {}, cancelDialog, dialogCancelled },
        { "Invites", "miINUnknown", 1, 0, 0, false, {}, none, unchanged },
        // Categories the window leaves to the main window.
        { "Window", "miWArrangeWindows", 1, 0, 0, false, {}, none, unchanged },
        { "Help", "miHFeedback", 1, 0, 0, false, {}, none, unchanged },
        { "Format", "miOBold", 1, 0, 0, false, {}, none, unchanged },
        { "Other", "miOHome", 1, 0, 0, false, {}, none, unchanged },
    };
    for (const Case& c : cases) {
        // Names the row in each failure message; the same tool appears in several rows, so its
        // focus, tab and source are given too.
        SCOPED_TRACE(std::string(c.tool) + " focus " + std::to_string(c.focus) + " tab " + std::to_string(c.tab)
            + " source " + std::to_string(c.source));
        CommandBarTool& tool = toolOf(bar, QLatin1String(c.tool), QLatin1String(c.category));
        ASSERT_EQ(tool.category(), QLatin1String(c.category));
        ASSERT_TRUE(w->switchToTab(c.tab));
        w->list().ListSource = c.source;
        // Without this the path set by the Save row would stay, and Save As and the later rows
        // would start from a titled document.
        w->Invitation.INVFilePath.clear();
        {
            // The bracket covers only this block: the text is reset under it, while the edits that
            // follow in the prepare step and the command happen outside it.
            const RichTextBracket quiet(w->message().TXNormal());
            w->message().TXNormal().setText(QStringLiteral("Hello world"));
        }
        w->message().TXNormal().select(0, 6);
        w->message().txtSubject()->setText(QStringLiteral("Subject"));
        // QLineEdit::setText() leaves the cursor at the end, where Clear would find nothing to
        // delete; the subject row relies on the cursor being at 0.
        w->message().txtSubject()->setCursorPosition(0);
        // Cut and Copy rows expect the same "Hello ", so a text left by the row before would hide
        // a command that copied nothing.
        QApplication::clipboard()->clear();
        saveDialogs.clear();
        findDialogs.clear();
        if (c.prepare)
            c.prepare(*w);
        // After the preparation: a change in the editor puts the focus there.
        w->message().Focus = c.focus;
        // Drops the messages shown so far, so that only those of the command are compared. The
        // answers queued in the prepare step must outlive this call: miINLink gets its URL and
        // miINAOLMessage its text from that queue.
        program.prompts.clear();

        EXPECT_EQ(w->CommandHandler(tool), c.handled);

        const QStringList shown = messageTexts(program.prompts);
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        else
            EXPECT_EQ(shown, QStringList { c.message });
        if (c.check)
            c.check(*w);
    }
    // A failure inside a menu is reported here and the tool still counts as handled, as the next
    // test shows. The return values checked in the loop would therefore not reveal one.
    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("Invites."))) << TestEnv::diagnostics().toStdString();
    // A menu opening asks the main window to lay the bar out again.
    bool cancel = false;
    EXPECT_TRUE(w->BandOpen(bar.band(QStringLiteral("mnuEdit")), cancel));
    EXPECT_FALSE(cancel);
    // The rows leave changes behind. Both flags are cleared so that no unsaved work remains to be
    // asked about when the window goes away.
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationCommandsTest, AFailureInsideAMenuIsReportedAndTheToolCountsAsHandled)
{
    // Without a main window the customise dialog cannot open: the View menu reports it.
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    QMainWindow frame;
    CommandBar bar(&frame);
    // The dispatch goes by the name and the category, so a tool made by hand on a separate bar is
    // enough to reach the View menu's code.
    CommandBarTool& toolbars = bar.addTool(1, QStringLiteral("miVToolbars"), QStringLiteral("View"), QString());
    // True although the command failed: the window has taken the tool, and the main window must
    // not try to run it as well.
    EXPECT_TRUE(w->CommandHandler(toolbars));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Invites.MenuCommands_View")))
        << TestEnv::diagnostics().toStdString();
    // The combos are the main window's.
    EXPECT_FALSE(w->ComboBoxSelectionChange(bar.addTool(2, QStringLiteral("cbFont"), QStringLiteral("Format"), {})));
}

// --- The menu state ----------------------------------------------------------------------------------

TEST_F(InvitationCommandsTest, TheToolsFollowTheTabTheListSourceAndTheEditor)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, MainWindowTest::madeWith(mainTargets), &prompts);
    InvitationManager* w = openInMain();
    ASSERT_NE(w, nullptr);
    CommandBar& bar = program.window->commandBar();
    const auto enabled = [&](const char* name) { return bar.tool(QLatin1String(name)).enabled(); };
    const auto visible = [&](const char* name) { return bar.tool(QLatin1String(name)).visible(); };

    struct Case {
        int tab;
        int source;
        // The state to be set up, not the expected result. The editor's five flags count only on
        // the message tab; paneShown counts on every tab.
        bool undo, redo, selection, clipboard, marks, paneShown;
    };
    // The rows with the flags set on tabs 1 and 2 matter most: the editor could undo, redo, copy
    // and paste there, yet the tools must be off because the message is not showing.
    const Case cases[] = {
        { 0, 0, false, false, false, false, false, true },
        { 0, 0, true, false, true, true, true, false },
        { 0, 1, false, true, false, true, false, true },
        { 1, 0, true, true, true, true, true, true },
        { 2, 1, true, true, true, true, true, false },
        { 2, 2, false, false, false, false, false, true },
        { 2, 0, false, false, false, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("tab %1 source %2 undo %3 redo %4 selection %5 clipboard %6 marks %7 pane %8")
                         .arg(c.tab)
                         .arg(c.source)
                         .arg(c.undo)
                         .arg(c.redo)
                         .arg(c.selection)
                         .arg(c.clipboard)
                         .arg(c.marks)
                         .arg(c.paneShown)
                         .toStdString());
        // The message tab comes first while the editor is set up; the row's own tab is chosen
        // after that, so the flags are already in place when the tab changes.
        ASSERT_TRUE(w->switchToTab(0));
        // The editor's undo and redo indicators, selection, the clipboard and the marks.
        RichText& tx = w->message().TXNormal();
        tx.setText(QStringLiteral("Hello world"));
        // Two changes and one undone leave both indicators up.
        tx.setSelStart(11);
        // Undo alone is one insertion. Redo alone is one insertion that is then undone. Both
        // together are two insertions with the second undone, leaving one to undo and one to redo.
        // With neither flag nothing is inserted, and setText() itself must leave nothing to undo.
        if (c.undo || c.redo)
            tx.setSelText(QStringLiteral("!"));
        if (c.undo && c.redo)
            tx.setSelText(QStringLiteral("!"));
        if (c.redo)
            tx.Undo();
        tx.select(0, c.selection ? 5 : 0);
        if (c.clipboard)
            QApplication::clipboard()->setText(QStringLiteral("x"));
        else
            QApplication::clipboard()->clear();
        tx.setFormattingMarks(c.marks);
        bar.band(QStringLiteral("tbInvitePane")).setVisible(c.paneShown);
        ASSERT_TRUE(w->switchToTab(c.tab));
        w->list().ListSource = c.source;
        // ListSource is a plain field, so writing to it tells nobody; the tools are brought up to
        // date by this call.
        w->UpdateMenus();

        const bool message = c.tab == 0;
        EXPECT_EQ(enabled("miEUndo"), message && c.undo);
        EXPECT_EQ(enabled("miERedo"), message && c.redo);
        EXPECT_EQ(enabled("miECut"), message && c.selection);
        EXPECT_EQ(enabled("miECopy"), message && c.selection);
        EXPECT_EQ(enabled("miEPaste"), message && c.clipboard);
        EXPECT_EQ(enabled("miEPasteSpecial"), message && c.clipboard);
        for (const char* name : { "miEClear", "miESelectAll", "miEFind", "miEReplace", "miVShowAll", "miIBullet",
                 "miISymbol", "miIDateAndTime", "miICalculation" })
            EXPECT_EQ(enabled(name), message) << name;
        // The tick goes with the tab as well: marks that are on in the editor do not tick the tool
        // while another tab is showing.
        EXPECT_EQ(bar.tool(QStringLiteral("miVShowAll")).checked(), message && c.marks);
        EXPECT_EQ(bar.tool(QStringLiteral("miVTaskPane")).checked(), c.paneShown);
        // The two Insert menus take turns, so exactly one of them shows on any tab: the one for
        // the message on tabs 0 and 1, the one for the list on tab 2.
        EXPECT_EQ(visible("mnuInvitesInsert"), c.tab != 2);
        EXPECT_EQ(visible("mnuInvitesMLInsert"), c.tab == 2);
        // With source 0 on the list tab neither these tools nor the master panel's one is enabled;
        // each needs its own kind of list. The sort, delete and duplicates tools ask only for the
        // tab.
        for (const char* name : { "miINewBlankRecord", "miINewRecordsFromFiles", "miINewRecordsFromAddressbook" })
            EXPECT_EQ(enabled(name), c.tab == 2 && c.source == 1) << name;
        EXPECT_EQ(enabled("miINewRecordsFromMasterPanel"), c.tab == 2 && c.source == 2);
        for (const char* name :
            { "miRSortAscending", "miRSortDescending", "miRDeleteRecord(s)", "miRIdentifyDuplicateRecords" })
            EXPECT_EQ(enabled(name), c.tab == 2) << name;
    }

    // A move of the selection in the message brings the Edit tools up to date at once.
    ASSERT_TRUE(w->switchToTab(0));
    w->message().TXNormal().select(0, 0);
    w->UpdateMenus();
    // Makes sure that the tools start out disabled, so that the later check shows a real change.
    // From here on UpdateMenus() is not called: the selection's own notice has to do the work once
    // the events are processed.
    ASSERT_FALSE(enabled("miECopy"));
    w->message().TXNormal().select(0, 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(enabled("miECopy"));
    EXPECT_TRUE(enabled("miECut"));
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationCommandsTest, SaveFollowsTheMessageAtOnceAndTheSubjectAtTheNextRefresh)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, MainWindowTest::madeWith(mainTargets), &prompts);
    InvitationManager* w = openInMain();
    ASSERT_NE(w, nullptr);
    CommandBar& bar = program.window->commandBar();
    CommandBarTool& save = bar.tool(QStringLiteral("miFSave"));
    w->UpdateMenus();
    EXPECT_FALSE(save.enabled());

    // Typing in the message: Save at once, though the document's own flag is clear.
    w->message().TXNormalView()->setFocus();
    QTest::keyClicks(w->message().TXNormalView(), QStringLiteral("Dear"));
    EXPECT_TRUE(w->message().MessageChanged);
    EXPECT_FALSE(w->Invitation.IsDirty);
    EXPECT_TRUE(save.enabled());
    // A refresh works Save out anew. It must look at MessageChanged as well as IsDirty, or it
    // would switch Save off again here, where only the first is set.
    w->UpdateMenus();
    EXPECT_TRUE(save.enabled());

    // Saving disables it; a change of the subject shows only at the next refresh (a tab change).
    saveName = QDir(folder).filePath(QStringLiteral("saved.inv"));
    ASSERT_TRUE(w->CommandHandler(bar.tool(QStringLiteral("miFSaveAs"))));
    EXPECT_FALSE(save.enabled());
    QTest::keyClicks(w->message().txtSubject(), QStringLiteral("Our survey"));
    // Unlike typing in the message, typing in the subject box marks the document itself, but
    // nothing refreshes the tools until the tab changes.
    EXPECT_TRUE(w->Invitation.IsDirty);
    EXPECT_FALSE(save.enabled());
    ASSERT_TRUE(w->switchToTab(InvitationManager::PreviewTab));
    EXPECT_TRUE(save.enabled());
    // Through the main window's command bar, as the user clicks it.
    emit bar.toolClick(&bar.tool(QStringLiteral("miFSave")));
    EXPECT_FALSE(save.enabled());
    EXPECT_FALSE(w->Invitation.IsDirty);
    // The one dialog counted is that of Save As above; Save has added none.
    EXPECT_EQ(saveDialogs.size(), 1) << "a titled invitation is saved under its name";

    // The pane closed by its own band: the mark goes at the next refresh.
    bar.tool(QStringLiteral("miVTaskPane")).setChecked(true);
    // The band is hidden directly and not through its tool, so the tick is out of step until
    // UpdateMenus() reads the band's state.
    bar.band(QStringLiteral("tbInvitePane")).setVisible(false);
    w->UpdateMenus();
    EXPECT_FALSE(bar.tool(QStringLiteral("miVTaskPane")).checked());
}

// --- Printing and the mail settings ------------------------------------------------------------------

TEST_F(InvitationCommandsTest, TheMessageIsPrintedAndPreviewed)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, MainWindowTest::madeWith(mainTargets), &prompts);
    InvitationManager* w = openInMain();
    ASSERT_NE(w, nullptr);
    CommandBar& bar = program.window->commandBar();
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs << QStringLiteral("Line %1 of the invitation.").arg(i);
    w->message().TXNormal().setText(paragraphs.join(QLatin1String("\r\n")));

    // The preview shows the message on the printer's paper: more than one sheet of it.
    int pages = 0;
    whenModal([&](QWidget* dialog) {
        auto* preview = qobject_cast<frmPrintPreview*>(dialog);
        ASSERT_NE(preview, nullptr);
        pages = preview->pageCount();
        preview->reject();
    });
    EXPECT_TRUE(w->CommandHandler(bar.tool(QStringLiteral("miFPrintPreview"))));
    // The page count is the measure for both printouts below. With a single page, a printout that
    // stopped after the first sheet would still match.
    ASSERT_GT(pages, 1);

    // The printer belongs to CmnDlg() and not to this test, so sending it to a file here redirects
    // the window's Print commands, and the settings have to be put back at the end.
    QPrinter& printer = CmnDlg().printer();
    const QString previousFile = printer.outputFileName();
    const auto pdfPages = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Counts the page objects of the PDF. The character after "Page" must not be an "s", which
        // leaves out the "/Type /Pages" nodes that only group pages. Latin-1 turns each byte into
        // one character, so binary parts of the file do no harm to the search.
        return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };
    printer.setOutputFormat(QPrinter::PdfFormat);

    // Print... asks first; the toolbar's Print prints at once; both print every page previewed.
    const QString withDialog = TestEnv::root() + QStringLiteral("/dialog.pdf");
    printer.setOutputFileName(withDialog);
    bool asked = false;
    whenModal([&](QWidget* dialog) {
        asked = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        qobject_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(w->CommandHandler(bar.tool(QStringLiteral("miFPrint"))));
    EXPECT_TRUE(asked);
    EXPECT_EQ(pdfPages(withDialog), pages);

    const QString direct = TestEnv::root() + QStringLiteral("/direct.pdf");
    printer.setOutputFileName(direct);
    // No dialog handler is set up this time, because this command must print without asking.
    EXPECT_TRUE(w->CommandHandler(bar.tool(QStringLiteral("miFPrintShortcut"))));
    EXPECT_EQ(pdfPages(direct), pages);
    printer.setOutputFileName(previousFile);
    // The native format comes back only if no output file was set before; with a file name the
    // printer stays on PDF.
    if (previousFile.isEmpty())
        printer.setOutputFormat(QPrinter::NativeFormat);

    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("Invites."))) << TestEnv::diagnostics().toStdString();
}

TEST_F(InvitationCommandsTest, MailSetupConfirmedShowsTheNewSenderOnTheFromLine)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    QMainWindow frame;
    CommandBar bar(&frame);
    CommandBarTool& mailSetup = bar.addTool(1, QStringLiteral("miTMailSetup"), QStringLiteral("Tools"), QString());
    bool shown = false;
    // Set up before the command, which does not return until the dialog is closed; the click on
    // CmdOK at the end of the handler does that.
    whenModal([&](QWidget* dialog) {
        shown = dialog->objectName() == QLatin1String("frmSetup");
        DialogTest::child<QRadioButton>(dialog, "OptSMTP")->click();
        DialogTest::child<QLineEdit>(dialog, "TxtFullName")->setText(QStringLiteral("Survey Desk"));
        DialogTest::child<QLineEdit>(dialog, "TxtEmailAddress")->setText(QStringLiteral("desk@example.org"));
        DialogTest::child<QLineEdit>(dialog, "TxtSMTPServer")->setText(QStringLiteral("127.0.0.1"));
        DialogTest::child<QLineEdit>(dialog, "TxtSMTPPort")->setText(QStringLiteral("25"));
        DialogTest::child<QPushButton>(dialog, "CmdOK")->click();
    });
    EXPECT_TRUE(w->CommandHandler(mailSetup));
    EXPECT_TRUE(shown);
    // The line is put together from the full name and the address just entered, and it changes in
    // the open window without the invitation being loaded again.
    EXPECT_EQ(w->message().TxtFrom()->text(), QStringLiteral("Survey Desk <desk@example.org>"));
}

// --- Spelling as the user types ----------------------------------------------------------------------

TEST_F(InvitationCommandsTest, AMisspeltWordTypedInTheMessageTakesTheFirstSuggestion)
{
    const QString hunspell = QStringLiteral("/usr/share/hunspell/en_US");
    if (!QFile::exists(hunspell + QLatin1String(".dic")))
        GTEST_SKIP() << "the en_US hunspell dictionary (hunspell-en-us) is not installed";
    StartedProgram program(MainWindowTest::kNoHomePage, {}, MainWindowTest::madeWith(mainTargets), &prompts);
    // The invitation's language names the system's dictionary.
    TestEnv::writeBytes(
        QDir(appData().DictionaryDir).filePath(QStringLiteral("English (U.K.).DCT")), hunspell.toUtf8() + "\r\n");
    AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("1"));
    // The program's spelling checker as the program binds it, put back after.
    struct ProgramSpelling {
        ~ProgramSpelling()
        {
            spellChecker().reset();
            spellChecker().setCheckAsYouType(false);
        }
    } restored;
    // Set before openInMain(), since the window is expected to have mSpellCheck on as soon as it
    // is open.
    services.spelling = &SpellChecker_Component();
    spellChecker().setCheckAsYouType(true);
    InvitationManager* w = openInMain();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->message().mSpellCheck);
    // Checks the dictionary by itself first, so that a missing or different suggestion is not
    // mistaken for a fault in the correction while typing.
    ASSERT_FALSE(spellChecker().suggestions(QStringLiteral("qestion")).isEmpty());
    EXPECT_EQ(spellChecker().suggestions(QStringLiteral("qestion")).first(), QStringLiteral("question"));
    w->message().TXNormalView()->setFocus();
    // The space at the end matters: it finishes the word, and a finished word is what gets checked
    // and replaced.
    QTest::keyClicks(w->message().TXNormalView(), QStringLiteral("One qestion "));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->message().TXNormal().Text(), QStringLiteral("One question "));

    // Not while the window is not the active one.
    w->Form_Deactivate();
    QTest::keyClicks(w->message().TXNormalView(), QStringLiteral("qestion "));
    QCoreApplication::processEvents();
    // The same keys as before, but "qestion" now stays as typed, while the word corrected earlier
    // keeps its correction.
    EXPECT_EQ(w->message().TXNormal().Text(), QStringLiteral("One question qestion "));
    w->message().MessageChanged = false;
}

} // namespace
