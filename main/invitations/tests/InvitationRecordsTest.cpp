// The invitation window's mailing without a server (its guards, and the library's failure) and the
// respondent list's records: the Preview tab with its record bar, inserting, deleting, fields,
// sorting, respondent ids and the address book.
#include "InvitationTestSupport.h"

#include "host/CoreCollection.h"
#include "host/HostPaths.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "richtext/RichText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>

using namespace InvitationTest;

namespace {

// A mail session that records the messages it is given, marks them all sent and answers as told;
// its address book hands out the addresses given.
class FakeSession : public QObject, public _VlmMailSession {
public:
    // The class has no Q_OBJECT macro, so the interface's name is answered by hand. The cast
    // matters: the interface is the second base and does not lie at the QObject's address, so
    // returning plain this would give a wrong pointer.
    void* qt_metacast(const char* name) override
    {
        if (name && std::strcmp(name, VlmMailIds::kVlmMailSessionInterface) == 0)
            return static_cast<_VlmMailSession*>(this);
        return QObject::qt_metacast(name);
    }
    // Success unless a test changes it; an invalid QVariant stands for a library that gave no
    // result.
    QVariant answer = QVariant(int32_t(SEND_SUCCESS));
    QStringList book;
    // One entry per SendMessages call. An empty list means the library was not called, while a
    // single 0 means it was called with no messages.
    QList<int> counts;

    void Setup() override { }
    void CheckNow() override { }
    VlmCollection GetMessages(bool, bool) override { return nullptr; }
    VlmCollection GetMessageHeaders(bool) override { return nullptr; }
    QVariant SendMessage(const VlmObject&) override { return {}; }
    QVariant SendMessages(const VlmCollection& Messages) override
    {
        counts << Messages->Count();
        // The messages are marked sent whatever the answer will be, so a test with a failing
        // answer shows that the mark alone does not raise a row's status.
        for (const QVariant& item : *Messages)
            VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item))->setSent(true);
        return answer;
    }
    QVariant SendDialog(const VlmObject&) override { return {}; }
    VlmCollection AddressBook() override
    {
        // An empty book is handed out as a null collection, not as an empty one.
        return book.isEmpty() ? nullptr : std::make_shared<CoreCollection>(CoreCollection::fromStringList(book));
    }
    void setSettings(const VlmObject&) override { }
};

class InvitationRecords : public InvitationFixture {
protected:
    void SetUp() override
    {
        InvitationFixture::SetUp();
        // The deleter does nothing because the fixture owns the session. Each call makes a
        // separate shared pointer to the same object, and with a normal deleter the first to go
        // would destroy it under the others and under the test, which still reads its counts.
        services.makeMailSession = [this] { return QSharedPointer<QObject>(session, [](QObject*) {}); };
    }
    void TearDown() override
    {
        // The base is torn down first, so that the session is still there while it does so.
        InvitationFixture::TearDown();
        delete session;
    }

    // The window with its own list: rows of status, id, e-mail and first name.
    InvitationManager* windowWith(const QList<QStringList>& rows)
    {
        InvitationManager* w = ownList();
        // One row more than the respondents, since row 0 holds the headings; respondent r of the
        // argument lands in grid row r + 1.
        w->list().grid().setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            w->list().grid().setRowTexts(r + 1, rows.at(r));
        w->Invitation.URL = QStringLiteral("http://x/s.htm?id=%User Id%");
        w->message().txtSubject()->setText(QStringLiteral("For %First Name%"));
        w->message().TXNormal().setText(QStringLiteral("No. %Index% at %URL%"));
        // The flags and the messages are reset last, so that whatever a test finds in them
        // afterwards comes from its own steps and not from this filling.
        w->Invitation.IsDirty = false;
        w->message().MessageChanged = false;
        prompts.clear();
        return w;
    }
    QStringList column(InvitationManager* w, int col) const
    {
        // Starts below the heading row, so entry 0 of the result is grid row 1.
        QStringList s;
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            s << w->list().grid().TextMatrix(r, col);
        return s;
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts << m.text;
        return texts;
    }

    FakeSession* session = new FakeSession;
};

const QString kNoRecipients
    = QStringLiteral("The message could not be sent.\r\nYou must specify some recipients for this message.");

TEST_F(InvitationRecords, TheMailingsGuardsSendNothing)
{
    // No list source yet.
    InvitationManager* none = open(QString(), makeQuestionnaire({}));
    // Drops whatever opening the window has shown, so that only the guard's message is compared.
    prompts.clear();
    EXPECT_FALSE(none->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { kNoRecipients });

    // The header row only.
    InvitationManager* w = windowWith({});
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { kNoRecipients });

    // No survey address, and none given.
    w = windowWith({ { "", "1", "a@x.org", "A" } });
    w->Invitation.URL.clear();
    // An empty text is an answer given with nothing typed, unlike the std::nullopt that another
    // test queues for Cancel.
    prompts.queueInput(QString());
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("No URL Specified\r\nPlease go back and correct.") });
    ASSERT_EQ(prompts.inputs().size(), 1);
    EXPECT_EQ(prompts.inputs().at(0).prompt,
        QStringLiteral("What is the link or web address where the survey can be found?"));
    EXPECT_EQ(prompts.inputs().at(0).title, QStringLiteral("No URL Specified"));

    // Cancel in "Send Invitation".
    prompts.clear();
    w->Invitation.URL = QStringLiteral("http://x/s.htm");
    prompts.queueChoice(0);
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    EXPECT_TRUE(shown().isEmpty());
    // The session lives for the whole test, so this covers the guards above as well: none of them
    // reached the library.
    EXPECT_TRUE(session->counts.isEmpty());
    EXPECT_EQ(column(w, 0), QStringList { QString() });
    // The flag must be down again after Cancel, because the list refuses changes while it is set.
    EXPECT_FALSE(w->mailing().pSending);

    // A mailing that selects no row calls the library with none.
    prompts.clear();
    prompts.queueChoice(4); // Third Reminder
    // The only respondent has no status yet, so a third reminder picks nobody. The call still
    // succeeds, and as no status was raised the invitation stays unchanged.
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(session->counts, QList<int> { 0 });
    EXPECT_EQ(shown(), QStringList { QStringLiteral("0 messages sent. ") });
    EXPECT_FALSE(w->Invitation.IsDirty);
}

TEST_F(InvitationRecords, NoResultFromTheMailLibraryChangesNoRowAndIsTold)
{
    InvitationManager* w = windowWith({ { "", "1", "a@x.org", "A" }, { "0", "2", "b@x.org", "B" } });
    session->answer = QVariant();
    prompts.queueChoice(1);
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    // Choice 1 takes both the row with an empty status and the one with 0, so two messages go out.
    EXPECT_EQ(session->counts, QList<int> { 2 });
    // Both statuses stay as they were, although the fake marked both messages sent; a successful
    // answer would have raised them.
    EXPECT_EQ(column(w, 0), (QStringList { "", "0" }));
    EXPECT_FALSE(w->Invitation.IsDirty);
    EXPECT_FALSE(w->mailing().pSending);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().at(0).startsWith(QLatin1String("The invitations were not sent")));
    EXPECT_TRUE(shown().at(0).contains(QLatin1String("journalctl -t VlmMail")));
}

TEST_F(InvitationRecords, ThePreviewShowsEachRespondentsMessageWithTheRecordBar)
{
    auto button
        = [](InvitationManager* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); };
    // Gives the bar as one text: four digits for First, Prev, Next and Last, then record and
    // count. "1011 1/3" is the first of three records, with only Prev disabled.
    auto states = [&](InvitationManager* w) {
        QString s;
        for (const char* name : { "CmdFirstRec", "CmdPrevRec", "CmdNextRec", "CmdLastRec" })
            s += button(w, name)->isEnabled() ? u'1' : u'0';
        return s + u' ' + w->findChild<QLineEdit*>(QStringLiteral("TxtRecNum"))->text() + u'/'
            + w->findChild<QLabel*>(QStringLiteral("LblNumRecords"))->text();
    };
    auto box
        = [](InvitationManager* w, const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name))->text(); };

    InvitationManager* w = windowWith({});
    ASSERT_TRUE(w->switchToTab(InvitationManager::PreviewTab));
    EXPECT_EQ(states(w), QStringLiteral("0000 0/0"));

    w = windowWith({ { "", "7", "a@x.org", "Ann" } });
    ASSERT_TRUE(w->switchToTab(InvitationManager::PreviewTab));
    // With a single record there is nowhere to step, so Prev and Next are off, but First and Last
    // stay on.
    EXPECT_EQ(states(w), QStringLiteral("1001 1/1"));
    EXPECT_EQ(box(w, "txtPreviewRecipient"), QStringLiteral("a@x.org"));
    EXPECT_EQ(box(w, "txtPreviewSubject"), QStringLiteral("For Ann"));
    EXPECT_EQ(w->preview().TXPreview().Text(), QStringLiteral("No. 1 at http://x/s.htm?id=7"));

    w = windowWith({ { "", "7", "a@x.org", "Ann" }, { "", "8", "b@x.org", "Bob" }, { "", "9", "c@x.org", "Cy" } });
    ASSERT_TRUE(w->switchToTab(InvitationManager::PreviewTab));
    EXPECT_EQ(states(w), QStringLiteral("1011 1/3"));
    button(w, "CmdNextRec")->click();
    EXPECT_EQ(states(w), QStringLiteral("1111 2/3"));
    EXPECT_EQ(box(w, "txtPreviewSubject"), QStringLiteral("For Bob"));
    EXPECT_EQ(w->preview().TXPreview().Text(), QStringLiteral("No. 2 at http://x/s.htm?id=8"));
    button(w, "CmdLastRec")->click();
    EXPECT_EQ(states(w), QStringLiteral("1101 3/3"));
    EXPECT_EQ(box(w, "txtPreviewRecipient"), QStringLiteral("c@x.org"));
    // From record 3, Prev goes to 2 and First to 1.
    button(w, "CmdPrevRec")->click();
    button(w, "CmdFirstRec")->click();
    EXPECT_EQ(states(w), QStringLiteral("1011 1/3"));
    EXPECT_EQ(box(w, "TxtPreviewFrom"), w->message().TxtFrom()->text());
}

TEST_F(InvitationRecords, RowsAreInsertedAndTheSelectedOnesDeleted)
{
    InvitationManager* w = windowWith({ { "", "1" }, { "", "2" }, { "", "3" }, { "", "4" }, { "", "5" } });
    Grid* grid = &w->list().grid();
    // Makes the heading cell the current one; the inserted row then comes directly below the
    // headings, above respondent 1.
    grid->select(0, 0, 0, 0);
    w->list().CmdInsertRecord();
    EXPECT_EQ(column(w, 1), (QStringList { "", "1", "2", "3", "4", "5" }));
    w->list().CmdAppendRecord();
    EXPECT_EQ(column(w, 1), (QStringList { "", "1", "2", "3", "4", "5", "" }));
    // Blank rows alone do not count as a change.
    EXPECT_FALSE(w->Invitation.IsDirty);

    // Nothing selected: nothing goes, and the invitation stays unchanged.
    grid->select(0, 0, 0, 0);
    w->list().CmdDeleteRecords();
    // The heading row, five respondents and the two blank rows make 8; the selected heading row is
    // not deleted.
    EXPECT_EQ(grid->Rows(), 8);
    EXPECT_FALSE(w->Invitation.IsDirty);

    // While a mailing waits, the list keeps its rows.
    grid->setRowSelected(2, true);
    // The flag is set by hand to stand for a running mailing. A row is selected beforehand, so
    // that the delete command would have something to remove if it did not stop at the flag.
    w->mailing().pSending = true;
    w->list().CmdDeleteRecords();
    w->list().CmdInsertRecord();
    w->list().CmdSortDescending();
    w->mailing().pSending = false;
    grid->setRowSelected(2, false);
    EXPECT_EQ(column(w, 1), (QStringList { "", "1", "2", "3", "4", "5", "" }));
    EXPECT_EQ(shown(),
        QStringList(3, QStringLiteral("Please wait till sending is complete before modifying the mailing list")));
    EXPECT_FALSE(w->Invitation.IsDirty);
    prompts.clear();

    // Three rows apart.
    for (int r : { 2, 4, 6 })
        grid->setRowSelected(r, true);
    // Grid rows 2, 4 and 6 hold the ids 1, 3 and 5, because the blank inserted row is row 1.
    // Removing row 2 first would move id 3 up to row 3, so the deletion has to allow for the
    // shift; what remains is blank, 2, 4, blank.
    w->list().CmdDeleteRecords();
    EXPECT_EQ(column(w, 1), (QStringList { "", "2", "4", "" }));
    EXPECT_TRUE(w->Invitation.IsDirty);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(InvitationRecords, ANewFieldIsRefusedWhenItsNameIsUsedAndCancelStillCountsAsAChange)
{
    InvitationManager* w = windowWith({ { "", "1", "a@x.org", "A" } });
    // No value stands for Cancel: no column is added, yet the invitation is marked changed.
    prompts.queueInput(std::nullopt);
    w->list().CmdAddField();
    EXPECT_EQ(w->list().grid().Cols(), 6);
    EXPECT_TRUE(w->Invitation.IsDirty);

    // This heading is already in the list, so the column count stays at 6 and the message names
    // the field.
    prompts.queueInput(QStringLiteral("First Name"));
    w->list().CmdAddField();
    EXPECT_EQ(w->list().grid().Cols(), 6);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().at(0).contains(QLatin1String("\"First Name\"")));

    prompts.queueInput(QStringLiteral("City"));
    w->list().CmdAddField();
    ASSERT_EQ(w->list().grid().Cols(), 7);
    // The new field goes to the end, at index 6 after the existing columns 0 to 5, and the task
    // pane gets the new field list.
    EXPECT_EQ(w->list().grid().TextMatrix(0, 6), QStringLiteral("City"));
    EXPECT_TRUE(pane->fields.contains(QStringLiteral("City")));
}

TEST_F(InvitationRecords, SortingOrdersNumbersByValueAndTextsWithoutCase)
{
    InvitationManager* w = windowWith({ { "", "10", "b@x.org" }, { "", "9", "C@x.org" }, { "", "100", "a@x.org" } });
    Grid* grid = &w->list().grid();
    // The column of the selected cell is the sort key.
    grid->select(1, 1, 1, 1);
    w->list().CmdSortAscending();
    // Compared as texts, these would come as 10, 100, 9.
    EXPECT_EQ(column(w, 1), (QStringList { "9", "10", "100" }));
    w->list().CmdSortDescending();
    EXPECT_EQ(column(w, 1), (QStringList { "100", "10", "9" }));
    grid->select(1, 2, 1, 2);
    w->list().CmdSortAscending();
    EXPECT_EQ(column(w, 2), (QStringList { "a@x.org", "b@x.org", "C@x.org" }));
    w->list().CmdSortDescending();
    EXPECT_EQ(column(w, 2), (QStringList { "C@x.org", "b@x.org", "a@x.org" }));
    EXPECT_FALSE(w->Invitation.IsDirty);
}

TEST_F(InvitationRecords, RespondentIdsAreDrawnOrMadeFromTheAddress)
{
    InvitationManager* w = windowWith({ { "", "", "Abc-9" }, { "", "kept", "x@y.org" } });
    prompts.queueChoice(2); // encrypted e-mail address
    prompts.queueChoice(2); // keep existing ids
    w->list().CmdGenerateUserIDs();
    // Letters are mirrored in the alphabet and come out small: A gives z, b gives y, c gives x,
    // while the hyphen and the digit stay. The second row keeps its id because of the second
    // answer.
    EXPECT_EQ(column(w, 1), (QStringList { "zyx-9", "kept" }));
    EXPECT_TRUE(w->Invitation.IsDirty);

    // More rows than numbers: every row gets one, unique as long as numbers are left.
    w = windowWith({});
    // The heading row and 40000 respondents, more than the 32767 different numbers there are.
    w->list().grid().setRows(40001);
    prompts.queueChoice(1);
    prompts.queueChoice(1);
    w->list().CmdGenerateUserIDs();
    const QStringList ids = column(w, 1);
    ASSERT_EQ(ids.size(), 40000);
    for (const QString& id : ids) {
        const int n = id.toInt();
        ASSERT_TRUE(n >= 1 && n <= 32767) << id.toStdString();
    }
    const qsizetype distinct = QSet<QString>(ids.begin(), ids.end()).size();
    EXPECT_LE(distinct, 32767);
    // Drawing each number independently would give only about 23100 different ones in 40000 draws,
    // so this bound fails unless used numbers are avoided while others are left.
    EXPECT_GT(distinct, 30000);

    // Cancel at either question changes nothing.
    w = windowWith({ { "", "", "a@x.org" } });
    // The first run is cancelled at the first question; the second run answers that one and is
    // cancelled at the next.
    prompts.queueChoice(0);
    w->list().CmdGenerateUserIDs();
    prompts.queueChoice(1);
    prompts.queueChoice(0);
    w->list().CmdGenerateUserIDs();
    EXPECT_EQ(column(w, 1), QStringList { QString() });
    EXPECT_FALSE(w->Invitation.IsDirty);
}

TEST_F(InvitationRecords, TheAddressBookAddsOneRowPerAddressAndTheMasterPanelRefusesTheListCommands)
{
    InvitationManager* w = windowWith({ { "1", "5", "old@x.org", "Old" } });
    // The fake's book is still empty, so the command gets a null collection and must leave the
    // list alone.
    w->list().CmdAddFromAddressBook();
    EXPECT_EQ(w->list().grid().Rows(), 2);
    EXPECT_FALSE(w->Invitation.IsDirty);
    session->book = QStringList { "a@x.org", "b@x.org", "c@x.org" };
    w->list().CmdAddFromAddressBook();
    ASSERT_EQ(w->list().grid().Rows(), 5);
    for (int r = 2; r <= 4; ++r) {
        // Row 2 takes the first address, row 3 the second and row 4 the third. Only the e-mail
        // column is filled; status, id and the other fields stay blank.
        for (int c = 0; c < w->list().grid().Cols(); ++c)
            EXPECT_EQ(w->list().grid().TextMatrix(r, c), c == 2 ? session->book.at(r - 2) : QString()) << r << c;
    }
    EXPECT_TRUE(w->Invitation.IsDirty);

    w->list().ListSource = SurveyInvite::MasterPanel;
    const int rows = w->list().grid().Rows();
    const int cols = w->list().grid().Cols();
    // The commands are called through member pointers, with the messages cleared before each one,
    // so each must show the refusal exactly once.
    for (const auto& command :
        { &InvitationList::CmdAddField, &InvitationList::CmdAppendRecord, &InvitationList::CmdInsertRecord,
            &InvitationList::CmdGenerateUserIDs, &InvitationList::CmdAddFromAddressBook }) {
        prompts.clear();
        (w->list().*command)();
        EXPECT_EQ(shown(), QStringList { QStringLiteral("Not Supported When Using a Master Panel") });
    }
    EXPECT_EQ(w->list().grid().Rows(), rows);
    EXPECT_EQ(w->list().grid().Cols(), cols);
}

// The mail library's own address book: its dialog over the user's vCard file.
TEST_F(InvitationRecords, ThreeAddressesPickedInTheMailLibrarysAddressBookGiveThreeRows)
{
    services.makeMailSession = [this] { return mailLibrarySession(prompts); };
    const QString home = TestEnv::freshDir(QStringLiteral("home"));
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Maildir/new")));
    TestEnv::ScopedEnv env("HOME", home);
    QDir().mkpath(HostPaths::userDataDir());
    TestEnv::writeBytes(HostPaths::userDataDir() + QLatin1String("/addressbook.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEMAIL:ann@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Sun\r\nEMAIL:bo@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Ross\r\nEMAIL:cy@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di Mo\r\nEMAIL:di@example.com\r\nEND:VCARD\r\n");
    InvitationManager* w = windowWith({});
    QStringList seen;
    auto* timer = new QTimer;
    timer->setInterval(10);
    int tries = 0;
    // The dialog is modal and holds up the command until it closes, so the picking has to come
    // from a timer that runs inside the dialog's own event loop.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            // At 10 ms a try, this gives the dialog about 60 seconds to appear before the test is
            // failed.
            if (++tries > 6000) {
                timer->stop();
                ADD_FAILURE() << "the address book did not open";
            }
            return;
        }
        // Stopped before the dialog is touched, so that the picking happens once.
        timer->stop();
        seen << dialog->objectName();
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("LstAddresses"));
        // The third entry, Cy Ross, is left out, to show that the selection counts and not the
        // whole book.
        for (int i : { 0, 1, 3 })
            list->topLevelItem(i)->setSelected(true);
        dialog->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    timer->start();
    w->list().CmdAddFromAddressBook();
    delete timer;
    EXPECT_EQ(seen, QStringList { QStringLiteral("frmAddressBook") });
    EXPECT_EQ(column(w, 2), (QStringList { "ann@example.com", "bo@example.com", "di@example.com" }));
    // The names in the cards are not carried over: the first name column stays blank like the
    // rest.
    for (int col : { 0, 1, 3, 4, 5 })
        EXPECT_EQ(column(w, col), QStringList(3, QString())) << col;
    EXPECT_TRUE(w->Invitation.IsDirty);
}

// A mailing that raised statuses leaves the invitation changed: closing asks to save it.
TEST_F(InvitationRecords, AfterAMailingClosingAsksToSave)
{
    InvitationManager* w = windowWith({ { "", "1", "a@x.org", "A" } });
    prompts.queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(column(w, 0), QStringList { QStringLiteral("1") });
    // Drops the mailing's own message, so that only the question asked on closing is counted.
    prompts.clear();
    prompts.queueAnswer(PromptAnswer::Cancel);
    // Cancel at that question refuses the close, and the window stays open.
    EXPECT_FALSE(w->close());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().at(0).startsWith(QLatin1String("Do you want to save the changes")));
}

} // namespace
