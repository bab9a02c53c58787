// The task pane beside an invitation window: its two views with their tools and tabs, the refusal
// while a mailing waits, merge fields, the survey address box and its try, the branding, the
// close tool and the links enabled by the kind of list.
#include "InvitationTestSupport.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "invitations/InvitePane.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"

#include <QAction>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

using namespace InvitationTest;

namespace {

// Puts a real InvitePane beside a real invitation window and checks that each follows the other:
// views and tabs, merge fields, the address box, and the links and tools. besideWindow builds the
// pair in a frame and connects them last. Addresses the pane would open are recorded in opened,
// and the main command bar is whatever bar points to. A test that needs that bar starts the
// program first, sets bar before making the pane and clears it at the end. The frames must go
// before the base class cleans up its windows.
class InvitePaneTest : public InvitationFixture {
protected:
    // The pane and the window side by side in one frame (the frame owns both).
    InvitePane* besideWindow(InvitationManager* w, bool branded = false)
    {
        auto* frame = new QWidget;
        frames.emplace_back(frame);
        auto* row = new QHBoxLayout(frame);
        InvitePane::Services s;
        // Reads the member at the time of the call, so the pane sees the bar a test has set, or
        // null in the tests that start no main window.
        s.mainBar = [this] { return bar; };
        // Stands in for the browser: the address is kept for the test and success is reported.
        s.openURL = [this](const QString& address) {
            opened << address;
            return true;
        };
        s.branded = branded;
        auto* pane = new InvitePane(s, frame);
        row->addWidget(pane);
        // Adding the window to the layout makes the frame its parent, so it is destroyed with the
        // frame. The base fixture holds it through a QPointer, which then turns null.
        row->addWidget(w, 1);
        frame->resize(1180, 660);
        frame->show();
        // Connected once both are in place and visible, as the tests read visibility and tabs
        // straight after this.
        pane->Af_Connect(*w);
        return pane;
    }
    void TearDown() override
    {
        // The frames take their panes and windows with them. The base class then finds null
        // pointers for those windows, and deleting null does nothing. What it still holds are
        // windows that were never put in a frame.
        frames.clear();
        InvitationFixture::TearDown();
    }

    std::vector<std::unique_ptr<QWidget>> frames;
    QStringList opened;
    // Borrowed from the started program, not owned. It is null unless a test sets it.
    CommandBar* bar = nullptr;
};

TEST_F(InvitePaneTest, TheViewsFollowTheToolsAndTheWindowsTabOnlyWhenAsked)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    InvitePane* pane = besideWindow(w);
    struct Case {
        const char* how;
        std::function<void()> act;
        int view;
        int tab;
    };
    // The cases run on one pane in this order, each starting from the view the last one left.
    // Selecting the list view without the tab leaves the message tab in front, while Forward
    // reaches the same view and brings the list tab along.
    const Case cases[] = {
        { "message view, tab switched", [&] { pane->SetView(0, true); }, 0, InvitationManager::MessageTab },
        { "list view without the tab", [&] { pane->SetView(1, false); }, 1, InvitationManager::MessageTab },
        { "back", [&] { pane->TaskBar_ToolClick(QStringLiteral("miVBack")); }, 0, InvitationManager::MessageTab },
        { "forward", [&] { pane->TaskBar_ToolClick(QStringLiteral("miVFoward")); }, 1, InvitationManager::ListTab },
        { "drop-down: message", [&] { pane->tool(QStringLiteral("miVInvitationProperties"))->trigger(); }, 0,
            InvitationManager::MessageTab },
        { "drop-down: respondents", [&] { pane->tool(QStringLiteral("miVMailingList"))->trigger(); }, 1,
            InvitationManager::ListTab },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.act();
        EXPECT_EQ(pane->view(), c.view);
        EXPECT_EQ(w->TabView()->currentIndex(), c.tab);
        EXPECT_EQ(pane->tool(QStringLiteral("miVCaption"))->text(),
            c.view == 0 ? QStringLiteral("Invitation Properties") : QStringLiteral("Respondent Management"));
        // With two views, Back is dead on view 0 and Forward on view 1, so exactly one of them can
        // be used at a time.
        EXPECT_EQ(pane->tool(QStringLiteral("miVBack"))->isEnabled(), c.view != 0);
        EXPECT_EQ(pane->tool(QStringLiteral("miVFoward"))->isEnabled(), c.view != 1);
        EXPECT_EQ(pane->tool(QStringLiteral("miVInvitationProperties"))->isChecked(), c.view == 0);
        EXPECT_EQ(pane->tool(QStringLiteral("miVMailingList"))->isChecked(), c.view == 1);
        EXPECT_EQ(pane->InviteItems()->isVisible(), c.view == 0);
        EXPECT_EQ(pane->MailingListItems()->isVisible(), c.view == 1);
        EXPECT_EQ(pane->tool(QStringLiteral("miVCaption"))->property("category").toString(), QStringLiteral("Task"));
    }
    DialogTest::screenshot(*pane->parentWidget(), QStringLiteral("invite-pane-list.png"));
    pane->SetView(0, true);
    DialogTest::screenshot(*pane->parentWidget(), QStringLiteral("invite-pane-message.png"));

    // While a mailing waits the respondent view is refused and nothing changes.
    prompts.clear();
    // The flag is raised by hand in place of a real mailing and lowered right after the click, so
    // it covers the refusal alone.
    w->mailing().pSending = true;
    pane->tool(QStringLiteral("miVMailingList"))->trigger();
    w->mailing().pSending = false;
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text,
        QStringLiteral("Please wait till sending is complete before modifying the mailing list"));
    EXPECT_EQ(pane->view(), 0);
    // A checkable action changes its own mark when triggered, so refusing the view is not enough:
    // the marks must again show the view that stayed.
    EXPECT_TRUE(pane->tool(QStringLiteral("miVInvitationProperties"))->isChecked());
    EXPECT_FALSE(pane->tool(QStringLiteral("miVMailingList"))->isChecked());
    EXPECT_EQ(w->TabView()->currentIndex(), InvitationManager::MessageTab);
}

TEST_F(InvitePaneTest, MergeFieldsGoWhereTheFocusWasAndTheAddressBoxEditsTheAddress)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    InvitePane* pane = besideWindow(w);
    // The second name is full of characters that mean something in a regular expression. It has to
    // be inserted as plain text between percent signs.
    pane->SetFieldList({ "First Name", "{A+(b)}" });
    w->message().txtSubject()->setText(QStringLiteral("Hello "));
    w->message().txtSubject()->setCursorPosition(6);
    // The field goes where this value points: 2 is the subject, 1 the message. It is set directly,
    // so the test does not depend on real keyboard focus.
    w->message().Focus = 2;
    pane->ListFields_Click(1);
    EXPECT_EQ(w->message().txtSubject()->text(), QStringLiteral("Hello %{A+(b)}%"));
    w->message().TXNormal().setText(QStringLiteral("Dear "));
    // Places the cursor after the five characters of the greeting, since the field is inserted at
    // the cursor.
    w->message().TXNormal().setSelStart(5);
    w->message().Focus = 1;
    pane->ListFields_Click(0);
    EXPECT_EQ(w->message().TXNormal().Text(), QStringLiteral("Dear %First Name%"));
    EXPECT_EQ(w->message().txtSubject()->text(), QStringLiteral("Hello %{A+(b)}%"));

    // Typing in the box changes the address; the invitation does not count as changed.
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
    pane->TxtURL()->clear();
    // Typed key by key so that the box's own editing signals fire. The address must follow the
    // typing without marking the invitation as changed.
    QTest::keyClicks(pane->TxtURL(), QStringLiteral("http://x.org/s.htm?id=%Panel Id%&k=%panel id%"));
    EXPECT_EQ(w->Invitation.URL, QStringLiteral("http://x.org/s.htm?id=%Panel Id%&k=%panel id%"));
    EXPECT_FALSE(w->Invitation.IsDirty);
    pane->CmdTestURL_Click();
    // For the try, %Panel Id% is replaced by 0 to give an address that can be opened. The match
    // respects case, so %panel id% stays as typed.
    EXPECT_EQ(opened, QStringList { "http://x.org/s.htm?id=0&k=%panel id%" });
}

TEST_F(InvitePaneTest, AnotherCompanysBrandingLeavesOutTheMasterPanelLinks)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    // The same window serves both rounds. Adding it to the second frame takes it out of the first,
    // whose pane lives on until TearDown.
    for (const bool branded : { false, true }) {
        SCOPED_TRACE(branded);
        InvitePane* pane = besideWindow(w, branded);
        // The links must be on the visible view, because isVisible is false for a widget whose
        // parent is hidden.
        pane->SetView(1, false);
        EXPECT_EQ(pane->link(QStringLiteral("LblGeneratePasswords"))->isVisible(), !branded);
        EXPECT_EQ(pane->link(QStringLiteral("LblAddFromMasterPanel"))->isVisible(), !branded);
        const int heading = pane->link(QStringLiteral("Label10"))->y();
        const int book = pane->link(QStringLiteral("LblAddFromAddressBook"))->y();
        // The address book link lies 33 pixels below the heading, and 16 when the master panel
        // link is left out: the links below move up by 17 to close the gap.
        EXPECT_EQ(book - heading, branded ? 16 : 33);
        if (branded)
            DialogTest::screenshot(*pane->parentWidget(), QStringLiteral("invite-pane-branded.png"));
    }
}

TEST_F(InvitePaneTest, TheLinksFollowTheKindOfList)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    InvitePane* pane = besideWindow(w);
    // Operations that add to or rework the user's own list, which are shut off when the
    // respondents come from the master panel.
    const QStringList ownOnly { "LblAddField", "LblAppendRecord", "LblInsertRecord", "LblGenerateUserIDs",
        "LblAddFromAddressBook", "LblAddFromFile", "LblExcludeFromFile", "LblValidateAddresses" };
    const QStringList always { "LblSortAscending", "LblSortDescending", "LblDeleteRecords", "LblFindDuplicates",
        "LblProcessBounceBacks" };
    struct Case {
        int source;
        bool passwords;
        bool generatePasswords;
    };
    // Generating passwords needs both the master panel and a list with passwords, so either
    // condition missing disables the link. The first case has passwords but the wrong kind of
    // list, the second the right list without passwords.
    for (const Case& c : { Case { SurveyInvite::OwnList, true, false },
             Case { SurveyInvite::MasterPanel, false, false }, Case { SurveyInvite::MasterPanel, true, true } }) {
        // Gives each case its own number in a failure message: the source times ten, plus one if
        // there are passwords.
        SCOPED_TRACE(c.source * 10 + c.passwords);
        pane->UpdatePaneLinks(c.source, c.passwords);
        for (const QString& name : ownOnly)
            EXPECT_EQ(pane->link(name)->isEnabled(), c.source == SurveyInvite::OwnList) << name.toStdString();
        for (const QString& name : always)
            EXPECT_TRUE(pane->link(name)->isEnabled()) << name.toStdString();
        EXPECT_EQ(pane->link(QStringLiteral("LblGeneratePasswords"))->isEnabled(), c.generatePasswords);
        EXPECT_EQ(
            pane->link(QStringLiteral("LblAddFromMasterPanel"))->isEnabled(), c.source == SurveyInvite::MasterPanel);
    }
}

TEST_F(InvitePaneTest, ALinkIsUnderlinedUnderTheMouseUntilTheMouseIsOverTheBackground)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    InvitePane* pane = besideWindow(w);
    pane->SetView(1, false);
    // Sends the enter event straight to the widget, so no real pointer has to be over the window.
    const auto hover = [](QWidget* widget) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(widget, &enter);
    };
    hover(pane->link(QStringLiteral("LblSortAscending")));
    hover(pane->link(QStringLiteral("LblGeneratePasswords")));
    EXPECT_TRUE(pane->link(QStringLiteral("LblSortAscending"))->font().underline());
    // The window has its own list, for which the password link is not offered, so it must not look
    // clickable under the mouse.
    EXPECT_FALSE(pane->link(QStringLiteral("LblGeneratePasswords"))->font().underline());
    QTest::mouseMove(pane->MailingListItems(), QPoint(200, 500));
    QMouseEvent move(
        QEvent::MouseMove, QPointF(200, 500), QPointF(200, 500), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The move is also sent directly to the view, so the result does not hang on how the platform
    // delivers the simulated pointer. The underline goes when the background sees the mouse.
    QCoreApplication::sendEvent(pane->MailingListItems(), &move);
    EXPECT_FALSE(pane->link(QStringLiteral("LblSortAscending"))->font().underline());
}

TEST_F(InvitePaneTest, ALinkRunsTheWindowsOperationAndTheCloseToolHidesTheBand)
{
    // Started before the pane is made, because the pane reaches the main command bar through it.
    // Its messages go to the prompter of the test.
    MainWindowTest::StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    bar = &program.window->commandBar();
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    InvitePane* pane = besideWindow(w);
    // The count is taken beforehand, so the check does not depend on how many rows a new list
    // starts with.
    const int rows = w->list().grid().Rows();
    QTest::mouseClick(pane->link(QStringLiteral("LblAppendRecord")), Qt::LeftButton);
    EXPECT_EQ(w->list().grid().Rows(), rows + 1);

    bar->band(QStringLiteral("tbInvitePane")).setVisible(true);
    // Band and tool are both switched on first, so that the close tool has something to turn off
    // and both checks mean something.
    bar->tool(QStringLiteral("miVTaskPane")).setChecked(true);
    pane->tool(QStringLiteral("miVClose"))->trigger();
    EXPECT_FALSE(bar->band(QStringLiteral("tbInvitePane")).visible());
    EXPECT_FALSE(bar->tool(QStringLiteral("miVTaskPane")).checked());
    // The program ends with this function while the pane lives until TearDown. Clearing the
    // pointer keeps the pane from being handed a bar that is gone.
    bar = nullptr;
}

TEST_F(InvitePaneTest, AFailingLinkIsReportedUnderTheProgramsNameAndThePaneGoesOn)
{
    MainWindowTest::StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    bar = &program.window->commandBar();
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    InvitePane* pane = besideWindow(w);
    // A list without even its header row has no place to insert a respondent at.
    w->list().grid().setRows(0);
    QTest::mouseClick(pane->link(QStringLiteral("LblInsertRecord")), Qt::LeftButton);
    // The failure is caught and logged under the operation's name, so it does not escape from the
    // click into the test.
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Invites.CmdInsertRecord")))
        << TestEnv::diagnostics().toStdString();
    EXPECT_EQ(w->list().grid().Rows(), 0);
    // The next link still reaches the window.
    QTest::mouseClick(pane->link(QStringLiteral("LblAppendRecord")), Qt::LeftButton);
    // From no rows to one: the append works on the emptied grid, which shows that the earlier
    // failure left the pane and its links in working order.
    EXPECT_EQ(w->list().grid().Rows(), 1);
    bar = nullptr;
}

} // namespace
