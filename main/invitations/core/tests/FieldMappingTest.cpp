// The mapping dialog's rules: the first guess from the names, the columns each row's list offers
// and what OK gives.
#include "invitations/core/FieldMapping.h"

#include <gtest/gtest.h>

namespace {

const QStringList kTargets = { "Email", "First Name", "Last Name" };

// A file column is placed where one name contains the other, whichever is longer, and it goes to
// the first such row alone: "Name" fits both "First Name" and "Last Name" but lands in row 1.
// Columns are taken in order and a later one overwrites an earlier one, so "First" is replaced
// there by "Name".
TEST(FieldMapping, TheFirstGuessByNames)
{
    struct Case {
        const char* what;
        QStringList from;
        QStringList chosen; // per target row
    };
    // In the last case the empty name counts as contained in "Email", so it overwrites the "EMAIL"
    // placed before it and leaves row 0 blank.
    const std::vector<Case> cases = {
        { "neither name holds the other", { "Surname", "Phone" }, { "", "", "" } },
        { "letter case is ignored", { "EMAIL" }, { "EMAIL", "", "" } },
        { "the first row containing it, replacing an earlier column", { "First", "Name" }, { "", "Name", "" } },
        { "a file name holding the target's", { "Email Address 1" }, { "Email Address 1", "", "" } },
        { "an empty name takes the first row", { "EMAIL", "" }, { "", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AutoMapFields(c.from, kTargets), c.chosen);
    }
}

// The headers of files people have, against the columns of an invitation's own list: case,
// blanks, hyphens and underscores do not tell names apart.
TEST(FieldMapping, HeadersMatchTheListsColumnsWhateverTheirCaseBlanksHyphensAndUnderscores)
{
    const QStringList list = { "Invite Status", "User Id", "Email", "First Name", "Last Name", "Phone" };
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        { "E-mail", "Email" },
        { "e_mail", "Email" },
        { "E-Mail Address", "Email" },
        { "EMAIL", "Email" },
        { " email ", "Email" },
        { "First-Name", "First Name" },
        { "firstname", "First Name" },
        { "FIRST_NAME", "First Name" },
        { "Last name", "Last Name" },
        { "last-name", "Last Name" },
        { "UserID", "User Id" },
        { "user_id", "User Id" },
        { "Phone Number", "Phone" },
        { "Tele-phone", "Phone" },
        { "Status", "Invite Status" },
        { "Given name", "" },
        { "Mobile", "" },
        { "--", "" },
        { " _ ", "" },
    };
    // clang-format on
    for (const auto& [header, column] : cases) {
        SCOPED_TRACE(header);
        const QStringList chosen = AutoMapFields({ QString::fromLatin1(header) }, list);
        QString mapped;
        // `chosen` has one entry per list column, so the position of the filled entry tells which
        // column the header went to. With no filled entry `mapped` stays empty, as the cases with
        // "" expect.
        for (qsizetype row = 0; row < chosen.size(); ++row)
            if (!chosen.at(row).isEmpty())
                mapped = list.at(row);
        EXPECT_EQ(mapped, QLatin1String(column));
    }
}

// Columns are told apart by name alone: once row 0 holds "Name", row 2 loses both columns of that
// name. A row still sees its own choice, so the current one stays selectable.
TEST(FieldMapping, EachRowOffersTheBlankAndTheColumnsNoOtherRowHolds)
{
    const QStringList from = { "Mail", "Name", "Name", "Surname" };
    struct Case {
        const char* what;
        QStringList chosen;
        int row;
        QStringList list;
    };
    const std::vector<Case> cases = {
        { "nothing chosen: every column, a name twice listed twice", { "", "", "" }, 0,
            { " ", "Mail", "Name", "Name", "Surname" } },
        { "a column chosen in another row is missing", { "", "Mail", "" }, 0, { " ", "Name", "Name", "Surname" } },
        { "and present in its own row", { "", "Mail", "" }, 1, { " ", "Mail", "Name", "Name", "Surname" } },
        { "two columns of one name: one chosen, neither offered elsewhere", { "Name", "", "" }, 2,
            { " ", "Mail", "Surname" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FreeFileColumns(from, c.chosen, c.row), c.list);
    }
}

TEST(FieldMapping, OkGivesTheRowsWithAColumnInTargetOrder)
{
    // Each pair holds the file's column first and the target second. Row 1 holds a single blank,
    // the entry each offered list starts with, and counts as unmapped just like "", so three rows
    // give two pairs.
    EXPECT_EQ(MappedFields(kTargets, { "Surname", " ", "Mail" }),
        (FieldMapping { { "Surname", "Email" }, { "Mail", "Last Name" } }));
    EXPECT_TRUE(MappedFields(kTargets, { "", " ", "" }).isEmpty());
}

} // namespace
