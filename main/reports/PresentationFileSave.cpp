#include "reports/PresentationFileSave.h"

#include "host/Prompter.h"
#include "reports/PresentationContext.h"

bool Preso_FileSave_Dlg(const PresentationContext& p)
{
    p.prompter().message({
        QStringLiteral("This version of the program cannot save presentations to a file yet, so the presentation "
                       "was not saved and stays open.\r\rTo close it without saving, close it again and choose No."),
        QStringLiteral("Presentation Save"),
        PromptIcon::Information,
    });
    return false;
}
