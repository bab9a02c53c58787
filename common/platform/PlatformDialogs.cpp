/*
 * Collects the entry points of the four shared dialogs in one QtPromptForms. The print surface is
 * captured as a plain pointer, so one passed in must outlive the returned forms.
 */
#include "platform/PlatformDialogs.h"

#include "host/gui/QtPrompter.h"
#include "platform/InputBoxExForm.h"
#include "platform/ListDialogForm.h"
#include "platform/MessagePrompterForm.h"
#include "platform/TextPrompterForm.h"

QtPromptForms platformPromptForms(PrintSurface* printSurface)
{
    return QtPromptForms {
        .input = &InputBoxExForm::ask,
        .choose = &ListDialogForm::choose,
        .editText = [printSurface](const PromptText& text,
                        QWidget* parent) { return TextPrompterForm::edit(text, parent, printSurface); },
        .messageNoShow =
            [](const PromptNoShow& m, QWidget* parent, std::function<void(const PromptNoShowResult&)> done) {
                // The returned form is ignored on purpose: it deletes itself when closed.
                MessagePrompterForm::open(m, parent, std::move(done));
            },
    };
}
