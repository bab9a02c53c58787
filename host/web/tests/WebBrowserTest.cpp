// The browser control on the offscreen platform: a page loads and reports its completion, its
// markup comes back, scripts run, a click on a watched id is reported and its default action
// (here: following a link) cancelled, and no history is kept.
#include "host/web/WebBrowser.h"
#include "testsupport/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>
#include <gtest/gtest.h>

TEST(WebBrowser, LoadsReportsAndWatchesClicks)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/first.htm",
        "<html><body><form><input type=hidden name=F1 value='a&amp;b'></form>"
        "<a id=cmdClose href='second.htm'>Close</a><a id=other href='second.htm'>Other</a></body></html>");
    TestEnv::writeBytes(dir + "/second.htm", "<html><body>second</body></html>");

    WebBrowser browser;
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
    EXPECT_FALSE(browser.history()->canGoBack());
}

// The navigation filter sees every link the page follows; a refused one leaves the page shown.
TEST(WebBrowser, NavigationFilterCancelsRefusedLinks)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/first.htm",
        "<html><body><a id=stay href='first.htm?x=1'>Stay</a><a id=go href='second.htm'>Go</a></body></html>");
    TestEnv::writeBytes(dir + "/second.htm", "<html><body>second</body></html>");

    WebBrowser browser;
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
