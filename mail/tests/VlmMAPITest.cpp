// The mail-client sender and reader over recording controls: the sign-on by profile and its
// errors, attachments placed in the text, the outcomes of resolving names, a batch with a
// refused message, the send dialog, reading the inbox with and without bodies and attachments,
// and the address book's picks.
#include "mail/VlmMAPI.h"
#include "FakeMapi.h"
#include "FakeTray.h"
#include "MailTestSupport.h"
#include "host/ScriptedPrompter.h"
#include "mail/core/EventLog.h"
#include "mail/core/VlmMailSettings.h"
#include "testsupport/TestEnvironment.h"

#include <QTableWidget>

using namespace MailTest;

namespace {

// Runs VlmMAPI against a scripted mail client. A test loads errors, inbox messages or picked names
// into the shared script, calls the sender held by Client, and reads back what the script recorded
// as log lines and sent messages. Client hands its settings to a session and registers the sender
// with that session, so the calls under test need no further setup. Sign-on errors come out at the
// prompter, while the refusal of a single message is read from the grid of the status window.
struct Client {
    // The profile goes into the settings before the session gets them, and the session has its
    // settings before the sender is registered with it. The session gets no providers of its own,
    // because the sender is built here directly over the script and the fake tray.
    explicit Client(const QString& profile = QStringLiteral("Default"), Prompter& prompts = prompter())
        : script(std::make_shared<FakeMapiScript>())
        , settings(VlmMailSettings::create())
        , session(VlmMailSession::create(prompts, MailProviders {}))
    {
        settings->setMAPIProfile(profile);
        session->setSettings(settings);
        mapi = std::make_unique<VlmMAPI>(prompts, VlmMAPI::Options { fakeMapi(script), tray.factory() });
        mapi->Register(session.data());
    }
    // The window is taken down while the sender still exists. The QPointer matters because close()
    // may already destroy the window: the pointer then turns null and the delete does nothing,
    // where a plain pointer would be freed twice.
    ~Client()
    {
        if (QPointer<frmStatus> w = mapi ? mapi->StatusWindow() : nullptr) {
            w->close();
            delete w.data();
        }
    }
    // Reads the first column of the grid named FG, one row per error. Without a status window the
    // list is empty, just as with an empty grid, so a test that cares about the window must ask
    // StatusWindow() itself.
    QStringList errors() const
    {
        QStringList rows;
        if (frmStatus* w = mapi->StatusWindow()) {
            auto* fg = w->findChild<QTableWidget*>(QStringLiteral("FG"));
            for (int r = 0; r < fg->rowCount(); ++r)
                rows << fg->item(r, 0)->text();
        }
        return rows;
    }

    std::shared_ptr<FakeMapiScript> script;
    FakeTray tray;
    QSharedPointer<VlmMailSettings> settings;
    QSharedPointer<VlmMailSession> session;
    // Declared last so that it is destroyed first: Register was given a raw pointer to the
    // session, which must still be there while the sender goes away.
    std::unique_ptr<VlmMAPI> mapi;
};

TEST(VlmMAPITest, SignOnByProfile)
{
    struct Case {
        QString profile;
        QString signOn;
    };
    // The profile name is compared with its case. Exactly "Default" signs on with new=0, ui=1 and
    // no user, whereas "default" is taken for the name of a profile and signs on with new=1, ui=0,
    // user=default, just as "Office" does.
    const Case cases[] = {
        { QStringLiteral("Default"), QStringLiteral("SignOn new=0 ui=1 user= download=1") },
        { QStringLiteral("default"), QStringLiteral("SignOn new=1 ui=0 user=default download=1") },
        { QStringLiteral("Office"), QStringLiteral("SignOn new=1 ui=0 user=Office download=1") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile.toStdString());
        // Held outside the inner block so that the log can still be read once the client is gone;
        // SignOff is written only when the sender is destroyed.
        std::shared_ptr<FakeMapiScript> script;
        {
            Client client(c.profile);
            script = client.script;
            client.mapi->CheckNow();
        }
        // Dropping the sender signs off.
        EXPECT_EQ(script->log, (QStringList { c.signOn, QStringLiteral("SignOff") }));
    }
}

TEST(VlmMAPITest, SignOnErrorsAreToldByNumber)
{
    struct Case {
        int error;
        QString text; // empty: nothing said
        PromptIcon icon;
    };
    // Errors 32003 and 48389 are silent towards the user, yet the calls still fail. 32011 has no
    // wording of its own here, so the number is put in front of the client's text: "32011: The
    // client said no".
    const Case cases[] = {
        { 30000, VlmMAPI::noMailClientText(), PromptIcon::Information },
        { 32003, QString(), PromptIcon::None },
        { 48389, QString(), PromptIcon::None },
        { 32011, QStringLiteral("32011: The client said no"), PromptIcon::Critical },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ScriptedPrompter prompts;
        Client client(QStringLiteral("Default"), prompts);
        client.script->signOnError = c.error;
        // Three operations are tried one after the other, and each meets the sign-on error afresh.
        // That gives the three messages counted below. A failed sign-on must also leave no status
        // window behind.
        EXPECT_FALSE(client.mapi->Send(collectionOf({ message("x", { "ann@example.com" }) }), false));
        EXPECT_EQ(client.mapi->GetMessages(false, false, true), nullptr);
        EXPECT_EQ(client.mapi->AddressBook(), nullptr);
        EXPECT_EQ(client.mapi->StatusWindow(), nullptr);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_EQ(prompts.messages().size(), 3);
            EXPECT_EQ(prompts.messages().first().text, c.text);
            EXPECT_EQ(prompts.messages().first().title, QStringLiteral("Mail Manager"));
            EXPECT_EQ(prompts.messages().first().icon, c.icon);
        }
    }
    // The message says what to do, in the desktop's own terms.
    const QString told = VlmMAPI::noMailClientText();
    EXPECT_TRUE(told.startsWith(QStringLiteral("No desktop mail program is set up on this computer")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\"Send Mail Using Internet Mail Settings\" in Tools, Mail Setup")));
    EXPECT_FALSE(told.contains(QStringLiteral("MAPI")));
}

TEST(VlmMAPITest, AttachmentsSitAtBlanksOfTheirOwn)
{
    Client client;
    auto m = message("Report", { "ann@example.com" });
    m->setBody(QStringLiteral("Hi"));
    // One path has slashes and the other backslashes with a drive letter; the file name must be
    // cut from both.
    m->Attachments()->Add(QStringLiteral("/home/ann/results/first.csv"));
    m->Attachments()->Add(QStringLiteral("C:\\Surveys\\second.pdf"));
    EXPECT_TRUE(client.mapi->Send(collectionOf({ m }), false));
    ASSERT_EQ(client.script->sent.size(), 1);
    const MapiMessage& sent = client.script->sent.first();
    // Each attachment gets a blank appended to the text, so that its position covers no character
    // of the body. "Hi" fills positions 0 and 1, the two added blanks are 2 and 3, and these are
    // the positions expected of the two attachments.
    EXPECT_EQ(sent.noteText, QStringLiteral("Hi  "));
    ASSERT_EQ(sent.attachments.size(), 2);
    EXPECT_EQ(sent.attachments.at(0).position, 2);
    EXPECT_EQ(sent.attachments.at(1).position, 3);
    EXPECT_EQ(sent.attachments.at(0).name, QStringLiteral("first.csv"));
    EXPECT_EQ(sent.attachments.at(1).name, QStringLiteral("second.pdf"));
    EXPECT_EQ(sent.attachments.at(0).pathName, QStringLiteral("/home/ann/results/first.csv"));
    EXPECT_TRUE(m->Sent());
}

TEST(VlmMAPITest, ResolvingNamesDropsKeepsOrTakesThemLiterally)
{
    struct Case {
        int error;
        bool kept;
        QString address;
    };
    // The error decides both whether the name stays and what address it carries. With 32026 the
    // typed text becomes the address, but with 32020 the recipient stays with an empty one.
    const Case cases[] = {
        { 0, true, QStringLiteral("SMTP:Bo Lee") }, { 32001, false, QString() }, // the user cancelled the choice
        { 32021, false, QString() }, // no such name
        { 32026, true, QStringLiteral("Bo Lee") }, // resolving not supported: the text as it is
        { 32020, true, QString() }, // any other: as the client left it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Client client;
        if (c.error)
            client.script->resolveErrors.insert(QStringLiteral("Bo Lee"), c.error);
        auto m = message("x", { "ann@example.com" });
        m->CCRecipients()->Add(QStringLiteral("Bo Lee"));
        m->BCCRecipients()->Add(QStringLiteral("cy@example.com"));
        // A name that is dropped does not hold the message back: Send succeeds in every case, and
        // the other recipients still get it.
        ASSERT_TRUE(client.mapi->Send(collectionOf({ m }), false));
        const QList<MapiRecipient>& recipients = client.script->sent.first().recipients;
        // Types 1, 2 and 3 stand for To, CC and BCC, in that order. Only the CC name is given an
        // error, so when it is dropped two recipients remain and the last one must still be of
        // type 3.
        ASSERT_EQ(recipients.size(), c.kept ? 3 : 2);
        EXPECT_EQ(recipients.first().type, 1);
        EXPECT_EQ(recipients.last().type, 3);
        if (c.kept) {
            EXPECT_EQ(recipients.at(1).type, 2);
            EXPECT_EQ(recipients.at(1).address, c.address);
        }
    }
}

TEST(VlmMAPITest, ABatchGoesOnAfterARefusedMessage)
{
    struct Case {
        int error;
        bool logged; // in the event log as well
    };
    for (const Case c : { Case { 32002, false }, Case { 32050, true } }) {
        SCOPED_TRACE(c.error);
        CapturedEventLog log;
        Client client;
        // One result per message in sending order: the first and third go through, the second is
        // refused.
        client.script->sendErrors = { 0, c.error, 0 };
        const QList<QSharedPointer<VlmMessage>> messages { message("1", { "a@example.com" }),
            message("2", { "b@example.com" }), message("3", { "c@example.com" }) };
        // Starting from true makes the check meaningful, as a sender that merely skipped the
        // refused message would leave the flag set.
        messages.at(1)->setSent(true); // refused: set false again
        // The result tells that the batch was worked through, not that each message went out.
        // Which ones did is told by Sent() on each message.
        EXPECT_TRUE(client.mapi->Send(collectionOf(messages), false));
        EXPECT_EQ((QList<bool> { messages[0]->Sent(), messages[1]->Sent(), messages[2]->Sent() }),
            (QList<bool> { true, false, true }));
        EXPECT_EQ(client.errors(), QStringList { QString::number(c.error) + QLatin1String(":The client refused it") });
        EXPECT_EQ(log.entries().size(), c.logged ? 1 : 0);
    }
}

TEST(VlmMAPITest, TheSendDialogUsesNoStatusWindow)
{
    Client client;
    // The refusal is set up so that there is an error to show: in a batch without the dialog the
    // same 32002 gives a row in the status window, here it must not open one. Send still returns
    // true, and the message stays unsent.
    client.script->sendErrors = { 32002 };
    auto m = message("x", { "ann@example.com" });
    EXPECT_TRUE(client.mapi->Send(collectionOf({ m }), true));
    EXPECT_EQ(client.mapi->StatusWindow(), nullptr);
    EXPECT_TRUE(client.script->log.contains(QStringLiteral("Send 1 session=7")));
    EXPECT_FALSE(m->Sent());
    // An empty list fails even when the dialog is asked for.
    EXPECT_FALSE(client.mapi->Send(std::make_shared<CoreCollection>(), true));
}

TEST(VlmMAPITest, ReadingTheInbox)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("inbox"));
    TestEnv::writeBytes(dir + QLatin1String("/note.txt"), "attached text");
    MapiMessage first;
    first.id = QStringLiteral("id-1");
    first.subject = QStringLiteral("First");
    first.noteText = QStringLiteral("Body one");
    first.origDisplayName = QStringLiteral("Ann Lee");
    first.dateReceived = QStringLiteral("2024/03/05 14:07");
    // Only note.txt was written above, so the second attachment names a file that cannot be read.
    first.attachments = { { dir + QLatin1String("/note.txt"), QStringLiteral("note.txt"), 0, -1 },
        { dir + QLatin1String("/gone.txt"), QStringLiteral("gone.txt"), 0, -1 } };
    MapiMessage second;
    second.id = QStringLiteral("id-2");
    second.subject = QStringLiteral("Second");
    second.noteText = QStringLiteral("Body two");
    struct Case {
        const char* what;
        QList<MapiMessage> inbox;
        bool withAttachments;
        bool includeBody;
        QStringList bodies;
    };
    // With attachments, each one adds a line break and then its contents to the body. "Body one"
    // becomes "Body one\r\nattached text" after note.txt, and gone.txt adds just the final "\r\n".
    // Without bodies the messages are still listed, each with an empty text.
    const Case cases[] = {
        { "empty inbox", {}, false, true, {} },
        { "headers only", { first, second }, false, false, { QString(), QString() } },
        { "bodies", { first, second }, false, true, { "Body one", "Body two" } },
        // An attachment that cannot be read adds its line break alone.
        { "with attachments", { first, second }, true, true, { "Body one\r\nattached text\r\n", "Body two" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client;
        client.script->inbox = c.inbox;
        const VlmCollection messages = client.mapi->GetMessages(false, c.withAttachments, c.includeBody);
        ASSERT_TRUE(messages);
        QStringList bodies;
        // These collections count from 1, so the loop runs up to and including Count().
        for (int i = 1; i <= messages->Count(); ++i)
            bodies << messages->object<VlmMessage>(i)->Body();
        EXPECT_EQ(bodies, c.bodies);
        EXPECT_EQ(client.script->log.last(), QStringLiteral("Fetch unread=0 sorted=1"));
        settle();
        EXPECT_EQ(client.mapi->StatusWindow(), nullptr) << "the window opened and closed";
        if (!c.inbox.isEmpty()) {
            const auto m = messages->object<VlmMessage>(1);
            EXPECT_EQ(m->Sender(), QStringLiteral("Ann Lee"));
            EXPECT_EQ(m->Subject(), QStringLiteral("First"));
            EXPECT_EQ(m->DateReceived(), QStringLiteral("2024/03/05 14:07"));
            EXPECT_EQ(m->MsgID(), QStringLiteral("id-1"));
        }
    }
}

TEST(VlmMAPITest, TheAddressBookGivesThePickedAddresses)
{
    Client client;
    client.script->picked = { { 1, "Ann", "SMTP:ann@example.com" }, { 1, "Bo", "smtp:bo@example.com" },
        { 1, "Fax", "FAX:+4930123" }, { 1, "Nobody", "" }, { 1, "Cy", "cy@example.com" } };
    const VlmCollection addresses = client.mapi->AddressBook();
    ASSERT_TRUE(addresses);
    EXPECT_EQ(addresses->toStringList(), (QStringList { "ann@example.com", "smtp:bo@example.com", "cy@example.com" }));
    EXPECT_TRUE(client.script->log.contains(QStringLiteral("Show modifiable=1")));

    // A cancelled dialog gives an empty list.
    Client cancelled;
    // Null is the answer to a failed sign-on, so a caller can tell a cancelled choice (a list with
    // Count() 0) from a mail client that could not be reached.
    cancelled.script->showError = 32001;
    ASSERT_TRUE(cancelled.mapi->AddressBook());
    EXPECT_EQ(cancelled.mapi->AddressBook()->Count(), 0);
}

} // namespace
