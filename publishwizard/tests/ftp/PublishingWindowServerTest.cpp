// The publishing wizard's window against a real server (pyftpdlib on loopback, label ftp), driven
// as the user drives it: a stored profile picked with Next, then Next to connect and publish, with
// "Show FTP messages in log" on. A republication keeps the file it replaces until the upload is
// done and then deletes that archive, but asks the server for no archive of a file that is new to
// it; panel 7's heading tells how the run ended. Without a server the tests skip.
#include "publishwizard/SendwrightForm.h"
#include "publishwizard/ServerProfileStore.h"
#include "publishwizard/WebServerObject.h"
#include "publishwizard/ftp/tests/ftp/FtpServerSupport.h"
#include "publishwizard/tests/WizardTestSupport.h"

#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class PublishingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto info = FtpServer::fromEnvironment();
        if (!info)
            GTEST_SKIP() << "No FTP server: scripts/test.sh starts pyftpdlib for the run and names it in "
                            "QUORVEX_FTP_PORT (package python3-pyftpdlib).";
        server = *info;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = QStringLiteral("w-%1-%2").arg(QLatin1String(test->name())).arg(QCoreApplication::applicationPid());
        auto setup = FtpServer::connectionTo(server);
        ASSERT_TRUE(setup->Connect());
        ASSERT_TRUE(setup->CreateDirectory(folder));
        setup->CloseConnection();
        local = TestEnv::freshDir(QStringLiteral("survey"));
    }
    void TearDown() override
    {
        if (!folder.isEmpty()) {
            EXPECT_TRUE(FtpServer::removeTree(server, folder));
        }
    }

    // The profile as an earlier run of the wizard stored it, the protocol shown in the log.
    void storeProfile(const QString& password)
    {
        ScriptedPrompter quiet;
        WebServerObject profile(quiet);
        profile.setLabel(QStringLiteral("Survey server"));
        profile.setServerName(server.host);
        profile.setPortNumber(server.port);
        profile.setUserName(server.user);
        profile.setPassword(password);
        profile.setDefaultDirectory(folder);
        profile.setPassiveMode(true);
        profile.setTimeout(20);
        profile.setLogFTPMessages(true);
        ServerProfileStore::save(profile);
    }
    QString commandLine() const { return QStringLiteral(" -fiwnup \"") + local + u'"'; }
    QString onServer(const QString& name) const { return server.root + u'/' + folder + u'/' + name; }
    QStringList storedNames() const { return QDir(server.root + u'/' + folder).entryList(QDir::Files, QDir::Name); }

    // Picks the stored profile and publishes the folder, as the user does with Next and Next;
    // `heading` takes panel 7's heading as it stands when the closing message shows.
    void publish(SendwrightForm& form, ScriptedPrompter& prompter, QString& heading, const QString& picture)
    {
        prompter.onMessage([&form, &heading, picture](const PromptMessage&) {
            heading = WizardTest::publishingHeading(form);
            WizardTest::screenshot(form, picture);
        });
        ASSERT_TRUE(form.Form_Load(commandLine()));
        form.findChild<QPushButton*>(QStringLiteral("CmdNext"))->click();
        ASSERT_EQ(form.currentPanel(), 2);
        form.findChild<QPushButton*>(QStringLiteral("CmdNext"))->click();
        ASSERT_EQ(form.currentPanel(), 7);
    }
    static QStringList logLines(SendwrightForm& form)
    {
        return form.findChild<QPlainTextEdit*>(QStringLiteral("TxtLog"))->toPlainText().split(u'\n');
    }

    FtpServer::Info server;
    QString folder;
    QString local;
};

TEST_F(PublishingWindow, OnlyTheArchiveOfAReplacedFileIsDeletedAndTheHeadingTellsTheEnd)
{
    // The server holds the survey's first page; the logo and the second page are new to it.
    {
        const QString older = TestEnv::freshDir(QStringLiteral("older")) + QLatin1String("/survey.htm");
        TestEnv::writeBytes(older, "<html>old</html>\r\n");
        auto upload = FtpServer::connectionTo(server);
        ASSERT_TRUE(upload->Connect());
        ASSERT_TRUE(upload->SetCurrentDirectory(folder));
        ASSERT_TRUE(upload->UploadFile(older, QStringLiteral("survey.htm"), 0, 0));
        upload->CloseConnection();
    }
    TestEnv::writeBytes(local + QLatin1String("/survey.htm"), "<html>new</html>\r\n");
    TestEnv::writeBytes(local + QLatin1String("/survey001.htm"), "<html>page two</html>\r\n");
    TestEnv::writeBytes(local + QLatin1String("/logo.gif"), "GIF89a");
    storeProfile(server.password);

    ScriptedPrompter prompter;
    QString heading;
    {
        SendwrightForm form(prompter);
        publish(form, prompter, heading, QStringLiteral("sendwright-published.png"));
        EXPECT_TRUE(form.ended());
        const QStringList lines = logLines(form);
        // The replaced page was kept aside, and its archive went when everything had arrived.
        EXPECT_TRUE(lines.contains(QStringLiteral("RNTO survey.htm.archive"))) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("DELE survey.htm.archive")));
        // No archive of a new file is asked for, so no refusal of one is logged.
        for (const QString& line : lines) {
            EXPECT_FALSE(
                line.startsWith(QLatin1String("DELE logo.gif")) || line.startsWith(QLatin1String("DELE survey001")))
                << line.toStdString();
        }
        EXPECT_EQ(lines.last(), QStringLiteral("All files were published successfully."));
    }
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("All files were published successfully."));
    EXPECT_EQ(heading, QStringLiteral("Publication Complete"));
    EXPECT_EQ(storedNames(), (QStringList { "logo.gif", "survey.htm", "survey001.htm" }));
    QFile page(onServer(QStringLiteral("survey.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), QByteArray("<html>new</html>\n"));

    // A log-in the server refuses: nothing is published, and the heading says the connection
    // failed instead of still connecting.
    ServerProfileStore::remove(QStringLiteral("Survey server"));
    storeProfile(server.password + QLatin1String("-wrong"));
    prompter.clear();
    SendwrightForm form(prompter);
    publish(form, prompter, heading, QStringLiteral("sendwright-not-connected.png"));
    EXPECT_FALSE(form.ended());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].text.contains(QLatin1String("refused the log-in")))
        << prompter.messages()[0].text.toStdString();
    EXPECT_EQ(heading, QStringLiteral("Could Not Connect to Web Server"));
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("CmdBack"))->isEnabled());
}

} // namespace
