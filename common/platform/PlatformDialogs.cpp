#include "platform/PlatformDialogs.h"

#include "host/gui/QtPrompter.h"
#include "platform/InputBoxExForm.h"
#include "platform/ListDialogForm.h"
#include "platform/MessagePrompterForm.h"
#include "platform/TextPrompterForm.h"

void installPlatformDialogs()
{
    QtPromptForms forms;
    forms.input = &InputBoxExForm::ask;
    forms.choose = &ListDialogForm::choose;
    forms.editText = &TextPrompterForm::edit;
    forms.messageNoShow
        = [](const PromptNoShow& m, QWidget* parent, std::function<void(const PromptNoShowResult&)> done) {
              MessagePrompterForm::open(m, parent, std::move(done));
          };
    QtPrompter::setForms(std::move(forms));
}
