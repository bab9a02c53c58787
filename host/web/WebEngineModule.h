// The browser engine's module, libquorvexweb.so, as both the program and the module see it. The
// module carries everything that links QtWebEngine (the engine view and the engine's check), so
// that the program loads QtWebEngine's libraries only when a window first shows a page. This
// header includes no QtWebEngine header: the windows reach the view through EngineView, and the
// module's two entry points are plain C functions found by name.
#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class ProgramModule;
class QPrinter;
class QWidget;

// A web view as the module makes it. It lives as long as its widget; the widget's parent owns it.
class EngineView {
public:
    using NavigationFilter = std::function<bool(const QUrl& url, bool mainFrame)>;
    struct Events {
        std::function<void(bool ok)> documentComplete; // the top-level document finished loading
        std::function<void(const QString& id)> elementClicked; // a watched element was clicked
    };

    virtual QWidget* widget() = 0;
    virtual void navigate(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual QUrl url() const = 0;
    // Loads the page again, reading nothing from the cache.
    virtual void reload() = 0;
    virtual void pageHtml(std::function<void(const QString&)> done) = 0;
    virtual void runScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void watchClicks(const QSet<QString>& ids) = 0;
    virtual void setNavigationFilter(NavigationFilter filter) = 0;
    // No scripts, no plugins and no reach from the page to local files or the network.
    virtual void restrictToDocument() = 0;
    // Prints the page on the printer, which must live until `done` is told whether it printed.
    virtual void print(QPrinter* printer, std::function<void(bool ok)> done) = 0;

protected:
    ~EngineView() = default; // deleted through its widget only
};

// The module as the program loads it. The program's composition root makes one and hands it to
// every window that makes a browser control (and the engine's check makes its own); a test names
// a missing file through its own.
class WebEngineModule {
public:
    // Makes a view, a child of the parent, that reports through the events.
    using CreateViewEntry = EngineView* (*)(QWidget* parent, const EngineView::Events* events);
    static constexpr const char* kCreateViewEntry = "quorvexweb_create_view";
    // Runs the engine's check in a process of its own (see BrowserEngine::runCheck).
    using RunCheckEntry = int (*)(int argc, char** argv);
    static constexpr const char* kRunCheckEntry = "quorvexweb_run_check";

    // The module at the path (a test's); empty: libquorvexweb.so in the program's folder.
    explicit WebEngineModule(QString path = QString());
    ~WebEngineModule();
    WebEngineModule(const WebEngineModule&) = delete;
    WebEngineModule& operator=(const WebEngineModule&) = delete;

    QString libraryPath() const;

    // Loads the module at first use (it stays loaded: QtWebEngine cannot be unloaded) and gives
    // the entry; nullptr when it cannot be loaded, with the reason in problem().
    CreateViewEntry createView();
    RunCheckEntry runCheck();
    // Why the module could not be loaded, in a user's words; "" once it loaded.
    QString problem() const;

private:
    QFunctionPointer resolve(const char* entry);

    const std::unique_ptr<ProgramModule> mModule;
};
