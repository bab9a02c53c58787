// libquorvexweb.so: the browser engine's view and check over QtWebEngine, loaded by the program
// when a window first shows a page (see host/web/WebEngineModule.h). Only the two entry points
// are exported.
#include "host/web/WebEngineModule.h"

#include <QApplication>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QQuickWindow>
#include <QTimer>
#include <QUuid>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

namespace {

// The engine's views are Qt Quick scenes inside widgets; they draw through Qt Quick's software
// renderer into the window's own image, like the widgets around them, and Chromium draws the
// pages in software. Drawn through OpenGL instead, a view would turn the window it joins into a
// window composed through OpenGL, which Qt does by making a shown window's native window again:
// the window vanishes from the screen and comes back. Set before the first view or page; the
// check sets it as the views do, so that it tries what they will do.
void drawViewsInSoftware()
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// How long the check may take: the engine's first start reads its resources from disk, which
// a cold or busy machine makes slow.
constexpr int kCheckTimeoutMs = 60000;

// Passes the click messages of the view's own script on; everything else a page logs is
// dropped. Navigations pass the view's filter first.
class BrowserPage : public QWebEnginePage {
public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent, QString prefix,
        std::function<void(const QString&)> onClick, const EngineView::NavigationFilter* filter)
        : QWebEnginePage(profile, parent)
        , mPrefix(std::move(prefix))
        , mOnClick(std::move(onClick))
        , mFilter(filter)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!*mFilter || (*mFilter)(url, isMainFrame))
            return true;
        // QtWebEngine ends a refused main-frame navigation with a failed load of its own.
        if (isMainFrame)
            refusedLoads++;
        return false;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (message.startsWith(mPrefix) && mOnClick)
            mOnClick(message.mid(mPrefix.size()));
    }

    // The page's own messages (alert, confirm, prompt) carry the title of the window the page
    // shows in, not the page's address (a folder of the user's); their text is shown as written.
    void javaScriptAlert(const QUrl&, const QString& message) override
    {
        messageBox(QMessageBox::Information, message, QMessageBox::Ok);
    }

    bool javaScriptConfirm(const QUrl&, const QString& message) override
    {
        return messageBox(QMessageBox::Question, message, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }

    bool javaScriptPrompt(const QUrl&, const QString& message, const QString& proposed, QString* result) override
    {
        QInputDialog dialog(shownIn());
        dialog.setWindowTitle(windowTitle());
        dialog.setLabelText(message);
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        dialog.setTextValue(proposed);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (result)
            *result = dialog.textValue();
        return true;
    }

private:
    QWidget* shownIn() const { return QWebEngineView::forPage(this); }

    // The title of the nearest window (or document window) around the view; the program's name
    // when there is none.
    QString windowTitle() const
    {
        for (QWidget* w = shownIn(); w; w = w->parentWidget()) {
            if (!w->windowTitle().isEmpty())
                return w->windowTitle();
        }
        return QGuiApplication::applicationDisplayName();
    }

    int messageBox(QMessageBox::Icon icon, const QString& message, QMessageBox::StandardButtons buttons) const
    {
        QMessageBox box(icon, windowTitle(), message, buttons, shownIn());
        box.setTextFormat(Qt::PlainText);
        return box.exec();
    }

    QString mPrefix;
    std::function<void(const QString&)> mOnClick;
    const EngineView::NavigationFilter* mFilter;

public:
    int refusedLoads = 0;
};

// The view: navigation without a history entry and without the browser cache, each completed
// document reported, scripts run in a world of their own, clicks on watched ids reported with
// their default action cancelled, no context menu.
class WebEngineView final : public QWebEngineView, public EngineView {
public:
    WebEngineView(QWidget* parent, const Events& events)
        : QWebEngineView(parent)
        , mEvents(events)
        , mProfile(new QWebEngineProfile(this)) // no storage name: nothing is kept on disk
        , mToken(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        mProfile->setHttpCacheType(QWebEngineProfile::NoCache);
        mProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        const QString prefix = QLatin1String("quorvex-click ") + mToken + u' ';
        setPage(new BrowserPage(
            mProfile, this, prefix,
            [this](const QString& id) {
                if (mEvents.elementClicked)
                    mEvents.elementClicked(id);
            },
            &mFilter));
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            auto* browserPage = static_cast<BrowserPage*>(page());
            if (!ok && browserPage->refusedLoads > 0) {
                browserPage->refusedLoads--;
                return;
            }
            if (ok)
                browserPage->refusedLoads = 0;
            page()->history()->clear();
            if (mEvents.documentComplete)
                mEvents.documentComplete(ok);
        });
        connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
            if (auto done = std::exchange(mPrintDone, nullptr))
                done(ok);
        });
    }

    ~WebEngineView() override
    {
        mEvents = {};
        // The page must go before its profile.
        delete page();
    }

    QWidget* widget() override { return this; }
    void navigate(const QUrl& url) override { load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override { QWebEngineView::setHtml(html, baseUrl); }
    QUrl url() const override { return QWebEngineView::url(); }
    void reload() override { triggerPageAction(QWebEnginePage::ReloadAndBypassCache); }
    void setNavigationFilter(NavigationFilter filter) override { mFilter = std::move(filter); }

    void pageHtml(std::function<void(const QString&)> done) override
    {
        page()->toHtml([done = std::move(done)](const QString& html) { done(html); });
    }

    void runScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (done)
            page()->runJavaScript(
                script, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& v) { done(v); });
        else
            page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }

    void watchClicks(const QSet<QString>& ids) override
    {
        mWatched = ids;
        installClickScript();
    }

    void print(QPrinter* printer, std::function<void(bool ok)> done) override
    {
        // One print at a time: the engine refuses a second while the first is laid out.
        if (mPrintDone) {
            if (done)
                done(false);
            return;
        }
        mPrintDone = done ? std::move(done) : [](bool) {};
        QWebEngineView::print(printer);
    }

    void restrictToDocument() override
    {
        QWebEngineSettings* settings = page()->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    }

private:
    void installClickScript()
    {
        QWebEngineScriptCollection& scripts = page()->scripts();
        for (const QWebEngineScript& s : scripts.find(QStringLiteral("quorvex-clicks")))
            scripts.remove(s);
        QJsonArray ids;
        for (const QString& id : std::as_const(mWatched))
            ids.append(id);
        const QString idList = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
        const QString prefix
            = QString::fromUtf8(QJsonDocument(QJsonArray { QLatin1String("quorvex-click ") + mToken + u' ' })
                                    .toJson(QJsonDocument::Compact));
        QWebEngineScript script;
        script.setName(QStringLiteral("quorvex-clicks"));
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(QLatin1String("(function(){var ids=") + idList + QLatin1String(";var prefix=") + prefix
            + QLatin1String("[0];document.addEventListener('click',function(e){"
                            "var a=document.activeElement;var id=(a&&a.id&&ids.indexOf(a.id)>=0)?a.id:"
                            "(e.target&&e.target.id?e.target.id:'');"
                            "if(ids.indexOf(id)<0)return;e.preventDefault();e.stopPropagation();"
                            "console.log(prefix+id);},true);})()"));
        scripts.insert(script);
    }

    Events mEvents;
    QWebEngineProfile* mProfile;
    QSet<QString> mWatched;
    NavigationFilter mFilter;
    QString mToken; // marks the click messages of our own script
    std::function<void(bool)> mPrintDone; // set while a print runs
};

} // namespace

extern "C" __attribute__((visibility("default"))) EngineView* quorvexweb_create_view(
    QWidget* parent, const EngineView::Events* events)
{
    drawViewsInSoftware();
    return new WebEngineView(parent, events ? *events : EngineView::Events {});
}

// The check: an off-screen page loads a blank document; 0 when it loaded. The caller has made
// the application object.
extern "C" __attribute__((visibility("default"))) int quorvexweb_run_check(int, char**)
{
    drawViewsInSoftware();
    int result = 2;
    QWebEngineProfile profile; // no storage name: nothing is written to disk
    QWebEnginePage page(&profile);
    QObject::connect(&page, &QWebEnginePage::loadFinished, qApp, [&](bool ok) {
        result = ok ? 0 : 1;
        QCoreApplication::exit(result);
    });
    QTimer::singleShot(kCheckTimeoutMs, qApp, [] { QCoreApplication::exit(3); });
    page.setHtml(QStringLiteral("<p>ok</p>"));
    QCoreApplication::exec();
    return result;
}
