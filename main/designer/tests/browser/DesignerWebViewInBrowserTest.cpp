// The designer's Web view in QtWebEngine, offscreen: the questionnaire's preview page, as the
// view writes it, shows the questions, and neither the page's scripts nor the console report an
// error.
#include "designer/tests/DesignerTestSupport.h"

#include "designer/DesignerWebBrowser.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"
#include "model/Questionnaire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace DesignerTest;

namespace {

class DesignerWebViewInBrowser : public DesignerFixture {
protected:
    WebEngineModule browserModule;
};

// Runs the script in the page's own world and gives its result, waiting for it.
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

TEST_F(DesignerWebViewInBrowser, ShowsTheQuestionsWithoutAnError)
{
    services().makeBrowser = [this](QWidget* parent) -> std::unique_ptr<DesignerBrowser> {
        return std::make_unique<DesignerWebBrowser>(browserModule, parent);
    };
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(richQuestionnaire()));
    w->resize(900, 700);
    w->show();
    auto* browser = w->findChild<WebBrowser*>(QStringLiteral("WebPreview"));
    ASSERT_NE(browser, nullptr) << browserModule.problem().toStdString();
    auto* view = qobject_cast<QWebEngineView*>(browser->engineWidget());
    ASSERT_NE(view, nullptr);
    // Every error of the page's scripts and every console error is kept in the page.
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
    ASSERT_TRUE(loaded.last().at(0).toBool());
    const QString text = evaluate(*view, QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Do you agree?"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Colours"))) << text.toStdString();
    EXPECT_EQ(evaluate(*view, QStringLiteral("JSON.stringify(window.__errors)")).toString(), "[]");
    // The recorder is there: an error now would have been seen.
    EXPECT_EQ(evaluate(*view, QStringLiteral("console.error('probe'); JSON.stringify(window.__errors)")).toString(),
        "[\"probe\"]");
    EXPECT_TRUE(w->views().canPrintPreview());
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w->grab().save(QDir(out).filePath(QStringLiteral("designer-web-browser.png")));
}

// A question typed as two paragraphs with an empty one between them shows the empty line on
// its page: the text of its second part stands two lines below its first, where the two parts of
// a question typed without the empty paragraph stand one line apart.
TEST_F(DesignerWebViewInBrowser, AnEmptyLineTypedInAQuestionShowsOnThePage)
{
    services().makeBrowser = [this](QWidget* parent) -> std::unique_ptr<DesignerBrowser> {
        return std::make_unique<DesignerWebBrowser>(browserModule, parent);
    };
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    w->TXNormal().setSelText(
        QStringLiteral("Q. Spaced\nFirst part of the question.\n\nSecond part of the "
                       "question.\n\tm Yes\n\tm No\nQ. Close\nThird part.\nFourth part.\n\tm Yes"));
    w->resize(900, 700);
    w->show();
    auto* browser = w->findChild<WebBrowser*>(QStringLiteral("WebPreview"));
    ASSERT_NE(browser, nullptr) << browserModule.problem().toStdString();
    auto* view = qobject_cast<QWebEngineView*>(browser->engineWidget());
    ASSERT_NE(view, nullptr);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    w->views().TabView()->setCurrentIndex(DesignerViewSet::WebView);
    for (int i = 0; i < 400 && !(loaded.count() > 0 && view->url().isLocalFile()); ++i)
        QTest::qWait(25);
    ASSERT_TRUE(view->url().isLocalFile()) << view->url().toString().toStdString();
    ASSERT_EQ(w->questionnaire()->Questions()->Count(), 2);
    EXPECT_EQ(w->questionnaire()->Questions()->Item(1)->Body(),
        QStringLiteral("First part of the question.<br /><br />Second part of the question."));

    // The top of each part's text on the page, in pixels.
    const QString tops = evaluate(*view, QStringLiteral(R"JS((function () {
  function top(text) {
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), node;
    while ((node = walker.nextNode())) {
      var at = node.nodeValue.indexOf(text);
      if (at >= 0) {
        var range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + text.length);
        return range.getBoundingClientRect().top;
      }
    }
    return null;
  }
  return JSON.stringify([top('First part'), top('Second part'), top('Third part'), top('Fourth part')]);
})())JS"))
                             .toString();
    const QJsonArray at = QJsonDocument::fromJson(tops.toUtf8()).array();
    ASSERT_EQ(at.size(), 4) << tops.toStdString();
    for (const QJsonValue& v : at)
        ASSERT_TRUE(v.isDouble()) << tops.toStdString();
    const double spaced = at.at(1).toDouble() - at.at(0).toDouble();
    const double close = at.at(3).toDouble() - at.at(2).toDouble();
    EXPECT_GT(close, 0) << tops.toStdString();
    EXPECT_GT(spaced, 1.6 * close) << "the empty line takes a line of its own: " << tops.toStdString();
    EXPECT_LT(spaced, 2.4 * close) << tops.toStdString();
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w->grab().save(QDir(out).filePath(QStringLiteral("designer-web-empty-line.png")));
}

} // namespace
