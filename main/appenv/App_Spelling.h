// Applying the spelling settings to the spelling component the caller hands in (the program's
// spelling checker): at start-up and after the options change (SetSpellCheck), and when a
// document window comes to the front with its document's language (SetDictionaryLanguage).
#pragma once

#include <QString>

class SpellingComponent;

// The settings "Spelling.Check As You Type", "Spelling.Ignore Uppercase", "... Mixed Case",
// "... Numbers" (each "1" for on), the main dictionary "Spelling.Dictionary" (a file name of the
// dictionaries folder), the thesaurus "Spelling.Thesaurus" and, unless "Spelling.Main Dictionary
// Only" is not 0, the custom dictionary "Spelling.Custom Dictionary" (full paths). A dictionary
// or thesaurus that does not exist is set to none and its setting emptied; a missing custom
// dictionary is created empty (never replacing a file). A failure is reported as
// "App____x.bas.SetSpellCheck" and the later steps do not run.
void SetSpellCheck(SpellingComponent& spell);
// Makes the dictionary of the language ("English (U.S.)" gives "English (U.S.).DCT") the main
// dictionary, else the one the setting names, else none. Failures are reported as
// "App____x.bas.SetDictionaryLanguage".
void SetDictionaryLanguage(SpellingComponent& spell, const QString& language);
