#include "platform/PlatformUi.h"

#include "host/AppEnvironment.h"
#include "platform/PlatformDialogs.h"
#include "platform/ProgressDialog.h"

#include <QGuiApplication>

void installPlatformUi()
{
    AppUi& ui = appUi();
    ui.setWaitCursor = [](bool wait) {
        if (wait) {
            if (!QGuiApplication::overrideCursor())
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
    };
    ui.hideProgress = [] { ProgressDialog::instance().Af_Hide(); };
    installPlatformDialogs();
}
