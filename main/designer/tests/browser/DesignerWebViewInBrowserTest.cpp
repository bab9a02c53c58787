// The designer's Web view in QtWebEngine, offscreen: the questionnaire's preview page, as the
// view writes it, shows the questions, and neither the page's scripts nor the console report an
// error.
#include "designer/tests/DesignerTestSupport.h"

#include "designer/DesignerWebBrowser.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace DesignerTest;

namespace {

class DesignerWebViewInBrowser : public DesignerFixture { };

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
    designerServices().makeBrowser = [](QWidget* parent) -> std::unique_ptr<DesignerBrowser> {
        return std::make_unique<DesignerWebBrowser>(parent);
    };
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(richQuestionnaire()));
    w->resize(900, 700);
    w->show();
    auto* browser = w->findChild<WebBrowser*>(QStringLiteral("WebPreview"));
    ASSERT_NE(browser, nullptr) << WebBrowser::moduleProblem().toStdString();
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

    w->TabView()->setCurrentIndex(QuestionnaireDesigner::WebView);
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
    EXPECT_TRUE(w->canPrintPreview());
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w->grab().save(QDir(out).filePath(QStringLiteral("designer-web-browser.png")));
}

} // namespace
