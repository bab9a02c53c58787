// What the settings ask of the spelling checker and its thesaurus: the check-as-you-type mode,
// three ignore options, the main and custom dictionaries and the thesaurus file. The spelling
// checker implements it; whoever applies the settings is handed the component to apply them to.
#pragma once

#include <QString>

class SpellingComponent {
public:
    static constexpr int kCheckOff = 0;
    static constexpr int kCheckAsYouType = 2;

    virtual ~SpellingComponent() = default;
    virtual void setCheckAsYouTypeMode(int mode) = 0;
    // Words in capitals, words in mixed case, words with digits.
    virtual void setIgnoreUppercase(bool on) = 0;
    virtual void setIgnoreMixedCase(bool on) = 0;
    virtual void setIgnoreNumbers(bool on) = 0;
    // A file of the dictionaries folder; the empty text for none.
    virtual void setMainDictionary(const QString& path) = 0;
    // The user's word list; the empty text for none. Throws AppError when the file cannot serve.
    virtual void setCustomDictionary(const QString& path) = 0;
    // The empty text for none.
    virtual void setThesaurusFile(const QString& path) = 0;
};
