// The browser control of the windows that show web pages: a QtWebEngine view that navigates
// without a history entry and without the browser cache, reports each completed document, gives
// the page's markup and runs scripts in a world of its own (the page's scripts cannot see them),
// and reports clicks on watched element ids with their default action cancelled. It has no
// context menu.
#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;

class WebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Loads the address; the history keeps no entry and nothing is read from or written to a cache.
    void navigate(const QUrl& url);
    // The markup of the page as it stands, handed to `done` once the page gives it.
    void pageHtml(std::function<void(const QString&)> done);
    // Runs the script in the browser's own world; `done` gets its result.
    void runScript(const QString& script, std::function<void(const QVariant&)> done = {});
    // A click on an element with one of these ids (the page's focused element, else the element
    // clicked) is reported through elementClicked and does nothing else.
    void watchClicks(const QSet<QString>& ids);
    // Asked before every navigation of the page or one of its frames (links, scripts, forms);
    // false cancels it and the page stays. Empty: every navigation goes ahead.
    using NavigationFilter = std::function<bool(const QUrl& url, bool mainFrame)>;
    void setNavigationFilter(NavigationFilter filter);
    // Clicks the element of the id as a user would (for scripted use and tests).
    void clickElement(const QString& id);

signals:
    // The top-level document finished loading (ok: without a load error).
    void documentComplete(bool ok);
    void elementClicked(const QString& id);

private:
    void installClickScript();

    QWebEngineProfile* mProfile;
    QSet<QString> mWatched;
    NavigationFilter mFilter;
    QString mToken; // marks the click messages of our own script
};
