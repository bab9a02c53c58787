/*
 * Checks the number conversions, error texts and text helpers of Rt, and the Windows-1252 codec,
 * mostly by running tables of inputs against expected results. A number that does not fit is
 * expected to raise an AppError, not to come back clamped or wrapped. valUnbounded is the
 * exception: it gives an infinity where val throws, and toInt32 then refuses that infinity. The
 * tests share no state, so they can run in any order.
 */
#include "host/Runtime.h"
#include "host/AppError.h"
#include "host/Win1252.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

struct RoundCase {
    double value;
    std::optional<int> int16; // no value: overflow (error 6)
};

// The range is judged after rounding, and a tie goes to the even neighbour. So -32768.5 becomes
// -32768 and fits, while 32767.5 becomes 32768 and overflows, as does -32768.6, which becomes
// -32769. NaN counts as overflow too.
TEST(Runtime, RoundsHalfToEvenIntoSixteenBits)
{
    // clang-format off
    const RoundCase cases[] = {
        {0.5, 0},        {1.5, 2},        {2.5, 2},         {3.5, 4},
        {-0.5, 0},       {-1.5, -2},      {-2.5, -2},       {2.4999, 2},
        {2.5001, 3},     {32767.4, 32767}, {32767.5, std::nullopt}, {32766.5, 32766},
        {-32768.5, -32768}, {-32768.6, std::nullopt}, {40000, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.int16) {
            EXPECT_EQ(Rt::toInt16(c.value), *c.int16);
        } else {
            try {
                Rt::toInt16(c.value);
                // Reached only when toInt16 returned a value instead of throwing.
                ADD_FAILURE() << "no overflow";
            } catch (const AppError& e) {
                EXPECT_EQ(e.number(), 6);
                EXPECT_EQ(e.text(), QStringLiteral("Overflow"));
            }
        }
    }
}

TEST(Runtime, RoundsIntoThirtyTwoBits)
{
    // The tie goes down to the even 2147483646. The tie at 2147483647.5 below goes up to
    // 2147483648, one more than fits.
    EXPECT_EQ(Rt::toInt32(2147483646.5), 2147483646);
    EXPECT_EQ(Rt::toInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Rt::toInt32(40000.5), 40000);
    EXPECT_THROW(Rt::toInt32(2147483647.5), AppError);
    EXPECT_THROW(Rt::toInt32(-2147483649.0), AppError);
}

// Blanks are skipped even between digits, D works as an exponent letter like E, and reading stops
// at the first character that cannot continue the number. An exponent without digits is dropped,
// so "1e+" gives 1, and a comma ends the number, so "1,000" gives 1.
TEST(Runtime, ValReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double value;
        // clang-format off
    } cases[] = {
        {"", 0},         {"abc", 0},       {"12abc", 12},     {" 1 2 3", 123},
        {"-3.5e2x", -350}, {"2D1", 20},    {"&H1F", 31},      {"&hff", 255},
        {"&O17", 15},    {".5", 0.5},      {"1e", 1},         {"1e+", 1},
        {"+7", 7},       {"1,000", 1},     {"\t42\n", 42},    {"- 4", -4},
        {"--4", 0},      {"3.", 3},        {"١٢", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The table has digits outside ASCII, so the text is decoded as UTF-8; those digits count
        // as no number and give 0.
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Rt::val(QString::fromUtf8(c.text)), c.value);
    }
}

// A number beyond the range of a double is the overflow error, never 0; one too close to 0 is 0.
TEST(Runtime, ValReportsANumberBeyondTheRangeOfADouble)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double unbounded; // valUnbounded; val throws for the infinities
        // clang-format off
    } cases[] = {
        {"1e400", inf},  {"-1e400", -inf},  {" 1D400 ", inf},   {"1e400abc", inf},
        {"1e-400", 0},   {"-1e-400", 0},    {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.8e308", inf},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Rt::valUnbounded(text), c.unbounded);
        if (std::isinf(c.unbounded)) {
            try {
                Rt::val(text);
                ADD_FAILURE() << "no overflow";
            } catch (const AppError& e) {
                EXPECT_EQ(e.number(), Rt::ErrOverflow);
                // The message quotes the whole text without its outer blanks, not just the part
                // read as a number: "1e400abc" keeps its abc.
                EXPECT_EQ(e.text(),
                    QLatin1String("The number ") + text.trimmed() + QLatin1String(" is beyond the range of numbers."));
            }
        } else {
            EXPECT_EQ(Rt::val(text), c.unbounded);
        }
    }
    // Digits without an exponent, in any base, overflow the same way.
    EXPECT_THROW(Rt::val(QString(400, u'9')), AppError);
    // 300 hex digits F make a number of 1200 bits, while a double ends below 2 to the power 1024.
    EXPECT_THROW(Rt::val(QLatin1String("&H") + QString(300, u'F')), AppError);
    EXPECT_THROW(Rt::toInt32(Rt::valUnbounded(QStringLiteral("1e400"))), AppError);
}

// Unlike val, the whole text must be a number: "12a" and "1e" fail here though val reads 12 and 1
// from them. A comma between digits is accepted, but not one at the start.
TEST(Runtime, NumericTest)
{
    const struct {
        const char* text;
        bool numeric;
        // clang-format off
    } cases[] = {
        {"12", true},    {" 12 ", true},  {"-1.5", true},   {"1e3", true},
        {"1,000", true}, {"&H1F", true},  {".5", true},     {"", false},
        {" ", false},    {"abc", false},  {"12a", false},   {"1e", false},
        {"&HZ", false},  {",1", false},   {"+", false},     {"1.2.3", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Rt::isNumeric(QString::fromUtf8(c.text)), c.numeric);
    }
}

TEST(Runtime, ErrorTextsAndComparison)
{
    EXPECT_EQ(Rt::errorText(53), QStringLiteral("File not found"));
    EXPECT_EQ(Rt::errorText(70), QStringLiteral("Permission denied"));
    // A number without a text of its own gets the general one.
    EXPECT_EQ(Rt::errorText(12345), QStringLiteral("Application-defined or object-defined error"));
    EXPECT_EQ(AppError(61).text(), QStringLiteral("Disk full"));
    // A text given to the constructor replaces the standard one for that number.
    EXPECT_EQ(AppError(61, QStringLiteral("No room")).text(), QStringLiteral("No room"));

    EXPECT_EQ(Rt::textCompare(QStringLiteral("Apple"), QStringLiteral("aPPLE")), 0);
    // By character code B comes before a; only a comparison that ignores case puts apple first.
    EXPECT_LT(Rt::textCompare(QStringLiteral("apple"), QStringLiteral("Banana")), 0);
    EXPECT_EQ(Rt::zeroPad(12, 3), QStringLiteral("012"));
    EXPECT_EQ(Rt::zeroPad(1234, 3), QStringLiteral("1234"));
    // The width counts digits only, and the sign is added in front.
    EXPECT_EQ(Rt::zeroPad(-7, 3), QStringLiteral("-007"));
    // The smallest qint64 has no positive counterpart in that type, so its digits cannot be had by
    // simply negating it.
    EXPECT_EQ(Rt::zeroPad(std::numeric_limits<qint64>::min(), 3), QStringLiteral("-9223372036854775808"));
}

TEST(Win1252Codec, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Win1252::decode(all);
    // Must stop the test when it fails, because the loop below reads text at all 256 positions.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Win1252::encode(text), all);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Win1252::charCode(Win1252::fromCode(b)), b) << b;
        EXPECT_EQ(text.at(b), Win1252::fromCode(b)) << b;
    }
}

// Characters such as the euro sign have a byte that differs from their Unicode number. 0x81 and
// 0x9D map to the control characters of the same number, which lets every byte round-trip. What
// the code page lacks becomes 63, the question mark.
TEST(Win1252Codec, MapsTheCodePageAndReplacesTheRest)
{
    const struct {
        char16_t ch;
        int code;
    } cases[] = {
        { u'A', 65 },
        { 0x20AC, 0x80 },
        { 0x2019, 0x92 },
        { 0x0178, 0x9F },
        { 0x00E9, 0xE9 },
        { 0x0081, 0x81 },
        { 0x009D, 0x9D },
        { 0x0100, 63 },
        { 0x4E2D, 63 },
        { 0x00A0, 0xA0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Win1252::charCode(QChar(c.ch)), c.code) << int(c.ch);
    EXPECT_EQ(Win1252::encode(QStringLiteral("Caf\u00e9 \u20ac \u4e2d")), QByteArray("Caf\xe9 \x80 ?"));
    EXPECT_EQ(
        Win1252::decode(QByteArray("Caf\xe9 \x80\x92\x9f\xa0")), QStringLiteral("Caf\u00e9 \u20ac\u2019\u0178\u00a0"));
    EXPECT_FALSE(Win1252::isEncodable(QChar(0x4E2D)));
    // A real question mark and a replaced character both give code 63, so only isEncodable tells
    // them apart.
    EXPECT_TRUE(Win1252::isEncodable(QChar(u'?')));
}

} // namespace
