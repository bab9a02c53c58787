// The browser control on the offscreen platform: a page loads and reports its completion, its
// markup comes back, scripts run, a click on a watched id is reported and its default action
// (here: following a link) cancelled, no history is kept, and the page prints on a printer.
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

TEST(WebBrowser, LoadsReportsAndWatchesClicks)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/first.htm",
        "<html><body><form><input type=hidden name=F1 value='a&amp;b'></form>"
        "<a id=cmdClose href='closed.htm'>Close</a><a id=other href='second.htm'>Other</a></body></html>");
    TestEnv::writeBytes(dir + "/second.htm", "<html><body>second</body></html>");

    WebEngineModule module;
    const std::unique_ptr<WebBrowser> made(WebBrowser::create(module));
    ASSERT_NE(made, nullptr) << module.problem().toStdString();
    WebBrowser& browser = *made;
    EXPECT_EQ(browser.contextMenuPolicy(), Qt::NoContextMenu);
    browser.resize(400, 300);
    browser.show();
    browser.watchClicks({ "cmdClose" });
    QList<QUrl> asked;
    browser.setNavigationFilter([&](const QUrl& url, bool) {
        asked << url;
        return true;
    });
    QSignalSpy complete(&browser, &WebBrowser::documentComplete);
    QSignalSpy clicks(&browser, &WebBrowser::elementClicked);
    browser.navigate(QUrl::fromLocalFile(dir + "/first.htm"));
    ASSERT_TRUE(complete.wait(30000));
    EXPECT_TRUE(complete.at(0).at(0).toBool());

    QString html;
    browser.pageHtml([&](const QString& h) { html = h; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !html.isEmpty(); }, 60000)) << "never: !html.isEmpty()";
    EXPECT_TRUE(html.contains("name=\"F1\" value=\"a&amp;b\"")) << html.toStdString();

    QVariant title;
    browser.runScript("document.getElementById('other').textContent", [&](const QVariant& v) { title = v; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return title.isValid(); }, 60000)) << "never: title.isValid()";
    EXPECT_EQ(title.toString(), "Other");

    // The watched link reports its id and stays on the page: the click's default action, the
    // following of the link, is cancelled while the click is handled (a click sent by the page
    // itself tells so at once: dispatchEvent answers false for a cancelled event).
    browser.clickElement("cmdClose");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }, 60000)) << "clicks.size(): " << clicks.size();
    EXPECT_EQ(clicks.at(0).at(0).toString(), "cmdClose");
    QVariant followed;
    browser.runScript("document.getElementById('cmdClose').dispatchEvent("
                      "new MouseEvent('click', {bubbles: true, cancelable: true}))",
        [&](const QVariant& v) { followed = v; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return followed.isValid(); }, 60000)) << "never: followed.isValid()";
    EXPECT_EQ(followed, QVariant(false)) << "the watched link's default action was not cancelled";
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 2; }, 60000)) << "clicks.size(): " << clicks.size();

    // Another link is followed, without a history entry; it is the only page asked for since the
    // first: the watched link's was never asked for.
    browser.clickElement("other");
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.size() == 2; }, 60000)) << "complete.size(): " << complete.size();
    EXPECT_TRUE(browser.url().toString().endsWith("second.htm"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.at(0).toString().endsWith("first.htm"));
    EXPECT_TRUE(asked.at(1).toString().endsWith("second.htm"));
    EXPECT_TRUE(complete.at(1).at(0).toBool());
    EXPECT_EQ(clicks.size(), 2);
    auto* view = qobject_cast<QWebEngineView*>(browser.engineWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->history()->canGoBack());
}

// A page's alert, confirm and prompt carry the title of the window around the page, never the
// page's address, and show the page's text as written, not as markup.
TEST(WebBrowser, PageMessagesCarryTheWindowsTitleAndPlainText)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/page.htm", "<html><body>page</body></html>");
    QWidget window;
    window.setWindowTitle("Interview - Study <b>1</b>");
    auto* layout = new QVBoxLayout(&window);
    WebEngineModule module;
    WebBrowser* browser = WebBrowser::create(module, &window);
    ASSERT_NE(browser, nullptr) << module.problem().toStdString();
    layout->addWidget(browser);
    window.resize(400, 300);
    window.show();
    QSignalSpy complete(browser, &WebBrowser::documentComplete);
    browser->navigate(QUrl::fromLocalFile(dir + "/page.htm"));
    ASSERT_TRUE(complete.wait(30000));

    const struct {
        const char* script;
        bool accept;
        const char* result;
    } cases[] = {
        { "alert('Please answer <b>Q3</b>.'); 'shown'", true, "shown" },
        { "confirm('Please answer <b>Q3</b>.') ? 'yes' : 'no'", true, "yes" },
        { "confirm('Please answer <b>Q3</b>.') ? 'yes' : 'no'", false, "no" },
        { "prompt('Please answer <b>Q3</b>.', 'x') + '!'", true, "x!" },
        { "String(prompt('Please answer <b>Q3</b>.', 'x'))", false, "null" },
    };
    for (const auto& c : cases) {
        QString title;
        QString text;
        bool plain = false;
        // The message is modal: it is read and answered from inside its own loop.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            answer.stop();
            title = modal->windowTitle();
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                if (label->text().contains("Q3")) {
                    text = label->text();
                    plain = label->textFormat() == Qt::PlainText;
                }
            }
            // Answered as a user does: the message's OK or Cancel button, the prompt's OK or Escape.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(c.accept ? QMessageBox::Ok : QMessageBox::Cancel)->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                c.accept ? dialog->accept() : dialog->reject();
        });
        answer.start(50);
        QVariant result;
        browser->runScript(c.script, [&](const QVariant& v) { result = v; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.isValid(); }, 60000)) << "never: result.isValid()";
        EXPECT_EQ(result.toString(), c.result) << c.script;
        EXPECT_EQ(title, "Interview - Study <b>1</b>") << c.script;
        EXPECT_EQ(text, "Please answer <b>Q3</b>.") << c.script;
        EXPECT_TRUE(plain) << c.script;
    }
}

// The navigation filter sees every link the page follows; a refused one leaves the page shown.
TEST(WebBrowser, NavigationFilterCancelsRefusedLinks)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/first.htm",
        "<html><body><a id=stay href='first.htm?x=1'>Stay</a><a id=go href='second.htm'>Go</a></body></html>");
    TestEnv::writeBytes(dir + "/second.htm", "<html><body>second</body></html>");

    WebEngineModule module;
    const std::unique_ptr<WebBrowser> made(WebBrowser::create(module));
    ASSERT_NE(made, nullptr) << module.problem().toStdString();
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

    // The engine ends a refused navigation with a failed load of its own; once it has, the page
    // is known to stay and no completion to come of it.
    QSignalSpy engineLoads(browser.engineWidget(), SIGNAL(loadFinished(bool)));
    ASSERT_TRUE(engineLoads.isValid());
    browser.clickElement("stay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }, 60000)) << "asked.size(): " << asked.size();
    EXPECT_EQ(asked.at(1).query(), "x=1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return engineLoads.size() == 1; }, 60000))
        << "engineLoads.size(): " << engineLoads.size();
    EXPECT_FALSE(engineLoads.at(0).at(0).toBool());
    EXPECT_EQ(complete.size(), 1);
    EXPECT_FALSE(browser.url().hasQuery());

    browser.clickElement("go");
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.size() == 2; }, 60000)) << "complete.size(): " << complete.size();
    EXPECT_TRUE(browser.url().toString().endsWith("second.htm"));
}

// A window already on the screen takes a browser as it is: its native window stays the one it was
// shown with and stays a plain one, and the page is drawn into the window's own image. (Where the
// platform has OpenGL, a browser drawn through it would make Qt replace the native window: the
// openbox start test watches the main window for that on an X server.)
TEST(WebBrowser, AShownWindowTakesABrowserWithoutBeingMadeAgain)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/red.htm", "<html><body style='margin:0;background:#c80000'></body></html>");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WId shown = window.winId();

    WebEngineModule module;
    WebBrowser* browser = WebBrowser::create(module, &window);
    ASSERT_NE(browser, nullptr) << module.problem().toStdString();
    layout->addWidget(browser);
    QSignalSpy complete(browser, &WebBrowser::documentComplete);
    browser->navigate(QUrl::fromLocalFile(dir + "/red.htm"));
    ASSERT_TRUE(complete.wait(30000));
    QColor middle;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage drawn = window.grab().toImage();
            middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
            return middle.red() > 180 && middle.green() < 30 && middle.blue() < 30;
        },
        30000))
        << "the page was not drawn: " << middle.name().toStdString();
    EXPECT_EQ(window.winId(), shown);
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
}

// A module that cannot be loaded makes no control and says which file and why; the module of the
// program's folder makes one.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebEngineModule module(c.path);
        EXPECT_EQ(WebBrowser::create(module), nullptr);
        EXPECT_EQ(module.runCheck(), nullptr);
        EXPECT_TRUE(module.problem().startsWith("The built-in browser could not be loaded (" + c.path))
            << module.problem().toStdString();
    }
    WebEngineModule programs;
    const std::unique_ptr<WebBrowser> made(WebBrowser::create(programs));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(programs.problem(), "");
}

// The page printed by the engine on a printer writing a PDF file in the test root; a second print
// asked for while the first runs is refused at once.
TEST(WebBrowser, PrintsThePageOnThePrinter)
{
    const QString dir = TestEnv::freshDir("pages");
    TestEnv::writeBytes(dir + "/page.htm", "<html><body><h1>Printed page</h1></body></html>");
    WebEngineModule module;
    const std::unique_ptr<WebBrowser> made(WebBrowser::create(module));
    ASSERT_NE(made, nullptr) << module.problem().toStdString();
    WebBrowser& browser = *made;
    browser.resize(400, 300);
    browser.show();
    QSignalSpy complete(&browser, &WebBrowser::documentComplete);
    browser.navigate(QUrl::fromLocalFile(dir + "/page.htm"));
    ASSERT_TRUE(complete.wait(30000));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "/page.pdf");
    std::optional<bool> printed;
    std::optional<bool> second;
    browser.print(&printer, [&](bool ok) { printed = ok; });
    browser.print(&printer, [&](bool ok) { second = ok; });
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed.has_value(); }, 60000)) << "never: printed.has_value()";
    EXPECT_TRUE(*printed);
    QFile pdf(dir + "/page.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}
