#include "ruledialogs/LibraryBrowserPreview.h"

#include "host/web/WebBrowser.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

class LibraryBrowserPreview : public IHtmlPreview {
public:
    explicit LibraryBrowserPreview(QWidget* parent)
        : mBrowser(new WebBrowser(parent))
    {
        mBrowser->setObjectName(QStringLiteral("HtmlPreview"));
        QWebEngineSettings* settings = mBrowser->page()->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        // Only the page the dialog navigates to: a link in a question leads nowhere.
        mBrowser->setNavigationFilter([this](const QUrl& url, bool) { return url == mAllowed; });
    }

    QWidget* widget() override { return mBrowser; }
    void navigate(const QUrl& url) override
    {
        mAllowed = url;
        mBrowser->navigate(url);
    }

private:
    WebBrowser* mBrowser;
    QUrl mAllowed;
};

} // namespace

std::unique_ptr<IHtmlPreview> makeLibraryBrowserPreview(QWidget* parent)
{
    return std::make_unique<LibraryBrowserPreview>(parent);
}
