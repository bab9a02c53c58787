// The mailing list's rules: the status choices, the conversion of an older list and the survey
// address guessed from a questionnaire's publishing settings.
#include "invitations/core/InvitationLists.h"

#include <gtest/gtest.h>

namespace {

// Each choice is "#number;label", and the choices are joined with "|". The numbers are what the
// status cells hold, which is why they have gaps. The flag adds just the last entry, 90, and
// leaves the others as they are.
TEST(InvitationLists, TheStatusChoicesOfferSurveyCompleteOnlyWithTheOwnList)
{
    EXPECT_EQ(Invite_StatusChoices(true),
        QStringLiteral("#0;Not Sent|#1;Invite Sent|#2;First Reminder Sent|#3;Second Reminder Sent|"
                       "#4;Third Reminder Sent|#50;Invalid E-mail Address|#51;Bounced Back|#90;Survey Complete"));
    EXPECT_EQ(Invite_StatusChoices(false),
        QStringLiteral("#0;Not Sent|#1;Invite Sent|#2;First Reminder Sent|#3;Second Reminder Sent|"
                       "#4;Third Reminder Sent|#50;Invalid E-mail Address|#51;Bounced Back"));
    EXPECT_EQ(
        Invite_OwnListHeaders().join(u'|'), QStringLiteral("Invite Status|User Id|Email|First Name|Last Name|Phone"));
}

// Empty cells are set like the others rather than skipped, because some cases turn on an empty
// header or an empty last column.
VlmTable tableOf(const QList<QStringList>& rows)
{
    VlmTable table;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            table.SetCell(r, c, rows.at(r).at(c));
    return table;
}

// Reads each row over the table's full width, so a column that the conversion failed to drop turns
// up as an extra cell and breaks the comparison.
QList<QStringList> rowsOf(const VlmTable& table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table.Columns(); ++c)
            row << table.Cell(r, c);
        rows << row;
    }
    return rows;
}

// The columns move by position, not by header text: old columns 4, 3 and 0 become status, id and
// address, then 1, 2 and the rest follow in their order. This is why a list with empty headers
// converts too. In the second case "Note" stays because one row holds "late", though the other row
// is empty there.
TEST(InvitationLists, AnOlderListTakesTheCurrentColumnsAndKeepsEveryCell)
{
    struct Case {
        const char* name;
        QList<QStringList> older;
        QList<QStringList> converted;
    };
    const Case cases[] = {
        { "an empty last column is dropped",
            { { "Email", "First Name", "Last Name", "User Id", "Invite Status", "Phone", "" },
                { "ann@example.org", "Ann", "Lee", "1", "1", "555", "" } },
            { { "Invite Status", "User Id", "Email", "First Name", "Last Name", "Phone" },
                { "1", "1", "ann@example.org", "Ann", "Lee", "555" } } },
        { "a last column holding something stays",
            { { "Email", "A", "B", "Id", "Status", "Note" }, { "bob@example.org", "a", "b", "2", "0", "" },
                { "cy@example.org", "", "", "3", "", "late" } },
            { { "Status", "Id", "Email", "A", "B", "Note" }, { "0", "2", "bob@example.org", "a", "b", "" },
                { "", "3", "cy@example.org", "", "", "late" } } },
        { "empty role headers get the current names",
            { { "", "X", "Y", "", "", "Z" }, { "d@example.org", "x", "y", "4", "2", "z" } },
            { { "Invite Status", "User Id", "Email", "X", "Y", "Z" }, { "2", "4", "d@example.org", "x", "y", "z" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(Invite_ConvertOlderList(tableOf(c.older))), c.converted);
    }
}

// The file's part of the address is the questionnaire's base name in lower case with blanks as
// underscores, so "Spring Survey.que" gives "spring_survey.htm". A slash is put before it only
// where the location does not end in one.
TEST(InvitationLists, TheSurveyAddressIsGuessedFromThePublishingSettings)
{
    struct Case {
        const char* name;
        SurveyAddressFacts facts;
        const char* address;
    };
    // The last two numbers of the facts both have to be 1 for the "?id=%Panel Id%" ending: 1 and 1
    // add it, while 1 and 0 or 0 and 1 do not. The locations "surveys" and "C:\web" hold neither a
    // point nor HTTP, so they do not appear in the address.
    const Case cases[] = {
        { "a location with a point but no final slash, a base name with a blank and capitals",
            { "/home/ann/Spring Survey.que", "surveys.example.org/spring", "", 0, 0 },
            "surveys.example.org/spring/spring_survey.htm" },
        { "a location ending in a slash", { "/s/a.que", "http://x.example.org/", "", 0, 0 },
            "http://x.example.org/a.htm" },
        { "a location holding HTTP without a point", { "/s/a.que", "HTTP://intranet", "", 0, 0 },
            "HTTP://intranet/a.htm" },
        { "neither, with a publish prefix", { "/s/a.que", "surveys", "/surveys/", 0, 1 },
            "http://www.example.com/a.htm" },
        { "neither, without a publish prefix", { "/s/a.que", "C:\\web", "", 0, 0 }, "a.htm" },
        { "a questionnaire never saved", { "", "www.example.org", "", 0, 0 }, "www.example.org/mysurvey.htm" },
        { "a master-panel survey through the survey processor", { "/s/Panel.que", "www.example.org", "/x/", 1, 1 },
            "www.example.org/panel.htm?id=%Panel Id%" },
        { "a master-panel survey answered otherwise", { "/s/Panel.que", "www.example.org", "", 1, 0 },
            "www.example.org/panel.htm" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Invite_GuessSurveyAddress(c.facts), QLatin1String(c.address));
    }
}

} // namespace
