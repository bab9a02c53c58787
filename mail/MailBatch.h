// The send loop the mail-client and Notes providers share: one status window for the job, one
// step of its bar per message, the window's Stop checked before each message, the window
// finished at the end, and every failure written to the event log.
#pragma once

#include "host/VlmMailApi.h"
#include "mail/MailTray.h"
#include "mail/frmStatus.h"

#include <QPointer>
#include <QString>
#include <functional>

class _VlmMessage;

struct MailBatch {
    // Opened with this caption unless the mail client shows its own dialog for each message.
    QString opening;
    // The procedure the event log names for a failure.
    QString procedure;
    bool showStatus = true;
    MailTrayFactory tray;
};

// Sends every message of `messages` through `send`, in order. With `showStatus` a new status
// window is made in `window` (the provider keeps it to show the job's errors); the user's Stop
// ends the batch before the next message. An item that is no message stops the batch with
// AppError 13. Returns true when every message went through `send`; false when the user stopped,
// or after a failure, which hides the window and is written to the event log.
bool MailBatch_Send(const MailBatch& batch, const VlmCollection& messages, QPointer<frmStatus>& window,
    const std::function<void(_VlmMessage&)>& send);
