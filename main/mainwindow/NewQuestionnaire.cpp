#include "mainwindow/NewQuestionnaire.h"

#include "host/AppEnvironment.h"
#include "host/Prompter.h"

NewQuestionnaireServices& newQuestionnaireServices()
{
    static NewQuestionnaireServices services;
    return services;
}

void QstWri_OpenInDesigner(const QString& fileName, bool asTemplate)
{
    const auto& open = newQuestionnaireServices().openInDesigner;
    if (open)
        open(fileName, asTemplate);
    else
        Prompt_Message(
            QStringLiteral("This feature is not available yet."), appEnv().productNameLong(), PromptIcon::Information);
}
