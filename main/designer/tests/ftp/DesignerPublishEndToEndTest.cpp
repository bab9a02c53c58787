// A questionnaire typed in a new designer window of the main window, offscreen, from the keys to
// the web server: the Web view shows it in the browser without a console error, the survey
// properties dialog takes the administrator's address and the project id, Save As writes the
// questionnaire file through the save dialog, the file opened again saves byte for byte the same,
// and the File menu's Publish to Web hands the survey pages to the publishing wizard `sendwright`,
// which uploads them to the FTP server of the test run (pyftpdlib on loopback, driven by its UI
// script); the pages fetched back are the pages generated. Without a server the test skips.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "designer/DesignerWebBrowser.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"
#include "mainwindow/frmMain.h"
#include "model/IQuestion.h"
#include "model/QuestionnaireOpen.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "publishwizard/CommonRoutines.h"
#include "publishwizard/ServerProfileStore.h"
#include "publishwizard/WebServerObject.h"
#include "publishwizard/ftp/tests/ftp/FtpServerSupport.h"
#include "webdialogs/PublishToWeb.h"
#include "webdialogs/WebPropertiesDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace DesignerTest;

namespace {

QVariant evaluate(QWebEngineView& view, const QString& script)
{
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    for (int i = 0; i < 200 && !done; ++i)
        QTest::qWait(25);
    EXPECT_TRUE(done) << script.toStdString();
    return result;
}

class DesignerPublishEndToEnd : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        const auto info = FtpServer::fromEnvironment();
        if (!info)
            GTEST_SKIP() << "No FTP server: scripts/test.sh starts pyftpdlib for the run and names it in "
                            "QUORVEX_FTP_PORT (package python3-pyftpdlib).";
        server = *info;
        folder = QStringLiteral("designer-%1").arg(QCoreApplication::applicationPid());
        auto setup = FtpServer::connectionTo(server);
        ASSERT_TRUE(setup->Connect());
        ASSERT_TRUE(setup->CreateDirectory(folder));
        setup->CloseConnection();

        mChanged = true;
        mPreviousTools = QD_SetToolFolder(QStringLiteral(SENDWRIGHT_DIR));
        mTempDir = appData().TempDir;
        appData().TempDir = TestEnv::freshDir(QStringLiteral("Temp Files")) + QLatin1Char('/');
        mScript = appData().ReservedDir + QLatin1String("velmora6.js");
        mHadScript = QFileInfo::exists(mScript);
        if (!mHadScript)
            TestEnv::writeBytes(mScript, "// survey script\r\n");
        for (const char* key : { "Web Publishing Option", "Web Formatting Postprocessor" })
            mSettings.append({ QString::fromLatin1(key), appData().settings().isPresent(QString::fromLatin1(key)) });

        // Surveys go to a server of the user's own, so publishing asks for no set-up first.
        if (const WebEnvironmentPtr& env = environments().DefaultEnvironment) {
            env->ResponseHandling = ResponseSurveyProcessor;
            env->setPerlPath(QStringLiteral("http://127.0.0.1/cgi-bin/vlmsurvey.pl"));
            env->PublishLocation = QStringLiteral("http://127.0.0.1/surveys/");
        }
        // The program's entries, as it fills them; the save dialog is the real one.
        DesignerServices& s = services();
        const DesignerServices own = Designer_OwnServices(prompts());
        s.validForPreviewing = own.validForPreviewing;
        s.validForPublishing = own.validForPublishing;
        s.publish = own.publish;
        s.sendByMail = own.sendByMail;
        s.publishWithWord = own.publishWithWord;
        s.formatWithWebEditor = own.formatWithWebEditor;
        s.askSaveName = own.askSaveName;
        s.makeBrowser = [this](QWidget* parent) -> std::unique_ptr<DesignerBrowser> {
            return std::make_unique<DesignerWebBrowser>(browserModule, parent);
        };
        s.webProperties = [](QuestionnaireDesigner& window, int tab) {
            WebPropertiesDialog dialog(window.prompts(), window.questionnaire()->webEnvironments(), frmMain::current());
            dialog.Af_Open(*window.questionnaire(), tab);
        };
        s.publishToWeb
            = [](QuestionnaireDesigner& window) { QD_PublishToWeb(window.prompts(), *window.questionnaire()); };
    }

    void TearDown() override
    {
        mModals.stop();
        if (mChanged) {
            QD_SetToolFolder(mPreviousTools);
            appData().TempDir = mTempDir;
            if (!mHadScript)
                QFile::remove(mScript);
            for (const auto& [key, present] : mSettings)
                if (!present)
                    appData().settings().setVal(key, QString());
        }
        if (!folder.isEmpty()) {
            EXPECT_TRUE(FtpServer::removeTree(server, folder));
        }
        DesignerCommandBar::TearDown();
    }

    // Answers the modal windows as they come: the survey properties and the save dialog.
    void answerModals(const QString& saveAs)
    {
        mModals.setInterval(20);
        QObject::connect(&mModals, &QTimer::timeout, [this, saveAs] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            if (auto* properties = qobject_cast<WebPropertiesDialog*>(w)) {
                properties->findChild<QLineEdit*>(QStringLiteral("AdminEmail"))
                    ->setText(QStringLiteral("admin@example.org"));
                properties->findChild<QLineEdit*>(QStringLiteral("ProjectID"))->setText(QStringLiteral("AGE1"));
                // The user's own server stores the answers in a table of the survey's.
                properties->findChild<QLineEdit*>(QStringLiteral("TableName"))->setText(QStringLiteral("AGE"));
                modals << QStringLiteral("survey properties");
                properties->cmdOK_Click();
            } else if (auto* files = qobject_cast<QFileDialog*>(w)) {
                modals << QLatin1String("save dialog ") + files->windowTitle();
                files->selectFile(saveAs);
                static_cast<QDialog*>(files)->accept();
            } else {
                modals << QLatin1String("closed ") + QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        mModals.start();
    }

    void click(const char* name) { program->window->ActiveBar_ToolClick(&tool(name)); }

    FtpServer::Info server;
    QString folder;
    QStringList modals;
    WebEngineModule browserModule;

private:
    QTimer mModals;
    QString mPreviousTools;
    QString mTempDir;
    QString mScript;
    bool mHadScript = false;
    bool mChanged = false;
    QList<std::pair<QString, bool>> mSettings;
};

TEST_F(DesignerPublishEndToEnd, ATypedQuestionnaireIsSavedAndPublished)
{
    // A new designer window of the main window.
    startProgram(QStringList { QStringLiteral("Show Survey HomePage at Startup=NO") });
    QuestionnaireDesigner* w = newDesigner();
    program->window->addDocumentWindow(w);
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    program->window->show();
    QCoreApplication::processEvents();

    // Typed, key by key, as the view takes it: Enter after a choice starts the next choice (its
    // placeholder selected, so typing replaces it), and Enter on the untouched placeholder of the
    // choice after the last one ends the list.
    QWidget* normal = w->views().TXNormalView();
    normal->setFocus();
    const QStringList lines { QStringLiteral("S. About you"), QStringLiteral("Q. Age"),
        QStringLiteral("How old are you?"), QStringLiteral("( ) Under 18"), QStringLiteral("18 or over"), QString(),
        QStringLiteral("Q. Name"), QStringLiteral("Name ___________") };
    for (int i = 0; i < lines.size(); ++i) {
        if (i)
            QTest::keyClick(normal, Qt::Key_Return);
        QTest::keyClicks(normal, lines[i]);
    }
    w->QD_Parse();
    ASSERT_TRUE(w->questionnaire());
    ASSERT_EQ(w->questionnaire()->Questions()->Count(), 2) << w->TXNormal().Text().toStdString();

    // The Web view in the browser: both questions, no error.
    auto* browser = w->findChild<WebBrowser*>(QStringLiteral("WebPreview"));
    ASSERT_NE(browser, nullptr) << browserModule.problem().toStdString();
    auto* view = qobject_cast<QWebEngineView*>(browser->engineWidget());
    ASSERT_NE(view, nullptr);
    QWebEngineScript recorder;
    recorder.setName(QStringLiteral("errors"));
    recorder.setInjectionPoint(QWebEngineScript::DocumentCreation);
    recorder.setWorldId(QWebEngineScript::MainWorld);
    recorder.setSourceCode(QStringLiteral("window.__errors = [];"
                                          "window.addEventListener('error', function (e) { window.__errors.push("
                                          "String(e.message)); });"
                                          "(function () { var original = console.error; console.error = function () {"
                                          " window.__errors.push(Array.prototype.join.call(arguments, ' '));"
                                          " return original.apply(console, arguments); }; })();"));
    view->page()->scripts().insert(recorder);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    w->views().TabView()->setCurrentIndex(DesignerViewSet::WebView);
    for (int i = 0; i < 400 && !(loaded.count() > 0 && view->url().isLocalFile()); ++i)
        QTest::qWait(25);
    ASSERT_TRUE(view->url().isLocalFile()) << view->url().toString().toStdString();
    const QString shown = evaluate(*view, QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("How old are you?"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("18 or over"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Name"))) << shown.toStdString();
    EXPECT_EQ(evaluate(*view, QStringLiteral("JSON.stringify(window.__errors)")).toString(), "[]");
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty()) {
        w->parentWidget()->resize(760, 520);
        QTest::qWait(200);
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-typed-web-view.png")));
    }
    w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);

    // The survey properties, then Save As through the save dialog.
    const QString saved = TestEnv::root() + QLatin1String("/Age Survey.que");
    answerModals(saved);
    click("miQWebProperties");
    EXPECT_EQ(w->questionnaire()->Properties()->AdminEmail, QStringLiteral("admin@example.org"));
    EXPECT_EQ(w->questionnaire()->Properties()->ProjectID, QStringLiteral("AGE1"));
    click("miFSaveAs");
    EXPECT_EQ(modals, QStringList({ QStringLiteral("survey properties"), QStringLiteral("save dialog Save File") }));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(w->questionnaire()->QueFilepath, saved);
    EXPECT_FALSE(w->hasUnsavedChanges());

    // The file opened again holds what was typed and saves the same bytes.
    std::shared_ptr<Questionnaire> reopened;
    QString path = saved;
    ASSERT_TRUE(OpenQuestionnaire(prompter(), *OpeningTest::idleOpening(), reopened, path));
    ASSERT_EQ(reopened->Questions()->Count(), 2);
    const QString file = QString::fromUtf8(TestEnv::readBytes(saved));
    for (const char* typed : { "About you", "How old are you?", "Under 18", "18 or over", "Name" })
        EXPECT_TRUE(file.contains(QLatin1String(typed))) << typed;
    EXPECT_EQ(reopened->Questions()->Item(2)->XMLType(), QStringLiteral("text"));
    const QString again = TestEnv::root() + QLatin1String("/again.que");
    ASSERT_TRUE(reopened->XmlSave(prompter(), again, false));
    EXPECT_EQ(TestEnv::readBytes(again), TestEnv::readBytes(saved));

    // Publish to Web from the File menu: sendwright uploads the pages.
    const QString copies = TestEnv::freshDir(QStringLiteral("copies"));
    const QString copier = TestEnv::root() + QLatin1String("/copy-page.sh");
    TestEnv::writeBytes(copier, QByteArray("#!/bin/sh\ncp \"$1\" '") + copies.toUtf8() + "/'\n");
    QFile::setPermissions(copier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    appData().settings().setVal(QStringLiteral("Web Formatting Postprocessor"), copier);
    appData().settings().setVal(QStringLiteral("Web Publishing Option"), QStringLiteral("0"));
    WebServerObject profile(program->prompts);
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
    program->prompts.clear();
    // Published, the program offers to create the survey's response tables: not now.
    program->prompts.queueChoice(0);
    modals.clear();
    click("miFPublishToWeb");
    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(script + QLatin1String(".log"))),
        QStringLiteral("Sendwright | All files were published successfully. | Ok\n"));
    EXPECT_TRUE(program->prompts.messages().isEmpty()) << program->prompts.messages().value(0).text.toStdString();
    EXPECT_EQ(modals, QStringList());

    const QStringList pages = QDir(copies).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.contains(QStringLiteral("age_survey.htm"))) << pages.join(u' ').toStdString();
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
    const QString firstPage = QString::fromUtf8(TestEnv::readBytes(back + QLatin1String("/age_survey.htm")));
    EXPECT_TRUE(firstPage.contains(QLatin1String("How old are you?")));
    fetch->CloseConnection();
}

} // namespace
