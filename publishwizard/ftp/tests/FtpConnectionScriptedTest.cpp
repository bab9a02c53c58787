// The FTP client against a scripted server: greetings and log-in, replies a real server does not
// give on demand (unknown codes, quotes missing, refusals of every command, replies cut anywhere,
// a line that never ends, silence, a trickle), a passive address elsewhere, transfers the server
// breaks off, Busy, cancel, and the deadlines. Time passes only on the tests' own clock.
#include "FtpTestSupport.h"
#include "ScriptedFtpServer.h"

#include "publishwizard/ftp/FtpErrorTables.h"
#include "publishwizard/ftp/FtpRaisedError.h"
#include "publishwizard/ftp/SocketControl.h"

#include "testsupport/ManualWaitClock.h"
#include "testsupport/TestEnvironment.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using After = ScriptedFtpServer::After;
using Row = ScriptedFtpServer::Row;

// The row with the empty command is the greeting and has to stay first, because tests replace its
// pieces through rows[0]. FEAT, which the client sends ahead of USER, needs no row and does not
// count as unexpected.
QList<Row> greetingAndLogin()
{
    return {
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/home/web\" is current\r\n") } },
    };
}

// Rows for a command used in the log-in may be repeated in `more`: Connect uses up the first PWD
// row, so a PWD row added here answers the next PWD that a test sends.
QList<Row> loggedIn(const QList<Row>& more)
{
    return greetingAndLogin() + more;
}

class FtpScriptedTest : public ::testing::Test {
protected:
    // Makes a fresh client for each call, so that neither an error nor a directory passes from one
    // case of a loop to the next. The clock is not renewed, which is why tests compare times with
    // a start they took themselves. The caller has to keep the returned server for as long as the
    // client talks to it.
    std::unique_ptr<ScriptedFtpServer> serve(const QList<Row>& rows)
    {
        auto server = std::make_unique<ScriptedFtpServer>(rows);
        // An EXPECT rather than an ASSERT, since ASSERT returns without a value and so compiles
        // only in functions returning void.
        EXPECT_TRUE(server->listening());
        client = std::make_unique<CFtpConnection>(&clock);
        client->setFtpServer(QStringLiteral("127.0.0.1"));
        client->setPortNumber(server->port());
        // Seconds on the test clock. A test that wants another limit, or other credentials, sets
        // it between serve and Connect.
        client->setTimeout(5);
        client->setUserName(QStringLiteral("web"));
        client->setPassword(QStringLiteral("secret"));
        client->setPassiveMode(true);
        recorder = std::make_unique<FtpTest::Recorder>(*client);
        return server;
    }

    QString localFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = TestEnv::freshDir(QStringLiteral("local")) + u'/' + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    // Lets the test clock run while nothing else happens: a second every few milliseconds.
    void runClock()
    {
        // Two real milliseconds stand for one second of the test clock, and the ticks arrive only
        // while an event loop runs, as in the client's own waits. To be called once per test: a
        // second call would connect a second slot and the clock would move two seconds a tick.
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this] { clock.advanceSeconds(1); });
        ticker.start();
    }

    // Declared ahead of the client, which holds its address: members are destroyed in reverse
    // order, so the clock outlives the client and the ticker that advances it.
    ManualWaitClock clock;
    QTimer ticker;
    std::unique_ptr<CFtpConnection> client;
    std::unique_ptr<FtpTest::Recorder> recorder;
};

// ---- Greetings and log-in -----------------------------------------------------------------------

TEST_F(FtpScriptedTest, MultiLineGreetingInPiecesIsReadWholeAndItsWelcomeOnce)
{
    QList<Row> rows = greetingAndLogin();
    // The first piece ends inside the second line, right after its "220-", so that line is
    // complete only when the next piece is joined to it. The reply as a whole ends with the third
    // piece, where a space follows the code.
    rows[0].replies = { QStringLiteral("220-Welcome to the\r\n220-"), QStringLiteral("test server\r\n"),
        QStringLiteral("220 Ready\r\n") };
    auto server = serve(rows);
    ASSERT_TRUE(client->Connect());
    // The welcome is made of the continuation lines with "220-" taken off and the line break
    // between them kept; the final line "220 Ready" is not part of it.
    EXPECT_EQ(client->WelcomeMessage(), QStringLiteral("Welcome to the\r\ntest server"));
    // Reading the welcome empties it, so a caller that needs it twice has to keep its own copy.
    EXPECT_EQ(client->WelcomeMessage(), QString());
    EXPECT_EQ(client->CurrentDirectory(), QStringLiteral("/home/web"));
    // Resolving and resolved may pass unseen on loopback; connected, authenticating, logged in.
    EXPECT_EQ(recorder->states.mid(recorder->states.indexOf(2)), (QList<int32_t> { 2, 3, 4 }));
    EXPECT_TRUE(server->unexpected().isEmpty());
}

TEST_F(FtpScriptedTest, AGreetingOfTheCodeAloneIsNoReplyAndTheWaitEndsByTimeOut)
{
    auto server = serve({ { QString(), { QStringLiteral("220\r\n") } } });
    // Replaces the five seconds set by serve, so that one second on the clock is enough to end the
    // wait.
    client->setTimeout(1);
    const qint64 start = clock.nowMs();
    // The clock runs once the connection is there: the greeting's wait is what times out.
    QObject::connect(client.get(), &CFtpConnection::StateChanged, client.get(), [this](int32_t state) {
        if (state == 2)
            runClock();
    });
    EXPECT_FALSE(client->Connect());
    EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kTimedOut);
    // One second of time-out is 1000 ms on the test clock; a smaller difference would mean that
    // the wait gave up for another reason.
    EXPECT_GE(clock.nowMs() - start, 1000);
    // One pass through state 2 also means that the handler above started the clock one time.
    EXPECT_EQ(recorder->states.count(2), 1);
    EXPECT_EQ(client->GetFtpErrorDescription(client->FtpGetLastError()),
        QStringLiteral("A time-out occurred while communicating with the server."));
    // The text stays until another failure stores another one, whichever number is asked for.
    EXPECT_EQ(
        client->GetFtpErrorDescription(7), QStringLiteral("A time-out occurred while communicating with the server."));
}

// Connect fails for all three greetings, yet they leave different traces: 120 and 421 store a
// number and close the control connection, while 500 stores 0 and leaves it open. A last error of
// 0 is therefore no sign that Connect succeeded.
TEST_F(FtpScriptedTest, GreetingsThatRefuseTheSession)
{
    struct Case {
        const char* greeting;
        int32_t error;
        bool controlClosed;
    };
    // clang-format off
    const Case cases[] = {
        { "120 Ready in 5 minutes\r\n", 37, true },
        { "421 Too many users\r\n",     41, true },
        { "500 What?\r\n",               0, false },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.greeting);
        // The server and the client are new for each greeting, so the 0 expected for 500 cannot be
        // confused with the 41 left by the case before it.
        auto server = serve({ { QString(), { QLatin1String(c.greeting) } } });
        EXPECT_FALSE(client->Connect());
        EXPECT_EQ(client->FtpGetLastError(), c.error);
        EXPECT_EQ(FtpConnectionTestAccess(*client).controlState() == SocketControl::Closed, c.controlClosed);
        // Not even FEAT goes out: the greeting is judged before the first command is sent.
        EXPECT_TRUE(server->received().isEmpty());
        EXPECT_FALSE(client->Busy());
    }
}

TEST_F(FtpScriptedTest, A230ToUserLogsInWithoutPassword)
{
    // The script has no PASS row, because a 230 in answer to USER completes the log-in and the
    // client goes straight on to PWD.
    auto server = serve({
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("230 Come in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"C:\\sites\\web\"\r\n") } },
    });
    ASSERT_TRUE(client->Connect());
    // Compares the whole list in order, so an extra PASS would fail the test just as a missing PWD
    // would.
    EXPECT_EQ(server->received(),
        (QStringList { QStringLiteral("FEAT"), QStringLiteral("USER web"), QStringLiteral("PWD") }));
    // Backslashes of the path become slashes.
    EXPECT_EQ(client->CurrentDirectory(), QStringLiteral("C:/sites/web"));
}

TEST_F(FtpScriptedTest, AnonymousLogInSendsThePlaceholderAndMasksIt)
{
    auto server = serve({
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER anonymous"), { QStringLiteral("331 Any password\r\n") } },
        { QStringLiteral("PASS ") + CFtpConnection::kAnonymousPassword, { QStringLiteral("230 Welcome\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
    });
    // Emptied after serve, which had set "web" and "secret". Connect fills both in, and the
    // getters below then return the filled-in values instead of empty strings.
    client->setUserName(QString());
    client->setPassword(QString());
    ASSERT_TRUE(client->Connect());
    EXPECT_EQ(client->UserName(), QStringLiteral("anonymous"));
    EXPECT_EQ(client->Password(), CFtpConnection::kAnonymousPassword);
    const QStringList sent = recorder->messagesOf(0);
    // The mask has one star for each character of the password, so the logged line is as long as
    // the one sent.
    EXPECT_TRUE(sent.contains(QStringLiteral("PASS ") + QString(CFtpConnection::kAnonymousPassword.size(), u'*')));
    // Goes through the whole list, since one masked line does not rule out a second message that
    // shows the password in clear.
    for (const QString& line : sent)
        EXPECT_FALSE(line.contains(CFtpConnection::kAnonymousPassword));
}

// The capital A makes the case: with an empty password this spelling gets no placeholder, and the
// log-in ends with 52 before USER is sent. FEAT has already gone out by then, so the server has
// seen one command.
TEST_F(FtpScriptedTest, AnonymousWrittenOtherwiseWithoutPasswordSendsNothingAndFails)
{
    auto server = serve({ { QString(), { QStringLiteral("220 Ready\r\n") } } });
    client->setUserName(QStringLiteral("Anonymous"));
    client->setPassword(QString());
    EXPECT_FALSE(client->Connect());
    EXPECT_EQ(client->FtpGetLastError(), 52);
    EXPECT_EQ(server->received(), QStringList { QStringLiteral("FEAT") }); // no USER, no PASS
    EXPECT_EQ(FtpConnectionTestAccess(*client).controlState(), SocketControl::Closed);
}

// A 530 to PASS gives 52, the same number as a log-in abandoned for want of a password. The number
// alone does not tell whether the server was asked.
TEST_F(FtpScriptedTest, ARefusedPasswordReportsNotLoggedIn)
{
    auto server = serve({
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("530 Login incorrect.\r\n") } },
    });
    EXPECT_FALSE(client->Connect());
    EXPECT_EQ(client->FtpGetLastError(), 52);
    EXPECT_EQ(client->GetFtpErrorDescription(52), QStringLiteral("Not logged in."));
}

TEST_F(FtpScriptedTest, NoServerNamedRaisesAnErrorAndLeavesTheConnectionFree)
{
    // A connection of its own instead of the fixture's, because serve would name a server. An
    // unnamed server is raised as an exception, whereas a refused log-in comes back as false.
    CFtpConnection connection;
    try {
        connection.Connect();
        FAIL() << "no error raised";
    } catch (const FtpRaisedError& e) {
        // The top bit is set, so a signed 32-bit number holding this value reads -2147220503; the
        // cast allows the comparison with the hexadecimal form.
        EXPECT_EQ(uint32_t(e.number()), 0x800403E9u);
        EXPECT_EQ(e.text(), QStringLiteral("FTP server is unspecified"));
        EXPECT_EQ(e.source(), QStringLiteral("CFtpConnection.Connect"));
    }
    // Busy has to be released on the way out of an exception too, or later operations on this
    // connection would be refused.
    EXPECT_FALSE(connection.Busy());
}

TEST_F(FtpScriptedTest, ARefusedConnectionKeepsTheSocketsTextBehind61)
{
    // A port nobody listens on.
    QTcpServer probe;
    // The port is kept in an int16_t, which ends at 32767. A higher port such as 40000 would turn
    // into -25536.
    ASSERT_TRUE(FtpTest::listenBelow32768(probe));
    const auto port = int16_t(probe.serverPort());
    // Closing the probe frees the port, so that connecting to it is refused. The number has to be
    // read before this, as serverPort() gives 0 once the server no longer listens.
    probe.close();
    CFtpConnection connection;
    connection.setFtpServer(QStringLiteral("127.0.0.1"));
    connection.setPortNumber(port);
    connection.setTimeout(5);
    EXPECT_FALSE(connection.Connect());
    // A refused connection and a user's cancel share the number 61; what tells them apart is the
    // stored text, which here comes from the socket and differs from the table's message.
    EXPECT_EQ(connection.FtpGetLastError(), FtpErrors::kCancelled);
    const QString text = connection.GetFtpErrorDescription(connection.FtpGetLastError());
    EXPECT_NE(text, FtpErrors::conditionMessage(FtpErrors::kCancelled));
    EXPECT_TRUE(text.contains(QLatin1String("refused"), Qt::CaseInsensitive)) << text.toStdString();
    // A cancel of the user's own is told as such.
    connection.CancelAnyCall();
    // CancelAnyCall replaces the socket's text even with no call running, so the same number now
    // yields the table's message.
    EXPECT_EQ(connection.GetFtpErrorDescription(61), FtpErrors::conditionMessage(FtpErrors::kCancelled));
}

// ---- Servers that misbehave ---------------------------------------------------------------------

TEST_F(FtpScriptedTest, ServersThatMisbehave)
{
    const QString timedOut = QStringLiteral("A time-out occurred while communicating with the server.");
    // A reply written a character at a time, the test clock a second on with each.
    const auto trickled = [this](const QString& verb, const QString& reply, std::function<void(int)> each = {}) {
        Row row { verb, {}, After::Nothing, {}, {}, 3 };
        // Each character becomes a reply piece of its own, which makes afterEachPiece run once per
        // character.
        for (QChar c : reply)
            row.replies << QString(c);
        // The count is shared through a pointer because the callback is copied along with its Row.
        // A plain int captured by value would be read-only in the lambda and separate in each
        // copy.
        auto written = std::make_shared<int>(0);
        // Captured by value, since the callback runs long after trickled has returned and its
        // parameters are gone.
        row.afterEachPiece = [this, each, written] {
            // The clock moves before `each` is called, so a callback acting on the second
            // character acts two seconds into the reply.
            clock.advanceSeconds(1);
            if (each)
                each(++*written);
        };
        return row;
    };
    // One misbehaviour with its script and its checks. `rows` is a function, so a case's script is
    // built only when its turn comes; `run` starts after a successful Connect.
    struct Case {
        const char* what;
        std::function<QList<Row>()> rows; // after the log-in
        std::function<void(ScriptedFtpServer&)> run;
        bool splitGreeting = false;
    };
    // Declared outside the list because a case captures it by reference, so it has to live until
    // the loop is done.
    QTcpServer decoy;
    const QList<Case> cases = {
        { "the greeting split after \"220 \"", [] { return QList<Row> {}; },
            [this](ScriptedFtpServer& server) {
                EXPECT_EQ(server.received(), (QStringList { "FEAT", "USER web", "PASS secret", "PWD" }));
                EXPECT_EQ(client->CurrentDirectory(), QStringLiteral("/home/web"));
            },
            true },
        { "a multi-line reply split inside its last line",
            [] {
                // The final line arrives as "25", "0 Cha" and "nged.\r\n". The code and the space
                // after it are split between pieces, so whether the line is final can be decided
                // only after joining them.
                return QList<Row> { { "CWD site",
                                        { "250-This folder\r\n250-holds the survey.\r\n25", "0 Cha", "nged.\r\n" } },
                    { "DELE a.htm", { "250 Deleted.\r\n" } } };
            },
            [this](ScriptedFtpServer& server) {
                EXPECT_TRUE(client->SetCurrentDirectory(QStringLiteral("site")));
                // The next command reads its own reply, not a piece of the last one.
                EXPECT_TRUE(client->DeleteFile(QStringLiteral("a.htm")));
                EXPECT_TRUE(server.unexpected().isEmpty());
            } },
        { "a megabyte without a line end",
            [] {
                // 1024 * 1024 is 1048576 characters with no line break. The clock stands still in
                // this case, so the limit on the reply's length has to end the wait, not the
                // deadline.
                return QList<Row> { { "CWD site", { QString(1024 * 1024, u'x') } } };
            },
            [this](ScriptedFtpServer&) {
                EXPECT_FALSE(client->SetCurrentDirectory(QStringLiteral("site")));
                EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kReplyTooLong);
                EXPECT_EQ(client->GetFtpErrorDescription(client->FtpGetLastError()),
                    QStringLiteral("The server sent more than a reply may hold without ending its line; the "
                                   "connection was closed."));
                // The connection is given up along with the command: with no line end received,
                // there is no telling where the next reply would begin.
                EXPECT_EQ(FtpConnectionTestAccess(*client).controlState(), SocketControl::Closed);
            } },
        { "a 227 naming another host",
            [] {
                return QList<Row> { { "TYPE I", { "200 Binary\r\n" } },
                    { "PASV", { "227 Entering Passive Mode (127,0,0,2,%PASVPORT%).\r\n" } },
                    { "STOR a.gif", { "150 Go ahead\r\n" }, After::ReceiveUpload, {}, "226 Stored\r\n" } };
            },
            [this, &decoy](ScriptedFtpServer& server) {
                // Something listens at the address the reply names, to see whether anything comes;
                // a connection there ends the upload at once.
                ASSERT_TRUE(decoy.listen(QHostAddress(QStringLiteral("127.0.0.2")), server.dataPort()));
                // The client serves as the context object, so this connection disappears when the
                // next case replaces the client.
                QObject::connect(&decoy, &QTcpServer::newConnection, client.get(), [this] { client->CancelAnyCall(); });
                QStringList notices;
                QObject::connect(
                    client.get(), &CFtpConnection::Notice, client.get(), [&](const QString& text) { notices << text; });
                EXPECT_TRUE(client->UploadFile(localFile("a.gif", "GIF89a"), "a.gif", 1, 0));
                EXPECT_EQ(server.uploaded(), QByteArray("GIF89a"));
                EXPECT_EQ(server.dataConnections(), 1);
                // A connection to the decoy would be reported through the event loop, so pending
                // events are run before looking for one.
                QCoreApplication::processEvents();
                EXPECT_FALSE(decoy.hasPendingConnections());
                EXPECT_EQ(notices,
                    QStringList { "The server's reply to PASV names the address 127.0.0.2; the data connection goes "
                                  "to the server's own address 127.0.0.1 instead." });
                decoy.close();
            } },
        { "a byte-a-second trickle",
            [&] { return QList<Row> { trickled("CWD site", "250 Directory successfully changed.\r\n") }; },
            [this, timedOut](ScriptedFtpServer&) {
                // Taken after Connect, right before the command, because the deadline counts from
                // the command's start.
                const qint64 start = clock.nowMs();
                EXPECT_FALSE(client->SetCurrentDirectory(QStringLiteral("site")));
                EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kTimedOut);
                EXPECT_EQ(client->GetFtpErrorDescription(client->FtpGetLastError()), timedOut);
                // The profile's five seconds from the command's start, not from the last byte: the
                // whole reply would have taken 38.
                EXPECT_GE(clock.nowMs() - start, 5000);
                // The upper bound leaves room for characters written between the deadline and its
                // being noticed. A time-out that began anew with each byte would not fire at all
                // here.
                EXPECT_LT(clock.nowMs() - start, 10000);
                EXPECT_FALSE(client->Busy());
            } },
        { "Cancel during the trickle",
            [&] {
                return QList<Row> { trickled("CWD site", "250 Directory successfully changed.\r\n", [this](int n) {
                    // Two seconds have passed at the second character, well inside the five of the
                    // deadline, so a failure at this point can come only from the cancel. The call
                    // arrives while SetCurrentDirectory is still waiting.
                    if (n == 2)
                        client->CancelAnyCall();
                }) };
            },
            [this](ScriptedFtpServer&) {
                const qint64 start = clock.nowMs();
                EXPECT_FALSE(client->SetCurrentDirectory(QStringLiteral("site")));
                EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kCancelled);
                EXPECT_EQ(client->GetFtpErrorDescription(client->FtpGetLastError()),
                    QStringLiteral("The operation was canceled by user."));
                EXPECT_LT(clock.nowMs() - start, 5000); // before the deadline
                EXPECT_FALSE(client->Busy());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Row> rows = loggedIn(c.rows());
        // Row 0 is the greeting. It is cut behind the space, so the first piece has the code and
        // separator of a final line but no line end yet.
        if (c.splitGreeting)
            rows[0].replies = { QStringLiteral("220 "), QStringLiteral("Quorvex test server ready.\r\n") };
        auto server = serve(rows);
        client->setTimeout(5);
        // Unlike the ASSERT inside a case, this one leaves the test, so the cases after a failed
        // log-in are not run.
        ASSERT_TRUE(client->Connect());
        c.run(*server);
    }
}

// ---- Replies to the session's commands ----------------------------------------------------------

TEST_F(FtpScriptedTest, APwdReplyWithoutQuotesFailsAndKeepsTheDirectory)
{
    // The log-in's own PWD row answers Connect and sets /home/web; this second one answers the
    // explicit call below.
    auto server = serve(loggedIn({ { QStringLiteral("PWD"), { QStringLiteral("257 /elsewhere is current\r\n") } } }));
    ASSERT_TRUE(client->Connect());
    // GetCurrentDirectory asks the server and reports failure as an empty string, whereas
    // CurrentDirectory returns the path already known, which a failed reply must not overwrite.
    EXPECT_EQ(client->GetCurrentDirectory(), QString());
    EXPECT_EQ(client->CurrentDirectory(), QStringLiteral("/home/web"));
}

TEST_F(FtpScriptedTest, AnUnknownCodeStaysTheLastErrorAfterUserOnly)
{
    // The script starts with USER and has no greeting row, since the test opens the control
    // connection itself and then calls the two procedures directly.
    auto server = serve({
        { QStringLiteral("USER web"), { QStringLiteral("434 Host unavailable\r\n") } },
        { QStringLiteral("DELE a.htm"), { QStringLiteral("434 Host unavailable\r\n") } },
    });
    // Connect would stop at USER's failure; the procedures are run one by one on an open connection.
    FtpConnectionTestAccess access(*client);
    ASSERT_TRUE(access.openControl(server->port()));
    // processUser reports failure as 0, and the unknown code 434 is stored as it came, without
    // being turned into one of the small error numbers.
    EXPECT_EQ(access.processUser(), 0);
    EXPECT_EQ(client->FtpGetLastError(), 434);
    EXPECT_TRUE(access.processDele(QStringLiteral("a.htm")) == false);
    EXPECT_EQ(client->FtpGetLastError(), 434); // unchanged: DELE leaves an unknown code alone
}

TEST_F(FtpScriptedTest, RefusalsOfEveryCommandGiveTheirNumbersAndTexts)
{
    // A command as it appears on the wire, and the call that sends it. Each `run` boils its call
    // down to true for success, so that one loop can check them all.
    struct Command {
        const char* line;
        std::function<bool(CFtpConnection&)> run;
    };
    const QList<Command> commands = {
        { "CWD site", [](CFtpConnection& c) { return c.SetCurrentDirectory(QStringLiteral("site")); } },
        { "PWD", [](CFtpConnection& c) { return !c.GetCurrentDirectory().isEmpty(); } },
        { "CDUP", [](CFtpConnection& c) { return c.SetParentAsCurrentDirectory(); } },
        { "MKD new", [](CFtpConnection& c) { return c.CreateDirectory(QStringLiteral("new")); } },
        { "RMD old", [](CFtpConnection& c) { return c.RemoveDirectory(QStringLiteral("old")); } },
        { "DELE a.htm", [](CFtpConnection& c) { return c.DeleteFile(QStringLiteral("a.htm")); } },
        { "RNFR a.htm", [](CFtpConnection& c) { return c.RenameFile(QStringLiteral("a.htm"), QStringLiteral("b")); } },
        { "TYPE I",
            [](CFtpConnection& c) {
                // The setter gives no result, so the outcome is read back: after a refused TYPE
                // the mode must not have become 1.
                c.setTransferMode(1);
                return c.TransferMode() == 1;
            } },
    };
    struct Refusal {
        const char* reply;
        int32_t error;
        const char* text;
    };
    // clang-format off
    const Refusal refusals[] = {
        { "450 Busy\r\n",     44, "Requested file action not taken." },
        { "452 Full\r\n",     46, "Requested action not taken. Insufficient storage space in system." },
        { "550 No such\r\n",  54, "Requested action not taken. File unavailable (e.g., file not found, no access)." },
        { "553 Bad name\r\n", 57, "Requested action not taken. File name not allowed." },
    };
    // clang-format on
    for (const Command& command : commands) {
        // Eight commands with four refusals each make 32 sessions, each with its own server and
        // log-in.
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(std::string(command.line) + " / " + refusal.reply);
            auto server = serve(loggedIn({ { QLatin1String(command.line), { QLatin1String(refusal.reply) } } }));
            ASSERT_TRUE(client->Connect());
            EXPECT_FALSE(command.run(*client));
            // The number depends on the reply's code and not on the command: 550 gives 54 for CWD
            // just as for DELE.
            EXPECT_EQ(client->FtpGetLastError(), refusal.error);
            EXPECT_EQ(client->GetFtpErrorDescription(client->FtpGetLastError()), QLatin1String(refusal.text));
            EXPECT_FALSE(client->Busy());
            // A follow-up without a row would be listed here, such as an RNTO sent although RNFR
            // was refused.
            EXPECT_TRUE(server->unexpected().isEmpty()) << server->unexpected().join(u',').toStdString();
        }
    }
}

TEST_F(FtpScriptedTest, CwdWaitsForTheFinalLineAfterContinuationLinesInPieces)
{
    // A hyphen after the code announces more lines, a space marks the last one. Each line is a
    // separate piece, so taking the first "250-" for success would leave two lines behind for the
    // next command.
    Row cwd { QStringLiteral("CWD site"),
        { QStringLiteral("250-This folder holds\r\n"), QStringLiteral("250-the survey.\r\n"),
            QStringLiteral("250 Directory changed.\r\n") } };
    auto server = serve(loggedIn({ cwd, { QStringLiteral("DELE a.htm"), { QStringLiteral("250 Deleted\r\n") } } }));
    ASSERT_TRUE(client->Connect());
    EXPECT_TRUE(client->SetCurrentDirectory(QStringLiteral("site")));
    // The next command reads its own reply, not a line left over from CWD's.
    EXPECT_TRUE(client->DeleteFile(QStringLiteral("a.htm")));
    EXPECT_TRUE(server->unexpected().isEmpty());
}

TEST_F(FtpScriptedTest, ArrivalsKeepTheServerFromCountingAsSilentButNotPastTheDeadline)
{
    // A reply line every half second keeps the silence time-out from firing (each arrival resets
    // it); the command's deadline, five seconds from its start, ends it all the same.
    const auto slowReply = [this](int lines) {
        // Each piece moves the clock half a second, and the final line is a piece too:
        // slowReply(6) has 7 pieces and takes 3.5 seconds, inside the limit of five, while
        // slowReply(20) has 21 and would take 10.5.
        Row cwd { QStringLiteral("CWD slow"), {}, After::Nothing, {}, {}, 5, [this] { clock.advance(500); } };
        for (int i = 0; i < lines; ++i)
            cwd.replies << QStringLiteral("250-Still working\r\n");
        cwd.replies << QStringLiteral("250 Done\r\n");
        return cwd;
    };
    {
        auto server = serve(loggedIn({ slowReply(6) })); // three seconds
        client->setTimeout(5);
        ASSERT_TRUE(client->Connect());
        EXPECT_TRUE(client->SetCurrentDirectory(QStringLiteral("slow")));
    }
    {
        auto server = serve(loggedIn({ slowReply(20) })); // ten seconds
        client->setTimeout(5);
        ASSERT_TRUE(client->Connect());
        const qint64 start = clock.nowMs();
        EXPECT_FALSE(client->SetCurrentDirectory(QStringLiteral("slow")));
        EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kTimedOut);
        EXPECT_GE(clock.nowMs() - start, 5000);
        // At half a second a piece, five seconds are reached with the tenth one. The bound of 6000
        // allows two more pieces before the wait has to have ended.
        EXPECT_LT(clock.nowMs() - start, 6000);
    }
}

TEST_F(FtpScriptedTest, ARefusedRenameFromSendsNoRenameTo)
{
    auto server = serve(loggedIn({ { QStringLiteral("RNFR a.htm"), { QStringLiteral("550 No such file\r\n") } } }));
    ASSERT_TRUE(client->Connect());
    EXPECT_FALSE(client->RenameFile(QStringLiteral("a.htm"), QStringLiteral("a.htm.archive")));
    EXPECT_EQ(client->FtpGetLastError(), 54);
    EXPECT_EQ(client->lastRenameFailure(), CFtpConnection::RenameFailure::From);
    // Looks through all the commands received, because a rename given up after RNFR must leave the
    // server without the second half.
    EXPECT_FALSE(server->received().contains(QStringLiteral("RNTO a.htm.archive")));
}

TEST_F(FtpScriptedTest, ARefusedRenameToIsToldApartFromARefusedRenameFrom)
{
    // 350 is the reply that lets RNTO follow. The last error is 54 in this test and in the one
    // before, so only lastRenameFailure tells which half was refused.
    auto server = serve(loggedIn({
        { QStringLiteral("RNFR a.htm"), { QStringLiteral("350 Ready for RNTO\r\n") } },
        { QStringLiteral("RNTO a.htm.archive"), { QStringLiteral("550 File exists\r\n") } },
    }));
    ASSERT_TRUE(client->Connect());
    EXPECT_FALSE(client->RenameFile(QStringLiteral("a.htm"), QStringLiteral("a.htm.archive")));
    EXPECT_EQ(client->FtpGetLastError(), 54);
    EXPECT_EQ(client->lastRenameFailure(), CFtpConnection::RenameFailure::To);
}

TEST_F(FtpScriptedTest, ANameWithALineBreakIsRefusedUnsent)
{
    auto server = serve(loggedIn({}));
    ASSERT_TRUE(client->Connect());
    // What the log-in sent is counted first, so that only commands sent after this point are
    // examined below.
    const QStringList before = server->received();
    // Three kinds of name: a full line break with a second command behind it, a lone line feed,
    // and a zero character. All are refused with the same number and text.
    for (const QString& name : { QStringLiteral("a.htm\r\nDELE index.htm"), QStringLiteral("a\n"),
             QStringLiteral("a") + QChar(0) + QStringLiteral("b") }) {
        EXPECT_FALSE(client->DeleteFile(name));
        EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kUnsendableName);
        EXPECT_EQ(client->GetFtpErrorDescription(client->FtpGetLastError()),
            QStringLiteral("The name holds a line break and cannot be sent."));
        EXPECT_FALSE(client->RenameFile(name, QStringLiteral("b")));
        // The local file is sound and only the remote name is bad, so the refusal comes from
        // checking the name to be sent.
        EXPECT_FALSE(client->UploadFile(localFile(QStringLiteral("a.htm"), "x"), name, 1, 0));
        EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kUnsendableName);
    }
    // Had the first name gone out as it stands, the server would have read two lines, "DELE a.htm"
    // and "DELE index.htm"; the check on the verb catches either.
    for (const QString& line : server->received().mid(before.size()))
        EXPECT_FALSE(line.startsWith(QLatin1String("DELE")) || line.startsWith(QLatin1String("RNFR"))
            || line.startsWith(QLatin1String("STOR")))
            << line.toStdString();
    EXPECT_TRUE(server->unexpected().isEmpty());
}

// ---- Busy, close and cancel ---------------------------------------------------------------------

TEST_F(FtpScriptedTest, AnOperationStartedFromAnEventDuringAnotherFailsBusyAndSendsNothing)
{
    auto server = serve(greetingAndLogin());
    QList<bool> results;
    // The handler runs inside Connect, which is still logging in at state 3, so DeleteFile is a
    // nested call on a busy connection.
    QObject::connect(client.get(), &CFtpConnection::StateChanged, client.get(), [&](int32_t state) {
        if (state == 3) {
            results << client->DeleteFile(QStringLiteral("index.htm"));
            // Read at once, while the number is still that of the nested call; Connect goes on
            // afterwards and may store its own.
            results << (client->FtpGetLastError() == FtpErrors::kBusy);
        }
    });
    // The refused inner call must not disturb the outer one, which still completes its log-in.
    ASSERT_TRUE(client->Connect());
    EXPECT_EQ(results, (QList<bool> { false, true }));
    for (const QString& line : server->received())
        EXPECT_FALSE(line.startsWith(QLatin1String("DELE")));
}

TEST_F(FtpScriptedTest, CloseConnectionAfterGoodbyeLeaves61)
{
    auto server = serve(loggedIn({ { QStringLiteral("QUIT"), { QStringLiteral("221 Goodbye.\r\n") } } }));
    ASSERT_TRUE(client->Connect());
    EXPECT_TRUE(client->CloseConnection());
    // Closing succeeds and still stores kCancelled, so after CloseConnection the result has to be
    // taken from the return value and not from the last error.
    EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kCancelled);
    EXPECT_EQ(FtpConnectionTestAccess(*client).controlState(), SocketControl::Closed);
    // Closed already: no QUIT, a false result.
    EXPECT_FALSE(client->CloseConnection());
}

TEST_F(FtpScriptedTest, CloseConnectionDuringATransferRefusesWith59)
{
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("STOR big.gif"), { QStringLiteral("150 Go ahead\r\n") }, After::ReceiveUpload, {},
            QStringLiteral("226 Stored\r\n") },
    }));
    ASSERT_TRUE(client->Connect());
    QList<bool> closeResults;
    QObject::connect(client.get(), &CFtpConnection::UploadProgress, client.get(), [&](qint64) {
        // Progress is reported several times for 10000 bytes; the check limits the attempt to the
        // first report, which keeps the list at two entries.
        if (closeResults.isEmpty()) {
            closeResults << client->CloseConnection();
            closeResults << (client->FtpGetLastError() == FtpErrors::kTransferInProgress);
        }
    });
    const QByteArray bytes(10000, 'g');
    // The upload's result is left unchecked, since the case is about what CloseConnection answers
    // while the transfer runs.
    client->UploadFile(localFile(QStringLiteral("big.gif"), bytes), QStringLiteral("big.gif"), 1, 0);
    EXPECT_EQ(closeResults, (QList<bool> { false, true }));
}

TEST_F(FtpScriptedTest, ACancelledTransferFailsAsCancelled)
{
    // STOR has no closing reply in this script, because the transfer is meant to end by the
    // cancel. The row for ABOR answers with 426.
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("STOR big.gif"), { QStringLiteral("150 Go ahead\r\n") }, After::ReceiveUpload },
        { QStringLiteral("ABOR"), { QStringLiteral("426 Transfer aborted.\r\n") } },
    }));
    ASSERT_TRUE(client->Connect());
    QList<bool> cancelResults;
    QObject::connect(client.get(), &CFtpConnection::UploadProgress, client.get(), [&](qint64) {
        if (cancelResults.isEmpty())
            cancelResults << client->CancelTransfer();
    });
    // CancelTransfer returns true to the handler, while the failure shows in the UploadFile call
    // that is still running around it.
    EXPECT_FALSE(client->UploadFile(
        localFile(QStringLiteral("big.gif"), QByteArray(10000, 'g')), QStringLiteral("big.gif"), 1, 0));
    EXPECT_EQ(cancelResults, (QList<bool> { true }));
    // The cancel decides the number: a 426 that the server sends of its own accord gives 43
    // instead, as the next test shows.
    EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kCancelled);
    EXPECT_FALSE(client->Busy());
}

// ---- Transfers the server breaks off ------------------------------------------------------------

TEST_F(FtpScriptedTest, A426DuringAnUploadEndsItAndClosesTheSession)
{
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("STOR big.gif"), { QStringLiteral("150 Go ahead\r\n") }, After::AbortTransfer, {},
            QStringLiteral("426 Connection closed; transfer aborted.\r\n") },
    }));
    ASSERT_TRUE(client->Connect());
    // 100000 bytes need 25 blocks of 4096, the last one with 1696 bytes, so there is plenty left
    // to send when the server breaks off.
    EXPECT_FALSE(client->UploadFile(
        localFile(QStringLiteral("big.gif"), QByteArray(100000, 'g')), QStringLiteral("big.gif"), 1, 0));
    EXPECT_EQ(client->FtpGetLastError(), 43);
    // After the break-off the session itself is gone, so a caller has to connect again before the
    // next command.
    EXPECT_EQ(FtpConnectionTestAccess(*client).controlState(), SocketControl::Closed);
    EXPECT_FALSE(client->Busy());
}

TEST_F(FtpScriptedTest, A426DuringADownloadFailsIt)
{
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("RETR big.gif"), { QStringLiteral("150 Sending\r\n") }, After::AbortTransfer, {},
            QStringLiteral("426 Connection closed; transfer aborted.\r\n") },
    }));
    ASSERT_TRUE(client->Connect());
    const QString target = TestEnv::freshDir(QStringLiteral("down")) + QLatin1String("/big.gif");
    // The 150 has already announced the file when the 426 arrives, so a transfer that has begun
    // must still be able to fail.
    EXPECT_FALSE(client->DownloadFile(QStringLiteral("big.gif"), target, 1, 0));
    EXPECT_EQ(client->FtpGetLastError(), 43);
    EXPECT_FALSE(client->Busy());
}

TEST_F(FtpScriptedTest, ADownloadOntoAFolderIsPassedOnAsAnErrorAndDeletesNothing)
{
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
    }));
    ASSERT_TRUE(client->Connect());
    // A folder stands where the download's file should go, so the local file cannot be written.
    const QString folder = TestEnv::freshDir(QStringLiteral("down/page.htm"));
    TestEnv::writeBytes(folder + QLatin1String("/kept.txt"), "kept");
    // The local failure leaves DownloadFile as an exception and not as false with a last error. It
    // comes before RETR, which is why the script has no row for that command.
    EXPECT_THROW(client->DownloadFile(QStringLiteral("page.htm"), folder, 1, 0), AppError);
    EXPECT_EQ(TestEnv::readBytes(folder + QLatin1String("/kept.txt")), QByteArray("kept"));
    EXPECT_FALSE(client->Busy());
    EXPECT_FALSE(server->received().contains(QStringLiteral("RETR page.htm")));
}

TEST_F(FtpScriptedTest, APassiveReplyWithoutAnAddressIsPassedOnAsAnError)
{
    // The six numbers are well formed, 80,1 being port 80 * 256 + 1 = 20481, but the brackets
    // around them are missing, and without those the address is not accepted.
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode 127,0,0,1,80,1\r\n") } },
    }));
    ASSERT_TRUE(client->Connect());
    try {
        client->UploadFile(localFile(QStringLiteral("a.gif"), "gif"), QStringLiteral("a.gif"), 1, 0);
        FAIL() << "no error passed on";
    } catch (const FtpRaisedError& e) {
        EXPECT_EQ(e.source(), QStringLiteral("CFtpConnection.MakePassiveDataConnection"));
        EXPECT_TRUE(e.text().contains(QLatin1String("PASV")));
    }
    // The exception passed through UploadFile, and the connection has to be free again all the
    // same.
    EXPECT_FALSE(client->Busy());
}

TEST_F(FtpScriptedTest, AServerThatNeverConnectsBackInActiveModeTimesOut)
{
    // The star stands for whatever address and port the client offers, since the port is not known
    // beforehand. STOR is answered with 150, but no data connection follows.
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PORT *"), { QStringLiteral("200 PORT command successful\r\n") } },
        { QStringLiteral("STOR a.gif"), { QStringLiteral("150 Opening data connection\r\n") } },
    }));
    client->setPassiveMode(false);
    client->setTimeout(1);
    ASSERT_TRUE(client->Connect());
    // Started only after the log-in; with a limit of one second and a second passing per tick,
    // Connect itself could time out otherwise.
    runClock();
    EXPECT_FALSE(client->UploadFile(localFile(QStringLiteral("a.gif"), "gif"), QStringLiteral("a.gif"), 1, 0));
    EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kTimedOut);
    EXPECT_FALSE(client->Busy());
}

TEST_F(FtpScriptedTest, SilenceAfterStorEndsByTimeOut)
{
    // STOR has a row with no replies: the server accepts the command and stays silent, so only the
    // clock can end the wait.
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("STOR a.gif"), {} },
    }));
    client->setTimeout(1);
    ASSERT_TRUE(client->Connect());
    runClock();
    EXPECT_FALSE(client->UploadFile(localFile(QStringLiteral("a.gif"), "gif"), QStringLiteral("a.gif"), 1, 0));
    EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kTimedOut);
}

TEST_F(FtpScriptedTest, AControlConnectionClosedDuringStorEndsTheUploadAtOnce)
{
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("STOR a.gif"), { QStringLiteral("150 Go ahead\r\n") }, After::CloseControl },
    }));
    ASSERT_TRUE(client->Connect());
    // The clock stands still: only the closed connection can end the wait.
    EXPECT_FALSE(
        client->UploadFile(localFile(QStringLiteral("a.gif"), QByteArray(100000, 'g')), QStringLiteral("a.gif"), 1, 0));
    // The number is the same as for a user's cancel; a caller that has to tell the two apart needs
    // the text checked next.
    EXPECT_EQ(client->FtpGetLastError(), FtpErrors::kCancelled);
    EXPECT_EQ(
        client->GetFtpErrorDescription(client->FtpGetLastError()), QStringLiteral("The server closed the connection."));
}

TEST_F(FtpScriptedTest, AnUploadGoesOutInBlocksOfFourKilobytes)
{
    auto server = serve(loggedIn({
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("STOR big.gif"), { QStringLiteral("150 Go ahead\r\n") }, After::ReceiveUpload, {},
            QStringLiteral("226 Stored\r\n") },
    }));
    ASSERT_TRUE(client->Connect());
    QByteArray bytes;
    // The conversion to char keeps the low eight bits, and as 7 and 256 share no factor, all 256
    // byte values occur. They include carriage return, line feed and zero, so a conversion of the
    // data as text would show in the comparison.
    for (int i = 0; i < 10000; ++i)
        bytes += char(i * 7);
    ASSERT_TRUE(client->UploadFile(localFile(QStringLiteral("big.gif"), bytes), QStringLiteral("big.gif"), 1, 0));
    // The figures are running totals: two full blocks of 4096 and a last one of 1808 bytes make
    // 10000.
    EXPECT_EQ(recorder->uploadProgress, (QList<qint64> { 4096, 8192, 10000 }));
    EXPECT_EQ(server->uploaded(), bytes);
    // Data connection set-up, ready, transfer, done (client side), done (data connection closed).
    const QList<int32_t> transfer = recorder->states.mid(recorder->states.indexOf(5));
    EXPECT_EQ(transfer, (QList<int32_t> { 5, 6, 9, 10, 10 }));
    // value(0) yields an empty string when there is no such message, so its absence fails the
    // check instead of reading past the end of the list.
    EXPECT_TRUE(recorder->messagesOf(3).value(0).startsWith(QLatin1String("Connected to: 127.0.0.1:")));
}

} // namespace
