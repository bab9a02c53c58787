#include "appenv/ResRpt_WizardAnswerOrDefault.h"

#include "appenv/WizardAnswerLookup.h"

QString ResRpt_WizardAnswerOrDefault(const QString& name, const QString& defaultValue)
{
    const QString answer = WizardAnswer(name, 1);
    return answer.isEmpty() ? defaultValue : answer;
}
