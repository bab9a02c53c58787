#include "mail/VlmMAPI.h"
#include "mail/VlmNotes.h"
#include "mail/VlmSMTP.h"
#include "mail/iSendMail.h"

MailProviders MailProviders::standard()
{
    MailProviders providers;
    providers.mapi = [] { return std::make_unique<VlmMAPI>(); };
    providers.smtp = [] { return std::make_unique<VlmSMTP>(); };
    providers.notes = [] { return std::make_unique<VlmNotes>(); };
    return providers;
}
