// The home page in QtWebEngine (offscreen): the page loads from the per-user folder, a command
// link runs its command once from the timer, and a "Command=" link on another page does nothing.
#include "HomePageTestSupport.h"

#include "host/Prompter.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace HomePageTest;

TEST(HomePageBrowser, LoadsFromTheUserFolderAndTakesCommandsOnlyFromIt)
{
    ScriptedHomePageTargets targets;
    Installation inst(eightTips(), { "Last Tip=2" });
    // Another page with a link of the same form.
    TestEnv::writeBytes(QFileInfo(HomePage_GeneratedPage()).absolutePath() + "/other.htm",
        "<html><body><a id=evil href=\"other.htm?Command=5\">Publish</a> <a id=next href=\"third.htm\">Next</a>"
        "</body></html>");
    TestEnv::writeBytes(
        QFileInfo(HomePage_GeneratedPage()).absolutePath() + "/third.htm", "<html><body>Third</body></html>");
    QStringList calls;
    targets.previewQuestionnaire = [&] { calls << "preview"; };
    targets.publishQuestionnaire = [&] { calls << "publish"; };
    targets.chooseRecent = [&](const QString&, const QString&, const QString&) {
        calls << "chooseRecent";
        return QString();
    };

    HomePage page(targets.forPage());
    page.resize(800, 600);
    page.show();
    // The page shows in the simple viewer first; the browser comes once that has been painted.
    EXPECT_EQ(page.HTMLViewer(), nullptr);
    ASSERT_NE(page.HTMLFallback(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.HTMLViewer() != nullptr; }, 10000));
    WebBrowser* browser = page.HTMLViewer();
    EXPECT_EQ(browser->objectName(), "HTMLViewer");
    EXPECT_EQ(browser->contextMenuPolicy(), Qt::NoContextMenu);
    QSignalSpy complete(browser, &WebBrowser::documentComplete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.size() >= 1 || browser->url().isValid(); }, 30000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return browser->url() == QUrl::fromLocalFile(HomePage_GeneratedPage()); }, 30000));
    if (complete.isEmpty()) {
        ASSERT_TRUE(complete.wait(30000));
    }

    QString tip;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (browser->runScript(
                        "document.getElementById('tip').textContent", [&](const QVariant& v) { tip = v.toString(); }),
                QTest::qWait(50), !tip.isEmpty());
        },
        10000));
    EXPECT_EQ(tip, "[Tip 3]");

    // A command link: not followed, its command runs once, from the timer (whose firing comes
    // with the command), which is then done.
    QSignalSpy fired(&page.Timer1(), &QTimer::timeout);
    browser->clickElement("open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 1; }, 30000));
    EXPECT_EQ(fired.size(), 1);
    EXPECT_EQ(calls, QStringList({ "chooseRecent" }));
    EXPECT_FALSE(page.Timer1().isActive());
    EXPECT_EQ(browser->url(), QUrl::fromLocalFile(HomePage_GeneratedPage()));

    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        page.grab().toImage().save(out + "/HomePage.png");

    // Away to another page: its "Command=" link does nothing.
    const int loads = int(complete.size());
    browser->clickElement("away");
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.size() > loads; }, 30000));
    EXPECT_TRUE(browser->url().toString().endsWith("other.htm"));
    EXPECT_TRUE(complete.last().at(0).toBool());
    QVariant found;
    browser->runScript("document.getElementById('evil') !== null", [&](const QVariant& v) { found = v; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.isValid(); }, 10000));
    EXPECT_TRUE(found.toBool());
    // The page's next link is taken only after the "Command=" link was: once the next page has
    // loaded, the command link has had its turn.
    browser->clickElement("evil");
    browser->clickElement("next");
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.size() > loads + 1; }, 30000));
    EXPECT_TRUE(browser->url().toString().endsWith("third.htm")) << browser->url().toString().toStdString();
    EXPECT_EQ(complete.size(), loads + 2) << "the command link was followed";
    EXPECT_EQ(calls.size(), 1);
    EXPECT_FALSE(page.Timer1().isActive());
    page.close();
}

// The shipped page: its style sheet is found from the per-user page, and it links commands 1-18.
TEST(HomePageBrowser, ShippedPageFindsItsStyleSheetAndLinksEveryCommand)
{
    ScriptedHomePageTargets targets;
    appData().Initialize(prompter());
    HomePage page(targets.forPage());
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.HTMLViewer() != nullptr; }, 10000));
    WebBrowser* browser = page.HTMLViewer();
    QSignalSpy complete(browser, &WebBrowser::documentComplete);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return browser->url() == QUrl::fromLocalFile(HomePage_GeneratedPage()); }, 30000));
    if (complete.isEmpty()) {
        ASSERT_TRUE(complete.wait(30000));
    }
    QVariant result;
    browser->runScript("(function(){var n=[];for(var i=1;i<=18;i++){var a=document.getElementById('cmd'+i);"
                       "if(a&&a.getAttribute('href')==='temp.htm?Command='+i)n.push(i);}"
                       "return n.length+' '+getComputedStyle(document.body).fontFamily;})()",
        [&](const QVariant& v) { result = v; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isValid(); }, 10000));
    EXPECT_EQ(result.toString(), "18 sans-serif");
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty()) {
        QTest::qWait(1000); // the page paints after it completes
        page.grab().toImage().save(out + "/HomePageShipped.png");
    }
    page.close();
}

// When the browser engine's module cannot be loaded, the page stays in the simple viewer with a
// line that names the file, and nothing crashes.
TEST(HomePageBrowser, WithoutTheEngineModuleThePageStaysInTheSimpleViewer)
{
    ScriptedHomePageTargets targets;
    Installation inst(eightTips(), { "Last Tip=2" });
    const QString missing = TestEnv::freshDir("nomodule") + "/libquorvexweb.so";
    WebEngineModule missingModule(missing);
    targets.browserModule = &missingModule;

    HomePage page(targets.forPage());
    page.resize(800, 600);
    page.show();
    ASSERT_NE(page.HTMLFallback(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.BrowserProblem() != nullptr; }, 10000));
    EXPECT_EQ(page.HTMLViewer(), nullptr);
    EXPECT_TRUE(page.BrowserProblem()->text().contains(missing)) << page.BrowserProblem()->text().toStdString();
    EXPECT_TRUE(page.BrowserProblem()->text().contains("shown in a simple form; its links work as usual"));
    EXPECT_TRUE(page.HTMLFallback()->toPlainText().contains("[Tip 3]"));
}
