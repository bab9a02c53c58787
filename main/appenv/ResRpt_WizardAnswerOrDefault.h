// The chart type (or any other setting) that the presentation wizard chose, with the value to
// use when the wizard left it empty. Reads through the wizard-answer lookup, so it works below
// the wizard engine.
#pragma once

#include <QString>

// Answer 1 of the named wizard question; the default when that answer is empty (also when no
// wizard has run or the lookup is not installed). The answer is returned exactly as given.
QString ResRpt_WizardAnswerOrDefault(const QString& name, const QString& defaultValue);
