// The SMTP sender against a scripted server on loopback: the whole dialogue of a batch with and
// without login, and a table of the replies a real server will not give (a refused greeting,
// silence, multi-line replies in pieces, no login offered, challenges without their word, a
// refused login, a refused reset, Stop during DATA, a cut connection, an address that could
// inject commands, an EHLO refused, STARTTLS offered and refused). The sender reports to the
// status its maker hands in and makes no window: this test program links no Qt Widgets. Time
// passes only on the tests' own clock.
#include "mail/core/VlmSMTP.h"
#include "MailCoreTestSupport.h"
#include "ScriptedSmtpServer.h"
#include "host/Prompter.h"
#include "mail/core/EventLog.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMailSettings.h"

#include "testsupport/ManualWaitClock.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QTimer>
#include <gtest/gtest.h>

using namespace MailTest;

namespace {

// Wires one scripted server, clock, status record, settings object and sender together for a
// single test. Members are built in the order they are declared, so the settings exist before the
// session takes them, and the sender, declared after all it works with, is destroyed before them.
// Keep that order when adding a member.
struct Batch {
    explicit Batch(bool login = true)
        : settings(VlmMailSettings::create())
        , session(settings)
    {
        settings->setProvider(PROVIDER_SMTP);
        settings->setSMTPServer(QStringLiteral("127.0.0.1"));
        // The server picks its port from 20000 to 31999, which stays below 32767, the largest
        // value the signed 16-bit setting holds.
        settings->setSMTPPort(int16_t(server.port()));
        settings->setSMTPTimeOut(5);
        settings->setSMTPDisplayName(QStringLiteral("Survey Team"));
        settings->setSMTPEmailAddress(QStringLiteral("team@example.com"));
        settings->setSMTPUseAuth(login);
        settings->setSMTPUserName(QStringLiteral("team"));
        settings->setSMTPPassword(QStringLiteral("secret"));
        // The factory keeps a pointer to this status record and the options keep the clock's
        // address, so a Batch has to stay where it was built for as long as its sender lives.
        sender = std::make_unique<VlmSMTP>(prompter(), VlmSMTP::Options { status.factory(), &clock });
        sender->Register(&session);
    }

    bool send(const QList<QSharedPointer<VlmMessage>>& messages)
    {
        // The list shares the message objects with the collection the sender gets, so sent() can
        // read their flags after Send has returned.
        list = messages;
        const bool result = sender->Send(collectionOf(messages), false);
        // The server runs on this same thread and reads only when events are handled. This round
        // lets it record what the sender wrote last, such as QUIT, before a test compares the
        // commands.
        QCoreApplication::processEvents();
        return result;
    }
    QStringList errors() const { return status.errors; }
    QList<bool> sent() const
    {
        // One flag per message, in the order the messages were passed to send().
        QList<bool> flags;
        for (const auto& m : list)
            flags << m->Sent();
        return flags;
    }

    ScriptedSmtpServer server;
    ManualWaitClock clock;
    RecordingStatus status;
    QSharedPointer<VlmMailSettings> settings;
    SettingsSession session;
    std::unique_ptr<VlmSMTP> sender;
    QList<QSharedPointer<VlmMessage>> list;
};

// The server records a line without its line ending, so the breaks are removed from the encoded
// text as well before the two are compared. The password "secret" becomes "c2VjcmV0", the line
// that the refused password case answers.
QString base64Line(const QString& text)
{
    return Base64EncodeString(text).remove(QStringLiteral("\r\n"));
}

TEST(VlmSMTPTest, ABatchWithLoginRunsTheWholeDialogue)
{
    Batch b;
    const QString host = QHostInfo::localHostName();
    EXPECT_TRUE(b.send({ message("Hello", { "ann@example.com" }) }));
    // The two encoded lines answer the server's two 334 challenges. The single "." is how the
    // server notes the end of a message; the text before it is kept in messages() and not among
    // the commands.
    EXPECT_EQ(b.server.commands(),
        (QStringList { "EHLO " + host, "AUTH LOGIN", base64Line("team"), base64Line("secret"),
            "MAIL FROM:<team@example.com>", "RCPT TO:<ann@example.com>", "DATA", ".", "QUIT" }));
    EXPECT_EQ(b.sent(), QList<bool> { true });
    // The total is shown only after the login is through, and "hide" closes the job as its last
    // line.
    EXPECT_EQ(b.status.shown,
        (QStringList { "open Connecting to server...", "status Authorizing...",
            "status Sending Login Authentication...", "total 1", "next 0", "status Disconnecting...", "hide" }));
    ASSERT_EQ(b.server.messages().size(), 1);
    EXPECT_TRUE(b.server.messages().first().startsWith("From: \"Survey Team\" <team@example.com>\r\n"));
}

TEST(VlmSMTPTest, WithoutLoginTheClientGreetsWithEhloAndWithHeloWhereEhloIsRefused)
{
    // Both rounds expect the same commands after the greeting; only the refused EHLO adds a HELO
    // line to it.
    for (const bool oldServer : { false, true }) {
        SCOPED_TRACE(oldServer ? "EHLO refused" : "EHLO answered");
        Batch b(false);
        if (oldServer)
            b.server.script = [](const QString& line) -> std::optional<QByteArray> {
                // Every EHLO is refused, while the empty optional leaves HELO and all later
                // commands to the server's usual answers.
                if (line.startsWith(QLatin1String("EHLO")))
                    return QByteArray("502 5.5.1 Command not implemented\r\n");
                return std::nullopt;
            };
        auto m = message("Hello", { "ann@example.com" });
        // The address is already in the To list. The sender does not merge duplicates, so two RCPT
        // lines for it are expected below.
        m->CCRecipients()->Add(QStringLiteral("ann@example.com"));
        // The blanks around the address have to be gone when it reaches its RCPT line.
        m->BCCRecipients()->Add(QStringLiteral("  hidden@example.com "));
        EXPECT_TRUE(b.send({ m }));
        QStringList greeting { "EHLO " + QHostInfo::localHostName() };
        if (oldServer)
            greeting << "HELO " + QHostInfo::localHostName();
        // Recipients go out in the order To, Cc, Bcc.
        const QStringList rest { "MAIL FROM:<team@example.com>", "RCPT TO:<ann@example.com>",
            "RCPT TO:<ann@example.com>", "RCPT TO:<hidden@example.com>", "DATA", ".", "QUIT" };
        EXPECT_EQ(b.server.commands(), greeting + rest);
        // The blind copy stands in no header.
        EXPECT_FALSE(b.server.messages().first().contains("hidden"));
    }
}

TEST(VlmSMTPTest, RepliesAServerWillNotGive)
{
    using Messages = QList<QSharedPointer<VlmMessage>>;
    const auto numbered = [](int count) {
        Messages list;
        for (int i = 1; i <= count; ++i)
            list << message(QStringLiteral("Message %1").arg(i), { QStringLiteral("m%1@example.com").arg(i) });
        return list;
    };
    // Returns a set-up step that installs a script answering every line that begins with the
    // command. It replaces a script set earlier on the same Batch. The reply is captured by value
    // because the script runs long after this call has ended.
    const auto replyTo = [](const char* command, QByteArray reply) {
        return [command, reply](Batch& b) {
            b.server.script = [command, reply](const QString& line) -> std::optional<QByteArray> {
                if (line.startsWith(QLatin1String(command)))
                    return reply;
                return std::nullopt;
            };
        };
    };
    // The line of a refused recipient names the address and gives the server's reply.
    const auto refused = [](const char* address) {
        return VlmSMTP::kRecipientRefused + "\r\nRecipient: '" + QLatin1String(address)
            + "'\r\nServer Response: '550 5.1.1 Recipient refused'";
    };
    const QString cut = QStringLiteral("Winsock Error number 10054The remote host closed the connection");
    // A row holds the change made before sending, the messages, and what is expected: Send's
    // result, the errors in the order they were reported, and one Sent flag per message. A null
    // check means there is nothing more to look at.
    struct Case {
        const char* what;
        std::function<void(Batch&)> setUp;
        Messages messages;
        bool result;
        QStringList errors;
        QList<bool> sent;
        std::function<void(Batch&)> check;
    };
    const Case cases[] = {
        { "a refused greeting", [](Batch& b) { b.server.greeting = "554 No service for you\r\n"; }, numbered(1), false,
            { "554 No service for you" }, { false },
            [](Batch& b) { EXPECT_TRUE(b.server.commands().isEmpty()) << "no QUIT"; } },
        { "the EHLO reply in pieces", [](Batch& b) { b.server.ehloInPieces = true; }, numbered(2), true, {},
            { true, true }, [](Batch& b) { EXPECT_EQ(b.server.count("AUTH LOGIN"), 1); } },
        { "no login offered", [](Batch& b) { b.server.advertiseAuth = false; }, numbered(1), false,
            { VlmSMTP::kNoAuthentication }, { false }, [](Batch& b) { EXPECT_EQ(b.server.count("AUTH"), 0); } },
        // Encryption offered and then refused: nothing of the login goes out unencrypted.
        { "STARTTLS offered and refused",
            [&](Batch& b) {
                // The flag makes the EHLO reply list STARTTLS; the step returned by replyTo is
                // then run at once on the same Batch to refuse the command.
                b.server.advertiseStartTls = true;
                replyTo("STARTTLS", "454 4.7.0 TLS not available due to temporary reason\r\n")(b);
            },
            numbered(1), false,
            { VlmSMTP::kNoEncryption + QStringLiteral("454 4.7.0 TLS not available due to temporary reason") },
            { false }, [](Batch& b) { EXPECT_EQ(b.server.count("AUTH"), 0); } },
        { "a challenge without its word", [](Batch& b) { b.server.userChallenge = "334 UXVlc3Rpb246\r\n"; },
            numbered(1), false, { "334 UXVlc3Rpb246" }, { false }, nullptr },
        { "a refused password", replyTo("c2VjcmV0", "535 5.7.8 Authentication credentials invalid\r\n"), numbered(1),
            false, { "535 5.7.8 Authentication credentials invalid" }, { false }, nullptr },
        { "one reset per failed message",
            [](Batch& b) {
                // The first and third messages are refused and the second still goes out. Send
                // returns true all the same, because the batch ran to its end, and a reset follows
                // each failure, even the one of the last message.
                b.server.refusedRecipients = QStringList { "m1@example.com", "m3@example.com" };
            },
            numbered(3), true, { refused("m1@example.com"), refused("m3@example.com") }, { false, true, false },
            [](Batch& b) { EXPECT_EQ(b.server.count("RSET"), 2); } },
        { "a refused reset",
            [](Batch& b) {
                // The first message fails on its recipient and the refused reset then ends the
                // batch, so the other two are not sent although the server would take their
                // recipients.
                b.server.refusedRecipients = QStringList { "m1@example.com" };
                b.server.script = [](const QString& line) -> std::optional<QByteArray> {
                    if (line == QLatin1String("RSET"))
                        return QByteArray("503 5.5.1 Not now\r\n");
                    return std::nullopt;
                };
            },
            numbered(3), false, { refused("m1@example.com"), "503 5.5.1 Not now" }, { false, false, false },
            [](Batch& b) { EXPECT_EQ(b.server.count("QUIT"), 0); } },
        // The message after the cut fails, and so does the reset after it.
        { "the connection cut between messages", [](Batch& b) { b.server.cutAfterMessages = 1; }, numbered(2), false,
            { cut, cut }, { true, false }, nullptr },
        // A line break in an address would start a command of its own: the message goes nowhere.
        { "an address that would end its command", [](Batch&) {},
            { message("Injected", { "ann@example.com>\r\nDATA" }), message("Fine", { "bo@example.com" }) }, true,
            { "The message could not be sent because the address 'ann@example.com>  DATA' is not a valid e-mail "
              "address." },
            { false, true },
            [](Batch& b) {
                // The bad address is caught before MAIL, so the single MAIL, RCPT and DATA belong
                // to the second message. In the expected error the line break of the address
                // appears as two blanks.
                EXPECT_EQ(b.server.count("MAIL"), 1);
                EXPECT_EQ(b.server.count("RCPT"), 1);
                EXPECT_EQ(b.server.count("DATA"), 1);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Batch for each row keeps scripts, recorded commands and errors from reaching the
        // next one. The set-up has to run before send(), since the server greets as soon as it
        // sees the connection.
        Batch b;
        c.setUp(b);
        EXPECT_EQ(b.send(c.messages), c.result);
        EXPECT_EQ(b.errors(), c.errors);
        EXPECT_EQ(b.sent(), c.sent);
        if (c.check)
            c.check(b);
    }
}

TEST(VlmSMTPTest, SilenceEndsAfterMoreThanTheTimeOut)
{
    Batch b;
    // With an empty greeting the server accepts the connection and then writes nothing.
    b.server.greeting.clear();
    b.settings->setSMTPTimeOut(1);
    // The test's clock runs a tenth of a second every few milliseconds.
    QTimer ticker;
    // Ten ticks of 100 ms make up the one-second time-out, about 20 ms of real time. The ticker
    // can fire only while Send handles events, so this also needs a sender that does so as it
    // waits.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&b] { b.clock.advance(100); });
    ticker.start(2);
    const qint64 start = b.clock.nowMs();
    EXPECT_FALSE(b.send({ message("Hello", { "ann@example.com" }) }));
    // The comparison is strict: a wait that ended at exactly 1000 ms would fail here.
    EXPECT_GT(b.clock.nowMs() - start, 1000);
    EXPECT_EQ(b.errors(), QStringList { VlmSMTP::kTimedOut });
}

TEST(VlmSMTPTest, StopDuringDataEndsTheBatch)
{
    Batch b;
    // Stop is pressed from inside the script because opening the job clears the flag; set before
    // send(), it would be lost.
    b.server.script = [&b](const QString& line) -> std::optional<QByteArray> {
        if (line != QLatin1String("DATA"))
            return std::nullopt;
        // The server keeps the client waiting; the user presses Stop meanwhile.
        QTimer::singleShot(50, [&b] { b.status.stopped = true; });
        // An empty reply sends nothing, and since it does not begin with 354 the server stays in
        // command mode. The later QUIT is therefore recorded as a command and not taken for
        // message text.
        return QByteArray();
    };
    EXPECT_FALSE(b.send({ message("One", { "ann@example.com" }), message("Two", { "bo@example.com" }) }));
    // One error stands for the whole batch: the second message is not tried, and no reset is sent
    // for the stopped one.
    EXPECT_EQ(b.errors(), QStringList { VlmSMTP::kCancelled });
    EXPECT_EQ(b.sent(), (QList<bool> { false, false }));
    EXPECT_EQ(b.server.count("RSET"), 0);
    // Gives the server another turn to read the QUIT.
    QCoreApplication::processEvents();
    EXPECT_EQ(b.server.commands().last(), QStringLiteral("QUIT"));
}

TEST(VlmSMTPTest, AnEmptyBatchOpensNothing)
{
    Batch b;
    EXPECT_FALSE(b.send({}));
    // No status is even made for an empty list, so no dialog could flash up.
    EXPECT_EQ(b.status.jobs, 0);
    EXPECT_TRUE(b.server.commands().isEmpty());
}

TEST(VlmSMTPTest, NoServerAtThePort)
{
    Batch b;
    // The server's own port is at most 31999, so 32000 is a different one and still fits the
    // setting.
    const quint16 port = b.server.port();
    // Another port, where nothing listens.
    b.settings->setSMTPPort(int16_t(port == 32000 ? 32001 : 32000));
    EXPECT_FALSE(b.send({ message("Hello", { "ann@example.com" }) }));
    EXPECT_EQ(b.errors(),
        QStringList { QStringLiteral("No SMTP Server found at 127.0.0.1 on port %1").arg(b.settings->SMTPPort()) });
}

} // namespace
