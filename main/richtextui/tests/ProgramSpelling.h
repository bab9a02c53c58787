#pragma once
// The program's spelling checker as the program makes it, for one test: the test hands its
// component (SpellChecker_Component()) to what applies the spelling settings, and the autocorrect
// engine hands it the list's pairs. Everything is put back after.
#include "richtext/SpellChecker.h"
#include "richtextui/AutoCorrect.h"

class ProgramSpelling {
public:
    ProgramSpelling()
        : mEngine(autoCorrector())
    {
    }
    ~ProgramSpelling()
    {
        autoCorrector() = mEngine;
        spellChecker().reset();
        spellChecker().setCheckAsYouType(false);
        spellChecker().setAutoReplaceOption(false);
    }
    ProgramSpelling(const ProgramSpelling&) = delete;
    ProgramSpelling& operator=(const ProgramSpelling&) = delete;

    // The component the spelling settings are applied to.
    SpellingComponent& component() const { return SpellChecker_Component(); }

private:
    AutoCorrector mEngine;
};
