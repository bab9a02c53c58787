/*
 * Connects the AppUi callbacks for the wait cursor and the progress window to Qt. The progress
 * callbacks share one accessor and keep no state of their own.
 */
#include "platform/PlatformUi.h"

#include "host/AppEnvironment.h"
#include "platform/ProgressDialog.h"

#include <QGuiApplication>

AppUi platformUi(std::function<QWidget*()> mainWindow)
{
    // The instance is looked up on each call, not stored, so a window destroyed with its parent is
    // made anew instead of being used after its end.
    const auto window
        = [mainWindow]() -> ProgressDialog& { return ProgressDialog::instance(mainWindow ? mainWindow() : nullptr); };
    AppUi ui;
    ui.setWaitCursor = [](bool wait) {
        if (wait) {
            // Only one override is pushed however often waiting is requested.
            if (!QGuiApplication::overrideCursor())
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            // Removes the whole stack of override cursors, so a single call brings back the normal
            // pointer.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
    };
    ui.openProgress = [window](const QString& title, const QString& message, bool allowCancel) {
        window().Af_Open(title, message, allowCancel);
    };
    ui.setProgress = [window](double fraction) { window().SetPercentComplete(float(fraction)); };
    ui.setProgressMessage = [window](const QString& message) { window().SetMessageLabel(message); };
    ui.progressCancelled = [window] { return window().Cancelled; };
    ui.hideProgress = [window] { window().Af_Hide(); };
    return ui;
}
