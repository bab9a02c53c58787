/*
 * Supplies the default providers as factories, so mapi, smtp and notes make a new object at each
 * call and nothing is built beforehand. The lambdas refer to the prompter, which must outlive
 * every copy of the set.
 */
#include "mail/MailProviders.h"

#include "mail/VlmMAPI.h"
#include "mail/VlmNotes.h"
#include "mail/core/VlmSMTP.h"
#include "mail/frmCompose.h"
#include "mail/frmStatus.h"

MailProviders MailProviders::standard(Prompter& prompts)
{
    MailProviders providers;
    providers.mapi = [&prompts] { return std::make_unique<VlmMAPI>(prompts); };
    providers.smtp = [&prompts] {
        return std::make_unique<VlmSMTP>(prompts, VlmSMTP::Options { frmStatus::jobs(), {} });
    };
    providers.notes = [&prompts] { return std::make_unique<VlmNotes>(prompts); };
    providers.compose
        = [&prompts](_VlmMessage& message, const QString& from) { return frmCompose::Af_Open(prompts, message, from); };
    return providers;
}
