// The questionnaire as a plain-text e-mail survey: every page element writes its own part, using
// the installation's instruction texts ("email instructions.xml" in the settings folder, a
// "Messages" property file). Without the instructions there is no e-mail survey.
#pragma once

#include "host/xml/TextDictionary.h"

#include <QString>
#include <optional>

class Prompter;
class Questionnaire;

// The instruction texts; none when the file is missing or not a "Messages" property file (a file
// that cannot be read is told through `prompts`).
std::optional<TextDictionary> LoadEmailInstructions(Prompter& prompts);

// The e-mail survey text; empty without instructions or after a failure reported as "GenText".
QString GenText(Prompter& prompts, Questionnaire& questionnaire, bool IsProfileReport);
