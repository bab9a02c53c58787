/*
 * Chooses between a wizard answer and the caller's default; text of only blanks counts as an
 * answer.
 */
#include "appenv/ResRpt_WizardAnswerOrDefault.h"

#include "appenv/LastWizardAnswers.h"

QString ResRpt_WizardAnswerOrDefault(const LastWizardAnswers& wizard, const QString& name, const QString& defaultValue)
{
    const QString answer = wizard.text(name);
    return answer.isEmpty() ? defaultValue : answer;
}
