#include "platform/PlatformUi.h"

#include "host/AppEnvironment.h"
#include "platform/ProgressDialog.h"

#include <QGuiApplication>

AppUi platformUi()
{
    AppUi ui;
    ui.setWaitCursor = [](bool wait) {
        if (wait) {
            if (!QGuiApplication::overrideCursor())
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
    };
    ui.openProgress = [](const QString& title, const QString& message, bool allowCancel) {
        ProgressDialog::instance().Af_Open(title, message, allowCancel);
    };
    ui.setProgress = [](double fraction) { ProgressDialog::instance().SetPercentComplete(float(fraction)); };
    ui.setProgressMessage = [](const QString& message) { ProgressDialog::instance().SetMessageLabel(message); };
    ui.progressCancelled = [] { return ProgressDialog::instance().Cancelled; };
    ui.hideProgress = [] { ProgressDialog::instance().Af_Hide(); };
    return ui;
}
