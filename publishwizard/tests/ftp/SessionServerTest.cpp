// The publishing session against a real server (pyftpdlib on loopback, label ftp): a first
// publication into an empty folder, a republication over an older version, the log with and
// without the protocol, text and binary transfers, and the roll-back when the connection breaks in
// the middle of the upload (a relay cuts it in the third STOR) or the server trickles its replies
// a byte a second (the upload's deadline ends it). A server certificate that does not verify is
// accepted for the profile at the user's word (a server with TLS of the test's own). Without a
// server the tests skip.
#include "ControlRelay.h"

#include "publishwizard/PublishLog.h"
#include "publishwizard/WebServerObject.h"
#include "publishwizard/ftp/tests/ftp/FtpServerSupport.h"

#include "host/ScriptedPrompter.h"
#include "publishwizard/ftp/FtpErrorTables.h"
#include "testsupport/ManualWaitClock.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <gtest/gtest.h>

namespace {

class SessionServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto info = FtpServer::fromEnvironment();
        if (!info)
            GTEST_SKIP() << "No FTP server: scripts/test.sh starts pyftpdlib for the run and names it in "
                            "QUORVEX_FTP_PORT (package python3-pyftpdlib).";
        server = *info;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = QStringLiteral("s-%1-%2").arg(QLatin1String(test->name())).arg(QCoreApplication::applicationPid());
        auto setup = FtpServer::connectionTo(server);
        ASSERT_TRUE(setup->Connect());
        ASSERT_TRUE(setup->CreateDirectory(folder));
        setup->CloseConnection();
        local = TestEnv::freshDir(QStringLiteral("survey"));
    }

    void TearDown() override
    {
        profile.reset();
        if (!folder.isEmpty()) {
            EXPECT_TRUE(FtpServer::removeTree(server, folder));
        }
    }

    // A profile for the test's folder, through the relay's port when one is given, its time-outs
    // on the clock when one is given.
    WebServerObject& makeProfile(Prompter& prompts, int16_t port = 0, WaitClock* clock = nullptr)
    {
        profile = std::make_unique<WebServerObject>(prompts, clock);
        profile->setServerName(server.host);
        profile->setPortNumber(port ? port : server.port);
        profile->setUserName(server.user);
        profile->setPassword(server.password);
        profile->setDefaultDirectory(folder);
        profile->setPassiveMode(true);
        profile->setTimeout(10);
        log.clear();
        profile->SpecifyLogTextBox(&log);
        return *profile;
    }

    // The survey's files in the local folder, in this version; their full paths in name order.
    QStringList version(const QByteArray& mark)
    {
        const QList<QPair<QString, QByteArray>> files {
            { QStringLiteral("README"), "read me " + mark + "\r\nline two\r\n" },
            { QStringLiteral("data.xml"), "<data>" + mark + "</data>\r\n<more/>\r\n" },
            { QStringLiteral("index.HTM"), "<html>" + mark + "\r\n</html>\r\n" },
            { QStringLiteral("logo.gif"), "GIF89a\r\n" + mark + QByteArray("\0\r\n\x80", 4) },
            { QStringLiteral("script.Js"), "var v = '" + mark + "';\r\n" },
        };
        QStringList paths;
        for (const auto& [name, bytes] : files) {
            TestEnv::writeBytes(local + u'/' + name, bytes);
            paths << local + u'/' + name;
        }
        return paths;
    }

    QByteArray stored(const QString& name) const
    {
        QFile file(server.root + u'/' + folder + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList storedNames() const { return QDir(server.root + u'/' + folder).entryList(QDir::Files, QDir::Name); }
    QStringList logLines() const { return log.text().split(QLatin1String("\r\n")); }

    FtpServer::Info server;
    QString folder;
    QString local;
    std::unique_ptr<WebServerObject> profile;
    PublishLog log;
};

TEST_F(SessionServerTest, AFirstPublicationIntoAnEmptyFolder)
{
    ScriptedPrompter prompter;
    WebServerObject& p = makeProfile(prompter);
    ASSERT_TRUE(p.Connect());
    ASSERT_TRUE(p.PublishFiles(version("v1"), true));
    EXPECT_TRUE(prompter.messages().isEmpty());
    // Archives that could not be made (nothing to keep) pass silently, and none is deleted.
    EXPECT_EQ(logLines(),
        (QStringList { QString(), QStringLiteral("Connecting to ") + server.host + QLatin1String(" ..."),
            QStringLiteral("Successfully connected to ") + server.host + QLatin1String(" in the directory /") + folder,
            QStringLiteral("Before uploading local files, archiving remote files with the same names.") }));
    EXPECT_EQ(storedNames(), (QStringList { "README", "data.xml", "index.HTM", "logo.gif", "script.Js" }));
    // Text types were sent as text (the server keeps its own line ends), the others byte for byte.
    EXPECT_EQ(stored(QStringLiteral("index.HTM")), QByteArray("<html>v1\n</html>\n"));
    EXPECT_EQ(stored(QStringLiteral("script.Js")), QByteArray("var v = 'v1';\n"));
    EXPECT_EQ(stored(QStringLiteral("data.xml")), QByteArray("<data>v1</data>\n<more/>\n"));
    EXPECT_EQ(stored(QStringLiteral("logo.gif")), QByteArray("GIF89a\r\nv1") + QByteArray("\0\r\n\x80", 4));
    EXPECT_EQ(stored(QStringLiteral("README")), QByteArray("read me v1\r\nline two\r\n"));
}

// A folder the server does not have: Connect says so and keeps the session, and the folder is
// made level by level where the server looks for it, below an existing folder of the path.
TEST_F(SessionServerTest, AMissingFolderIsMadeWhereTheServerLooksForIt)
{
    ScriptedPrompter prompter;
    const struct {
        const char* what;
        QString path; // as the profile names it
        QString made; // below the server's folder for the user
    } cases[] = {
        { "relative", folder + QLatin1String("/surveys/travel"), folder + QLatin1String("/surveys/travel") },
        { "from the top", u'/' + folder + QLatin1String("/a/b"), folder + QLatin1String("/a/b") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebServerObject& p = makeProfile(prompter);
        p.setDefaultDirectory(c.path);
        ASSERT_FALSE(p.Connect());
        EXPECT_EQ(p.lastConnectFailure(), WebServerObject::ConnectFailure::FolderMissing);
        ASSERT_TRUE(p.CreateDefaultDirectory()) << log.text().toStdString();
        EXPECT_TRUE(QFileInfo(server.root + u'/' + c.made).isDir());
        EXPECT_TRUE(logLines().contains(
            QStringLiteral("Successfully connected to ") + server.host + QLatin1String(" in the directory /") + c.made))
            << log.text().toStdString();
        ASSERT_TRUE(p.PublishFiles(version("v1"), true));
        EXPECT_TRUE(QFileInfo::exists(server.root + u'/' + c.made + QLatin1String("/index.HTM")));
        p.Disconnect();
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SessionServerTest, ARepublicationArchivesTheOlderVersionThenDeletesTheArchives)
{
    ScriptedPrompter prompter;
    for (const bool messages : { false, true }) {
        SCOPED_TRACE(messages ? "with the protocol" : "without the protocol");
        WebServerObject& p = makeProfile(prompter);
        p.setLogFTPMessages(messages);
        ASSERT_TRUE(p.Connect());
        ASSERT_TRUE(p.PublishFiles(version(messages ? "v3" : "v2"), true));
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_EQ(stored(QStringLiteral("index.HTM")), QByteArray("<html>") + (messages ? "v3" : "v2") + "\n</html>\n");
        EXPECT_EQ(storedNames().filter(QStringLiteral(".archive")), QStringList());
        const QStringList lines = logLines();
        const bool archived = lines.contains(QStringLiteral("RNTO index.HTM.archive"));
        EXPECT_EQ(archived, messages);
        EXPECT_EQ(lines.contains(QStringLiteral("DELE index.HTM.archive")), messages);
        EXPECT_EQ(lines.contains(QStringLiteral("Transfer completed.")), messages);
        EXPECT_EQ(lines.contains(QStringLiteral("TYPE A")), messages);
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(server.password)) << line.toStdString();
    }
}

class RollBackTest : public SessionServerTest {
protected:
    // Publishes the first version directly, then the second through a relay that cuts the control
    // connection in the third upload; the user says No to retrying and `restore` to restoring.
    // `trickle`: the relay hands on the server's replies from the third STOR on a byte at a time,
    // the test clock a second on with each, instead of cutting the connection.
    void publishAndBreak(bool restore, bool trickle = false)
    {
        {
            ScriptedPrompter quiet;
            WebServerObject& first = makeProfile(quiet);
            ASSERT_TRUE(first.Connect());
            ASSERT_TRUE(first.PublishFiles(version("old"), true));
            first.Disconnect();
        }
        for (const QString& name : storedNames())
            before.insert(name, stored(name));
        ControlRelay relay(server.host, quint16(server.port));
        ASSERT_TRUE(relay.listening());
        if (trickle)
            relay.trickleAfter(QStringLiteral("STOR"), 3, [this] { clock.advanceSeconds(1); });
        else
            relay.cutAfter(QStringLiteral("STOR"), 3);
        ScriptedPrompter prompter;
        prompter.queueAnswer(PromptAnswer::No); // publish the file again?
        prompter.queueAnswer(restore ? PromptAnswer::Yes : PromptAnswer::No); // restore?
        WebServerObject& second = makeProfile(prompter, relay.port(), &clock);
        ASSERT_TRUE(second.Connect());
        EXPECT_FALSE(second.PublishFiles(version("new"), true));
        EXPECT_TRUE(trickle ? relay.trickled() > 0 : relay.cut());
        for (const PromptMessage& m : prompter.messages())
            questions << m.text;
    }

    QMap<QString, QByteArray> before;
    QStringList questions;
    ManualWaitClock clock;
};

TEST_F(RollBackTest, ARestoreLeavesThePreviousSurveyAsItWas)
{
    publishAndBreak(true);
    ASSERT_EQ(questions.size(), 2) << questions.join(u'\n').toStdString();
    EXPECT_TRUE(questions[0].startsWith(QLatin1String("An error occurred while publishing the file ")));
    EXPECT_TRUE(questions[0].contains(QLatin1String("index.HTM")));
    EXPECT_EQ(questions[1],
        QStringLiteral("Publishing was unsuccessful.  Would you like to restore all files to their original version "
                       "proir to this publishing attempt?"));
    EXPECT_EQ(storedNames(), QStringList(before.keys()));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(stored(it.key()), it.value()) << it.key().toStdString();
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Restoring files to state they were in before attempt to publish.")));
    bool reconnected = false;
    for (const QString& line : lines)
        reconnected
            = reconnected || line.contains(QLatin1String("was lost or interrupted. Connecting again to restore"));
    EXPECT_TRUE(reconnected) << log.text().toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Unarchiving the files failed. The connection to the ftp server may "
                                               "have been lost.")));
}

TEST_F(RollBackTest, AByteASecondTrickleEndsByTheDeadlineAndTheRestoreLeavesThePreviousSurveyAsItWas)
{
    const qint64 start = clock.nowMs();
    publishAndBreak(true, true);
    ASSERT_EQ(questions.size(), 2) << questions.join(u'\n').toStdString();
    EXPECT_TRUE(questions[0].startsWith(QLatin1String("An error occurred while publishing the file ")));
    const QStringList lines = logLines();
    bool timedOut = false;
    for (const QString& line : lines)
        timedOut = timedOut
            || (line.startsWith(QLatin1String("Error publishing file: "))
                && line.endsWith(QLatin1String("A time-out occurred while communicating with the server.")));
    EXPECT_TRUE(timedOut) << log.text().toStdString();
    // The profile's ten seconds and a second per KiB of the small file: the trickle was cut short.
    EXPECT_LT(clock.nowMs() - start, 30000);
    EXPECT_EQ(storedNames(), QStringList(before.keys()));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(stored(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(RollBackTest, WithoutARestoreTheArchivesStayBesideTheUploads)
{
    publishAndBreak(false);
    const QStringList names = storedNames();
    // Every file of the old version was moved aside; the first two new ones arrived.
    for (const QString& name : before.keys())
        EXPECT_TRUE(names.contains(name + QLatin1String(".archive"))) << name.toStdString();
    EXPECT_EQ(stored(QStringLiteral("README.archive")), before.value(QStringLiteral("README")));
    EXPECT_EQ(stored(QStringLiteral("README")), QByteArray("read me new\r\nline two\r\n"));
    EXPECT_EQ(stored(QStringLiteral("data.xml")), QByteArray("<data>new</data>\n<more/>\n"));
}

// ---- A certificate that does not verify ---------------------------------------------------------

TEST(SessionTlsTest, TheUserAcceptsACertificateForTheProfileOrTheLogInStops)
{
    const TestCertificates::Files certificates
        = TestCertificates::make(QStringLiteral("certificates"), QStringLiteral("other.example"));
    if (!certificates.error.isEmpty())
        GTEST_SKIP() << certificates.error.toStdString();
    FtpServer::TlsServer server(certificates.certificate, certificates.key);
    if (!server.info())
        GTEST_SKIP() << "No FTP server with TLS: " << server.error().toStdString();
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        ScriptedPrompter prompter;
        prompter.queueAnswer(accept ? PromptAnswer::Yes : PromptAnswer::No);
        PublishLog log;
        WebServerObject profile(prompter);
        profile.setServerName(QStringLiteral("localhost"));
        profile.setPortNumber(server.info()->port);
        profile.setUserName(server.info()->user);
        profile.setPassword(server.info()->password);
        profile.setPassiveMode(true);
        profile.SpecifyLogTextBox(&log);
        profile.connection().setExtraAuthorities(QSslCertificate::fromPath(certificates.authority));
        int stored = 0;
        QObject::connect(&profile, &WebServerObject::CertificateAccepted, &profile, [&] { ++stored; });
        EXPECT_EQ(profile.Connect(), accept);
        ASSERT_EQ(prompter.messages().size(), 1);
        const QString question = prompter.messages().first().text;
        EXPECT_TRUE(question.startsWith(QLatin1String("The certificate of localhost could not be verified: ")))
            << question.toStdString();
        EXPECT_TRUE(question.endsWith(
            QLatin1String("Do you want to accept this certificate for localhost from now on and connect?")));
        EXPECT_EQ(stored, accept ? 1 : 0);
        EXPECT_EQ(profile.AcceptedCertificate().size(), accept ? 32 : 0);
        EXPECT_EQ(profile.connection().Encrypted(), accept);
        if (!accept) {
            EXPECT_EQ(profile.connection().FtpGetLastError(), FtpErrors::kCertificateRefused);
        }
        // Neither way did the log-in go out in clear.
        for (const QString& line : server.plainText())
            EXPECT_FALSE(line.startsWith(QLatin1String("USER")) || line.startsWith(QLatin1String("PASS")));
    }
}

} // namespace
