#include "DesignerWebBrowser.h"

#include "host/web/WebBrowser.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

DesignerWebBrowser::DesignerWebBrowser(QWidget* parent)
    : mView(WebBrowser::create(parent))
{
    if (!mView) {
        mMissing = new QLabel(QLatin1String("This view needs the browser engine, which could not be loaded: ")
                + WebBrowser::moduleProblem(),
            parent);
        mMissing->setWordWrap(true);
        mMissing->setAlignment(Qt::AlignCenter);
        return;
    }
    QObject::connect(mView.data(), &WebBrowser::documentComplete, mView.data(), [this](bool) {
        if (pageLoaded)
            pageLoaded();
    });
}

DesignerWebBrowser::~DesignerWebBrowser() = default;

QWidget* DesignerWebBrowser::widget()
{
    return mView ? static_cast<QWidget*>(mView.data()) : mMissing.data();
}

void DesignerWebBrowser::navigate(const QString& address)
{
    if (mView)
        mView->navigate(
            address == QLatin1String("about:") ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(address));
}

void DesignerWebBrowser::reload()
{
    if (mView)
        mView->reload();
}

QString DesignerWebBrowser::locationName() const
{
    return mView ? QFileInfo(mView->url().path()).fileName() : QString();
}
