#include "PlatformDialogs.h"

#include "InputBoxExForm.h"
#include "ListDialogForm.h"
#include "MessagePrompterForm.h"
#include "QtPrompter.h"
#include "TextPrompterForm.h"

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
