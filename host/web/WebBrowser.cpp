#include "host/web/WebBrowser.h"

#include "host/web/BrowserEngine.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QVBoxLayout>

WebBrowser* WebBrowser::create(QWidget* parent)
{
    if (!WebEngineModule::createView())
        return nullptr;
    return new WebBrowser(parent);
}

QString WebBrowser::moduleProblem()
{
    return WebEngineModule::problem();
}

QString WebBrowser::graphicsLayerProblem()
{
    const QString platform = QGuiApplication::platformName();
    // Qt's platforms that draw every window into memory: they may make an OpenGL context (the
    // off-screen one does where an X server is at hand), but cannot show a child drawn by it.
    static constexpr const char* kMemoryOnly[] = { "offscreen", "minimal", "linuxfb", "vnc", "directfb" };
    for (const char* name : kMemoryOnly)
        if (platform == QLatin1String(name))
            return QLatin1String("The window platform \"") + platform
                + QLatin1String("\" draws windows into memory only and cannot show a part drawn through OpenGL.");
    // The context that the program's web views share is made with the application object; a
    // program without it tries one of its own.
    bool made = false;
    if (QOpenGLContext* shared = QOpenGLContext::globalShareContext())
        made = shared->isValid();
    else
        made = QOpenGLContext().create();
    if (!made)
        return QLatin1String("The window platform \"") + platform + QLatin1String("\" gives no OpenGL.");
    return QString();
}

QString WebBrowser::prepareTopLevel(QWidget* window)
{
    if (!window || BrowserEngine::state() == BrowserEngine::State::Unavailable
        || window->findChild<QOpenGLWidget*>(QStringLiteral("BrowserSurface"), Qt::FindDirectChildrenOnly))
        return QString();
    QString problem = graphicsLayerProblem();
    if (!problem.isEmpty())
        return problem;
    // The window's native window takes its kind from its children when it is made: a child that
    // draws through the graphics layer, hidden and never drawn, is enough.
    auto* surface = new QOpenGLWidget(window);
    surface->setObjectName(QStringLiteral("BrowserSurface"));
    surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    surface->setFocusPolicy(Qt::NoFocus);
    surface->hide();
    return QString();
}

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser"));
    setContextMenuPolicy(Qt::NoContextMenu);
    EngineView::Events events;
    events.documentComplete = [this](bool ok) { emit documentComplete(ok); };
    events.elementClicked = [this](const QString& id) { emit elementClicked(id); };
    mView = WebEngineModule::createView()(this, &events);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView->widget());
    setFocusProxy(mView->widget());
}

WebBrowser::~WebBrowser()
{
    // The view reports to this object: it goes first.
    delete mView->widget();
}

void WebBrowser::navigate(const QUrl& url)
{
    mView->navigate(url);
}

void WebBrowser::setHtml(const QString& html, const QUrl& baseUrl)
{
    mView->setHtml(html, baseUrl);
}

QUrl WebBrowser::url() const
{
    return mView->url();
}

void WebBrowser::reload()
{
    mView->reload();
}

void WebBrowser::pageHtml(std::function<void(const QString&)> done)
{
    mView->pageHtml(std::move(done));
}

void WebBrowser::runScript(const QString& script, std::function<void(const QVariant&)> done)
{
    mView->runScript(script, std::move(done));
}

void WebBrowser::watchClicks(const QSet<QString>& ids)
{
    mView->watchClicks(ids);
}

void WebBrowser::setNavigationFilter(NavigationFilter filter)
{
    mView->setNavigationFilter(std::move(filter));
}

void WebBrowser::restrictToDocument()
{
    mView->restrictToDocument();
}

void WebBrowser::print(QPrinter* printer, std::function<void(bool ok)> done)
{
    mView->print(printer, std::move(done));
}

QWidget* WebBrowser::engineWidget() const
{
    return mView->widget();
}

void WebBrowser::clickElement(const QString& id)
{
    const QString idText = QString::fromUtf8(QJsonDocument(QJsonArray { id }).toJson(QJsonDocument::Compact));
    runScript(QLatin1String("(function(){var e=document.getElementById(") + idText
        + QLatin1String("[0]);if(e){if(e.focus)e.focus();e.click();}})()"));
}
