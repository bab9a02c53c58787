// The mailing list's checks in the invitation window: badly formed addresses marked, repeated
// respondents selected for deletion, bounced addresses given the status "Bounced Back".
#include "InvitationTestSupport.h"

#include "host/AppEnvironment.h"
#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <optional>

using namespace InvitationTest;

namespace {

// Runs the mailing list's three checks on a real invitation window and reads their effect from the
// grid, the messages and the status bar. A test fills the grid through windowWith(), calls a
// command on w->list(), and looks at the result with bordered(), marked() or shown(). Answers to
// the commands' own dialogs must be in place before the command is called: prompts.queueChoice()
// for a list, and a whenModal() handler for the file dialog. The fixture replaces the status bar
// callback for the length of each test, so its texts collect in statusBar.
class InvitationChecks : public InvitationFixture {
protected:
    // The base class goes first, because the callbacks installed by then are copied and only the
    // status text is replaced.
    void SetUp() override
    {
        InvitationFixture::SetUp();
        AppUi withStatusBar = installedAppUi();
        withStatusBar.setStatusMessage = [this](const QString& text) { statusBar << text; };
        mStatusBar.emplace(std::move(withStatusBar));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp(): the callback holds this and writes to statusBar,
        // so it is removed before the base class cleans up.
        mStatusBar.reset();
        InvitationFixture::TearDown();
    }

    // The window with its own list: one row per address (status, id, e-mail).
    InvitationManager* windowWith(const QList<QStringList>& rows)
    {
        InvitationManager* w = ownList();
        EXPECT_NE(w, nullptr);
        // One row more than the addresses, since row 0 is the header; the entry at index 0 goes to
        // row 1.
        w->list().grid().setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            w->list().grid().setRowTexts(r + 1, rows.at(r));
        // The dirty flag and the messages are cleared after filling, so that whatever a test finds
        // later comes from the command it ran.
        w->Invitation.IsDirty = false;
        prompts.clear();
        return w;
    }
    // The selected rows in ascending order, without the header; the duplicate search marks its
    // finds by selecting them.
    static QList<int> marked(InvitationManager* w)
    {
        QList<int> rows;
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            if (w->list().grid().isRowSelected(r))
                rows << r;
        return rows;
    }
    // The rows whose cell in this column has a frame; the address check shows its finds in this
    // way.
    static QList<int> bordered(InvitationManager* w, int col)
    {
        QList<int> rows;
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            if (w->list().grid().cells().borderWidth(r, col) > 0)
                rows << r;
        return rows;
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts << m.title + QLatin1String(": ") + m.text;
        return texts;
    }
    // The bounce command run on the file, picked in the file dialog.
    void bounce(InvitationManager* w, const QString& path)
    {
        // The handler is set up before the command, because the command's file dialog is modal and
        // holds the call until it is answered.
        DialogTest::whenModal([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Select File"));
            files->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the cast changes only the access and still reaches the file dialog's own version.
            static_cast<QDialog*>(files)->accept();
        });
        w->list().CmdProcessBounceBanks();
    }

    // The status texts in the order they came; a test clears the list before the command it wants
    // to observe.
    QStringList statusBar;

private:
    // An optional, so that the replacement can be made in SetUp() and ended at a chosen point in
    // TearDown().
    std::optional<AppUiInstall> mStatusBar;
};

TEST_F(InvitationChecks, BadlyFormedAddressesAreMarkedAndTheMarksClearedOnTheNextCheck)
{
    // Rows 2, 4, 5 and 6 are badly formed: no @, empty, a leading blank, and two addresses in one
    // cell. The plus sign in row 1 and the hyphen in row 3 are allowed.
    InvitationManager* w = windowWith({
        { "0", "1", "ann+survey@example.com" },
        { "0", "2", "ann.example.com" },
        { "0", "3", "bob@mail-host.example.org" },
        { "0", "4", "" },
        { "0", "5", " carl@example.com" },
        { "0", "6", "dora@example.com, eve@example.com" },
    });
    ASSERT_NE(w, nullptr);
    w->list().CmdValidateAddresses();
    EXPECT_EQ(bordered(w, 2), (QList<int> { 2, 4, 5, 6 }));
    EXPECT_EQ(w->list().grid().cells().borderColor(6, 2), 255);
    EXPECT_EQ(w->list().grid().cells().borderWidth(6, 2), 2);
    // The selection ends on row 6, the last of the four bad addresses.
    EXPECT_EQ(w->list().grid().selection().row1, 6);
    EXPECT_EQ(shown(), QStringList { "Survey Invites: One or more improperly formatted e-mail addresses found" });
    // Frames are not part of the list's data, so the check leaves the invitation unchanged.
    EXPECT_FALSE(w->Invitation.IsDirty);

    // Corrected, and an old mark in the id column too.
    for (int r : { 2, 4, 5, 6 })
        w->list().grid().setTextMatrix(r, 2, QStringLiteral("r%1@example.com").arg(r));
    // Row 3 is well formed and the id column holds no address, so this frame goes only if the
    // check clears marks outside the e-mail column too.
    w->list().grid().setCellBorder(3, 1, 3, 1, 255, 2);
    prompts.clear();
    w->list().CmdValidateAddresses();
    EXPECT_TRUE(bordered(w, 1).isEmpty());
    EXPECT_TRUE(bordered(w, 2).isEmpty());
    EXPECT_EQ(shown(), QStringList { "Survey Invites: All e-mail addresses appear to be properly formatted" });
    EXPECT_FALSE(w->Invitation.IsDirty);

    // A converted older list keeps its addresses in another column: its marks go as well.
    w->list().EmailColumn = 4;
    w->list().grid().setCellBorder(1, 4, 1, 4, 255, 2);
    for (int r = 1; r < w->list().grid().Rows(); ++r)
        w->list().grid().setTextMatrix(r, 4, QStringLiteral("x%1@example.com").arg(r));
    w->list().CmdValidateAddresses();
    EXPECT_TRUE(bordered(w, 4).isEmpty());

    // With a master panel as the source the check answers with this message alone.
    w->list().ListSource = SurveyInvite::MasterPanel;
    prompts.clear();
    w->list().CmdValidateAddresses();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Not Supported When Using a Master Panel"));
}

// The user corrects a framed address in the list: its frame goes as soon as an edit makes the
// address well formed; an edit that leaves it badly formed keeps it.
TEST_F(InvitationChecks, ACorrectedAddressLosesItsFrameAsSoonAsItIsWellFormed)
{
    InvitationManager* w = windowWith({ { "0", "1", "ann.example.com" }, { "0", "2", "bob@example" } });
    ASSERT_NE(w, nullptr);
    // Shown, because the test types into the grid, and an editor needs a visible view to open and
    // take keys.
    w->show();
    QCoreApplication::processEvents();
    w->list().CmdValidateAddresses();
    ASSERT_EQ(bordered(w, 2), (QList<int> { 1, 2 }));
    Grid& grid = w->list().grid();
    // The cell made current, F2, the new text typed over the old, Enter.
    const auto edit = [&](int row, const QString& text) {
        grid.select(row, 2, row, 2);
        QTableView* view = grid.view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        auto* line = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << "no editor opened";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Deletes the closed editor now, so that the next call's findChild finds the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(grid.TextMatrix(row, 2), text);
    };
    // An @ alone is not enough: the domain "example" has no dot, just as in row 2.
    edit(1, QStringLiteral("ann@example"));
    EXPECT_EQ(bordered(w, 2), (QList<int> { 1, 2 })) << "still badly formed";
    edit(1, QStringLiteral("ann@example.com"));
    EXPECT_EQ(bordered(w, 2), (QList<int> { 2 }));
    edit(2, QStringLiteral("bob@example.org"));
    EXPECT_TRUE(bordered(w, 2).isEmpty());
    // Unlike the check, which only sets frames, the edits change the list.
    EXPECT_TRUE(w->Invitation.IsDirty);
    EXPECT_TRUE(prompts.messages().size() == 1) << "only the check spoke";
    w->Invitation.IsDirty = false;
}
TEST_F(InvitationChecks, RepeatsAreMarkedForDeletionAndTheFirstOfEachKept)
{
    QList<QStringList> rows;
    for (int r = 1; r <= 10; ++r)
        rows << QStringList { "0", QString::number(r), QStringLiteral("p%1@x.org").arg(r) };
    // Indexes 1, 4 and 8 are grid rows 2, 5 and 9. Their addresses differ only in case, so they
    // count as equal: row 2 is kept, and 5 and 9 are marked.
    rows[1][2] = QStringLiteral("Same@X.org");
    rows[4][2] = QStringLiteral("same@x.org");
    rows[8][2] = QStringLiteral("SAME@x.ORG");
    InvitationManager* w = windowWith(rows);
    ASSERT_NE(w, nullptr);
    const QString found = QStringLiteral(
        "Survey Invites: 2 Duplicate Records Found\r\nClick the delete records icon to remove duplicate records");
    // The second run must find the same two rows; marks left from the first neither add up nor
    // cancel out.
    for (int run = 0; run < 2; ++run) {
        prompts.clear();
        // The choice is the column number plus one: e-mail is column 2 and takes 3, the user id is
        // column 1 and takes 2. 0 stands for Cancel.
        prompts.queueChoice(3); // Email
        w->list().CmdFindDuplicates();
        ASSERT_EQ(prompts.lists().size(), 1);
        EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Select the field to search on"));
        EXPECT_EQ(marked(w), (QList<int> { 5, 9 }));
        EXPECT_EQ(shown(), QStringList { found });
    }
    EXPECT_FALSE(w->Invitation.IsDirty);
    // Deletes the rows the search selected, which leaves eight of the ten.
    w->list().CmdDeleteRecords();
    QStringList ids;
    for (int r = 1; r < w->list().grid().Rows(); ++r)
        ids << w->list().grid().TextMatrix(r, 1);
    EXPECT_EQ(ids, QStringList({ "1", "2", "3", "4", "6", "7", "8", "10" }));

    // Empty cells are equal; a column without repeats; Cancel.
    prompts.clear();
    prompts.queueChoice(4); // First Name: all empty
    w->list().CmdFindDuplicates();
    // Eight rows with an empty first name are repeats of one another; the first is kept and seven
    // are marked.
    EXPECT_EQ(marked(w).size(), 7);
    EXPECT_TRUE(shown().value(0).startsWith(QLatin1String("Survey Invites: 7 Duplicate Records Found")));
    prompts.clear();
    prompts.queueChoice(2); // User Id
    w->list().CmdFindDuplicates();
    // A search without finds also clears the seven marks of the one before.
    EXPECT_TRUE(marked(w).isEmpty());
    EXPECT_EQ(shown(), QStringList { "Survey Invites: No Duplicate Records Found" });
    // Selected by hand, so that Cancel can be seen to leave the selection alone.
    w->list().grid().setRowSelected(3, true);
    prompts.clear();
    prompts.queueChoice(0);
    w->list().CmdFindDuplicates();
    EXPECT_EQ(marked(w), QList<int> { 3 });
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(InvitationChecks, BouncedAddressesGiveTheirFirstRowTheStatusBouncedBack)
{
    // Holds one address twice in different case, one that is not in the list, and one in a
    // Final-Recipient line instead of the to=<...> form.
    const QByteArray log = "Dec 14 10:00:01 mx postfix/smtp[12]: to=<A@X.org>, status=bounced\n"
                           "Dec 14 10:00:02 mx postfix/smtp[12]: to=<a@x.org>, status=bounced\n"
                           "Dec 14 10:00:03 mx postfix/smtp[12]: to=<nobody@elsewhere.net>, status=bounced\n"
                           "Final-Recipient: rfc822; b@X.ORG\n";
    // The same two addresses as quoted fields; the comma in "550, no such user" belongs to the
    // text and does not start a new column.
    const QByteArray csv = "\"Address\",\"Reason\"\r\n\"a@x.ORG\",\"550, no such user\"\r\n"
                           "\"B@x.org\",\"mailbox full\"\r\n";
    for (const auto& [name, bytes] : { std::pair { "bounces.txt", log }, std::pair { "bounces.csv", csv } }) {
        SCOPED_TRACE(name);
        InvitationManager* w = windowWith({
            { "1", "1", "a@x.org" },
            { "2", "2", "b@x.org" },
            { "1", "3", "A@X.ORG" },
            { "0", "4", "c@x.org" },
        });
        ASSERT_NE(w, nullptr);
        statusBar.clear();
        bounce(w, file(QLatin1String(name), bytes));
        QStringList statuses;
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            statuses << w->list().grid().TextMatrix(r, 0);
        // Rows 1 and 2 go to 51. Row 3 has the address of row 1 in capitals but keeps its 1, since
        // only the first match changes; row 4 did not bounce and keeps 0.
        EXPECT_EQ(statuses, QStringList({ "51", "51", "1", "0" }));
        EXPECT_TRUE(w->Invitation.IsDirty);
        EXPECT_FALSE(statusBar.isEmpty());
        // The status column's list has an entry for 51, which gives the number its text.
        EXPECT_TRUE(w->list().grid().colComboList(0).contains(QLatin1String("#51;Bounced Back")));
    }

    InvitationManager* w = windowWith({ { "1", "1", "a@x.org" } });
    ASSERT_NE(w, nullptr);
    statusBar.clear();
    bounce(w, file(QStringLiteral("empty.txt"), "nothing to see here\n"));
    EXPECT_EQ(statusBar, QStringList { "0 e-mail addresses found" });
    EXPECT_EQ(w->list().grid().TextMatrix(1, 0), QStringLiteral("1"));
    // windowWith() cleared the flag, so the command sets it even when it finds no address and
    // changes no status.
    EXPECT_TRUE(w->Invitation.IsDirty);
}

} // namespace
