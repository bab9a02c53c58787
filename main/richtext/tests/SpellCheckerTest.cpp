// The spelling checker over a tiny hunspell dictionary (tests/data/spelling): words, suggestions,
// the ignore options, the user's word list, the replacement pairs and the naming files; the
// engines' libraries loaded at the first word, or missing; one check against the system's US
// English dictionary and one lookup in its thesaurus.
#include "richtext/SpellChecker.h"

#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Path without an extension: a naming file holding it leads to both the .aff and the .dic, and the
// tests that copy the files append each extension themselves.
const QString kFixture = QStringLiteral(QUORVEX_TEST_DATA_DIR "/spelling/tiny");

// A naming file in a fresh folder of the root whose text is `name`.
QString namingFile(const QString& folder, const QString& fileName, const QByteArray& name)
{
    const QString path = TestEnv::freshDir(folder) + u'/' + fileName;
    // The text ends in CRLF, so whoever reads the name has to strip the line end before adding an
    // extension.
    TestEnv::writeBytes(path, name + "\r\n");
    return path;
}

// Each test gets its own checker with the tiny dictionary already set, so options, ignored words
// and replacement pairs can't leak between tests. A failed ASSERT in SetUp keeps the test body
// from running.
class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(checker.setMainDictionary(
            namingFile(QStringLiteral("dict"), QStringLiteral("Tiny.DCT"), kFixture.toUtf8())));
        // True already here, before a word has been checked. It tells that a dictionary is set,
        // not that it has been read; a load that fails at the first word turns it false.
        ASSERT_TRUE(checker.hasMainDictionary());
    }
    SpellChecker checker;
};

TEST_F(SpellCheckerTest, WordsOfTheDictionaryAreCorrectAndATypoGetsSuggestions)
{
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("survey")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("surveys"))); // through the affix rule
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("café"))); // a letter outside ASCII
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("teh")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("qestion")));
    // ASSERT rather than EXPECT, because first() on an empty list is invalid and the next line
    // calls it.
    ASSERT_FALSE(checker.suggestions(QStringLiteral("teh")).isEmpty());
    EXPECT_EQ(checker.suggestions(QStringLiteral("teh")).first(), QStringLiteral("the"));
    EXPECT_EQ(checker.suggestions(QStringLiteral("qestion")).first(), QStringLiteral("question"));
}

TEST_F(SpellCheckerTest, TheIgnoreOptionsLeaveTheirWordsAlone)
{
    struct Case {
        const char* word;
        bool upper, mixed, numbers;
        bool correct;
    };
    // Each option is tried on a word it covers and, for two of them, on one it doesn't. "QSTN" is
    // wrong with everything off and passes with upper on, while "qStn" still fails with upper on
    // because one capital inside a word is not an uppercase word; it needs mixed.
    const Case cases[] = {
        { "QSTN", false, false, false, false },
        { "QSTN", true, false, false, true },
        { "qStn", true, false, false, false },
        { "qStn", false, true, false, true },
        { "Qstn", false, true, false, false }, // only the first letter is a capital
        { "q2stn", false, false, false, false },
        { "q2stn", false, false, true, true },
    };
    for (const Case& c : cases) {
        // All three options are set for every row, since the checker is shared by the loop and
        // would otherwise keep those of the row before.
        checker.setIgnoreUppercase(c.upper);
        checker.setIgnoreMixedCase(c.mixed);
        checker.setIgnoreNumbers(c.numbers);
        EXPECT_EQ(checker.isCorrect(QString::fromUtf8(c.word)), c.correct) << c.word << c.upper << c.mixed << c.numbers;
    }
}

TEST_F(SpellCheckerTest, TheUsersWordsAreKeptInTheirFileAndIgnoredWordsForTheRun)
{
    const QString list = TestEnv::freshDir(QStringLiteral("custom")) + QStringLiteral("/custom.dic");
    // The blank line at the end is deliberate: it must not count as a word, and it is gone from
    // the file once a word has been added.
    TestEnv::writeBytes(list, "qstn\n\n");
    ASSERT_TRUE(checker.setCustomDictionary(list));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("qstn")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("rspns")));

    ASSERT_TRUE(checker.addToCustomDictionary(QStringLiteral("rspns")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("rspns")));
    // The file is compared right after the call, so adding a word has to write it out at once, one
    // word per line, after those already there.
    EXPECT_EQ(TestEnv::readBytes(list), QByteArray("qstn\nrspns\n"));
    // The list holds one word per line, so a word with a line break would come back as two
    // entries; it is refused instead.
    EXPECT_FALSE(checker.addToCustomDictionary(QStringLiteral("two\nlines")));

    checker.ignoreAll(QStringLiteral("zzq"));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("zzq")));

    // A second checker on the same list stands for the next run: "rspns" comes back from the file,
    // while "zzq" was known only to the first checker.
    SpellChecker again;
    ASSERT_TRUE(
        again.setMainDictionary(namingFile(QStringLiteral("dict2"), QStringLiteral("Tiny.DCT"), kFixture.toUtf8())));
    ASSERT_TRUE(again.setCustomDictionary(list));
    EXPECT_TRUE(again.isCorrect(QStringLiteral("rspns")));
    EXPECT_FALSE(again.isCorrect(QStringLiteral("zzq")));
    EXPECT_FALSE(again.setCustomDictionary(list + QStringLiteral(".missing")));
}

TEST_F(SpellCheckerTest, ReplacementPairsApplyOnlyAfterTheOptionAndStartAfreshEachLoad)
{
    QString with;
    checker.addReplacement(QStringLiteral("teh"), QStringLiteral("the"));
    EXPECT_FALSE(checker.replacementFor(QStringLiteral("teh"), &with)) << "option not set yet";

    checker.setAutoReplaceOption(true);
    // The pair is added again because switching the option on starts with an empty list, as the
    // end of this test shows.
    checker.addReplacement(QStringLiteral("teh"), QStringLiteral("the"));
    // A second pair for the same word replaces the first, so "teh" now gives "ten" and no longer
    // "the".
    checker.addReplacement(QStringLiteral("teh"), QStringLiteral("ten"));
    checker.addReplacement(QStringLiteral("blank"), QString());
    ASSERT_TRUE(checker.replacementFor(QStringLiteral("teh"), &with));
    EXPECT_EQ(with, QStringLiteral("ten"));
    EXPECT_FALSE(checker.replacementFor(QStringLiteral("Teh"), &with)) << "the comparison is exact";
    // A pair may replace a word with nothing. The return value, not the text in `with`, tells
    // whether a pair was found.
    ASSERT_TRUE(checker.replacementFor(QStringLiteral("blank"), &with));
    EXPECT_EQ(with, QString());

    // The option is on already, yet setting it again still drops every pair.
    checker.setAutoReplaceOption(true);
    EXPECT_EQ(checker.replacementCount(), 0);
}

TEST(SpellCheckerNames, ANamingFileNamesAFileBesideItOrInTheSystemFolder)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("names"));
    TestEnv::writeBytes(dir + QStringLiteral("/local.aff"), "SET UTF-8\n");
    const QString system = TestEnv::freshDir(QStringLiteral("system"));
    // Each folder holds a file the other lacks, so the path returned shows which of the two was
    // searched.
    TestEnv::writeBytes(system + QStringLiteral("/shared.aff"), "SET UTF-8\n");
    struct Case {
        QByteArray text;
        QString expected;
    };
    // The text is trimmed, looked up beside the naming file and then in the system folder, and the
    // result is null when neither has it. "  shared  " thus gives shared.aff of the system folder.
    // A relative path is turned down, while the full path in the last row is accepted.
    const Case cases[] = {
        { "local", dir + QStringLiteral("/local.aff") },
        { "  shared  ", system + QStringLiteral("/shared.aff") },
        { "missing", QString() },
        { "", QString() },
        { "../names/local", QString() }, // a name, never a path out of the folders
        { (dir + QStringLiteral("/local")).toUtf8(), dir + QStringLiteral("/local.aff") },
    };
    for (const Case& c : cases) {
        const QString naming = dir + QStringLiteral("/naming.DCT");
        TestEnv::writeBytes(naming, c.text + "\r\n");
        EXPECT_EQ(SpellChecker_NamedFile(naming, system, QStringLiteral(".aff")), c.expected) << c.text.constData();
    }
    SpellChecker checker;
    // A naming file that doesn't exist makes the call fail and leaves the checker without a
    // dictionary, in which state each word passes.
    EXPECT_FALSE(checker.setMainDictionary(dir + QStringLiteral("/no-such.DCT")));
    EXPECT_FALSE(checker.hasMainDictionary());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("anythng"))) << "no dictionary flags nothing";
}

TEST(SpellCheckerFiles, ADictionaryIsReadAtItsFirstWordAndOneWhoseFilesWentAwayFlagsNothing)
{
    // The dictionary is read when first needed; one whose files were removed after it was set
    // must not make every word a mistake.
    const QString dir = TestEnv::freshDir(QStringLiteral("moved"));
    // Copies are used because one is removed below, and the fixture must stay whole for the other
    // tests. QFile::copy doesn't overwrite, so the folder has to be fresh.
    for (const char* ext : { ".aff", ".dic" })
        ASSERT_TRUE(QFile::copy(kFixture + QLatin1String(ext), dir + QStringLiteral("/tiny") + QLatin1String(ext)));
    const QString naming = dir + QStringLiteral("/Tiny.DCT");
    TestEnv::writeBytes(naming, "tiny\r\n");

    SpellChecker kept;
    ASSERT_TRUE(kept.setMainDictionary(naming));
    // This check is what makes `kept` read its files; it has to come before the removal for the
    // last expectation to hold.
    EXPECT_FALSE(kept.isCorrect(QStringLiteral("teh")));

    SpellChecker gone;
    ASSERT_TRUE(gone.setMainDictionary(naming));
    // Removed after the dictionary was set but before `gone` checked a word, so the failure shows
    // only at the next call. The .aff stays, so half a dictionary counts as none.
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/tiny.dic")));
    EXPECT_TRUE(gone.isCorrect(QStringLiteral("teh")));
    EXPECT_TRUE(gone.isCorrect(QStringLiteral("survey")));
    EXPECT_TRUE(gone.suggestions(QStringLiteral("teh")).isEmpty());
    EXPECT_FALSE(gone.hasMainDictionary());
    EXPECT_FALSE(kept.isCorrect(QStringLiteral("teh"))) << "a dictionary once read stays";
}

// A thesaurus of two words in mythes' files, in a fresh folder of the root; gives its naming file.
QString tinyThesaurus()
{
    const QString dir = TestEnv::freshDir(QStringLiteral("thesaurus"));
    const QByteArray head = "UTF-8\n";
    const QByteArray glad = "glad|1\n(adj)|happy\n";
    const QByteArray happy = "happy|1\n(adj)|glad|felicitous (similar term)|unhappy (antonym)\n";
    TestEnv::writeBytes(dir + QStringLiteral("/tiny.dat"), head + glad + happy);
    // The index gives the encoding, the number of words and, for each word, the byte offset of its
    // entry in the .dat. The first line takes 6 bytes and the entry of "glad" 19, so "glad" is at
    // 6 and "happy" at 25. Sizes are computed so that the texts can change, but the words must
    // stay sorted, as mythes searches them by halves.
    TestEnv::writeBytes(dir + QStringLiteral("/tiny.idx"),
        head + "2\nglad|" + QByteArray::number(head.size()) + "\nhappy|" + QByteArray::number(head.size() + glad.size())
            + "\n");
    const QString naming = dir + QStringLiteral("/rogets.the");
    TestEnv::writeBytes(naming, (dir + QStringLiteral("/tiny")).toUtf8() + "\r\n");
    return naming;
}

TEST(SpellCheckerThesaurus, AnOppositeIsNeitherAMeaningNorASynonym)
{
    // mythes names each meaning by its first word, which may be an opposite.
    const QString dir = TestEnv::freshDir(QStringLiteral("opposites"));
    const QByteArray head = "UTF-8\n";
    // Four meanings, one per case: a note that is stripped ("activity"), a meaning with nothing
    // but an opposite, which disappears, one whose first word is an opposite, so that "function"
    // names it instead, and one of two words.
    const QByteArray work = "work|4\n(noun)|activity (generic term)\n(verb)|idle (antonym)\n"
                            "(verb)|malfunction (antonym)|function|operate\n(verb)|do work\n";
    TestEnv::writeBytes(dir + QStringLiteral("/tiny.dat"), head + work);
    TestEnv::writeBytes(dir + QStringLiteral("/tiny.idx"), head + "1\nwork|" + QByteArray::number(head.size()) + "\n");
    const QString naming = dir + QStringLiteral("/rogets.the");
    TestEnv::writeBytes(naming, (dir + QStringLiteral("/tiny")).toUtf8() + "\r\n");

    SpellChecker checker;
    ASSERT_TRUE(checker.setThesaurusFile(naming));
    QStringList shown;
    // Each meaning becomes one string, such as "(verb) function: function,operate", so a single
    // comparison covers the definitions, the synonyms and their order.
    for (const ThesaurusMeaning& m : checker.meanings(QStringLiteral("work")))
        shown << m.definition + QStringLiteral(": ") + m.synonyms.join(u',');
    EXPECT_EQ(shown,
        QStringList({ QStringLiteral("(noun) activity: activity"), QStringLiteral("(verb) function: function,operate"),
            QStringLiteral("(verb) do work: do work") }));
}

TEST(SpellCheckerLibraries, TheEnginesAreLoadedAtTheFirstWordAndAMissingOneCountsAsNoDictionary)
{
    // hunspell's library and the thesaurus module are loaded only when a word is first checked or
    // looked up; one that cannot be loaded must leave every word alone rather than fail.
    const QString thesaurus = tinyThesaurus();
    struct Case {
        const char* what;
        SpellingLibraries libraries;
        bool dictionary, meanings;
    };
    // The engines fail independently: without hunspell the thesaurus still answers, and without
    // the thesaurus module words are still checked. The last row has to name a hunspell library
    // because its braces replace the defaults that the first row relies on.
    const Case cases[] = {
        { "both loaded", {}, true, true },
        { "no hunspell library", { QStringLiteral("quorvex-no-such-speller"), 0, QString() }, false, true },
        { "no thesaurus module",
            { QStringLiteral("hunspell-1.7"), 0, TestEnv::root() + QStringLiteral("/no-such-module.so") }, true,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpellChecker checker(c.libraries);
        for (int round = 0; round < 2; ++round) { // the second after reset(), which keeps the libraries
            // Setting the dictionary succeeds even in the row without a hunspell library, since
            // the library isn't needed until a word is checked.
            ASSERT_TRUE(checker.setMainDictionary(
                namingFile(QStringLiteral("dict"), QStringLiteral("Tiny.DCT"), kFixture.toUtf8())));
            ASSERT_TRUE(checker.setThesaurusFile(thesaurus));
            EXPECT_EQ(checker.isCorrect(QStringLiteral("teh")), !c.dictionary);
            EXPECT_TRUE(checker.isCorrect(QStringLiteral("survey")));
            // value(0) gives a null string for an empty list, so the row without a dictionary
            // needs no branch of its own.
            EXPECT_EQ(
                checker.suggestions(QStringLiteral("teh")).value(0), c.dictionary ? QStringLiteral("the") : QString());
            // Asked only after a word was checked; before that a missing library hasn't been
            // noticed yet.
            EXPECT_EQ(checker.hasMainDictionary(), c.dictionary);
            // The index has "happy" in lower case, so the capital must not prevent the match. Of
            // its three words "unhappy" is dropped as an opposite, and "felicitous" loses its
            // note.
            const QList<ThesaurusMeaning> meanings = checker.meanings(QStringLiteral("Happy"));
            EXPECT_EQ(meanings.size(), c.meanings ? 1 : 0);
            if (!meanings.isEmpty()) {
                EXPECT_EQ(
                    meanings.first().synonyms, QStringList({ QStringLiteral("glad"), QStringLiteral("felicitous") }));
            }
            EXPECT_EQ(checker.hasThesaurus(), c.meanings);
            // Clears the dictionary and thesaurus, which is why both are set again at the top of
            // the next round.
            checker.reset();
        }
    }
}

TEST(SpellCheckerSystem, TheUsEnglishDictionaryAndThesaurusServe)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.aff"))
        || !QFileInfo::exists(QStringLiteral("/usr/share/mythes/th_en_US_v2.idx")))
        GTEST_SKIP() << "hunspell-en-us or mythes-en-us is not installed";
    SpellChecker checker;
    // "en_US" is a bare name with no such file beside the naming file, so it can only be found in
    // the system folder.
    ASSERT_TRUE(
        checker.setMainDictionary(namingFile(QStringLiteral("us"), QStringLiteral("English (U.S.).DCT"), "en_US")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("questionnaire")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("recieve")));
    // Only asks that "receive" is among the suggestions, because their order depends on the
    // installed dictionary.
    EXPECT_TRUE(checker.suggestions(QStringLiteral("recieve")).contains(QStringLiteral("receive")));

    ASSERT_TRUE(
        checker.setThesaurusFile(namingFile(QStringLiteral("the"), QStringLiteral("rogets.the"), "th_en_US_v2")));
    const QList<ThesaurusMeaning> meanings = checker.meanings(QStringLiteral("Happy"));
    ASSERT_FALSE(meanings.isEmpty());
    // One meaning with "glad" is enough; which of them has it is up to the installed thesaurus.
    bool glad = false;
    for (const ThesaurusMeaning& m : meanings)
        glad = glad || m.synonyms.contains(QStringLiteral("glad"));
    EXPECT_TRUE(glad) << "notes such as \"(related term)\" are left out";
    for (const ThesaurusMeaning& m : meanings)
        EXPECT_FALSE(m.synonyms.contains(QStringLiteral("unhappy"))) << "an opposite is no synonym";
    for (const ThesaurusMeaning& m : checker.meanings(QStringLiteral("work")))
        EXPECT_FALSE(m.definition.contains(QStringLiteral("idle"))) << "an opposite is no meaning";
    EXPECT_TRUE(checker.meanings(QStringLiteral("xqzvw")).isEmpty());
}

} // namespace
