/*
 * Opens a message with a "do not show again" box and passes the user's choice on when OK is
 * pressed.
 */
#include "platform/MessagePrompter.h"

#include "host/Debug.h"
#include "host/Prompter.h"

void MessagePrompter::Af_Open(Prompter& prompts, const QString& Message_zs, std::function<void(bool showAgain)> onOk)
{
    prompts.messageNoShow(PromptNoShow { Message_zs, QStringLiteral("Message Prompter") },
        [onOk = std::move(onOk)](const PromptNoShowResult& r) {
            // Cancel ends here without a word to the caller, whatever the box says.
            if (r.answer != PromptAnswer::Ok || !onOk)
                return;
            // The box says "do not show", the callback expects "show again", hence the negation.
            guarded(QStringLiteral("MessagePrompter.cmdOK_Click"), [&] { onOk(!r.doNotShowAgain); });
        });
}
