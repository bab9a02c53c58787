// The mailing list's checks: well-formed addresses, repeated values and the rows of bounced
// addresses.
#include "invitations/core/AddressChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressChecks, EachCellIsJudgedWhole)
{
    struct Case {
        const char* cell;
        bool wellFormed;
    };
    const Case cases[] = {
        { "ann@example.com", true },
        { "ann+survey@example.com", true },
        { "ann%relay@example.com", true },
        { "first.last_2@mail-host.example.co.uk", true },
        { "a-b@x-y.org", true },
        { "ann.example.com", false }, // no at sign
        { "ann@localhost", false }, // no point after it
        { "ann@example.com.", false }, // a final point
        { "ann@example.co-", false }, // a final hyphen
        { " ann@example.com", false },
        { "ann@example.com ", false },
        { "ann@example.com;bob@example.com", false },
        { "ann@example.com bob@example.com", false },
        { "", false },
        { "Ann <ann@example.com>", false },
        { "ann@exa_mple.com", false }, // "_" is no host letter
        { "j\xc3\xa9r\xc3\xb4me@example.com", false }, // letters outside ASCII are no word characters
        { "ann++x@example.com", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressChecks::isWellFormed(QString::fromUtf8(c.cell)), c.wellFormed) << c.cell;
}

TEST(AddressChecks, RepeatsLeaveTheFirstOfEachGroup)
{
    struct Case {
        QStringList values;
        std::vector<int> repeats;
    };
    const Case cases[] = {
        // Positions 1, 4 and 8 (rows 2, 5 and 9) in different letter case.
        { { "a", "Same@X.org", "b", "c", "same@x.org", "d", "e", "f", "SAME@x.ORG" }, { 4, 8 } },
        { { "", "x", "", "" }, { 2, 3 } },
        { { "a", "b", "c" }, {} },
        { {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressChecks::repeats(c.values), c.repeats) << c.values.join(u'|').toStdString();
}

TEST(AddressChecks, EachAddressFindsItsFirstRow)
{
    const QStringList column { "Status", "ann@x.org", "BOB@x.org", "ann@X.ORG", "" };
    EXPECT_EQ(AddressChecks::firstPositions(column, { "bob@x.org", "ann@x.org", "carl@x.org", "" }),
        (std::vector<int> { 2, 1, -1, 4 }));
    EXPECT_TRUE(AddressChecks::firstPositions(column, {}).empty());
}

} // namespace
