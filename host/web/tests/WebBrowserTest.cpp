// The browser control on the offscreen platform: a page loads and reports its completion, its
// markup comes back, scripts run, a click on a watched id is reported and its default action
// (here: following a link) cancelled, and no history is kept.
#include "host/web/WebBrowser.h"
#include "testsupport/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

TEST(WebBrowser, LoadsReportsAndWatchesClicks)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/first.htm",
        "<html><body><form><input type=hidden name=F1 value='a&amp;b'></form>"
        "<a id=cmdClose href='second.htm'>Close</a><a id=other href='second.htm'>Other</a></body></html>");
    TestEnv::writeBytes(dir + "/second.htm", "<html><body>second</body></html>");

    const std::unique_ptr<WebBrowser> made(WebBrowser::create());
    ASSERT_NE(made, nullptr) << WebBrowser::moduleProblem().toStdString();
    WebBrowser& browser = *made;
    EXPECT_EQ(browser.contextMenuPolicy(), Qt::NoContextMenu);
    browser.resize(400, 300);
    browser.show();
    browser.watchClicks({ "cmdClose" });
    QSignalSpy complete(&browser, &WebBrowser::documentComplete);
    QSignalSpy clicks(&browser, &WebBrowser::elementClicked);
    browser.navigate(QUrl::fromLocalFile(dir + "/first.htm"));
    ASSERT_TRUE(complete.wait(30000));
    EXPECT_TRUE(complete.at(0).at(0).toBool());

    QString html;
    browser.pageHtml([&](const QString& h) { html = h; });
    QTRY_VERIFY_WITH_TIMEOUT(!html.isEmpty(), 10000);
    EXPECT_TRUE(html.contains("name=\"F1\" value=\"a&amp;b\"")) << html.toStdString();

    QVariant title;
    browser.runScript("document.getElementById('other').textContent", [&](const QVariant& v) { title = v; });
    QTRY_VERIFY_WITH_TIMEOUT(title.isValid(), 10000);
    EXPECT_EQ(title.toString(), "Other");

    // The watched link reports its id and stays on the page.
    browser.clickElement("cmdClose");
    QTRY_COMPARE_WITH_TIMEOUT(clicks.size(), 1, 10000);
    EXPECT_EQ(clicks.at(0).at(0).toString(), "cmdClose");
    QTest::qWait(300);
    EXPECT_EQ(complete.size(), 1);
    EXPECT_TRUE(browser.url().toString().endsWith("first.htm"));

    // Another link is followed, without a history entry.
    browser.clickElement("other");
    QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 2, 30000);
    EXPECT_TRUE(browser.url().toString().endsWith("second.htm"));
    EXPECT_EQ(clicks.size(), 1);
    auto* view = qobject_cast<QWebEngineView*>(browser.engineWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->history()->canGoBack());
}

// The navigation filter sees every link the page follows; a refused one leaves the page shown.
TEST(WebBrowser, NavigationFilterCancelsRefusedLinks)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/first.htm",
        "<html><body><a id=stay href='first.htm?x=1'>Stay</a><a id=go href='second.htm'>Go</a></body></html>");
    TestEnv::writeBytes(dir + "/second.htm", "<html><body>second</body></html>");

    const std::unique_ptr<WebBrowser> made(WebBrowser::create());
    ASSERT_NE(made, nullptr) << WebBrowser::moduleProblem().toStdString();
    WebBrowser& browser = *made;
    browser.resize(400, 300);
    browser.show();
    QList<QUrl> asked;
    browser.setNavigationFilter([&](const QUrl& url, bool mainFrame) {
        asked << url;
        return mainFrame && !url.hasQuery();
    });
    QSignalSpy complete(&browser, &WebBrowser::documentComplete);
    browser.navigate(QUrl::fromLocalFile(dir + "/first.htm"));
    ASSERT_TRUE(complete.wait(30000));

    browser.clickElement("stay");
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 10000);
    EXPECT_EQ(asked.at(1).query(), "x=1");
    QTest::qWait(300);
    EXPECT_EQ(complete.size(), 1);
    EXPECT_FALSE(browser.url().hasQuery());

    browser.clickElement("go");
    QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 2, 30000);
    EXPECT_TRUE(browser.url().toString().endsWith("second.htm"));
}

// A module that cannot be loaded makes no control and says which file and why; naming the
// program's folder again brings the real one back.
TEST(WebBrowser, AModuleThatCannotBeLoadedMakesNoControl)
{
    const QString dir = TestEnv::freshDir("modules");
    TestEnv::writeBytes(dir + "/notalibrary.so", "just text");
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        { "missing", dir + "/libquorvexweb.so" },
        { "not a library", dir + "/notalibrary.so" },
    };
    struct Restore {
        ~Restore() { WebEngineModule::setLibraryPath(QString()); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebEngineModule::setLibraryPath(c.path);
        EXPECT_EQ(WebBrowser::create(), nullptr);
        EXPECT_EQ(WebEngineModule::runCheck(), nullptr);
        EXPECT_TRUE(WebBrowser::moduleProblem().startsWith("The built-in browser could not be loaded (" + c.path))
            << WebBrowser::moduleProblem().toStdString();
    }
    WebEngineModule::setLibraryPath(QString());
    const std::unique_ptr<WebBrowser> made(WebBrowser::create());
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(WebBrowser::moduleProblem(), "");
}
