#include "host/web/WebBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// Passes the click messages of the browser's own script on; everything else a page logs is
// dropped. Navigations pass the browser's filter first.
class BrowserPage : public QWebEnginePage {
public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent, QString prefix,
        std::function<void(const QString&)> onClick, const WebBrowser::NavigationFilter* filter)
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
        if (message.startsWith(mPrefix))
            mOnClick(message.mid(mPrefix.size()));
    }

private:
    QString mPrefix;
    std::function<void(const QString&)> mOnClick;
    const WebBrowser::NavigationFilter* mFilter;

public:
    int refusedLoads = 0;
};

} // namespace

WebBrowser::WebBrowser(QWidget* parent)
    : QWebEngineView(parent)
    , mProfile(new QWebEngineProfile(this)) // no storage name: nothing is kept on disk
    , mToken(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("WebBrowser"));
    mProfile->setHttpCacheType(QWebEngineProfile::NoCache);
    mProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    const QString prefix = QLatin1String("quorvex-click ") + mToken + u' ';
    setPage(new BrowserPage(
        mProfile, this, prefix, [this](const QString& id) { emit elementClicked(id); }, &mFilter));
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
        emit documentComplete(ok);
    });
}

WebBrowser::~WebBrowser()
{
    // The page must go before its profile.
    delete page();
}

void WebBrowser::navigate(const QUrl& url)
{
    load(url);
}

void WebBrowser::setNavigationFilter(NavigationFilter filter)
{
    mFilter = std::move(filter);
}

void WebBrowser::pageHtml(std::function<void(const QString&)> done)
{
    page()->toHtml([done = std::move(done)](const QString& html) { done(html); });
}

void WebBrowser::runScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (done)
        page()->runJavaScript(
            script, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& v) { done(v); });
    else
        page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void WebBrowser::watchClicks(const QSet<QString>& ids)
{
    mWatched = ids;
    installClickScript();
}

void WebBrowser::clickElement(const QString& id)
{
    const QString idText = QString::fromUtf8(QJsonDocument(QJsonArray { id }).toJson(QJsonDocument::Compact));
    runScript(QLatin1String("(function(){var e=document.getElementById(") + idText
        + QLatin1String("[0]);if(e){if(e.focus)e.focus();e.click();}})()"));
}

void WebBrowser::installClickScript()
{
    QWebEngineScriptCollection& scripts = page()->scripts();
    for (const QWebEngineScript& s : scripts.find(QStringLiteral("quorvex-clicks")))
        scripts.remove(s);
    QJsonArray ids;
    for (const QString& id : std::as_const(mWatched))
        ids.append(id);
    const QString idList = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
    const QString prefix = QString::fromUtf8(
        QJsonDocument(QJsonArray { QLatin1String("quorvex-click ") + mToken + u' ' }).toJson(QJsonDocument::Compact));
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
