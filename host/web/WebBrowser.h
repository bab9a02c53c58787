// The browser control of the windows that show web pages: a view of the browser engine that
// navigates without a history entry and without the browser cache, reports each completed
// document, gives the page's markup and runs scripts in a world of its own (the page's scripts
// cannot see them), and reports clicks on watched element ids with their default action
// cancelled. It has no context menu.
//
// The engine lives in libquorvexweb.so (WebEngineModule.h), loaded when the first control is
// made, so that the program starts without QtWebEngine's libraries. When the module cannot be
// loaded, create() makes no control and the module's problem() says why: the windows then show
// their pages without the engine.
//
// The control draws its page into the window's own image, as every other widget does (the
// engine's views use Qt Quick's software renderer): a window needs nothing from OpenGL, and a
// window already on the screen takes a control without change. A view drawn through OpenGL would
// turn its whole window into one composed through OpenGL, and Qt makes a shown window's native
// window again for that (it vanishes from the screen and comes back); only a window readied
// before its first paint, with OpenGL set up by then, would escape that.
#pragma once

#include "host/web/WebEngineModule.h"

#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

class WebBrowser : public QWidget {
    Q_OBJECT
public:
    // A new control with the parent, its view made by the module; nullptr when the module cannot
    // be loaded (module.problem() says why).
    static WebBrowser* create(WebEngineModule& module, QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Loads the address; the history keeps no entry and nothing is read from or written to a cache.
    void navigate(const QUrl& url);
    // Shows the markup, its relative addresses taken from baseUrl.
    void setHtml(const QString& html, const QUrl& baseUrl = QUrl());
    // The address of the page shown.
    QUrl url() const;
    // Loads the page again, reading nothing from the cache.
    void reload();
    // The markup of the page as it stands, handed to `done` once the page gives it.
    void pageHtml(std::function<void(const QString&)> done);
    // Runs the script in the browser's own world; `done` gets its result.
    void runScript(const QString& script, std::function<void(const QVariant&)> done = {});
    // A click on an element with one of these ids (the page's focused element, else the element
    // clicked) is reported through elementClicked and does nothing else.
    void watchClicks(const QSet<QString>& ids);
    // Asked before every navigation of the page or one of its frames (links, scripts, forms);
    // false cancels it and the page stays. Empty: every navigation goes ahead.
    using NavigationFilter = EngineView::NavigationFilter;
    void setNavigationFilter(NavigationFilter filter);
    // No scripts, no plugins and no reach from the page to other local files or the network.
    void restrictToDocument();
    // Prints the page on the printer, which must live until `done` is told whether it printed.
    void print(QPrinter* printer, std::function<void(bool ok)> done);
    // Clicks the element of the id as a user would (for scripted use and tests).
    void clickElement(const QString& id);
    // The engine's own widget inside the control (for tests).
    QWidget* engineWidget() const;

signals:
    // The top-level document finished loading (ok: without a load error).
    void documentComplete(bool ok);
    void elementClicked(const QString& id);

private:
    WebBrowser(WebEngineModule::CreateViewEntry createView, QWidget* parent);

    EngineView* mView = nullptr;
};
