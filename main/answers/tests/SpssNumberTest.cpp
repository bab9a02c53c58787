// The numbers the SPSS export writes for the texts of numeric cells: readNumber reads plain
// decimals on its own and must give the same answer as the numeric test and the general parse
// for every text, plain or not.
#include "answers/SpssExportSettings.h"
#include "host/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(SpssNumber, ReadsWhatTheNumericTestAccepts)
{
    // clang-format off
    const struct { const char* text; bool numeric; double number; } cases[] = {
        { "17",        true,  17 },
        { "-3",        true,  -3 },
        { "+5",        true,  5 },
        { "1250.75",   true,  1250.75 },
        { ".5",        true,  0.5 },
        { "-.25",      true,  -0.25 },
        { "5.",        true,  5 },
        { "007",       true,  7 },
        { "1,250",     true,  1250 },      // grouping: the general parse
        { " 42 ",      true,  42 },        // blanks around
        { "1e3",       true,  1000 },
        { "2D2",       true,  200 },
        { "&H1F",      true,  31 },
        { "&O17",      true,  15 },
        { "",          false, 0 },
        { "-",         false, 0 },
        { "+",         false, 0 },
        { ".",         false, 0 },
        { "1.2.3",     false, 0 },
        { "5-",        false, 0 },
        { "--5",       false, 0 },
        { "abc",       false, 0 },
        { "12abc",     false, 0 },
        { "1e",        false, 0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        double number = -999;
        EXPECT_EQ(SpssExportSettings::readNumber(text, number), c.numeric) << c.text;
        EXPECT_EQ(Rt::isNumeric(text), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_EQ(number, c.number) << c.text;
            EXPECT_EQ(number, SpssExportSettings::numberOf(text)) << c.text;
        }
    }
    // A long run of digits goes past the direct reading and still reads.
    const QString digits(80, u'9');
    double number = 0;
    EXPECT_TRUE(SpssExportSettings::readNumber(digits, number));
    EXPECT_EQ(number, SpssExportSettings::numberOf(digits));
    // A sign of zero is kept.
    EXPECT_TRUE(SpssExportSettings::readNumber(QStringLiteral("-0"), number));
    EXPECT_TRUE(std::signbit(number));
}
