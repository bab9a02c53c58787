/*
 * Checks spelling, suggests corrections and looks up synonyms through two engines whose libraries
 * are loaded on first need. Setting a dictionary or thesaurus only finds its files and stores
 * their paths in Engines; the first check or lookup that gets as far as an engine loads the
 * library and opens it. Paths that are set beside a null engine handle therefore mean "not open
 * yet". Ignored words and the user's own are settled before an engine is touched. One static
 * checker serves the program, and the component at the end passes the settings on to it.
 */
#include "richtext/SpellChecker.h"

#include "appenv/SpellingComponent.h"
#include "host/AppError.h"
#include "host/LibraryOnFirstUse.h"
#include "host/SaveFile.h"
#include "host/ThesaurusModuleApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.h>

namespace {

// hunspell's C interface, taken from its library when a word is first checked.
#define QUORVEX_HUNSPELL_FUNCTIONS(X)                                                                                  \
    X(Hunspell_create)                                                                                                 \
    X(Hunspell_destroy)                                                                                                \
    X(Hunspell_get_dic_encoding)                                                                                       \
    X(Hunspell_spell)                                                                                                  \
    X(Hunspell_suggest)                                                                                                \
    X(Hunspell_free_list)

// The thesaurus module's entries (host/ThesaurusModuleApi.h), taken when a word is first looked up.
#define QUORVEX_THESAURUS_FUNCTIONS(X)                                                                                 \
    X(quorvex_thesaurus_open)                                                                                          \
    X(quorvex_thesaurus_close)                                                                                         \
    X(quorvex_thesaurus_encoding)                                                                                      \
    X(quorvex_thesaurus_lookup)                                                                                        \
    X(quorvex_thesaurus_free)

// The pointer takes its type from the library's own header, so calls through the table are
// type-checked like direct ones.
#define QUORVEX_MEMBER(name) decltype(&::name) name = nullptr;
#define QUORVEX_TAKE(name) from.take(table.name, #name);

// A function added to the list above needs nothing more: its member here and its lookup in
// fillHunspell both expand from that list.
struct HunspellFunctions {
    QUORVEX_HUNSPELL_FUNCTIONS(QUORVEX_MEMBER)
};

void fillHunspell(HunspellFunctions& table, LibraryResolver& from)
{
    QUORVEX_HUNSPELL_FUNCTIONS(QUORVEX_TAKE)
}

struct ThesaurusFunctions {
    QUORVEX_THESAURUS_FUNCTIONS(QUORVEX_MEMBER)
};

void fillThesaurus(ThesaurusFunctions& table, LibraryResolver& from)
{
    QUORVEX_THESAURUS_FUNCTIONS(QUORVEX_TAKE)
}

#undef QUORVEX_TAKE
#undef QUORVEX_MEMBER

// Text in a dictionary's own encoding: UTF-8 or, for the older dictionaries, ISO 8859-1.
bool isUtf8(const QString& encoding)
{
    const QString e = encoding.trimmed().toUpper();
    // A dictionary that names no encoding counts as UTF-8; a name other than these two is read as
    // ISO 8859-1.
    return e.isEmpty() || e == QLatin1String("UTF-8") || e == QLatin1String("UTF8");
}

// The returned string owns its bytes, so c_str() of the temporary stays good until the engine call
// it is passed to has returned.
std::string toDictionary(const QString& text, bool utf8)
{
    const QByteArray bytes = utf8 ? text.toUtf8() : text.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString fromDictionary(const char* text, bool utf8)
{
    return utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

// A file that cannot be opened gives the same empty name as an empty file, and
// SpellChecker_NamedFile turns both into "no file".
QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A name is short; a longer first line names nothing.
    const QByteArray line = file.readLine(1024);
    return QString::fromUtf8(line).trimmed();
}

} // namespace

// The libraries the engines come from, loaded when an engine is first made.
struct SpellChecker::Libraries {
    // applicationDirPath() needs the application object, so this must not be built before that
    // exists.
    explicit Libraries(const SpellingLibraries& named)
        : hunspell(named.hunspell, named.hunspellVersion, QStringLiteral("spelling library"), fillHunspell)
        , thesaurus(named.thesaurusModule.isEmpty()
                  ? QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kThesaurusModuleFile)
                  : named.thesaurusModule,
              -1, QStringLiteral("thesaurus module"), fillThesaurus)
    {
    }
    LibraryOnFirstUse<HunspellFunctions> hunspell;
    LibraryOnFirstUse<ThesaurusFunctions> thesaurus;
};

// The dictionary and the thesaurus are read when first needed: reading them takes the engines
// longer than the rest of the program's start-up, and most sessions never check a word. Their
// files are found (and a missing one refused) when they are set, so whether there is a
// dictionary is known at once.
struct SpellChecker::Engines {
    // Takes a function rather than the libraries themselves, so that making Engines loads nothing.
    explicit Engines(std::function<Libraries&()> libraries)
        : libraries(std::move(libraries))
    {
    }
    ~Engines()
    {
        dropDictionary();
        dropThesaurus();
    }
    // A copy would hold the same raw handles and close them a second time.
    Engines(const Engines&) = delete;
    Engines& operator=(const Engines&) = delete;

    std::function<Libraries&()> libraries;
    QString affPath, dicPath; // the main dictionary's files; empty for none
    // Filled before the handle below is, so a handle that is not null has its functions at hand.
    const HunspellFunctions* hunspellFunctions = nullptr;
    Hunhandle* hunspell = nullptr;
    // Read from the dictionary when it is opened; it says nothing about the present dictionary
    // before that.
    bool hunspellUtf8 = true;
    QString idxPath, datPath; // the thesaurus's files; empty for none
    const ThesaurusFunctions* thesaurusFunctions = nullptr;
    void* thesaurus = nullptr;
    bool thesaurusUtf8 = true;

    // Clears the paths along with the handle, so hasMainDictionary turns false and later checks do
    // not try to open the files again. It may be called in any state, also when the engine was
    // never opened.
    void dropDictionary()
    {
        if (hunspell)
            hunspellFunctions->Hunspell_destroy(hunspell);
        hunspell = nullptr;
        affPath.clear();
        dicPath.clear();
    }
    void dropThesaurus()
    {
        if (thesaurus)
            thesaurusFunctions->quorvex_thesaurus_close(thesaurus);
        thesaurus = nullptr;
        idxPath.clear();
        datPath.clear();
    }

    // A dictionary whose files went away since it was set, or whose library cannot be loaded, is
    // no dictionary: without them the engine would flag every word.
    Hunhandle* mainDictionary()
    {
        // The files are looked at only while the engine is not open; once open it is used whatever
        // becomes of them.
        if (!hunspell && !affPath.isEmpty() && !(QFileInfo(affPath).isFile() && QFileInfo(dicPath).isFile()))
            dropDictionary();
        if (!hunspell && !affPath.isEmpty()) {
            LibraryFailure failure;
            hunspellFunctions = libraries().hunspell.tryFunctions(failure);
            // Dropping the paths here means a library that failed to load is not tried again for
            // each word, only after a dictionary is set anew.
            if (!hunspellFunctions) {
                dropDictionary();
                return nullptr;
            }
            hunspell = hunspellFunctions->Hunspell_create(
                QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
            const char* encoding = hunspell ? hunspellFunctions->Hunspell_get_dic_encoding(hunspell) : nullptr;
            hunspellUtf8 = isUtf8(encoding ? QString::fromLatin1(encoding) : QString());
        }
        return hunspell;
    }
    // Works like mainDictionary, but does not look at the files again before opening them.
    void* thesaurusEngine()
    {
        if (!thesaurus && !idxPath.isEmpty()) {
            LibraryFailure failure;
            thesaurusFunctions = libraries().thesaurus.tryFunctions(failure);
            if (!thesaurusFunctions) {
                dropThesaurus();
                return nullptr;
            }
            // If this gives null the paths stay set, so the next lookup tries to open the files
            // again.
            thesaurus = thesaurusFunctions->quorvex_thesaurus_open(
                QFile::encodeName(idxPath).constData(), QFile::encodeName(datPath).constData());
            const char* encoding = thesaurus ? thesaurusFunctions->quorvex_thesaurus_encoding(thesaurus) : nullptr;
            thesaurusUtf8 = isUtf8(encoding ? QString::fromLatin1(encoding) : QString());
        }
        return thesaurus;
    }
};

// With "en_US" as the first line of /d/main.dct and the extension ".aff", this tries /d/en_US.aff,
// then en_US.aff in the system folder, and returns the first that is a file.
QString SpellChecker_NamedFile(const QString& namingFile, const QString& systemFolder, const QString& extension)
{
    const QString name = firstLine(namingFile);
    // Without a name the candidate would be the bare extension, such as ".aff".
    if (name.isEmpty() || name.contains(QChar(0)))
        return QString();
    const QString fileName = name + extension;
    QStringList candidates;
    // An absolute name still gets the extension and is the only candidate: "/d/en_US" becomes
    // "/d/en_US.aff".
    if (QFileInfo(name).isAbsolute()) {
        candidates << fileName;
    } else {
        // A name, not a path: nothing outside the two folders is reached through "..".
        if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".."))
            return QString();
        candidates << QFileInfo(namingFile).dir().filePath(fileName) << QDir(systemFolder).filePath(fileName);
    }
    for (const QString& candidate : std::as_const(candidates))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return QString();
}

// The function keeps the library names and a pointer to this checker, so it stays usable when
// reset hands it to new Engines. The pointer holds because a checker can be neither copied nor
// moved.
SpellChecker::SpellChecker(SpellingLibraries libraries)
    : mEngines(std::make_unique<Engines>([this, named = std::move(libraries)]() -> Libraries& {
        // Made at the first need, when the program's folder is known.
        if (!mLibraries)
            mLibraries = std::make_unique<Libraries>(named);
        return *mLibraries;
    }))
{
}

// mLibraries is declared before mEngines, so the engines are destroyed first, while the function
// tables that close them still exist. The destructor stands here because both types are complete
// only in this file.
SpellChecker::~SpellChecker() = default;

void SpellChecker::reset()
{
    // The new Engines takes over the function before the assignment destroys the old one, whose
    // destructor closes both engines. mLibraries is kept, so a library that is already loaded
    // serves again.
    mEngines = std::make_unique<Engines>(std::move(mEngines->libraries));
    mCustomPath.clear();
    mCustomWords.clear();
    mCustomSet.clear();
    mIgnored.clear();
    mReplacements.clear();
}

bool SpellChecker::setMainDictionary(const QString& namingFile)
{
    // Dropped first, so a failure below leaves no dictionary instead of the former one.
    mEngines->dropDictionary();
    if (namingFile.isEmpty())
        return true;
    const QString aff
        = SpellChecker_NamedFile(namingFile, QStringLiteral("/usr/share/hunspell"), QStringLiteral(".aff"));
    if (aff.isEmpty())
        return false;
    // Both files must stand side by side: "/d/en_US.aff" loses its last 4 characters and becomes
    // "/d/en_US.dic". A .dic in another folder is not looked for.
    const QString dic = aff.left(aff.size() - 4) + QStringLiteral(".dic");
    if (!QFileInfo(dic).isFile())
        return false;
    mEngines->affPath = aff;
    mEngines->dicPath = dic;
    return true;
}

bool SpellChecker::hasMainDictionary() const
{
    // Tells whether files are set, not whether the engine could open them. It can turn false
    // during a check, when mainDictionary finds the files or the library gone.
    return !mEngines->affPath.isEmpty();
}

bool SpellChecker::setCustomDictionary(const QString& path)
{
    mCustomPath.clear();
    mCustomWords.clear();
    mCustomSet.clear();
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Set only once the file is open. Were it set for a list that could not be read,
    // addToCustomDictionary would write the file with the new words alone.
    mCustomPath = path;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        // The set answers isCorrect and the list keeps the order for writing the file again, so
        // both must hold the same words. The trimming also removes the carriage return of files
        // with CRLF line ends.
        if (!word.isEmpty() && !mCustomSet.contains(word)) {
            mCustomSet.insert(word);
            mCustomWords << word;
        }
    }
    return true;
}

bool SpellChecker::addToCustomDictionary(const QString& word)
{
    const QString w = word.trimmed();
    // A word with a line break in it would come back as two words when the file is next read.
    if (w.isEmpty() || w.contains(u'\n') || w.contains(u'\r'))
        return false;
    if (!mCustomSet.contains(w)) {
        mCustomSet.insert(w);
        mCustomWords << w;
    }
    // A word already known does not return early above, so adding it again writes the file and can
    // make up for an earlier write that failed.
    if (mCustomPath.isEmpty())
        return true;
    // QSaveFile writes to a temporary file and replaces the list on commit, so the old list
    // survives a failure before that.
    QSaveFile file(mCustomPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(mCustomWords.join(u'\n').toUtf8());
    file.write("\n");
    return commitWhole(file);
}

void SpellChecker::ignoreAll(const QString& word)
{
    // isCorrect compares exactly, so ignoring "Foo" still leaves "foo" to be checked.
    mIgnored.insert(word);
}

bool SpellChecker::isCorrect(const QString& word) const
{
    // These tests come before mainDictionary, so a word settled here loads no engine.
    if (word.isEmpty() || !hasMainDictionary() || mIgnored.contains(word) || mCustomSet.contains(word))
        return true;
    bool hasDigit = false;
    bool hasLower = false;
    bool laterUpper = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        hasDigit = hasDigit || c.isDigit();
        hasLower = hasLower || c.isLower();
        // The first letter is left out, so "Paris" is not mixed case. "eBook" is, having a later
        // capital and a lower-case letter; "USA" has no lower-case letter and falls under the
        // uppercase option instead.
        laterUpper = laterUpper || (i > 0 && c.isUpper());
    }
    if (mIgnoreNumbers && hasDigit)
        return true;
    // This asks for the absence of lower-case letters, so "1984" passes under this option too.
    if (mIgnoreUppercase && !hasLower)
        return true;
    if (mIgnoreMixedCase && laterUpper && hasLower)
        return true;
    Hunhandle* engine = mEngines->mainDictionary();
    // The engine can be null although a dictionary was set, when its files or library are gone;
    // the word then counts as correct. Hunspell_spell returns 0 for a misspelt word.
    return !engine
        || mEngines->hunspellFunctions->Hunspell_spell(engine, toDictionary(word, mEngines->hunspellUtf8).c_str()) != 0;
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList out;
    Hunhandle* engine = word.isEmpty() ? nullptr : mEngines->mainDictionary();
    if (!engine)
        return out;
    // mainDictionary must run first: it is what fills hunspellFunctions.
    const HunspellFunctions& f = *mEngines->hunspellFunctions;
    char** list = nullptr;
    const int count = f.Hunspell_suggest(engine, &list, toDictionary(word, mEngines->hunspellUtf8).c_str());
    for (int i = 0; i < count && list; ++i)
        out << fromDictionary(list[i], mEngines->hunspellUtf8);
    // The list is hunspell's memory and goes back through its own function; the words were copied
    // into QStrings above.
    if (list)
        f.Hunspell_free_list(engine, &list, count);
    return out;
}

void SpellChecker::setAutoReplaceOption(bool on)
{
    mAutoReplace = on;
    mReplacements.clear();
}

void SpellChecker::addReplacement(const QString& word, const QString& replacement)
{
    if (!word.isEmpty())
        mReplacements.insert(word, replacement);
}

bool SpellChecker::replacementFor(const QString& word, QString* replacement) const
{
    if (!mAutoReplace)
        return false;
    const auto it = mReplacements.constFind(word);
    if (it == mReplacements.constEnd())
        return false;
    // A caller that only asks whether there is a replacement may pass null. On false the target is
    // left as it was.
    if (replacement)
        *replacement = it.value();
    return true;
}

bool SpellChecker::setThesaurusFile(const QString& namingFile)
{
    mEngines->dropThesaurus();
    if (namingFile.isEmpty())
        return true;
    const QString idx = SpellChecker_NamedFile(namingFile, QStringLiteral("/usr/share/mythes"), QStringLiteral(".idx"));
    if (idx.isEmpty())
        return false;
    // The data file is expected beside the index: "th_en_US_v2.idx" gives "th_en_US_v2.dat". The
    // paths are stored only when both are there.
    const QString dat = idx.left(idx.size() - 4) + QStringLiteral(".dat");
    if (!QFileInfo(dat).isFile())
        return false;
    mEngines->idxPath = idx;
    mEngines->datPath = dat;
    return true;
}

bool SpellChecker::hasThesaurus() const
{
    return !mEngines->idxPath.isEmpty();
}

QList<ThesaurusMeaning> SpellChecker::meanings(const QString& word) const
{
    QList<ThesaurusMeaning> out;
    // A word of blanks alone is answered without loading the thesaurus.
    void* thesaurus = word.trimmed().isEmpty() ? nullptr : mEngines->thesaurusEngine();
    if (!thesaurus)
        return out;
    const ThesaurusFunctions& f = *mEngines->thesaurusFunctions;
    const bool utf8 = mEngines->thesaurusUtf8;
    // The index holds words in lower case.
    std::string key = toDictionary(word.trimmed().toLower(), utf8);
    ThesaurusEntry* entries = nullptr;
    // The length is in bytes of the encoded key, not in characters: "café" is 5 in UTF-8 and 4 in
    // ISO 8859-1.
    const int count = f.quorvex_thesaurus_lookup(thesaurus, key.c_str(), int(key.size()), &entries);
    for (int i = 0; i < count && entries; ++i) {
        ThesaurusMeaning meaning;
        meaning.definition = fromDictionary(entries[i].definition ? entries[i].definition : "", utf8).trimmed();
        // Takes off a closing note such as "(similar term)": "(adj) glad (similar term)" becomes
        // "(adj) glad". An "(antonym)" note does not end this way and stays for the test after the
        // synonyms.
        if (meaning.definition.endsWith(QLatin1String(" term)")))
            meaning.definition = meaning.definition.left(meaning.definition.lastIndexOf(QLatin1String(" ("))).trimmed();
        for (int k = 0; k < entries[i].count; ++k) {
            if (!entries[i].synonyms[k])
                continue;
            // Entries may carry a note on how the word relates: "glad (similar term)". An
            // opposite is no replacement; the other notes are left out of the word.
            QString synonym = fromDictionary(entries[i].synonyms[k], utf8).trimmed();
            if (synonym.endsWith(u')') && synonym.contains(QLatin1String(" ("))) {
                // The last bracket is the note, so "set (up) (generic term)" keeps its own bracket
                // and becomes "set (up)".
                const qsizetype open = synonym.lastIndexOf(QLatin1String(" ("));
                if (synonym.mid(open).contains(QLatin1String("antonym")))
                    continue;
                synonym = synonym.left(open).trimmed();
            }
            // Compared after the note is gone, so "glad" and "glad (similar term)" are listed
            // once.
            if (!synonym.isEmpty() && !meaning.synonyms.contains(synonym))
                meaning.synonyms << synonym;
        }
        // A meaning is named by its first word, which may be an opposite ("(verb) idle
        // (antonym)" under "work"): it is then named by its first synonym, and left out when it
        // has none.
        if (meaning.definition.endsWith(QLatin1String(" (antonym)"))) {
            if (meaning.synonyms.isEmpty())
                continue;
            // Keeps the part of speech in front of the new name. In "(verb) idle (antonym)" the
            // first bracket closes at index 5, so 6 characters, "(verb)", are kept; with "act" as
            // first synonym the name becomes "(verb) act". Without a leading bracket nothing is
            // kept, and trimming removes the space.
            const qsizetype partOfSpeech
                = meaning.definition.startsWith(u'(') ? meaning.definition.indexOf(u')') + 1 : 0;
            meaning.definition = (meaning.definition.left(partOfSpeech) + u' ' + meaning.synonyms.first()).trimmed();
        }
        out << meaning;
    }
    // Freed only here, after the texts were copied, and with the count the lookup returned;
    // skipped meanings do not change that count.
    if (entries)
        f.quorvex_thesaurus_free(thesaurus, &entries, count);
    return out;
}

SpellChecker& spellChecker()
{
    // Made at the first call, so it does not depend on the order in which static objects of other
    // files are set up.
    static SpellChecker checker;
    return checker;
}

namespace {

// The settings' view of the spelling checker.
class SpellCheckerComponent final : public SpellingComponent {
public:
    // Any mode other than kCheckAsYouType switches checking while typing off.
    void setCheckAsYouTypeMode(int mode) override { spellChecker().setCheckAsYouType(mode == kCheckAsYouType); }
    void setIgnoreUppercase(bool on) override { spellChecker().setIgnoreUppercase(on); }
    void setIgnoreMixedCase(bool on) override { spellChecker().setIgnoreMixedCase(on); }
    void setIgnoreNumbers(bool on) override { spellChecker().setIgnoreNumbers(on); }
    // The result is not passed on: when the dictionary is not found the checker has none, and
    // isCorrect accepts every word.
    void setMainDictionary(const QString& path) override { spellChecker().setMainDictionary(path); }
    void setCustomDictionary(const QString& path) override
    {
        // The former list is already gone when this throws, since setCustomDictionary empties it
        // before opening the file. An empty path returns true and does not throw.
        if (!spellChecker().setCustomDictionary(path))
            throw AppError(75, QStringLiteral("The word list %1 cannot be read.").arg(path));
    }
    void setThesaurusFile(const QString& path) override { spellChecker().setThesaurusFile(path); }
};

} // namespace

SpellingComponent& SpellChecker_Component()
{
    // The component has no state of its own; its setters go to spellChecker().
    static SpellCheckerComponent component;
    return component;
}
