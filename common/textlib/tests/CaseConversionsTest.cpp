// Case conversions.
#include "DiagnosticsProbe.h"
#include "testsupport/QtPrinters.h"
#include "textlib/Case_Conversions.h"

#include <functional>
#include <gtest/gtest.h>

// Checks the case conversions through tables of input and expected text, then on a long text, and
// finally the letter test they are compared with. Each table row carries the function to call, so
// one loop covers every conversion. The letter test also reads the diagnostics file through a
// probe, because its result alone does not show that a report was made.
TEST(CaseConversions, Conversions)
{
    const struct {
        const char* what;
        QString (*convert)(const QString&);
        QString text;
        // Several rows pin down results that look odd: a leading digit or accented letter does not
        // use up the capital, so "1st place" gives "1St place" and "élan" gives "éLan".
        QString expected;
    } cases[] = {
        { "sentence", Case_SentenceCase, "hello. how ARE you?", "Hello. How are you?" },
        { "sentence digit", Case_SentenceCase, "1st place", "1St place" },
        { "sentence accent", Case_SentenceCase, QStringLiteral("élan"), QStringLiteral("éLan") },
        { "sentence lines", Case_SentenceCase, "ONE\r\nTWO! three", "One\r\nTwo! Three" },
        { "words", Case_CapitalizeWords, "don't STOP", "Don't Stop" },
        { "words digit", Case_CapitalizeWords, "3d", "3D" },
        { "words accent", Case_CapitalizeWords, QStringLiteral("CAFÉ au lait"), QStringLiteral("Café Au Lait") },
        { "words empty", Case_CapitalizeWords, "", "" },
        { "headings", Case_CaseforHeadings, "THE LORD OF THE RINGS", "The Lord of the Rings" },
        { "headings last word", Case_CaseforHeadings, "where to", "Where To" },
        { "headings leading blank", Case_CaseforHeadings, " the end", " the End" },
        { "headings no letters", Case_CaseforHeadings, "...", "..." },
        { "headings trailing marks", Case_CaseforHeadings, "GONE WITH THE WIND!!", "Gone with the Wind!!" },
        { "headings apostrophe", Case_CaseforHeadings, "it's a dog's life", "It's a Dog's Life" },
        { "headings single", Case_CaseforHeadings, "of", "Of" },
        { "toggle", Case_ToggleCase, "Hello World", "hELLO wORLD" },
        { "toggle accent", Case_ToggleCase, QStringLiteral("Éa1"), QStringLiteral("éA1") },
        { "first", Case_CapitalizeFirst, "abc def", "Abc def" },
        { "first empty", Case_CapitalizeFirst, "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.convert(c.text), c.expected) << c.what;
}

TEST(CaseConversions, LongTextsAreConvertedWhole)
{
    // 20000 times three characters makes 60000, past the signed 16-bit limit of 32767; the checks
    // on the tail show that conversion reached the end.
    const QString text = QString("ab ").repeated(20000); // beyond a 16-bit character count
    const QString words = Case_CapitalizeWords(text);
    EXPECT_EQ(words.size(), text.size());
    EXPECT_EQ(words.right(3), "Ab ");
    EXPECT_EQ(Case_ToggleCase(text).right(3), "AB ");
    EXPECT_EQ(Case_CaseforHeadings(text).right(6), "Ab Ab ");
}

TEST(CaseConversions, LetterTest)
{
    const struct {
        QString text;
        bool letter;
    } cases[] = { { "a", true }, { "Z", true }, { "", false }, { "1", false }, { QStringLiteral("é"), false },
        { "'", false } };
    for (const auto& c : cases)
        EXPECT_EQ(Char_IsLetter(c.text), c.letter) << c.text.toStdString();

    // Made after the loop, so reports from the calls above are not counted.
    DiagnosticsProbe probe;
    EXPECT_TRUE(Char_IsLetter("ab"));
    // Stops the test here when nothing was reported, since first() needs a non-empty list.
    ASSERT_EQ(probe.newLines().size(), 1);
    EXPECT_TRUE(probe.newLines().first().contains("'Char_IsLetter', 0,"));
}
