// The library dialog's preview in QtWebEngine, offscreen: a question of the shipped library is
// written as its preview page and shown by the browser control, with scripts off, and a link in
// the page leads nowhere.
#include "model/tests/FileTestSupport.h"
#include "model/tests/QuestionnaireOpeningFake.h"

#include "host/HostPaths.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "ruledialogs/LibraryBrowserPreview.h"
#include "ruledialogs/LibraryDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class LibraryPreviewInBrowserTest : public FileTest::FileFixture { };

// Runs the script in the page and gives its result, waiting for it.
QVariant evaluate(QWebEngineView& view, const QString& script)
{
    // Both locals are written from the callback by reference. The flag is separate from the result
    // because a script may rightly yield an invalid QVariant, which would look the same as no
    // answer yet.
    QVariant result;
    bool done = false;
    // The script runs in the application world because the page has JavaScript switched off, and
    // that setting governs only the page's own world.
    view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    // The answer arrives through the event loop, so the wait has to keep it turning: at most 200
    // turns of 25 ms, about five seconds.
    for (int i = 0; i < 200 && !done; ++i)
        QTest::qWait(25);
    EXPECT_TRUE(done) << script.toStdString();
    return result;
}

TEST_F(LibraryPreviewInBrowserTest, AQuestionOfTheShippedLibraryShowsAsAPage)
{
    RichText target;
    // Declared before the dialog, whose preview factory holds it by reference, so that it is
    // destroyed after the dialog.
    WebEngineModule browserModule;
    LibraryDialog dialog(prompts(), OpeningTest::idleOpening(), nullptr,
        [&](QWidget* parent) { return makeLibraryBrowserPreview(browserModule, parent); });
    ASSERT_TRUE(dialog.OpenLibrary(target));
    auto* browser = dialog.findChild<WebBrowser*>(QStringLiteral("HtmlPreview"));
    ASSERT_NE(browser, nullptr) << browserModule.problem().toStdString();
    auto* view = qobject_cast<QWebEngineView*>(browser->engineWidget());
    ASSERT_NE(view, nullptr);
    // The spy is attached before the click, so that the load the click starts cannot be missed.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    dialog.resize(900, 560);

    QListWidget& list = dialog.questionList();
    const QList<QListWidgetItem*> found = list.findItems(QStringLiteral("Employment status"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
    const QUrl page = QUrl::fromLocalFile(QDir(appData().TempDir).filePath(QStringLiteral("library.htm")));
    // The address is awaited first, for up to ten seconds, because a finished load alone could
    // belong to a page shown earlier.
    for (int i = 0; i < 400 && view->url() != page; ++i)
        QTest::qWait(25);
    ASSERT_EQ(view->url(), page);
    // The address can change before the page has finished loading. The count is tested first since
    // last() needs a non-empty list; argument 0 of loadFinished tells whether the load succeeded.
    for (int i = 0; i < 400 && !(loaded.count() > 0 && loaded.last().at(0).toBool() && view->url() == page); ++i)
        QTest::qWait(25);

    const QString text = evaluate(*view, QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employment status"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Self-employed"))) << text.toStdString();
    // Counting the inputs shows that the choices became form controls and not merely text.
    EXPECT_EQ(evaluate(*view, QStringLiteral("document.querySelectorAll('input[type=radio]').length")).toInt(), 6);
    EXPECT_FALSE(view->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));

    // A link the page might carry goes nowhere.
    const int before = loaded.count();
    // A script that sets the location stands in for the click on a link.
    view->page()->runJavaScript(
        QStringLiteral("location.href='https://example.com/'"), QWebEngineScript::ApplicationWorld);
    // A refused navigation need not give any signal to wait for, so a fixed half second is
    // allowed.
    QTest::qWait(500);
    EXPECT_EQ(view->url(), page);
    // One more finished load is tolerated, as the engine may report the refused navigation too;
    // the address above is what must not change.
    EXPECT_LE(loaded.count(), before + 1);

    DialogTest::screenshot(dialog, QStringLiteral("library-dialog.png"));
    dialog.cmdCancel_Click();
}

// Without the browser engine's module the dialog still opens and lists the library's questions;
// the preview's place says why it stays empty.
TEST_F(LibraryPreviewInBrowserTest, WithoutTheEngineModuleThePreviewSaysWhy)
{
    // Nothing here creates this file in the temporary folder, so the module has nothing to load.
    const QString missing = QDir(appData().TempDir).filePath(QStringLiteral("libquorvexweb.so"));
    WebEngineModule missingModule(missing);
    RichText target;
    LibraryDialog dialog(prompts(), OpeningTest::idleOpening(), nullptr,
        [&](QWidget* parent) { return makeLibraryBrowserPreview(missingModule, parent); });
    ASSERT_TRUE(dialog.OpenLibrary(target));
    dialog.resize(900, 560);
    EXPECT_EQ(dialog.findChild<WebBrowser*>(), nullptr);
    // The label bears the same object name as the browser control would, so the type in the lookup
    // tells which of the two was made.
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("HtmlPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->text().startsWith(QStringLiteral("The question cannot be previewed here: ")));
    EXPECT_TRUE(preview->text().contains(missing)) << preview->text().toStdString();
    EXPECT_GT(dialog.questionList().count(), 0);
    DialogTest::screenshot(dialog, QStringLiteral("library-dialog-no-browser.png"));
    dialog.cmdCancel_Click();
}

} // namespace
