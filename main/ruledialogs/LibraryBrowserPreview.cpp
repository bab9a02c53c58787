#include "ruledialogs/LibraryBrowserPreview.h"

#include "host/web/WebBrowser.h"

#include <QLabel>

namespace {

class LibraryBrowserPreview : public IHtmlPreview {
public:
    LibraryBrowserPreview(WebEngineModule& browserModule, QWidget* parent)
        : mBrowser(WebBrowser::create(browserModule, parent))
    {
        if (!mBrowser) {
            // Without the browser engine the dialog still inserts questions; it only cannot
            // show them.
            auto* label = new QLabel(
                QLatin1String("The question cannot be previewed here: ") + browserModule.problem(), parent);
            label->setWordWrap(true);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            label->setMargin(12);
            mWidget = label;
            return;
        }
        mWidget = mBrowser;
        mBrowser->setObjectName(QStringLiteral("HtmlPreview"));
        mBrowser->restrictToDocument();
        // Only the page the dialog navigates to: a link in a question leads nowhere.
        mBrowser->setNavigationFilter([this](const QUrl& url, bool) { return url == mAllowed; });
    }

    QWidget* widget() override { return mWidget; }
    void navigate(const QUrl& url) override
    {
        mAllowed = url;
        if (mBrowser)
            mBrowser->navigate(url);
    }

private:
    WebBrowser* mBrowser;
    QWidget* mWidget;
    QUrl mAllowed;
};

} // namespace

std::unique_ptr<IHtmlPreview> makeLibraryBrowserPreview(WebEngineModule& browserModule, QWidget* parent)
{
    return std::make_unique<LibraryBrowserPreview>(browserModule, parent);
}
