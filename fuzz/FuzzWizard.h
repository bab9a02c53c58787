// What the two wizard targets share: the run state put back before every input (the settings a
// script's "$key" defaults read, the status text), the file round trip of an answer table (the
// answer-file text written and read back in Windows-1252, as Wizard_SaveAns and Wizard_OpenAns
// do) and the name=value export's one-line rule.
#pragma once

#include "wizard/WizardQuestion.h"

#include <QByteArray>

namespace fuzz {

// The settings store emptied and the diagnostics switch off, as at the start of a process: no
// input sees the defaults an earlier one's script left in the settings.
void resetWizardRun();

// The table written as an answer file and read back must give the same records (the fields the
// file holds, but for the trailing blanks of a value, which the reader trims), and from the first
// reading on, writing and reading must change nothing: the same records and the same bytes.
void requireAnswersRoundTrip(const WizardTable& table);

// Every line of the export is a name=value pair: an answer never breaks a line of its own.
void requireExportLines(const WizardTable& table);

} // namespace fuzz
