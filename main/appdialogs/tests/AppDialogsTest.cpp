// The updates, enterprise-settings and About window in a real browser on the offscreen platform,
// and the help window: the enterprise page served from loopback stores its files, the About page
// is filled, a cmdClose click closes the window, a missing About template is told; help pages,
// search and the page on using help. Pictures of the windows are saved when
// QUORVEX_SCREENSHOT_DIR names a folder.
#include "appdialogs/HelpWindow.h"
#include "appdialogs/WebUpdates.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/HtmlHelp.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

void saveScreenshot(QWidget& window, const QString& name)
{
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        window.grab().save(out + '/' + name + ".png");
}

// A one-page HTTP server on loopback: answers every request with the page and keeps the request
// lines it saw.
class PageServer {
public:
    explicit PageServer(QByteArray page)
        : mPage(std::move(page))
    {
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    mBuffer[socket] += socket->readAll();
                    if (!mBuffer[socket].contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(mBuffer[socket].left(mBuffer[socket].indexOf("\r\n")));
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: "
                        + QByteArray::number(mPage.size()) + "\r\nConnection: close\r\n\r\n" + mPage);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        mServer.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return "http://127.0.0.1:" + QString::number(mServer.serverPort()); }
    QStringList requests;

private:
    QByteArray mPage;
    QTcpServer mServer;
    QHash<QTcpSocket*, QByteArray> mBuffer;
};

class AppDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        appData().Initialize(prompter);
        AppCon_Init();
        mName = appData().CustomerName;
        mCompany = appData().CustomerCompany;
    }
    void TearDown() override
    {
        appData().CustomerName = mName;
        appData().CustomerCompany = mCompany;
        appData().SetRegistryValue("EnterpriseUpdateService", "", true, "");
    }

    ScriptedPrompter prompter;
    WebEngineModule browserModule;
    // No check has run on it: the windows make their browsers as asked.
    BrowserEngineCheck browserCheck;

private:
    QString mName, mCompany;
};

QString pageText(WebBrowser& browser)
{
    QVariant text;
    browser.runScript("document.body.innerText", [&](const QVariant& v) { text = v; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return text.isValid(); }, 10000)) << "the page never answered";
    return text.toString();
}

} // namespace

TEST_F(AppDialogs, EnterpriseDownloadStoresThePagesFiles)
{
    PageServer server("<html><body><p>Your organisation's settings were sent.</p><form name=files>"
                      "<input type=hidden name=L1 value=Styles><input type=hidden name=F1 value=corp.css>"
                      "<input type=hidden name=C1 value='body { color: #123 }'>"
                      "<input type=hidden name=L2 value=Settings><input type=hidden name=F2 value=enterprise.ini>"
                      "<input type=hidden name=C2 value='[Enterprise]&amp;#13;&amp;#10;DSN=Corp'>"
                      "<input type=hidden name=L3 value=''><input type=hidden name=F3 value='..\\escape.txt'>"
                      "<input type=hidden name=C3 value=x>"
                      "<input type=hidden name=L4 value=Reserved><input type=hidden name=F4 value=logo.gif>"
                      "<input type=hidden name=C4 value='R0lGODlhAQABAAAAACw='>"
                      "</form><button id=cmdClose>Close</button></body></html>");
    ASSERT_EQ(appData().SetRegistryValue("EnterpriseUpdateService", server.base(), true, ""), "True");
    appData().CustomerName = "Ann & Bob";
    appData().CustomerCompany = "Q+A #1";
    const QString program = HostPaths::userDataDir() + '/';

    WebUpdates window(prompter, browserModule, browserCheck);
    QSignalSpy stored(&window, &WebUpdates::filesStored);
    QSignalSpy styles(&window, &WebUpdates::stylesChanged);
    ASSERT_TRUE(window.prepare(1, 3570, 4770));
    EXPECT_EQ(window.windowTitle(), "Retrieving Enterprise Settings");
    window.show();
    ASSERT_TRUE(stored.wait(30000));
    EXPECT_EQ(stored.at(0).at(0).toInt(), 3);
    EXPECT_EQ(styles.size(), 1);
    // One request to the service (the browser may also ask the host for its icon).
    const QStringList service = server.requests.filter("/cgi-bin/");
    ASSERT_EQ(service.size(), 1);
    EXPECT_EQ(service.at(0), "GET /cgi-bin/enterpriseupdate6.cgi?u=Ann%20%26%20Bob&c=Q%2BA%20%231 HTTP/1.1");
    EXPECT_EQ(TestEnv::readBytes(program + "Styles/corp.css"), "body { color: #123 }\r\n");
    EXPECT_EQ(TestEnv::readBytes(appData().UserDir + "enterprise.ini"), "[Enterprise]\r\nDSN=Corp\r\n");
    EXPECT_EQ(TestEnv::readBytes(program + "Reserved/logo.gif"), QByteArray::fromBase64("R0lGODlhAQABAAAAACw="));
    EXPECT_FALSE(QFileInfo::exists(program + "escape.txt"));
    EXPECT_FALSE(QFileInfo::exists(HostPaths::userDataDir() + "/../escape.txt"));
    // The window keeps showing the service's page until the user closes it.
    EXPECT_TRUE(pageText(*window.WebBrowser1).contains("settings were sent"));
    EXPECT_TRUE(window.isVisible());
    window.WebBrowser1->clickElement("cmdClose");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000)) << "the window stays open";
}

// The About page is the program's own static page, shown without the browser engine, with the
// window's own OK button in place of the page's.
TEST_F(AppDialogs, AboutPageIsFilledAndClosesOnCmdClose)
{
    appData().CustomerName = "<b>Ann</b> & Co";
    appData().CustomerCompany = "Survey Works";
    WebUpdates window(prompter, browserModule, browserCheck);
    ASSERT_TRUE(window.prepare(2, 5730, 5910));
    EXPECT_EQ(window.windowTitle(), "About Quorvex");
    EXPECT_EQ(window.WebBrowser1, nullptr);
    ASSERT_NE(window.TextViewer, nullptr);
    window.show();
    const QString text = window.TextViewer->toPlainText();
    const QString version = appData().FormattedVersion();
    EXPECT_EQ(text.count(version), 2) << text.toStdString();
    EXPECT_FALSE(text.contains('%'));
    EXPECT_TRUE(text.contains("<b>Ann</b> & Co")); // shown as typed, not as markup
    EXPECT_TRUE(text.contains("Survey Works"));
    QTest::qWait(200);
    saveScreenshot(window, "about-box");
    auto* buttons = window.findChild<QDialogButtonBox*>("cmdClose");
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000)) << "the window stays open";
}

// Without a service of the installation's own the download is not tried: the user is told the
// service is not set up, and no window shows.
TEST_F(AppDialogs, EnterpriseDownloadWithoutAServiceSaysSo)
{
    WebUpdates window(prompter, browserModule, browserCheck);
    EXPECT_FALSE(window.prepare(1, 3570, 4770));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.contains("no enterprise settings service is set up"))
        << prompter.messages().at(0).text.toStdString();
    EXPECT_EQ(window.WebBrowser1, nullptr);
    EXPECT_FALSE(window.isVisible());
}

// A service that cannot be reached is told in the program's words, not by the engine's error page.
TEST_F(AppDialogs, EnterpriseServiceOutOfReachIsToldPlainly)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString base = "http://127.0.0.1:" + QString::number(closed.serverPort());
    closed.close(); // nothing answers there now
    ASSERT_EQ(appData().SetRegistryValue("EnterpriseUpdateService", base, true, ""), "True");
    WebUpdates window(prompter, browserModule, browserCheck);
    ASSERT_TRUE(window.prepare(1, 3570, 4770));
    QSignalSpy complete(window.WebBrowser1, &WebBrowser::documentComplete);
    window.show();
    // The failed load, then the program's own page in its place.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return complete.size() >= 2 || (complete.size() == 1 && complete.at(0).at(0).toBool()); }, 60000));
    EXPECT_FALSE(complete.at(0).at(0).toBool());
    const QString text = pageText(*window.WebBrowser1);
    EXPECT_TRUE(text.contains("could not be retrieved")) << text.toStdString();
    EXPECT_TRUE(text.contains("127.0.0.1")) << text.toStdString();
    window.WebBrowser1->clickElement("cmdClose");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000)) << "the window stays open";
}

// When the browser engine cannot start, the download says why and no window shows; the About
// box still shows its page.
TEST_F(AppDialogs, WithoutTheBrowserEngineTheDownloadSaysWhy)
{
    ASSERT_EQ(appData().SetRegistryValue("EnterpriseUpdateService", "http://127.0.0.1:9", true, ""), "True");
    BrowserEngineCheck failedCheck;
    failedCheck.setStateForTesting(BrowserEngine::State::Unavailable, "The engine said no.");
    WebUpdates download(prompter, browserModule, failedCheck);
    EXPECT_FALSE(download.prepare(1, 3570, 4770));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.contains("the built-in browser could not start"));
    EXPECT_TRUE(prompter.messages().at(0).text.contains("The engine said no."));
    EXPECT_EQ(download.WebBrowser1, nullptr);
    WebUpdates about(prompter, browserModule, failedCheck);
    ASSERT_TRUE(about.prepare(2, 5730, 5910));
    ASSERT_NE(about.TextViewer, nullptr);
    EXPECT_TRUE(about.TextViewer->toPlainText().contains(appData().FormattedVersion()));
}

TEST_F(AppDialogs, AMissingAboutTemplateIsToldAndNothingShows)
{
    WebUpdates window(prompter, browserModule, browserCheck);
    {
        const TestEnv::ScopedEnv emptyInstall("QUORVEX_DATA_DIR", TestEnv::freshDir("empty install"));
        appData().Initialize(prompter);
        EXPECT_FALSE(window.prepare(2, 5730, 5910));
    }
    appData().Initialize(prompter);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.endsWith("about.htm\r\nFile Not Found"));
    EXPECT_EQ(prompter.messages().at(0).title, "Quorvex");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AppDialogs, ModesSetTheirCaptions)
{
    WebUpdates updates(prompter, browserModule, browserCheck);
    EXPECT_TRUE(updates.prepare(0, 3000, 3000));
    EXPECT_EQ(updates.windowTitle(), "Velmora Quorvex Updates");
    WebUpdates other(prompter, browserModule, browserCheck);
    TestEnv::clearDiagnostics();
    EXPECT_TRUE(other.prepare(7, 3000, 3000));
    EXPECT_EQ(other.windowTitle(), "WebUpdates");
    EXPECT_TRUE(TestEnv::diagnostics().contains("'Af_Open', 32766,"));
}

TEST_F(AppDialogs, HelpWindowShowsPagesSearchesAndExplainsItself)
{
    HtmlHelp_Reset();
    HtmlHelp_Init(appBranding().HelpFile);
    ASSERT_FALSE(HtmlHelp_File().isEmpty());
    HelpWindow window;

    HtmlHelp_Show(prompter, &window, "XX/I/Table");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.browser()->source().toString().endsWith("inserttable.htm"));
    EXPECT_TRUE(window.browser()->toPlainText().contains("columns"));
    saveScreenshot(window, "help-window");

    HtmlHelp_Show(prompter, &window, "Answer Search");
    EXPECT_EQ(window.search("rows COLUMNS"), QStringList { "Inserting a table" });
    EXPECT_EQ(window.findChild<QListWidget*>("lstResults")->count(), 1);
    EXPECT_TRUE(window.search("no such words anywhere").isEmpty());

    HtmlHelp_Show(prompter, &window, "XX/H/Using Help");
    EXPECT_TRUE(window.browser()->toPlainText().contains("Using Help"));

    HtmlHelp_Show(prompter, &window, "Not a topic");
    EXPECT_TRUE(window.browser()->source().toString().endsWith("index.htm"));
    HtmlHelp_F1Show(prompter, &window, 112, "");
    EXPECT_TRUE(window.browser()->source().toString().endsWith("nohelptopic.htm"));
    HtmlHelp_Reset();
}

TEST_F(AppDialogs, TopicsReachTheHelpWindowThroughTheProgramsServices)
{
    HtmlHelp_Reset();
    HtmlHelp_Init(appBranding().HelpFile);
    // What the program binds the main window's help topics to.
    const std::function<void(const QString&)> showHelpTopic
        = [this](const QString& topic) { HtmlHelp_Show(prompter, &HelpWindow_Viewer(), topic); };
    showHelpTopic("QD/P/Question Properties");
    HelpWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        window = window ? window : qobject_cast<HelpWindow*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->browser()->source().toString().endsWith("questionproperties.htm"));
    delete window;
    HtmlHelp_Reset();
}
