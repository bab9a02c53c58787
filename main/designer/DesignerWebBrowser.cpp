/*
 * Puts the browser engine's view behind the interface the designer's Web and XML pages use. If the
 * engine gives no view, a label with the reason takes its place: navigation and reload then do
 * nothing, the location name is empty and printing throws. Printing goes through the printer of
 * the common dialog.
 */
#include "DesignerWebBrowser.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/web/WebBrowser.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

DesignerWebBrowser::DesignerWebBrowser(WebEngineModule& browserModule, QWidget* parent)
    : mView(WebBrowser::create(browserModule, parent))
{
    if (!mView) {
        mMissing = new QLabel(
            QLatin1String("This view needs the browser engine, which could not be loaded: ") + browserModule.problem(),
            parent);
        mMissing->setWordWrap(true);
        mMissing->setAlignment(Qt::AlignCenter);
        return;
    }
    // pageLoaded is looked up at each signal, so it can be set after construction, as
    // DesignerViewSet does. It is called whatever the signal's argument says.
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
    // Apart from "about:", the address is taken as a local file path, not as a URL.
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

void DesignerWebBrowser::printCommand(PrintCommand command, bool prompt)
{
    if (!mView)
        throw AppError(Rt::ErrPrinter, QStringLiteral("The page cannot be printed without the browser engine."));
    CommonDialog& cd = CmnDlg();
    QPrinter& printer = cd.printer();
    switch (command) {
    case PrintCommand::PageSetup: {
        // The flags are put back afterwards, so this choice does not carry over to the dialog's
        // next use.
        const int32_t flags = cd.Flags;
        cd.Flags = CommonDialog::PrintSetup;
        cd.CancelError = false;
        cd.ShowPrinter();
        cd.Flags = flags;
        return;
    }
    case PrintCommand::PrintPreview: {
        QPrintPreviewDialog preview(&printer, mView->window());
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter* target) {
            // The preview draws at once; the engine prints in its own time.
            QEventLoop wait;
            mView->print(target, [&wait](bool) { wait.quit(); });
            // Returning before the engine has finished would leave the preview with incomplete
            // pages.
            wait.exec();
        });
        preview.exec();
        return;
    }
    case PrintCommand::Print:
        if (prompt) {
            cd.Flags = CommonDialog::HidePrintToFile | CommonDialog::NoSelection;
            cd.Copies = 1;
            const bool confirmed = Prompt_Printer();
            cd.CancelError = false;
            if (!confirmed)
                return;
        }
        // Nothing waits here, so the printer has to outlive this call until the engine is done.
        mView->print(&printer, {});
        return;
    }
}
