// The mail session and the global mail object over recording senders: which sender each
// operation reaches for each provider, the results and event-log entries of failures, the one
// registry read per session, settings handed in, and the shortcuts of the global object.
#include "mail/VlmMailSession.h"
#include "MailTestSupport.h"
#include "host/Prompter.h"
#include "mail/Mail.h"
#include "mail/core/EventLog.h"
#include "mail/core/VlmMailSettings.h"
#include "testsupport/TestEnvironment.h"

using namespace MailTest;

namespace {

// Checks which sender a mail session turns to and what it gives back when something fails. The
// fake senders write their calls to the shared list calls(), which is read as a trace: sign-on
// registers the mail client's sender, then the provider's own if it is another, and the operation
// follows. Settings are either handed in before the first operation or read from the registry by
// it, and failures show as a neutral result plus entries in the captured event log. settingsFor
// takes a plain number so that a test can also choose a provider that does not exist.
QSharedPointer<VlmMailSettings> settingsFor(int provider)
{
    auto s = VlmMailSettings::create();
    s->setProvider(MailProvider(provider));
    return s;
}

TEST(VlmMailSessionTest, SendsGoToTheProvidersSender)
{
    struct Case {
        int provider;
        QStringList calls;
    };
    // The mail client's sender is registered even when SMTP or Notes does the sending, because
    // reading mail and the address book go through it. With MAPI as provider one sender serves
    // both purposes, hence a single Register.
    const Case cases[] = {
        { PROVIDER_MAPI, { "mapi Register", "mapi Send 2 dialog=0" } },
        { PROVIDER_SMTP, { "mapi Register", "smtp Register", "smtp Send 2 dialog=0" } },
        { PROVIDER_NOTES, { "mapi Register", "notes Register", "notes Send 2 dialog=0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        CapturedEventLog log;
        // Shared with the fake senders, so that changing sendResult below alters the answer of a
        // sender the session already holds.
        auto behaviour = std::make_shared<FakeBehaviour>();
        const auto session = VlmMailSession::create(prompter(), fakeProviders(behaviour));
        session->setSettings(settingsFor(c.provider));
        const QVariant result = session->SendMessages(collectionOf({ message("a"), message("b") }));
        // A send has three outcomes: SEND_SUCCESS, SEND_FAILURE when the sender returns false or
        // the list is empty, and an invalid QVariant when an error was logged.
        EXPECT_EQ(result, QVariant(int32_t(SEND_SUCCESS)));
        EXPECT_EQ(calls(), c.calls);
        EXPECT_TRUE(behaviour->sawSettings);

        // A batch the sender does not take through is a failure, no error.
        behaviour->sendResult = false;
        EXPECT_EQ(session->SendMessages(collectionOf({ message("a") })), QVariant(int32_t(SEND_FAILURE)));
        // One message goes in a list of its own.
        behaviour->sendResult = true;
        // The failed batch above also held one message and left a "Send 1" line. Without clearing,
        // that line could pass for the call made by SendMessage.
        calls().clear();
        EXPECT_EQ(session->SendMessage(message("one")), QVariant(int32_t(SEND_SUCCESS)));
        // The expected line is made from the table's last entry with the count changed: "smtp Send
        // 2 dialog=0" becomes "smtp Send 1 dialog=0".
        EXPECT_EQ(calls().last(), QString(c.calls.last()).replace(QLatin1String("Send 2"), QLatin1String("Send 1")));
        // An empty list sends nothing and fails.
        EXPECT_EQ(session->SendMessages(std::make_shared<CoreCollection>()), QVariant(int32_t(SEND_FAILURE)));
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

TEST(VlmMailSessionTest, AnUnknownProviderIsReportedTwiceAndGivesNoResult)
{
    CapturedEventLog log;
    const auto session = VlmMailSession::create(prompter(), fakeProviders());
    // No sender belongs to 9. Choosing it is not refused here; the error comes with the first
    // operation.
    session->setSettings(settingsFor(9));
    const QVariant result = session->SendMessages(collectionOf({ message("a") }));
    EXPECT_FALSE(result.isValid());
    // The first entry comes from choosing the sender while the settings are loaded, the second
    // from SendMessages finding no sender to use. Entries are compared as whole strings: number,
    // text, then class and procedure.
    EXPECT_EQ(log.entries(),
        (QStringList { QStringLiteral("101: Uknown Mail Provider: 9 VlmMailSession.LoadSettings"),
            QStringLiteral("91: Object variable or With block variable not set VlmMailSession.SendMessages") }));
    // The mail client was registered before the provider was looked at, so its line is there
    // although nothing could be sent.
    EXPECT_EQ(calls(), QStringList { QStringLiteral("mapi Register") });
}

// Reading mail and the address book use the mail client whatever the provider (the send dialog
// follows the provider: TheSendDialogGoesThroughTheProviderChosen).
TEST(VlmMailSessionTest, ReadingAndTheAddressBookUseTheMailClientWhateverTheProvider)
{
    auto behaviour = std::make_shared<FakeBehaviour>();
    behaviour->messages = collectionOf({ message("inbox") });
    behaviour->addresses
        = std::make_shared<CoreCollection>(CoreCollection::fromStringList({ QStringLiteral("ann@example.com") }));
    struct Case {
        const char* what;
        std::function<void(VlmMailSession&)> call;
        QString clientCall;
    };
    // The three digits are the arguments passed to the mail client's sender: the check beforehand,
    // attachments, bodies. A plain GetMessages() gives 0 0 1, and GetMessageHeaders(true) gives 1
    // 0 0, passing on the check and turning the other two off. The lists are compared as pointers,
    // so the session must return the very object the sender gave it.
    const Case cases[] = {
        { "inbox", [&](auto& s) { EXPECT_EQ(s.GetMessages(), behaviour->messages); }, "mapi GetMessages 0 0 1" },
        { "inbox with attachments after a check",
            [&](auto& s) { EXPECT_EQ(s.GetMessages(true, true), behaviour->messages); }, "mapi GetMessages 1 1 1" },
        { "headers", [&](auto& s) { EXPECT_EQ(s.GetMessageHeaders(true), behaviour->messages); },
            "mapi GetMessages 1 0 0" },
        { "address book", [&](auto& s) { EXPECT_EQ(s.AddressBook(), behaviour->addresses); }, "mapi AddressBook" },
        { "check", [](auto& s) { s.CheckNow(); }, "mapi CheckNow" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedEventLog log;
        const auto session = VlmMailSession::create(prompter(), fakeProviders(behaviour));
        // With SMTP chosen the two senders differ, so an operation sent to the wrong one would
        // show up as an "smtp" line.
        session->setSettings(settingsFor(PROVIDER_SMTP));
        c.call(*session);
        EXPECT_EQ(calls(), (QStringList { "mapi Register", "smtp Register", c.clientCall }));
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

TEST(VlmMailSessionTest, FailuresGiveTheNeutralResultAndAnEntryEach)
{
    // No mail client can be made: the sign-on fails (and leaves no sender); each operation then
    // fails on the missing object under its own name.
    MailProviders none;
    struct Case {
        const char* what;
        std::function<void(VlmMailSession&)> call;
        QString procedure;
    };
    // The neutral result depends on the operation: an invalid QVariant for the sends and the
    // dialog, null for lists. CheckNow returns nothing, so its failure can be seen in the log
    // alone.
    const Case cases[] = {
        { "send", [](auto& s) { EXPECT_FALSE(s.SendMessages(collectionOf({ message("a") })).isValid()); },
            "SendMessages" },
        { "send one", [](auto& s) { EXPECT_FALSE(s.SendMessage(message("a")).isValid()); }, "SendMessage" },
        { "inbox", [](auto& s) { EXPECT_EQ(s.GetMessages(), nullptr); }, "GetMessages" },
        { "headers", [](auto& s) { EXPECT_EQ(s.GetMessageHeaders(), nullptr); }, "GetMessageHeaders" },
        { "address book", [](auto& s) { EXPECT_EQ(s.AddressBook(), nullptr); }, "AddrsesBook" },
        { "check", [](auto& s) { s.CheckNow(); }, "CheckNow" },
        { "dialog", [](auto& s) { EXPECT_FALSE(s.SendDialog(message("a")).isValid()); }, "SendDialog" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedEventLog log;
        const auto session = VlmMailSession::create(prompter(), none);
        session->setSettings(settingsFor(PROVIDER_MAPI));
        c.call(*session);
        // Two entries for one call: 429 from Logon, which is not passed on to the caller, then 91
        // from the operation itself. Logon does not stop the operation, so the second entry
        // carries the operation's own name.
        EXPECT_EQ(log.entries(),
            (QStringList { QStringLiteral("429: ActiveX component can't create object VlmMailSession.Logon"),
                QStringLiteral("91: Object variable or With block variable not set VlmMailSession.") + c.procedure }));
    }
    // A list that is not there.
    CapturedEventLog log;
    // The providers work this time, so sign-on adds no entry and the single one expected comes
    // from the null list. Such a list gives an invalid result, unlike an empty one, which gives
    // SEND_FAILURE without an entry.
    const auto session = VlmMailSession::create(prompter(), fakeProviders());
    session->setSettings(settingsFor(PROVIDER_SMTP));
    EXPECT_FALSE(session->SendMessages(nullptr).isValid());
    EXPECT_EQ(log.entries().size(), 1);
}

TEST(VlmMailSessionTest, TheRegistryIsReadOncePerSessionUnlessSettingsWereHandedIn)
{
    // The stored value is set before the session's first operation, which is when it is read, as
    // no settings are handed in.
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("SMTP"));
    const auto session = VlmMailSession::create(prompter(), fakeProviders());
    session->SendMessages(collectionOf({ message("a") }));
    EXPECT_EQ(calls().last(), QStringLiteral("smtp Send 1 dialog=0"));

    // A change of the stored settings is seen only by a new session.
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("NOTES"));
    // The line expected next is the same text as the one from the first send, so the list is
    // emptied to make sure that it stems from the second.
    calls().clear();
    session->SendMessages(collectionOf({ message("a") }));
    EXPECT_EQ(calls().last(), QStringLiteral("smtp Send 1 dialog=0"));
    const auto fresh = VlmMailSession::create(prompter(), fakeProviders());
    fresh->SendMessages(collectionOf({ message("a") }));
    EXPECT_EQ(calls().last(), QStringLiteral("notes Send 1 dialog=0"));

    // Settings handed in before the first operation are used as they are: nothing is read (the
    // stored provider says Notes) and nothing is seeded.
    RegAccess wipe;
    // The stored key is deleted before the session is made. If Provider is still empty after the
    // send, the session has written no defaults of its own.
    wipe.Root(RegAccess::HKEY_CURRENT_USER);
    wipe.Key(QStringLiteral("Software\\Velmora"));
    wipe.DeleteKey();
    const auto preset = VlmMailSession::create(prompter(), fakeProviders());
    preset->setSettings(settingsFor(PROVIDER_SMTP));
    preset->SendMessages(collectionOf({ message("a") }));
    EXPECT_EQ(calls().last(), QStringLiteral("smtp Send 1 dialog=0"));
    EXPECT_EQ(hiveValue(VlmMailSettings::kKey, QStringLiteral("Provider")), QString());
}

TEST(VlmMailSessionTest, TheSendDialogShortcutBuildsItsMessage)
{
    // The message the mail client's dialog is given, kept by the fake.
    struct Case {
        const char* what;
        QString address;
        QString attachments;
        QStringList recipients;
        QStringList attached;
    };
    // Attachments come as one string split at the bars. "a|" gives "a" and an empty piece, and
    // both are added, so the list has two entries. An empty string gives no attachment at all
    // rather than one empty one, and an empty address adds no recipient.
    const Case cases[] = {
        { "one path and a trailing bar", QStringLiteral("ann@example.com"), QStringLiteral("a|"),
            { QStringLiteral("ann@example.com") }, { QStringLiteral("a"), QString() } },
        { "no address, no attachments", QString(), QString(), {}, {} },
        { "two paths", QString(), QStringLiteral("/tmp/a.txt|/tmp/b.txt"), {},
            { QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes a share of the list that is sent, so the message can be examined after the
        // temporary Mail object is gone. Declared ahead of the providers because the sender writes
        // to it through a raw pointer.
        VlmCollection given;
        MailProviders providers = fakeProviders();
        // Remembers the list it is asked to send and otherwise acts as the fake mail client, so
        // the trace in calls() is written as usual.
        class Keeping : public FakeSender {
        public:
            explicit Keeping(VlmCollection* keep)
                : FakeSender(QStringLiteral("mapi"), std::make_shared<FakeBehaviour>())
                , mKeep(keep)
            {
            }
            bool Send(const VlmCollection& Messages, bool ShowDialog) override
            {
                *mKeep = Messages;
                // The base class still has to be called: it records the "mapi Send 1 dialog=1"
                // line checked at the end and supplies the result.
                return FakeSender::Send(Messages, ShowDialog);
            }

        private:
            VlmCollection* mKeep;
        };
        // Only the mail client's factory is replaced; each sender it makes reports to the same
        // variable.
        providers.mapi = [&given] { return std::make_unique<Keeping>(&given); };
        // The desktop mail program chosen: its own send window takes the message.
        setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("MAPI"));
        CapturedEventLog log;
        Mail::create(prompter(), providers)
            ->Mail_SendDialog(c.address, QStringLiteral("Subject"), QStringLiteral("Body"), c.attachments);
        ASSERT_TRUE(given);
        ASSERT_EQ(given->Count(), 1);
        const auto m = given->object<VlmMessage>(1);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->TORecipients()->toStringList(), c.recipients);
        EXPECT_EQ(m->Attachments()->toStringList(), c.attached);
        EXPECT_EQ(m->Subject(), QStringLiteral("Subject"));
        EXPECT_EQ(m->TextBody(), QStringLiteral("Body"));
        EXPECT_EQ(calls().last(), QStringLiteral("mapi Send 1 dialog=1"));
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

// With the library's own sender chosen (SMTP, Notes), the send dialog is the library's message
// window and the provider's sender sends what the user completed there; Cancel sends nothing.
TEST(VlmMailSessionTest, TheSendDialogGoesThroughTheProviderChosen)
{
    struct Case {
        const char* provider;
        bool send;
        QString expected; // the last sender call, empty for none
    };
    // With SMTP and Notes the sender is called with dialog=0, since the user has already seen the
    // library's window; with MAPI the dialog is left to the client, hence dialog=1.
    const Case cases[] = {
        { "SMTP", true, QStringLiteral("smtp Send 1 dialog=0") },
        { "NOTES", true, QStringLiteral("notes Send 1 dialog=0") },
        { "SMTP", false, QString() },
        { "MAPI", true, QStringLiteral("mapi Send 1 dialog=1") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + (c.send ? " sent" : " cancelled"));
        setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QLatin1String(c.provider));
        setHiveValue(VlmMailSettings::kKey, QStringLiteral("SMTP Display Name"), QStringLiteral("Survey Team"));
        setHiveValue(VlmMailSettings::kKey, QStringLiteral("SMTP Email Address"), QStringLiteral("team@example.org"));
        MailProviders providers = fakeProviders();
        QStringList composed;
        // Plays the user at the message window: it notes what the window was given, adds a
        // recipient to the message itself, and returns true for Send or false for Cancel. It works
        // on the test's own variables by reference, which outlive the call to Mail_SendDialog.
        providers.compose = [&](_VlmMessage& m, const QString& from) {
            composed << from << m.Subject() << m.TextBody() << m.Attachments()->toStringList().join(u'|');
            m.TORecipients()->Add(QStringLiteral("ann@example.com"));
            return c.send;
        };
        CapturedEventLog log;
        Mail::create(prompter(), providers)
            ->Mail_SendDialog(QString(), QStringLiteral("Travel survey"), QStringLiteral("1. How often?"),
                QStringLiteral("/tmp/a.htm"));
        if (QLatin1String(c.provider) == QLatin1String("MAPI")) {
            EXPECT_TRUE(composed.isEmpty()) << "the desktop program has a window of its own";
        } else {
            EXPECT_EQ(composed,
                (QStringList { QStringLiteral("Survey Team <team@example.org>"), QStringLiteral("Travel survey"),
                    QStringLiteral("1. How often?"), QStringLiteral("/tmp/a.htm") }));
        }
        // Register lines are filtered out by looking for "Send" between blanks. The whole list is
        // compared rather than its last entry, so a message sent twice, or sent after Cancel,
        // would be noticed.
        QStringList sends;
        for (const QString& call : calls())
            if (call.contains(QLatin1String(" Send ")))
                sends << call;
        EXPECT_EQ(sends, c.expected.isEmpty() ? QStringList() : QStringList { c.expected });
        EXPECT_TRUE(log.entries().isEmpty()) << log.entries().join(u'|').toStdString();
    }
}

TEST(VlmMailSessionTest, SubjectsAreDistinctAndSorted)
{
    const auto mail = Mail::create(prompter(), fakeProviders());
    // Three messages with the subjects b, a, b give two entries, a before b.
    const VlmCollection subjects = mail->Mail_Subjects(collectionOf({ message("b"), message("a"), message("b") }));
    ASSERT_TRUE(subjects);
    EXPECT_EQ(subjects->toStringList(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // No messages means an empty list, not null; null is the answer to the two errors below.
    EXPECT_EQ(mail->Mail_Subjects(std::make_shared<CoreCollection>())->Count(), 0);

    CapturedEventLog log;
    EXPECT_EQ(mail->Mail_Subjects(nullptr), nullptr);
    // A list of plain strings is a valid collection, but its items are no messages, which is error
    // 13 rather than the 91 of a missing list.
    auto notMessages = std::make_shared<CoreCollection>(CoreCollection::fromStringList({ QStringLiteral("text") }));
    EXPECT_EQ(mail->Mail_Subjects(notMessages), nullptr);
    EXPECT_EQ(log.entries(),
        (QStringList { QStringLiteral("91: Object variable or With block variable not set Mail.Subjects"),
            QStringLiteral("13: Type mismatch Mail.Subjects") }));
}

TEST(VlmMailSessionTest, CheckNowShortcutUsesTheMailClient)
{
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("MAPI"));
    Mail::create(prompter(), fakeProviders())->Mail_CheckNow();
    // The full trace is compared: one registration at sign-on, then the check, and no other sender
    // involved.
    EXPECT_EQ(calls(), (QStringList { QStringLiteral("mapi Register"), QStringLiteral("mapi CheckNow") }));
}

} // namespace
