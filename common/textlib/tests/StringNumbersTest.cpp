// Numbers typed as text with their messages, plurals, padding, and the character transforms.
#include "host/AppEnvironment.h"
#include "host/Win1252.h"
#include "testsupport/QtPrinters.h"
#include "textlib/String_Endecode.h"
#include "textlib/String_Numbers.h"
#include "textlib/String_Transforms.h"

#include <gtest/gtest.h>

namespace {

// Builds the fixed first half of a failure message. It quotes the text exactly as typed and ends
// in two blanks, so a reason can be appended without a separator.
QString opening(const QString& text)
{
    return QLatin1String("The text \"") + text + QLatin1String("\" is not a valid number.  ");
}

} // namespace

TEST(StringNumbers, ConvertToNumberReadsTypedNumbersOrExplains)
{
    // The expected messages enclose the typed text in double quotes, so the quote character is set
    // before the first conversion.
    setQuoteChar(QStringLiteral("\""));
    const QString tooLarge
        = QStringLiteral("It is too large or too small to store in the memory space assigned to it.");
    // A row with a reason also expects the value 0. "fourteen" must be replaced before "four", or
    // "4teen" would read as 4 just as "12abc" reads as 12. In "oneight" the word "one" goes first
    // and leaves "1ight", which reads as 1. In "eightwo" the word "two" goes first and leaves
    // "eigh2", which starts with letters and is refused. Halves go to the even neighbour: 2.5
    // gives 2, 3.5 gives 4.
    const struct {
        const char* text;
        int16_t value;
        QString reason; // "" for success
    } cases[] = {
        { "$1,234", 1234, "" },
        { "+$+7", 7, "" },
        { "twelve", 12, "" },
        { "fourteen", 14, "" },
        { "nineteen", 19, "" },
        { "5 dollars", 5, "" },
        // The words are replaced one word after another in the table's order, each everywhere.
        { "onetwothree", 123, "" },
        { "oneight", 1, "" },
        { "eightwo", 0, "It contains no digits." },
        { "$$+$9", 9, "" },
        { "50%", 50, "" },
        { "2.5", 2, "" },
        { "3.5", 4, "" },
        { "-2.5", -2, "" },
        { "  42  ", 42, "" },
        { ".5", 0, "" }, // half to even
        { "12abc", 12, "" },
        { "7\r\n", 7, "" },
        { "10$", 0, "The symbol $ may appear only at the beginning of a number." },
        { "1+1", 0, "The symbol + may appear only at the beginning of a number." },
        { "3-4", 0, "The negative sign (-) may appear only at the beginning of a number." },
        { "5%5", 0, "The percentage sign (%) may appear only at the end of a number." },
        { "1.2.3", 0, "It contains more than one decimal point." },
        { "40000", 0, tooLarge },
        { "-32769", 0, tooLarge },
        { "32767", 32767, "" },
        { "-32768", -32768, "" },
        // No digit at all is no number, not a silent 0.
        { "abc", 0, "It contains no digits." },
        { "", 0, "It contains no digits." },
        { "-", 0, "It contains no digits." },
        { "$", 0, "It contains no digits." },
        { "zero", 0, "It contains no digits." },
    };
    for (const auto& c : cases) {
        // Neither preset is an expected result, so a row passes only if the call writes both
        // outputs, on success and on failure alike.
        int16_t value = 99;
        QString message = "unchanged";
        String_ConvertToNumber(c.text, value, message);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(message, c.reason.isEmpty() ? QString() : opening(c.text) + c.reason) << c.text;
    }

    // The type of the target sets the range: 40000 was refused for 16 bits, where 32767 is the
    // highest value, but fits here.
    int32_t wide = 0;
    QString message;
    String_ConvertToNumber("40000", wide, message);
    EXPECT_EQ(wide, 40000);
    EXPECT_EQ(message, "");
    // One above the 32-bit maximum of 2147483647. The 40000 from the call before must not survive
    // the failure.
    String_ConvertToNumber("2147483648", wide, message);
    EXPECT_EQ(wide, 0);
    EXPECT_EQ(message, opening("2147483648") + tooLarge);
    // The same digits fit once they are negative, because the range reaches one further below
    // zero. The message left by the failure must also be cleared.
    String_ConvertToNumber("-2147483648", wide, message);
    EXPECT_EQ(wide, INT32_MIN);
    EXPECT_EQ(message, "");
}

TEST(StringNumbers, IsNumber)
{
    // The answer does not foretell what String_ConvertToNumber does: ".5" is false here yet
    // converts to 0 there. Blanks alone and a lone "+" count as true without a digit, while empty
    // text is false.
    const struct {
        const char* text;
        bool expected;
    } cases[] = { { "  +5", true }, { "-3", true }, { "x5", false }, { ".5", false }, { "", false }, { "   ", true },
        { "+", true } };
    for (const auto& c : cases)
        EXPECT_EQ(String_IsNumber(c.text), c.expected) << c.text;
}

TEST(StringNumbers, PluralsAndPadding)
{
    // The singular goes with 1 alone, so 0 and -1 take the plural. The counts 0, 1, 2 and 10 are
    // spelled out, while 11 and the negative counts stay in digits.
    const struct {
        int count;
        const char* expected;
    } plurals[] = { { 0, "zero questions" }, { 1, "one question" }, { 2, "two questions" }, { 10, "ten questions" },
        { 11, "11 questions" }, { -1, "-1 questions" }, { -2, "-2 questions" }, { 32767, "32767 questions" } };
    for (const auto& c : plurals)
        EXPECT_EQ(String_Plural(c.count, "question", "questions"), QLatin1String(c.expected)) << c.count;

    // The width is the length of the widest number as written, minus sign included: -32768 has six
    // characters, so 7 gets five blanks in front.
    const struct {
        int number;
        int widest;
        const char* expected;
    } padded[] = { { 7, 100, "  7" }, { 100, 100, "100" }, { -5, 100, " -5" }, { 7, -32768, "     7" }, { 42, 9, "42" },
        { 12345, 10, "12345" } }; // wider numbers keep every digit
    for (const auto& c : padded)
        EXPECT_EQ(String_Padded(c.number, c.widest), QLatin1String(c.expected)) << c.number << "/" << c.widest;
}

TEST(StringNumbers, EndecodeIsItsOwnInverseOverTheWholeCodePage)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Win1252::decode(all);
    const QString once = String_Endecode(text);
    // Without this check a function that returned its input unchanged would pass the round trip
    // below.
    EXPECT_NE(once, text);
    EXPECT_EQ(String_Endecode(once), text);
    // The scrambled text is still all code-page characters, so it survives a file.
    EXPECT_EQ(Win1252::decode(Win1252::encode(once)), once);

    // In the pairs tested here the two codes add up to 287: 32 with 255, 33 with 254, 143 with
    // 144. An odd sum means that no code can be its own partner.
    EXPECT_EQ(String_Endecode(" "), QString(QChar(0xFF)));
    EXPECT_EQ(String_Endecode("\t\r\n"), "\t\r\n");
    EXPECT_EQ(String_Endecode("!"), QString(QChar(0xFE)));
    EXPECT_EQ(Win1252::charCode(String_Endecode(QString(Win1252::fromCode(143))).at(0)), 144);
}

TEST(StringNumbers, Transforms)
{
    // Letters are mirrored in the alphabet and come out in lower case, so b becomes y and the
    // original case is lost. Digits and punctuation stay, and an accented letter is only lowered.
    EXPECT_EQ(EncryptAddress("Bob.Smith"), "yly.hnrgs");
    EXPECT_EQ(EncryptAddress("a1@z.AZ"), "z1@a.za");
    EXPECT_EQ(EncryptAddress(QStringLiteral("Émile")), QStringLiteral("énrov"));

    // Only a period followed by exactly three letters marks a file name here. The name reaches
    // back to a blank, which is why "MY" keeps its capitals before "SURVEY.QUE", and a hyphen or
    // backslash within it starts a new capital.
    const struct {
        const char* text;
        const char* expected;
    } names[] = {
        { "Cannot open REPORT.TXT now", "Cannot open Report.txt now" },
        { "Mr. Smith saved a.txt", "Mr. Smith saved a.txt" },
        { "C:\\DATA\\MY SURVEY.QUE", "C:\\DATA\\MY Survey.que" },
        { "SAVED C:\\MY-DATA\\FILE.QUE", "SAVED C:\\My-Data\\File.que" },
        { "FILE.TXT", "File.txt" },
        { "FILE.TXTX", "FILE.TXTX" },
        { "FILE.T1T", "FILE.T1T" },
        { "no name", "no name" },
    };
    for (const auto& c : names)
        EXPECT_EQ(String_CapitalizeFilename(c.text), QLatin1String(c.expected)) << c.text;

    // The three dots count towards the limit: seven characters and the dots make ten.
    EXPECT_EQ(String_ConstrainLen("abcdefghijklmnopqrst", 10), "abcdefg...");
    EXPECT_EQ(String_ConstrainLen("short", 10), "short");
    // A run of line ends becomes a single separator, however many CR and LF characters it holds.
    EXPECT_EQ(String_ConstrainLen("one\r\n\r\ntwo", 40), "one \\ two");
    EXPECT_EQ(String_ConstrainLen("a\rb\nc", 40), "a \\ b \\ c");

    // The last argument picks the direction: false turns the first string into the second, true
    // turns the second back into the first.
    EXPECT_EQ(String_ChgAllReversible("a^b^", "^", "&", false), "a&b&");
    EXPECT_EQ(String_ChgAllReversible("a&b", "^", "&", true), "a^b");
    EXPECT_EQ(String_ChgAllReversible("", "^", "&", false), "");
    EXPECT_EQ(String_ChgAllReversible("abc", "", "&", false), "abc");
}
