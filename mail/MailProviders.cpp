#include "mail/VlmSMTP.h"
#include "mail/iSendMail.h"

MailProviders MailProviders::standard()
{
    MailProviders providers;
    providers.smtp = [] { return std::make_unique<VlmSMTP>(); };
    return providers;
}
