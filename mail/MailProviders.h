// Makes the sender of each provider. A factory that is empty, or gives nothing, means the
// provider cannot be created (error 429).
#pragma once

#include "mail/core/iSendMail.h"

#include <functional>
#include <memory>

struct MailProviders {
    std::function<std::unique_ptr<iMailClient>()> mapi;
    std::function<std::unique_ptr<iSendMail>()> smtp;
    std::function<std::unique_ptr<iSendMail>()> notes;

    // The library's own senders; the SMTP sender shows each job in a status window of its own.
    static MailProviders standard();
};
