/*
 * Walks the messages once, handing each to the `send` callback while an optional status window
 * follows along. Exceptions caught here end the job as a log entry and a false result, so the
 * caller learns only whether the batch completed. `messages` must not be null.
 */
#include "mail/MailBatch.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailWait.h"
#include "mail/core/VlmMessage.h"

bool MailBatch_Send(const MailBatch& batch, const VlmCollection& messages, QPointer<frmStatus>& window,
    const std::function<void(_VlmMessage&)>& send)
{
    // The QPointer turns null once the window is destroyed, so it is tested again at each use
    // after the opening.
    const auto hide = [&] {
        if (batch.showStatus && window)
            window->Af_Hide();
    };
    try {
        if (batch.showStatus) {
            window = new frmStatus(batch.tray);
            window->Af_Open(batch.opening);
            window->SetTotal(messages->Count());
        }
        bool stopped = false;
        for (const QVariant& item : *messages) {
            // Yields before Cancelled is read, so a Stop that arrives during the yield already
            // spares this message.
            MailWait::yield();
            if (batch.showStatus && window) {
                if (window->Cancelled) {
                    stopped = true;
                    break;
                }
                window->NextMessage(0);
            }
            _VlmMessage* message = VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item));
            if (!message)
                throw AppError(Rt::ErrTypeMismatch);
            send(*message);
        }
        if (batch.showStatus && window)
            window->SetStatus(QStringLiteral("Disconnecting..."));
        hide();
        return !stopped;
    } catch (const AppError& e) {
        hide();
        WriteEventLog(e.number(), e.text(), batch.procedure);
    } catch (const std::exception& e) {
        hide();
        // A std::exception carries no error number, so 51 is logged for it.
        WriteEventLog(51, QString::fromLocal8Bit(e.what()), batch.procedure);
    }
    return false;
}
