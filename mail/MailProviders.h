// Makes the sender of each provider. A factory that is empty, or gives nothing, means the
// provider cannot be created (error 429).
#pragma once

#include "mail/core/iSendMail.h"

#include <QString>
#include <functional>
#include <memory>

class Prompter;

struct MailProviders {
    std::function<std::unique_ptr<iMailClient>()> mapi;
    std::function<std::unique_ptr<iSendMail>()> smtp;
    std::function<std::unique_ptr<iSendMail>()> notes;
    // Completes a message before the library's own sender (SMTP, Notes) sends it from the send
    // dialog: true when the user chose to send. `from` names the sender. Empty: the window
    // frmCompose.
    std::function<bool(_VlmMessage& message, const QString& from)> compose;

    // The library's own senders, each telling and asking through `prompts`; the SMTP sender shows
    // each job in a status window of its own.
    static MailProviders standard(Prompter& prompts);
};
