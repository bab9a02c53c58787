// The invitation window in the main window: an invitation document opened by the main window's
// Open and its recent files, File, New, Survey Invitation, and the exit with a changed
// invitation.
#include "InvitationTestSupport.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "invitations/InvitationWindows.h"
#include "invitations/InvitePane.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "richtextui/RichTextView.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace InvitationTest;
using MainWindowTest::StartedProgram;

namespace {

// Starts the program's main window, opens invitations in its MDI area and checks what passes
// between the two: commands and files going in, the exit question coming back, and the command
// bar, task pane and edit menu following the active invitation. Each test builds its own
// StartedProgram first, since the invitations need a main window to open in, and then calls
// Invitations_OpenFile or a main window command. Events are processed by hand wherever a result
// depends on activation, layout or deferred deletion.
class InvitationMainWindowTest : public InvitationFixture { };

QList<InvitationManager*> invitationWindows(StartedProgram& program)
{
    // Creation order keeps the indexes steady whichever window is active: at(0) is the oldest
    // invitation and the last entry the newest. The cast leaves out subwindows that hold something
    // else.
    QList<InvitationManager*> windows;
    for (QMdiSubWindow* sub : program.window->mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = qobject_cast<InvitationManager*>(sub->widget()))
            windows << w;
    return windows;
}

TEST_F(InvitationMainWindowTest, InvitationsOpenFromTheMainWindowsCommands)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    // The two routes into an invitation are wired separately: the registered kind serves files
    // opened by path, and the newInvitation hook serves the File, New tool. The hook passes an
    // empty path, which starts a new invitation.
    DocumentWindows::registerKind(DocumentKind::Invitations, Invitations_WindowKind(services));
    program.mainServices->newInvitation = [this] { Invitations_OpenFile(services, QString()); };

    // File, New, Survey Invitation: a new invitation for the questionnaire chosen.
    chosenQuestionnaire = questionnaireFile(QStringLiteral("survey.que"));
    CommandBar& bar = program.window->commandBar();
    emit bar.toolClick(&bar.tool(QStringLiteral("miFNewSurveyInvitation")));
    QList<InvitationManager*> windows = invitationWindows(program);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.at(0)->caption().startsWith(QStringLiteral("Untitled Invitation ")));
    EXPECT_EQ(DocumentWindows::kindOf(windows.at(0)), 2);
    EXPECT_EQ(windows.at(0)->message().Focus, 1) << "a shown window puts the focus in the message";

    // An invitation document through the main window's Open, and then its recent files.
    windows.at(0)->switchToTab(InvitationManager::ListTab);
    // INV_FileSave is given no path, so the name has to come from saveName. The same path is then
    // opened again.
    saveName = QDir(folder).filePath(QStringLiteral("saved.inv"));
    ASSERT_TRUE(windows.at(0)->INV_FileSave(QString()));
    // Cleared after the save, so that the single entry expected below can only come from the open.
    // The recorded dialogs are cleared for the same reason.
    RecentFiles_Clear();
    dialogs.clear();
    ASSERT_TRUE(Win_FileOpen(saveName));
    windows = invitationWindows(program);
    // The untitled window stays open beside the one read from the file, which comes second in
    // creation order.
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.at(1)->caption(), QStringLiteral("saved.inv"));
    EXPECT_EQ(RecentFiles::entries(), QStringList { saveName });
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(InvitationMainWindowTest, TheExitAsksOnceForAChangedInvitationAndCancelStopsIt)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    w->message().txtSubject()->setText(QStringLiteral("Changed"));
    w->Invitation.IsDirty = true;
    program.prompts.clear();
    program.prompts.queueAnswer(PromptAnswer::Cancel);
    // The query answers through this argument, where true stops the exit. It is set back to false
    // before each call so that an earlier answer cannot pass for a new one.
    bool cancel = false;
    program.window->ActiveBar_QueryUnload(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_TRUE(program.prompts.messages().at(0).text.startsWith(QStringLiteral("Do you want to save the changes")));
    EXPECT_EQ(invitationWindows(program).size(), 1);

    // While a mailing is under way the window stays, and so does the program.
    w->mailing().pSending = true;
    // No answer is queued this time: the invitation is still changed, but the notice about the
    // sending is expected in place of the question about saving.
    program.prompts.clear();
    cancel = false;
    program.window->ActiveBar_QueryUnload(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().at(0).text,
        QStringLiteral("Please wait till sending is complete before closing the invitation."));
    EXPECT_EQ(invitationWindows(program).size(), 1);
    // The flag must be down again before the last attempt, or the window would still refuse to
    // close.
    w->mailing().pSending = false;

    // No closes it, and the exit goes on.
    program.prompts.clear();
    program.prompts.queueAnswer(PromptAnswer::No);
    cancel = false;
    program.window->ActiveBar_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(program.prompts.messages().size(), 1);
    // A closed window is deleted through a posted event, and no event loop is running here to
    // deliver it. Without this call the window could still be listed below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(invitationWindows(program).isEmpty());
}

TEST_F(InvitationMainWindowTest, AnActiveInvitationSetsTheCommandBarAndTheSpellingChecker)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    CommandBar& bar = program.window->commandBar();
    // The window of the first pass stays open during the second, so both passes together leave two
    // invitations for the checks after the loop.
    for (bool taskPane : { true, false }) {
        SCOPED_TRACE(taskPane ? "with the task pane" : "without the task pane");
        bar.tool(QStringLiteral("miVTaskPane")).setChecked(taskPane);
        // Emptied before the window opens, so the calls found below were made for this window and
        // not for the one before it.
        pane->calls.clear();
        InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->message().mSpellCheck);
        EXPECT_TRUE(bar.band(QStringLiteral("tbInvites")).visible());
        EXPECT_EQ(bar.band(QStringLiteral("tbInvites")).flags(), 115);
        EXPECT_EQ(bar.band(QStringLiteral("tbInvitePane")).flags(), 28);
        // Only the visibility of the pane's band follows the task pane tool; its flags are the
        // same in both passes.
        EXPECT_EQ(bar.band(QStringLiteral("tbInvitePane")).visible(), taskPane);
        EXPECT_FALSE(bar.band(QStringLiteral("tbQstWri")).visible());
        for (const char* tool : { "miFPageSetup", "miOFormatPainter", "miFPreviewInBrowser", "miIFile", "miIPicture",
                 "miIHyperlink", "miVZoomCombo" })
            EXPECT_FALSE(bar.tool(QLatin1String(tool)).enabled()) << tool;
        for (const char* tool : { "miTOfficeLinks", "miTAnalyzeWithExcel" })
            EXPECT_TRUE(bar.tool(QLatin1String(tool)).enabled()) << tool;
        // The pane is connected and given its commands even when the task pane is switched off.
        EXPECT_TRUE(pane->calls.contains(QStringLiteral("connect")));
        EXPECT_TRUE(pane->calls.contains(QStringLiteral("commands 0")));
    }
    // The window that is not active lets the spelling checker go.
    const QList<InvitationManager*> windows = invitationWindows(program);
    ASSERT_EQ(windows.size(), 2);
    // Opening the second invitation made it the active one, so the first must have given up the
    // checker.
    EXPECT_FALSE(windows.at(0)->message().mSpellCheck);
    EXPECT_TRUE(windows.at(1)->message().mSpellCheck);
}

// Showing an invitation's message tab switches the docked task pane to its message view; the
// main window, sized to the screen's available room, stays within it (it grew to twice the pane's
// height, past the screen, and never shrank back).
TEST_F(InvitationMainWindowTest, ShowingTheMessageTabKeepsTheMainWindowWithinTheScreen)
{
    MainWindowTest::ScriptedMainWindowServices mainTargets;
    // The link is shared by the invitation's services and the main window's pane lookup, so both
    // work with the same InvitePane.
    auto link = std::make_shared<InvitePaneLink>();
    services.pane = link;
    mainTargets.paneWindow = [link](const QString& name) -> QWidget* {
        if (name != QLatin1String("InvitePane"))
            return nullptr;
        // The pane is made at the first request and handed out again at later ones; a second pane
        // would leave the invitation and the main window with different ones.
        if (!link->pane()) {
            InvitePane::Services paneServices;
            paneServices.mainBar = []() -> CommandBar* {
                // Looked up at each call, because the main window does not exist yet when this
                // lambda is written and may be absent later.
                frmMain* main = frmMain::current();
                return main ? &main->commandBar() : nullptr;
            };
            link->attach(new InvitePane(std::move(paneServices)));
        }
        return link->pane();
    };
    StartedProgram program(MainWindowTest::kNoHomePage, {}, MainWindowTest::madeWith(mainTargets), &prompts);
    CommandBar& bar = program.window->commandBar();
    bar.tool(QStringLiteral("miVTaskPane")).setChecked(true);
    const QRect room = program.window->screen()->availableGeometry();
    program.window->setGeometry(room);
    program.window->show();
    QCoreApplication::processEvents();
    // Checked before an invitation is open, so that a frame found outside the room later is due to
    // the invitation and its tabs.
    ASSERT_TRUE(room.contains(program.window->frameGeometry()));

    InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    ASSERT_NE(link->pane(), nullptr);
    ASSERT_TRUE(link->pane()->isVisible()) << "the task pane is docked and shown";
    // The message tab is reached three times, from the list, from the preview and from the list
    // again, so growth that adds up over several switches shows as well.
    const int tabs[] = { InvitationManager::ListTab, InvitationManager::MessageTab, InvitationManager::PreviewTab,
        InvitationManager::MessageTab, InvitationManager::ListTab, InvitationManager::MessageTab };
    for (const int tab : tabs) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(w->switchToTab(tab));
        // Lets the pending layout work run, so the frame is measured after the pane has changed
        // its view.
        QCoreApplication::processEvents();
        EXPECT_TRUE(room.contains(program.window->frameGeometry()))
            << program.window->frameGeometry().width() << "x" << program.window->frameGeometry().height() << " in "
            << room.width() << "x" << room.height();
    }
}

TEST_F(InvitationMainWindowTest, TheRightButtonInTheMessageOpensTheEditMenu)
{
    StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    w->message().TXNormal().setText(QStringLiteral("Some text"));
    QMenu* menu = program.window->commandBar().band(QStringLiteral("mnuEdit")).menu();
    ASSERT_NE(menu, nullptr);
    // The clicks are sent to the viewport because that is the widget that receives the mouse in a
    // scrolling view.
    QWidget* viewport = w->message().TXNormalView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu->isVisible()) << "the left button opens nothing";
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(40, 20));
    // The menu need not be open when the click returns, so events are processed until it shows,
    // for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    // The horizontal and vertical distances are added: one pixel off in both directions gives 2
    // and passes, while two and one give 3 and fail.
    EXPECT_LE((menu->pos() - viewport->mapToGlobal(QPoint(40, 20))).manhattanLength(), 2) << "at the mouse";
    menu->close();
}

} // namespace
