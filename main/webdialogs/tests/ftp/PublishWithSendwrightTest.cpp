// Publishing end to end (label ftp): the questionnaire rich.que is published with the setting
// "Web Publishing Option" 0, so the built publishing wizard `sendwright` uploads the generated folder
// to the test server (pyftpdlib on loopback) under a stored profile. A script stands in for the
// user (QUORVEX_UI_SCRIPT: Next, Next, and the success box answered); a post-processor copies each
// page aside before the upload. The pages fetched back from the server in the type they were sent
// in are byte for byte the copies; ftp.log holds no password; the generated folder is gone.
// Without a server the test skips.
#include "webgen/tests/PageTestSupport.h"

#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "model/Questionnaire.h"
#include "publishwizard/CommonRoutines.h"
#include "publishwizard/SendwrightForm.h"
#include "publishwizard/ServerProfileStore.h"
#include "publishwizard/WebServerObject.h"
#include "publishwizard/ftp/tests/ftp/FtpServerSupport.h"
#include "webdialogs/PublishToWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

class PublishWithSendwright : public WebGenTest::RealClassesPageFixture {
protected:
    void SetUp() override
    {
        RealClassesPageFixture::SetUp();
        const auto info = FtpServer::fromEnvironment();
        if (!info)
            GTEST_SKIP() << "No FTP server: scripts/test.sh starts pyftpdlib for the run and names it in "
                            "QUORVEX_FTP_PORT (package python3-pyftpdlib).";
        server = *info;
        folder = QStringLiteral("e2e-%1").arg(QCoreApplication::applicationPid());
        auto setup = FtpServer::connectionTo(server);
        ASSERT_TRUE(setup->Connect());
        ASSERT_TRUE(setup->CreateDirectory(folder));
        setup->CloseConnection();

        mPreviousTools = QD_SetToolFolder(QStringLiteral(SENDWRIGHT_DIR));
        mTempDir = appData().TempDir;
        mChanged = true;
        appData().TempDir = TestEnv::freshDir(QStringLiteral("Temp Files")) + QLatin1Char('/');
        mScript = appData().ReservedDir + QLatin1String("velmora6.js");
        mHadScript = QFileInfo::exists(mScript);
        if (!mHadScript)
            TestEnv::writeBytes(mScript, "// survey script\r\n");
        for (const char* key : { "Web Publishing Option", "Web Formatting Postprocessor" })
            mSettings.append({ QString::fromLatin1(key), appData().settings().isPresent(QString::fromLatin1(key)) });
    }

    void TearDown() override
    {
        if (mChanged) {
            QD_SetToolFolder(mPreviousTools);
            appData().TempDir = mTempDir;
            if (!mHadScript)
                QFile::remove(mScript);
        }
        for (const auto& [key, present] : mSettings)
            if (!present)
                appData().settings().setVal(key, QString());
        if (!folder.isEmpty()) {
            EXPECT_TRUE(FtpServer::removeTree(server, folder));
        }
        RealClassesPageFixture::TearDown();
    }

    FtpServer::Info server;
    QString folder;
    QString mPreviousTools;
    QString mTempDir;
    QString mScript;
    bool mHadScript = false;
    bool mChanged = false;
    QList<std::pair<QString, bool>> mSettings;
};

TEST_F(PublishWithSendwright, TheGeneratedSurveyArrivesOnTheServerAsItWasWritten)
{
    // The questionnaire.
    ASSERT_TRUE(doc().XmlLoad(prompts(), QStringLiteral(QUORVEX_MODEL_TEST_DATA "/rich.que")));
    doc().QueFilepath = TestEnv::root() + QLatin1String("/rich.que");

    // The post-processor copies each page aside as it was handed to the publishing tool.
    const QString copies = TestEnv::freshDir(QStringLiteral("copies"));
    const QString copier = TestEnv::root() + QLatin1String("/copy-page.sh");
    TestEnv::writeBytes(copier, QByteArray("#!/bin/sh\ncp \"$1\" '") + copies.toUtf8() + "/'\n");
    QFile::setPermissions(copier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    appData().settings().setVal(QStringLiteral("Web Formatting Postprocessor"), copier);
    appData().settings().setVal(QStringLiteral("Web Publishing Option"), QStringLiteral("0"));

    // The stored profile (passive mode), and the user's part.
    WebServerObject profile(prompter());
    profile.setLabel(QStringLiteral("Test server"));
    profile.setServerName(server.host);
    profile.setPortNumber(server.port);
    profile.setUserName(server.user);
    profile.setPassword(server.password);
    profile.setDefaultDirectory(folder);
    profile.setPassiveMode(true);
    profile.setTimeout(20);
    ServerProfileStore::save(profile);
    const QString script = TestEnv::root() + QLatin1String("/ui-script.txt");
    TestEnv::writeBytes(script, "press CmdNext\npress CmdNext\nanswer Ok\n");
    TestEnv::ScopedEnv env("QUORVEX_UI_SCRIPT", script);

    QD_PublishToWeb(prompts(), doc());

    // Published, and told so once.
    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(script + QLatin1String(".log"))),
        QStringLiteral("Sendwright | All files were published successfully. | Ok\n"));
    EXPECT_TRUE(prompts().messages().isEmpty()) << TestEnv::diagnostics().toStdString();
    // The generated folder is gone.
    EXPECT_EQ(QDir(appData().TempDir).entryList(QStringList { QStringLiteral("*.PUB") }, QDir::Dirs), QStringList());
    // ftp.log holds the connection, never the password.
    const QString ftpLog = Win1252::decode(TestEnv::readBytes(SendwrightForm::ftpLogPath()));
    EXPECT_TRUE(ftpLog.contains(QLatin1String("Successfully connected to "))) << ftpLog.toStdString();
    EXPECT_FALSE(ftpLog.contains(server.password));

    // Every page, fetched back in the type it was sent in, is what the post-processor saw.
    const QStringList pages = QDir(copies).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 2);
    auto fetch = FtpServer::connectionTo(server);
    ASSERT_TRUE(fetch->Connect());
    ASSERT_TRUE(fetch->SetCurrentDirectory(folder));
    const QString back = TestEnv::freshDir(QStringLiteral("back"));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString extension = CommonRoutines::UpperCaseExtension(page);
        const int32_t type = extension == QLatin1String("HTM") || extension == QLatin1String("HTML") ? 0 : 1;
        ASSERT_TRUE(fetch->DownloadFile(page, back + u'/' + page, type, 0))
            << fetch->GetFtpErrorDescription(fetch->FtpGetLastError()).toStdString();
        EXPECT_EQ(TestEnv::readBytes(back + u'/' + page), TestEnv::readBytes(copies + u'/' + page));
    }
    // No backups are left on the server.
    std::unique_ptr<CFtpFiles> listing;
    ASSERT_TRUE(fetch->EnumFiles(listing));
    for (const CFtpFile& f : *listing)
        EXPECT_FALSE(f.FileName.endsWith(QLatin1String(".archive"))) << f.FileName.toStdString();
    fetch->CloseConnection();
}

// A folder the server does not have yet: the user is told which folder on which server, and Yes
// makes it (and the folder above it) and publishes there.
TEST_F(PublishWithSendwright, AMissingFolderIsNamedAndMadeWhenTheUserSaysYes)
{
    ASSERT_TRUE(doc().XmlLoad(prompts(), QStringLiteral(QUORVEX_MODEL_TEST_DATA "/rich.que")));
    doc().QueFilepath = TestEnv::root() + QLatin1String("/rich.que");
    appData().settings().setVal(QStringLiteral("Web Publishing Option"), QStringLiteral("0"));
    const QString missing = folder + QLatin1String("/surveys/travel");
    WebServerObject profile(prompter());
    profile.setLabel(QStringLiteral("Test server"));
    profile.setServerName(server.host);
    profile.setPortNumber(server.port);
    profile.setUserName(server.user);
    profile.setPassword(server.password);
    profile.setDefaultDirectory(missing);
    profile.setPassiveMode(true);
    profile.setTimeout(20);
    ServerProfileStore::save(profile);
    const QString script = TestEnv::root() + QLatin1String("/ui-script.txt");
    // Cancel ends the wizard should it still be open after the last box (the folder not made),
    // so a failure is told by the log below rather than by a wizard waiting for a user.
    TestEnv::writeBytes(script, "press CmdNext\npress CmdNext\nanswer Yes\nanswer Ok\npress CmdCancel\n");
    TestEnv::ScopedEnv env("QUORVEX_UI_SCRIPT", script);

    QD_PublishToWeb(prompts(), doc());

    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(script + QLatin1String(".log"))),
        QStringLiteral("Sendwright | The folder ") + missing + QLatin1String(" does not exist on ") + server.host
            + QLatin1String(".  Create it and publish the survey there? | Yes\n"
                            "Sendwright | All files were published successfully. | Ok\n"));
    auto fetch = FtpServer::connectionTo(server);
    ASSERT_TRUE(fetch->Connect());
    ASSERT_TRUE(fetch->SetCurrentDirectory(missing));
    std::unique_ptr<CFtpFiles> listing;
    ASSERT_TRUE(fetch->EnumFiles(listing));
    QStringList names;
    for (const CFtpFile& f : *listing)
        names << f.FileName;
    EXPECT_TRUE(names.contains(QStringLiteral("rich.htm"))) << names.join(u' ').toStdString();
    fetch->CloseConnection();
}

} // namespace
