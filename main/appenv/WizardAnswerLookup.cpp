/*
 * Routes wizard answer requests through one shared, replaceable function.
 */
#include "appenv/WizardAnswerLookup.h"

std::function<QString(const QString&, int)>& wizardAnswerLookup()
{
    static std::function<QString(const QString&, int)> lookup;
    return lookup;
}

QString WizardAnswer(const QString& name, int which)
{
    // Calling an empty std::function throws, so it is tested first.
    return wizardAnswerLookup() ? wizardAnswerLookup()(name, which) : QString();
}
