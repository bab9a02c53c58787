// The chart type (or any other setting) that the presentation wizard chose, with the value to
// use when the wizard left it empty, read from the wizard answers the caller was handed.
#pragma once

#include <QString>

class LastWizardAnswers;

// Answer 1 of the named wizard question; the default when that answer is empty (also when the
// wizard never asked it). The answer is returned exactly as given.
QString ResRpt_WizardAnswerOrDefault(const LastWizardAnswers& wizard, const QString& name, const QString& defaultValue);
