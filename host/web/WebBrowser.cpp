#include "host/web/WebBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

WebBrowser* WebBrowser::create(WebEngineModule& module, QWidget* parent)
{
    const WebEngineModule::CreateViewEntry createView = module.createView();
    if (!createView)
        return nullptr;
    return new WebBrowser(createView, parent);
}

WebBrowser::WebBrowser(WebEngineModule::CreateViewEntry createView, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser"));
    setContextMenuPolicy(Qt::NoContextMenu);
    EngineView::Events events;
    events.documentComplete = [this](bool ok) { emit documentComplete(ok); };
    events.elementClicked = [this](const QString& id) { emit elementClicked(id); };
    mView = createView(this, &events);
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
