// Counts in messages agree with their nouns.
#include "host/CountedText.h"

#include <gtest/gtest.h>

namespace {

// Both 1 and -1 take the singular, while 0 takes the plural. 11 shows that the whole number
// decides and not its last digit.
TEST(CountedText, TheNounFollowsTheNumber)
{
    struct Case {
        // 64 bits wide, since the last row exceeds a 32-bit int.
        qint64 count;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "0 respondents were" },
        { 1, "1 respondent was" },
        { 2, "2 respondents were" },
        { -1, "-1 respondent was" },
        { 11, "11 respondents were" },
        { 3000000000LL, "3000000000 respondents were" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountedText(c.count, u"respondent was", u"respondents were"), QLatin1String(c.expected)) << c.count;
}

} // namespace
