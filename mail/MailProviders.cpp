#include "mail/MailProviders.h"

#include "mail/VlmMAPI.h"
#include "mail/VlmNotes.h"
#include "mail/core/VlmSMTP.h"
#include "mail/frmCompose.h"
#include "mail/frmStatus.h"

MailProviders MailProviders::standard()
{
    MailProviders providers;
    providers.mapi = [] { return std::make_unique<VlmMAPI>(); };
    providers.smtp = [] { return std::make_unique<VlmSMTP>(VlmSMTP::Options { frmStatus::jobs(), {} }); };
    providers.notes = [] { return std::make_unique<VlmNotes>(); };
    providers.compose = [](_VlmMessage& message, const QString& from) { return frmCompose::Af_Open(message, from); };
    return providers;
}
