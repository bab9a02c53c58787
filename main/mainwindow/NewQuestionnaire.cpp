#include "mainwindow/NewQuestionnaire.h"

#include "host/AppEnvironment.h"
#include "host/Prompter.h"
#include "mainwindow/DocumentWindows.h"

NewQuestionnaireServices& newQuestionnaireServices()
{
    static NewQuestionnaireServices services;
    return services;
}

void QstWri_OpenInDesigner(const QString& fileName, bool asTemplate)
{
    const auto& open = newQuestionnaireServices().openInDesigner;
    if (open) {
        open(fileName, asTemplate);
        return;
    }
    // The designer arrives with the rich-text windows; until then the user learns why nothing
    // opens, and what can be done with the questionnaire meanwhile.
    if (fileName.isEmpty())
        Prompt_Message(QLatin1String("A new questionnaire cannot be written yet: the questionnaire designer is not "
                                     "part of this version of ")
                + appEnv().productNameLong() + u'.',
            appEnv().productNameLong(), PromptIcon::Information);
    else
        Prompt_Message(DocumentWindows::missingWindowText(DocumentKind::Questionnaire, fileName),
            QLatin1String(DocumentWindows::kCannotOpenTitle), PromptIcon::Information);
}
