// The mailing run made without the window: its refusals, and a list mailed by another program,
// whose shown rows rise as their messages would while the flag of the run is set only during it.
#include "invitations/InvitationMailingRun.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/InvitationPanelSide.h"
#include "invitations/core/SurveyInvite.h"

#include <gtest/gtest.h>

namespace {

// Runs a mailing on a respondent list held in memory, with lambdas in place of the window, and
// compares the statuses, prompts and callbacks it leaves behind. The list and the run are tied
// both ways: the run is given the list, and the list asks for the run's pSending through a lambda.
// That lambda may name a member declared later only because it is called after construction. A
// test fills the grid, calls SendEmail, then reads statuses(), shown() and told.
struct MailingRunFixture {
    ScriptedPrompter prompts;
    SurveyInvite invitation;
    bool sendingDuringRun = false;
    InvitationList respondents { { prompts, {} },
        { invitation, [this] { return run.pSending; }, [] { return nullptr; }, [](const QStringList&) {}, [] {}, [] {},
            [](const QString&, int16_t) {}, [](const QStringList&) {} } };
    Grid& list = respondents.grid();
    QStringList told; // what the run told the window
    // The own list needs no master panel, so a run that reached for one would throw here and fail
    // the test.
    InvitationMailingRun run { prompts, [] { return QSharedPointer<QObject>(); },
        { invitation, respondents, []() -> InvitationPanelSide& { throw std::logic_error("no master panel here"); },
            [] { return QStringLiteral("Subject"); }, [] { return QStringLiteral("Message"); },
            [this] {
                // The flag has to be sampled inside the callback, because it is down again once
                // SendEmail returns.
                sendingDuringRun = run.pSending;
                told << QStringLiteral("message tab");
            },
            [this](const QString& address) { told << QLatin1String("address ") + address; },
            [this] { told << QStringLiteral("changed"); } } };

    MailingRunFixture()
    {
        respondents.ListSource = SurveyInvite::OwnList;
        respondents.StatusColumn = 0;
        respondents.EmailColumn = 2;
        list.setRows(1);
        list.setCols(3);
        list.setRowTexts(0, { "Invite Status", "User Id", "Email" });
    }
    QStringList statuses() const
    {
        QStringList s;
        // Row 0 holds the headers, so a list without respondents gives an empty result.
        for (int r = 1; r < list.Rows(); ++r)
            s << list.TextMatrix(r, respondents.StatusColumn);
        return s;
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts << m.text;
        return texts;
    }
};

TEST(InvitationMailingRun, RefusesWhileAMailingRunsWithoutRecipientsAndWithoutAnAddress)
{
    MailingRunFixture f;
    EXPECT_FALSE(f.run.SendEmail(false, 0));
    EXPECT_EQ(f.shown(),
        QStringList { "The message could not be sent.\r\nYou must specify some recipients for this message." });

    f.list.setRows(2);
    f.list.setRowTexts(1, { "", "7", "a@x.org" });
    f.prompts.clear();
    // Raised by hand to stand for another mailing under way. The refused call must leave it
    // raised, since it belongs to that other mailing.
    f.run.pSending = true;
    EXPECT_FALSE(f.run.SendEmail(true, 0));
    EXPECT_EQ(
        f.shown(), QStringList { "Mailing Already in Progress.\r\nPlease wait until previous mailing is complete" });
    EXPECT_TRUE(f.run.pSending);

    // Cancel at the question for the survey's address.
    f.run.pSending = false;
    f.prompts.clear();
    f.prompts.queueInput(std::nullopt);
    EXPECT_FALSE(f.run.SendEmail(true, 0));
    EXPECT_EQ(f.shown(), QStringList { "No URL Specified\r\nPlease go back and correct." });
    EXPECT_FALSE(f.run.pSending);
    EXPECT_TRUE(f.told.isEmpty()) << f.told.join(u',').toStdString();
    EXPECT_EQ(f.statuses(), QStringList { "" });
    EXPECT_FALSE(f.invitation.IsDirty);
}

TEST(InvitationMailingRun, AListMailedByAnotherProgramRisesInItsShownRows)
{
    MailingRunFixture f;
    const QList<QStringList> rows { { "", "1", "a@x.org" }, { "2", "2", "b@x.org" }, { "", "3", "c@x.org" },
        { "51", "4", "d@x.org" }, { "3", "5", "e@x.org" } };
    f.list.setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        f.list.setRowTexts(r + 1, rows.at(r));
    f.list.setRowHidden(3, true);

    EXPECT_TRUE(f.run.SendEmail(false, 1));
    // The shown rows go from empty to 1, 2 to 3 and 3 to 4. The hidden row stays empty, and 51 is
    // left as it was.
    EXPECT_EQ(f.statuses(), (QStringList { "1", "3", "", "51", "4" }));
    EXPECT_TRUE(f.invitation.IsDirty);
    EXPECT_TRUE(f.sendingDuringRun);
    EXPECT_FALSE(f.run.pSending);
    EXPECT_EQ(f.told, (QStringList { "message tab", "changed" }));
    EXPECT_TRUE(f.shown().isEmpty()) << f.shown().join(u'|').toStdString();
}

} // namespace
