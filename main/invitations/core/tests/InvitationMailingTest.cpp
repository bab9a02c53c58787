// A mailing without a window: the merge of one row, the rows a mailing of each kind goes to, and
// what the mail library's answer makes of the statuses.
#include "invitations/core/InvitationMailing.h"

#include "host/CoreCollection.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/FieldMapping.h"
#include "invitations/core/MailingListImport.h"
#include "invitations/core/SurveyInvite.h"
#include "testsupport/TestEnvironment.h"

#include <QObject>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A message as the mail library's holds it: only what a mailing reads and writes. It answers to
// the message interface as the library's objects do.
class FakeMessage : public QObject, public _VlmMessage {
public:
    // The class has no Q_OBJECT, so nothing generates this lookup for it. The static_cast matters
    // because _VlmMessage is the second base and lies at another address than the QObject part:
    // returning plain `this` would give the caller a pointer to the wrong base. A null name is
    // kept away from strcmp and goes on to QObject.
    void* qt_metacast(const char* name) override
    {
        if (name && std::strcmp(name, VlmMailIds::kVlmMessageInterface) == 0)
            return static_cast<_VlmMessage*>(this);
        return QObject::qt_metacast(name);
    }
    QString MsgID() const override { return mId; }
    void setMsgID(const QString& value) override { mId = value; }
    QString DateReceived() const override { return {}; }
    void setDateReceived(const QString&) override { }
    bool Sent() const override { return mSent; }
    void setSent(bool value) override { mSent = value; }
    QString Subject() const override { return mSubject; }
    void setSubject(const QString& value) override { mSubject = value; }
    QString Body() const override { return mBody; }
    void setBody(const QString& value) override { mBody = value; }
    QString Sender() const override { return {}; }
    void setSender(const QString&) override { }
    // Hands out the same shared collection at each call, so a recipient added through the returned
    // value stays in the message. The CC, BCC and attachment getters build a new empty one each
    // time, and what is added to theirs is lost.
    VlmCollection TORecipients() const override { return mTo; }
    void setTORecipients(const VlmCollection& value) override { mTo = value; }
    VlmCollection CCRecipients() const override { return std::make_shared<CoreCollection>(); }
    void setCCRecipients(const VlmCollection&) override { }
    VlmCollection BCCRecipients() const override { return std::make_shared<CoreCollection>(); }
    void setBCCRecipients(const VlmCollection&) override { }
    VlmCollection Attachments() const override { return std::make_shared<CoreCollection>(); }
    void setAttachments(const VlmCollection&) override { }
    MSGPRIORITY Priority() const override { return PRIORITY_NORMAL; }
    void setPriority(MSGPRIORITY) override { }
    // TextBody and Body share `mBody`, so the tests can read the merged text through Body()
    // whichever of the two setters the mailing uses.
    QString TextBody() const override { return mBody; }
    void setTextBody(const QString& value) override { mBody = value; }
    QString HTMLBody() const override { return {}; }
    void setHTMLBody(const QString&) override { }

private:
    QString mId;
    QString mSubject;
    QString mBody;
    bool mSent = false;
    VlmCollection mTo = std::make_shared<CoreCollection>();
};

// A session that marks the messages of the given positions sent and answers as told.
class FakeSession : public _VlmMailSession {
public:
    QVariant answer;
    // Positions count the messages handed over, not the rows of the list: in a mailing to rows 1,
    // 2 and 7, position 3 is row 7.
    std::vector<int> sentPositions; // 1-based
    // Stays null until SendMessages is called, which lets a test tell an empty mailing from no
    // call at all.
    VlmCollection received;

    void Setup() override { }
    void CheckNow() override { }
    VlmCollection GetMessages(bool, bool) override { return nullptr; }
    VlmCollection GetMessageHeaders(bool) override { return nullptr; }
    QVariant SendMessage(const VlmObject&) override { return {}; }
    QVariant SendMessages(const VlmCollection& Messages) override
    {
        received = Messages;
        // The marks go onto the caller's own message objects, so they can be read from there once
        // the answer is back. Each position has to lie within the collection.
        for (const int p : sentPositions)
            VlmMail_cast<_VlmMessage>(Messages->object<QObject>(p))->setSent(true);
        return answer;
    }
    QVariant SendDialog(const VlmObject&) override { return {}; }
    VlmCollection AddressBook() override { return nullptr; }
    void setSettings(const VlmObject&) override { }
};

// The first row sets the width of the whole grid, so no later row may be longer. With no rows at
// all, value(0) gives an empty list and the grid is 0 by 0.
GridStore listOf(const QList<QStringList>& rows)
{
    GridStore list;
    list.resize(int(rows.size()), int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            list.setText(r, c, rows.at(r).at(c));
    return list;
}

// The order fixes the column numbers used below: 0 for the status and 2 for the address. The same
// texts between percent signs are the placeholders that a merge fills in.
const QStringList kHeaders { "Invite Status", "User Id", "Email", "First Name", "Last Name", "Phone" };

// The order of the steps shows in the results. Column values go in before %Index%, so the last
// name "%Index%" in row 3 comes out as "4" when the running number is 4. The AOL block goes into
// the body alone and has its own %URL% and %First Name% filled in; in a subject %AOL% stays as
// typed.
TEST(InvitationMerge, EachRuleOfTheMergeHoldsForOneRow)
{
    // clang-format off
    const GridStore list = listOf({
        kHeaders,
        { "", "17", "ann@aol.com", "Ann", "Lee", "555" },
        { "", "8", "bob@gaol.com", "Bob", "Ray", "" },
        { "", "9", "cy@AOL.COM", "Cy", "%Index%", "" },
    });
    // `row` is the position in the grid, with the header as 0, while `index` is the running number
    // in the mailing. The two are independent: one case merges row 2 as number 5.
    struct Case {
        const char* what;
        QString url;
        int row;
        int index;
        QString subject;
        QString body;
        QString wantSubject;
        QString wantBody;
    };
    // The blank in the path exercises the escaping and %User Id% the merge inside the address: row
    // 1 has the id 17, so the result ends in "my%20survey.htm?id=17".
    const QString url = QStringLiteral("http://www.example.com/my survey.htm?id=%User Id%");
    const QString merged17 = QStringLiteral("http://www.example.com/my%20survey.htm?id=17");
    const Case cases[] = {
        { "a header's placeholder in the subject and the body", url, 1, 1,
          "Hello %First Name%", "Dear %First Name% %Last Name%", "Hello Ann", "Dear Ann Lee" },
        { "a placeholder in another letter case and an unknown one stay", url, 1, 1,
          "%first name% %Nickname%", "%FIRST NAME%%Phone", "%first name% %Nickname%", "%FIRST NAME%%Phone" },
        { "the survey address with the row's id and %20 in place of every %URL%", url, 1, 1,
          "Go %URL%", "%URL% or %URL%", "Go " + merged17, merged17 + " or " + merged17 },
        { "%Index% is the running number, also inside the address", "http://x/s.htm?n=%Index%", 2, 5,
          "No. %Index%", "%URL%", "No. 5", "http://x/s.htm?n=5" },
        { "an empty survey address leaves %URL% empty", "", 1, 1, "[%URL%]", "[%URL%]", "[]", "[]" },
        { "the AOL block goes to aol.com with its own placeholders merged", url, 1, 1,
          "%AOL%", "A%AOL%B", "%AOL%", "Avisit " + merged17 + " AnnB" },
        { "AOL.COM in capitals is aol.com", url, 3, 2, "", "%AOL%",
          "", "visit http://www.example.com/my%20survey.htm?id=9 Cy" },
        { "an address that only ends in the same letters gets no AOL block", url, 2, 1, "", "A%AOL%B", "", "AB" },
        { "a cell holding %Index% is merged by the steps after the columns", url, 3, 4,
          "%Last Name%", "", "4", "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InvitationMerge merge(list, c.url, QStringLiteral("visit %URL% %First Name%"));
        const MergedInvitation m = merge.CreateMessage(c.index, list.text(c.row, 2), c.subject, c.body, c.row);
        EXPECT_EQ(m.subject, c.wantSubject);
        EXPECT_EQ(m.body, c.wantBody);
        // Address and row come back unchanged, so a merged message can still be matched to its
        // row.
        EXPECT_EQ(m.address, list.text(c.row, 2));
        EXPECT_EQ(m.row, c.row);
    }
}

// A name read from a list file, written with its double quotes twice inside quotes, is merged
// with each double quote once.
TEST(InvitationMerge, ANameFromAListFileIsMergedWithItsQuotesAsTyped)
{
    GridStore list = listOf({ kHeaders });
    list.setFixedRows(1);
    QHash<QString, int> columns;
    for (int c = 0; c < kHeaders.size(); ++c)
        columns.insert(kHeaders.at(c), c);
    MailingListImportServices services;
    // Takes the place of the mapping dialog and accepts the first guess as it is. The file's three
    // headers equal names in the list, so each finds its own column.
    services.mapFields = [](const QStringList& from, const QStringList& to) {
        return std::optional<FieldMapping>(MappedFields(to, AutoMapFields(from, to)));
    };
    const QString file = TestEnv::freshDir(QStringLiteral("merge")) + QLatin1String("/list.csv");
    // Without the C++ escapes the name cell reads "John ""Jack""" in the file: the outer quotes
    // enclose the cell and each inner pair stands for one quote.
    TestEnv::writeBytes(file, "Email,First Name,Last Name\njohn@example.org,\"John \"\"Jack\"\"\",Lee\n");
    ScriptedPrompter prompts;
    MailingListImport import(prompts, list, columns, services);
    // Both checks end the test on failure, because the merge below reads row 1, which exists only
    // once the import has added it under the header.
    ASSERT_TRUE(import.Import(file, false));
    ASSERT_EQ(list.rows(), 2);
    const InvitationMerge merge(list, QString(), QString());
    const MergedInvitation m = merge.CreateMessage(
        1, list.text(1, 2), QStringLiteral("Hello %First Name%"), QStringLiteral("Dear %First Name%"), 1);
    EXPECT_EQ(m.subject, "Hello John \"Jack\"");
    EXPECT_EQ(m.body, "Dear John \"Jack\"");
}

// The whole domain has to match, with letter case and outer blanks ignored. Comparing just the end
// of the text would accept "gaol.com", and searching inside it would accept "aol.com.au". A text
// without an at sign has no domain and is refused.
TEST(InvitationMerge, OnlyTheDomainAfterTheAtSignMakesAnAolAddress)
{
    for (const char* yes : { "a@aol.com", "a@AOL.COM", "a@Aol.Com", " a@aol.com " })
        EXPECT_TRUE(InvitationMerge::isAolAddress(QString::fromLatin1(yes))) << yes;
    for (const char* no : { "a@gaol.com", "aol.com", "a@aol.com.au", "a@mail.aol.co", "" })
        EXPECT_FALSE(InvitationMerge::isAolAddress(QString::fromLatin1(no))) << no;
}

// A kind selects the rows whose status is the same number, and kind 0 takes the empty status as
// well. The comparison is by text, so "01" is not due for kind 1. Raising goes one step up and
// stops at 4; values outside the mailing steps, such as 50, 90 or "x", come back untouched.
TEST(InvitationStatusRules, KindsSelectTheirStatusesAndOnlyTheMailingStatusesRise)
{
    EXPECT_TRUE(InvitationStatusRules::isDue("", 0));
    EXPECT_TRUE(InvitationStatusRules::isDue("0", 0));
    EXPECT_FALSE(InvitationStatusRules::isDue("1", 0));
    EXPECT_TRUE(InvitationStatusRules::isDue("1", 1));
    EXPECT_FALSE(InvitationStatusRules::isDue("", 1));
    EXPECT_FALSE(InvitationStatusRules::isDue("01", 1));
    EXPECT_TRUE(InvitationStatusRules::isDue("3", 3));
    const std::pair<const char*, const char*> raises[] = { { "", "1" }, { "0", "1" }, { "1", "2" }, { "3", "4" },
        { "4", "4" }, { "50", "50" }, { "51", "51" }, { "90", "90" }, { "10", "10" }, { "-1", "-1" }, { "x", "x" } };
    for (const auto& [before, after] : raises)
        EXPECT_EQ(InvitationStatusRules::raised(QString::fromLatin1(before)), QString::fromLatin1(after)) << before;
}

// A list of every status, the last row an address the server refuses.
struct Mailing {
    // `mailing` and `merge` are built from this grid, so it has to stay declared before them. A
    // run writes the new statuses into it, which is why `statuses` can read the outcome here.
    GridStore list = listOf({
        kHeaders,
        { "", "1", "a@x.org", "A", "", "" },
        { "0", "2", "b@x.org", "B", "", "" },
        { "1", "3", "c@x.org", "C", "", "" },
        { "50", "4", "d@x.org", "D", "", "" },
        { "90", "5", "e@x.org", "E", "", "" },
        { "4", "6", "f@x.org", "F", "", "" },
        { "0", "7", "refuse@x.org", "G", "", "" },
    });
    // The lambda makes a new message at each call, so no two rows share one.
    InvitationMailing mailing { list, 0, 2, [] { return VlmObject(new FakeMessage); } };
    InvitationMerge merge { list, QStringLiteral("http://s/?id=%User Id%"), QString() };

    QStringList statuses() const
    {
        QStringList s;
        for (int r = 1; r < list.rows(); ++r)
            s << list.text(r, 0);
        return s;
    }
};

// Kind 0 takes the empty status of row 1 and the 0 of rows 2 and 7, kind 1 takes row 3 alone, and
// no row has status 2. The running number counts due rows, not grid rows, so row 7 gets 3.
TEST(Mailing, EachKindBuildsOneMessagePerDueRowInListOrder)
{
    Mailing m;
    auto& mailing = m.mailing;
    auto& merge = m.merge;
    EXPECT_EQ(mailing.dueRows(0), (std::vector<int> { 1, 2, 7 }));
    EXPECT_EQ(mailing.dueRows(1), (std::vector<int> { 3 }));
    EXPECT_TRUE(mailing.dueRows(2).empty());
    const VlmCollection messages = mailing.buildMessages(0, merge, "%Index% %First Name%", "%URL%");
    ASSERT_EQ(messages->Count(), 3);
    // Recipient, subject, body and MsgID of each message. Row number and User Id are the same
    // throughout this list, so the "7" at the end is both.
    const QStringList want[] = { { "a@x.org", "1 A", "http://s/?id=1", "1" },
        { "b@x.org", "2 B", "http://s/?id=2", "2" }, { "refuse@x.org", "3 G", "http://s/?id=7", "7" } };
    for (int i = 0; i < 3; ++i) {
        const auto* msg = VlmMail_cast<_VlmMessage>(messages->object<QObject>(i + 1));
        EXPECT_EQ(msg->TORecipients()->Count(), 1);
        EXPECT_EQ(msg->TORecipients()->Item(1).toString(), want[i][0]);
        EXPECT_EQ(msg->Subject(), want[i][1]);
        EXPECT_EQ(msg->Body(), want[i][2]);
        EXPECT_EQ(msg->MsgID(), want[i][3]);
        EXPECT_FALSE(msg->Sent());
    }
}

// Two things decide the new status of a due row: whether its message was marked sent, and the
// answer for the batch. Sent rows rise one step. An unsent one, such as row 7, becomes 50 only
// after SEND_SUCCESS; after SEND_FAILURE it may never have been tried, so it keeps its status for
// the next mailing. Without a result even the sent marks are ignored.
TEST(Mailing, TheAnswerOfTheLibraryDecidesWhichRowsChange)
{
    struct Case {
        const char* what;
        QVariant answer;
        std::vector<int> sent;
        QStringList want;
        int sentCount;
        bool changed;
        bool noResult;
    };
    // clang-format off
    const Case cases[] = {
        { "a batch that succeeded: unsent rows are invalid addresses", QVariant(int32_t(SEND_SUCCESS)), { 1, 2 },
          { "1", "1", "1", "50", "90", "4", "50" }, 2, true, false },
        { "a failed batch (stopped, cut off): only the sent rows rise", QVariant(int32_t(SEND_FAILURE)), { 1 },
          { "1", "0", "1", "50", "90", "4", "0" }, 1, true, false },
        { "a failed batch with nothing sent changes nothing", QVariant(int32_t(SEND_FAILURE)), {},
          { "", "0", "1", "50", "90", "4", "0" }, 0, false, false },
        { "no result at all: the library failed, nothing changes though messages say sent", QVariant(), { 1, 2 },
          { "", "0", "1", "50", "90", "4", "0" }, 0, false, true },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own list, since a run changes the statuses that the next case would
        // start from.
        Mailing fresh;
        FakeSession session;
        session.answer = c.answer;
        session.sentPositions = c.sent;
        const InvitationMailing::Outcome outcome = fresh.mailing.run(session, 0, fresh.merge, "s", "b");
        EXPECT_EQ(session.received->Count(), 3);
        EXPECT_EQ(fresh.statuses(), c.want);
        EXPECT_EQ(outcome.sent, c.sentCount);
        EXPECT_EQ(outcome.changed, c.changed);
        EXPECT_EQ(outcome.noResult, c.noResult);
    }
}

// Kind 1 reaches row 3 alone, so position 1 is that row and its status goes from 1 to 2. Kind 3
// then finds no row with status 3, yet the session is still called, with an empty collection, and
// nothing counts as changed.
TEST(Mailing, AReminderGoesOnlyToTheRowsOfThePreviousStepAndANoRowMailingSendsNone)
{
    Mailing m;
    auto& mailing = m.mailing;
    auto& merge = m.merge;
    FakeSession session;
    session.answer = QVariant(int32_t(SEND_SUCCESS));
    session.sentPositions = { 1 };
    mailing.run(session, 1, merge, "s", "b");
    EXPECT_EQ(m.statuses(), (QStringList { "", "0", "2", "50", "90", "4", "0" }));
    FakeSession none;
    none.answer = QVariant(int32_t(SEND_FAILURE));
    const InvitationMailing::Outcome outcome = mailing.run(none, 3, merge, "s", "b");
    ASSERT_TRUE(none.received);
    EXPECT_EQ(none.received->Count(), 0);
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_FALSE(outcome.changed);
}

} // namespace

namespace {

// A due row whose address Validate Email Addresses marks gets no message; it becomes an invalid
// address, as a row the server refuses does, unless the library gave no result at all; the
// outcome names it. The index still counts it, as it counts every due row.
TEST(Mailing, ADueRowWithABadlyFormedAddressIsLeftOutAndMarkedInvalid)
{
    struct Case {
        const char* what;
        QVariant answer;
        QStringList want;
    };
    // clang-format off
    const Case cases[] = {
        { "a batch that succeeded", QVariant(int32_t(SEND_SUCCESS)), { "1", "50", "50", "1", "50", "50", "1", "1" } },
        { "a batch that ended early", QVariant(int32_t(SEND_FAILURE)), { "1", "50", "50", "1", "50", "50", "1", "1" } },
        { "no result at all", QVariant(), { "", "0", "", "0", "", "0", "1", "" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows 2, 3, 5 and 6 are due but badly formed: no at sign, a leading blank, an empty cell
        // and two addresses in one. Row 7 is badly formed too, but its status 1 is not due for
        // kind 0, so it is neither left out nor marked.
        GridStore list = listOf({
            kHeaders,
            { "", "1", "a@x.org", "A", "", "" },
            { "0", "2", "no-at-sign.x.org", "B", "", "" },
            { "", "3", " c@x.org", "C", "", "" },
            { "0", "4", "d@x.org", "D", "", "" },
            { "", "5", "", "E", "", "" },
            { "0", "6", "f@x.org g@x.org", "F", "", "" },
            { "1", "7", "bad", "G", "", "" },
            { "", "8", "h+tag@mail.x-y.org", "H", "", "" },
        });
        InvitationMailing mailing { list, 0, 2, [] { return VlmObject(new FakeMessage); } };
        const InvitationMerge merge { list, QStringLiteral("http://s/"), QString() };
        FakeSession session;
        session.answer = c.answer;
        // The three messages built belong to rows 1, 4 and 8.
        session.sentPositions = { 1, 2, 3 };
        const InvitationMailing::Outcome outcome = mailing.run(session, 0, merge, "%Index%", "b");
        ASSERT_TRUE(session.received);
        QStringList to;
        QStringList subjects;
        for (int i = 1; i <= session.received->Count(); ++i) {
            const auto* msg = VlmMail_cast<_VlmMessage>(session.received->object<QObject>(i));
            to << msg->TORecipients()->Item(1).toString();
            subjects << msg->Subject();
        }
        EXPECT_EQ(to, (QStringList { "a@x.org", "d@x.org", "h+tag@mail.x-y.org" }));
        // Row 4 is the fourth due row and row 8 the seventh, because row 7 is not due; the
        // left-out rows use up their numbers.
        EXPECT_EQ(subjects, (QStringList { "1", "4", "7" }));
        EXPECT_EQ(outcome.leftOut, (std::vector<int> { 2, 3, 5, 6 }));
        QStringList statuses;
        for (int r = 1; r < list.rows(); ++r)
            statuses << list.text(r, 0);
        EXPECT_EQ(statuses, c.want);
    }
}

// The box at the end of a mailing: every count agrees with its noun, the refusals point at the
// status window, and a mailing that ended early says so.
TEST(Mailing, TheSummaryCountsWhatHappenedToEachRow)
{
    // The refused and left-out counts together choose between "That respondent" and "Those
    // respondents": 1 and 0 give the singular, 2 and 3 the plural. The closing sentence appears
    // for SEND_FAILURE with 5 messages, 2 sent and none refused, where 3 were not reached, but not
    // for SEND_FAILURE with 0 messages.
    struct Case {
        int messages;
        int sent;
        int refused;
        int leftOut;
        int32_t result;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        { 0, 0, 0, 0, SEND_SUCCESS, "0 messages sent. " },
        { 0, 0, 0, 0, SEND_FAILURE, "0 messages sent. " },
        { 1, 1, 0, 0, SEND_SUCCESS, "1 message sent. " },
        { 8, 7, 1, 0, SEND_SUCCESS, "7 messages sent. \r\n"
            "1 message was refused by the server; the Mailer window lists it with the server's reply.\r\n"
            "That respondent now has the status Invalid E-mail Address." },
        { 3, 1, 2, 3, SEND_SUCCESS, "1 message sent. \r\n"
            "2 messages were refused by the server; the Mailer window lists them with the server's replies.\r\n"
            "3 respondents were left out: their e-mail addresses are improperly formatted.\r\n"
            "Those respondents now have the status Invalid E-mail Address." },
        { 5, 2, 0, 1, SEND_FAILURE, "2 messages sent. \r\n"
            "1 respondent was left out: the e-mail address is improperly formatted.\r\n"
            "That respondent now has the status Invalid E-mail Address.\r\n"
            "The mailing ended before every message was sent; the Mailer window says why. The respondents it did "
            "not reach keep their status, so the next mailing reaches them." },
    };
    // clang-format on
    for (const Case& c : cases) {
        InvitationMailing::Outcome outcome;
        outcome.messages = c.messages;
        outcome.sent = c.sent;
        outcome.invalid = c.refused;
        // The expected texts give the number of left-out rows and name none of them, so row 1 is
        // simply repeated as often as needed.
        outcome.leftOut.assign(size_t(c.leftOut), 1);
        outcome.result = c.result;
        EXPECT_EQ(InvitationMailing_Summary(outcome), QString::fromLatin1(c.expected)) << c.expected;
    }
}

} // namespace
