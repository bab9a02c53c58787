#pragma once
// The program's spelling checker as the program makes it, for one test: the spelling settings go
// to it, and the autocorrect engine hands it the list's pairs. Everything is put back after.
#include "appenv/SpellingComponent.h"
#include "richtext/SpellChecker.h"
#include "richtextui/AutoCorrect.h"

class ProgramSpelling {
public:
    ProgramSpelling()
        : mBefore(setSpellingComponent(nullptr))
        , mEngine(autoCorrector())
    {
        setSpellingComponent(&SpellChecker_Component());
    }
    ~ProgramSpelling()
    {
        setSpellingComponent(mBefore);
        autoCorrector() = mEngine;
        spellChecker().reset();
        spellChecker().setCheckAsYouType(false);
        spellChecker().setAutoReplaceOption(false);
    }
    ProgramSpelling(const ProgramSpelling&) = delete;
    ProgramSpelling& operator=(const ProgramSpelling&) = delete;

private:
    SpellingComponent* mBefore;
    AutoCorrector mEngine;
};
