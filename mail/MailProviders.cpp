#include "mail/MailProviders.h"

#include "mail/VlmMAPI.h"
#include "mail/VlmNotes.h"
#include "mail/core/VlmSMTP.h"
#include "mail/frmStatus.h"

MailProviders MailProviders::standard()
{
    MailProviders providers;
    providers.mapi = [] { return std::make_unique<VlmMAPI>(); };
    providers.smtp = [] { return std::make_unique<VlmSMTP>(VlmSMTP::Options { frmStatus::jobs(), {} }); };
    providers.notes = [] { return std::make_unique<VlmNotes>(); };
    return providers;
}
