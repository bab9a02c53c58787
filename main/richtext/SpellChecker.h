// The program's spelling checker and thesaurus: hunspell dictionaries and a mythes thesaurus,
// the user's own word list, the words ignored for the run, the ignore options and the
// automatic-replacement list that the autocorrect settings hand over. One instance serves the
// whole program (spellChecker()); SpellChecker_Component() is it as the component the spelling
// settings are applied to.
//
// The main dictionary file (a ".DCT" file of the dictionaries folder) and the thesaurus file
// ("rogets.the") are small text files whose first line names the dictionary: "en_US" names the
// hunspell files en_US.aff and en_US.dic, "th_en_US_v2" the mythes files th_en_US_v2.idx and
// th_en_US_v2.dat. The named files are looked for beside the naming file first, then in the
// system's folders (/usr/share/hunspell, /usr/share/mythes); an absolute name is taken as it
// stands.
//
// Neither engine is loaded when the program starts: hunspell's library and the thesaurus module
// are loaded when a word is first checked or looked up. A library that cannot be loaded counts as
// no dictionary (or no thesaurus), as files that cannot be read do.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

struct ThesaurusMeaning {
    QString definition;
    QStringList synonyms;
};

class SpellingComponent;

// The libraries the engines are loaded from: hunspell's by its name and major version, the
// thesaurus module by its file's path (empty: libquorvexthesaurus.so in the program's folder).
struct SpellingLibraries {
    QString hunspell = QStringLiteral("hunspell-1.7");
    int hunspellVersion = 0;
    QString thesaurusModule;
};

class SpellChecker {
public:
    explicit SpellChecker(SpellingLibraries libraries = {});
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // --- Options -------------------------------------------------------------------------------
    void setCheckAsYouType(bool on) { mAsYouType = on; }
    bool checkAsYouType() const { return mAsYouType; }
    // Words all in capitals, words with capitals after the first letter, words with digits.
    void setIgnoreUppercase(bool on) { mIgnoreUppercase = on; }
    void setIgnoreMixedCase(bool on) { mIgnoreMixedCase = on; }
    void setIgnoreNumbers(bool on) { mIgnoreNumbers = on; }

    // --- Dictionaries --------------------------------------------------------------------------
    // The main dictionary named by the file; the empty text for none. False (and no main
    // dictionary) when the file or the dictionary it names cannot be read.
    bool setMainDictionary(const QString& namingFile);
    bool hasMainDictionary() const;
    // The user's word list: a UTF-8 text file, one word a line. The empty text for none. False
    // when the file cannot be read.
    bool setCustomDictionary(const QString& path);
    QString customDictionary() const { return mCustomPath; }
    // Adds the word to the user's word list and, when there is a list file, writes the file
    // again with the word at its end (atomically). False when the file could not be written; the
    // word is known for the run either way.
    bool addToCustomDictionary(const QString& word);
    // The word counts as correct until the program ends.
    void ignoreAll(const QString& word);

    // True when the word is spelt correctly, is in the user's list or ignored, is left alone by
    // an ignore option, or when there is no main dictionary.
    bool isCorrect(const QString& word) const;
    // The dictionary's suggestions, best first (none without a main dictionary).
    QStringList suggestions(const QString& word) const;

    // --- Automatic replacement -----------------------------------------------------------------
    // The option the autocorrect settings set before they hand over the pairs: the list is
    // emptied and the pairs that follow are applied while the user types.
    void setAutoReplaceOption(bool on);
    bool autoReplaceOption() const { return mAutoReplace; }
    // A typed word equal to `word` is replaced by `replacement` (the later pair of the same word
    // wins).
    void addReplacement(const QString& word, const QString& replacement);
    int replacementCount() const { return int(mReplacements.size()); }
    // The replacement of the word (exact comparison); false when the word has none or the
    // option is off.
    bool replacementFor(const QString& word, QString* replacement) const;

    // --- Thesaurus -----------------------------------------------------------------------------
    // The thesaurus named by the file; the empty text for none. False when it cannot be read.
    bool setThesaurusFile(const QString& namingFile);
    bool hasThesaurus() const;
    // The meanings of the word, each with its synonyms; none when the word is unknown.
    QList<ThesaurusMeaning> meanings(const QString& word) const;

    // Forgets dictionaries, word lists, ignored words and replacements (options stay).
    void reset();

private:
    struct Libraries;
    struct Engines;
    std::unique_ptr<Libraries> mLibraries;
    std::unique_ptr<Engines> mEngines;
    bool mAsYouType = false;
    bool mIgnoreUppercase = false;
    bool mIgnoreMixedCase = false;
    bool mIgnoreNumbers = false;
    bool mAutoReplace = false;
    QString mCustomPath;
    QStringList mCustomWords; // in file order
    QSet<QString> mCustomSet;
    QSet<QString> mIgnored;
    QHash<QString, QString> mReplacements;
};

// The program's one spelling checker.
SpellChecker& spellChecker();
// spellChecker() as the component the spelling settings (SetSpellCheck, SetDictionaryLanguage)
// are applied to: the program hands it to the windows that apply them.
SpellingComponent& SpellChecker_Component();

// The file the naming file names (its first line, trimmed), with the extension: beside the
// naming file, else in the system folder, else empty. Exposed for the tests.
QString SpellChecker_NamedFile(const QString& namingFile, const QString& systemFolder, const QString& extension);
