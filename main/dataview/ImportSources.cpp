// The record import's hooks as the response-data windows serve them: the file dialog, the folder
// of handheld results, the inbox of the mail library's session, the wizard engine's window and the
// interviewers.
#include "dataview/ImportSources.h"

#include "appenv/ApplicationData.h"
#include "appenv/MailComponent.h"
#include "datastores/DBImport.h"
#include "dataview/InterviewImport.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/VlmMailApi.h"
#include "platform/CommonDialogs.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardWindowServices.h"

namespace {

// The inbox read by a new session of the mail library.
class LibraryInbox : public MailInbox {
public:
    explicit LibraryInbox(Prompter& prompts)
        : mPrompts(prompts)
    {
    }
    // Makes a new session on each call and copies the message fields out, so the result does not
    // depend on the session. No value means the library returned no collection, while an empty
    // list means it returned one without usable messages.
    std::optional<QList<InboxMessage>> GetMessages(bool CheckNow, bool WithAttachments) override
    {
        const VlmObject object = MailComponent_Create(mPrompts, VlmMailIds::kVlmMailSessionClass);
        _VlmMailSession* session = VlmMail_cast<_VlmMailSession>(object);
        // The cast gives null when no session of the wanted kind was made. Throwing here keeps
        // that case apart from a mailbox without messages.
        if (!session)
            throw AppError(429, QStringLiteral("The mail library made no mail session."));
        const VlmCollection messages = session->GetMessages(CheckNow, WithAttachments);
        if (!messages)
            return std::nullopt;
        QList<InboxMessage> out;
        out.reserve(messages->Count());
        for (const QVariant& item : *messages) {
            const VlmObject held = CoreCollection::toObject<QObject>(item);
            const _VlmMessage* m = VlmMail_cast<_VlmMessage>(held);
            // Items that are not mail messages are skipped, so the list can be shorter than the
            // count reserved for it.
            if (!m)
                continue;
            out.append({ m->Subject(), m->Sender(), m->MsgID(), m->DateReceived(), m->Body() });
        }
        return out;
    }

private:
    Prompter& mPrompts;
};

} // namespace

// The closures keep references to the prompter and the interview window, so both must outlive the
// returned hooks and their copies. The wizard services are held by shared pointer instead and stay
// alive with the hook. That pointer must not be null, because showWizard dereferences it.
DBImport::Hooks DataView_ImportHooks(
    Prompter& prompts, InterviewWindow& interviews, std::shared_ptr<const WizardWindowServices> wizard)
{
    DBImport::Hooks hooks;
    hooks.multiFileOpen = [&prompts](const QString& title, const QString& extensions, const QString& folder) {
        return Prompt_MulitFileOpen(prompts, title, extensions, folder);
    };
    hooks.handheldResultsFolder = [&prompts] { return appData().FieldtallyDir(prompts, true); };
    hooks.fromInterviews = [&prompts, &interviews](DBImport& import) {
        AddFromInterview(prompts, import, InterviewHooks { .webInterview = [&interviews](const QString& firstPage) {
            return interviews.interview(firstPage);
        } });
    };
    hooks.mailInbox = [&prompts]() -> std::unique_ptr<MailInbox> { return std::make_unique<LibraryInbox>(prompts); };
    hooks.showWizard = [wizard](const QString& script) {
        // Starts as false, so a wizard run that never sets it counts as not finished and ends the
        // interviewer's loop.
        bool ok = false;
        Wizard_Show(*wizard, script, QString(), ok);
        return ok;
    };
    // The number is narrowed to 16 bits, so it must lie between -32768 and 32767 to arrive
    // unchanged.
    hooks.wizardAnswer = [](const QString& question, int which) { return Wizard_GetAns(question, int16_t(which)); };
    hooks.wizardExportNamVal = [](const QString& file) {
        int32_t error = 0;
        Wizard_ExportNamVal(file, error);
        // The export reports through an error number, and the hook turns it round: 0 becomes true.
        return error == 0;
    };
    return hooks;
}
