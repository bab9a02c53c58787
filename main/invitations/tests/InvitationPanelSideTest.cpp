// The master-panel side of the invitation window, made without the window: statuses the panel
// database cannot take wait in the invitation in their order, are shown over the list and are
// told with their count and reason; Cancel at the database's question changes nothing.
#include "invitations/InvitationPanelSide.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/core/SurveyInvite.h"

#include <gtest/gtest.h>

namespace {

// Builds a small respondent list of four panelists and drives the panel side against it while no
// panel connection is open. The list, the invitation and the side share state: a refused write is
// queued in the invitation, and a later call paints the queue over the list's status column. The
// side reports back through three callbacks, which the fixture collects as words in one list. The
// test runs in order, since each step reads what the earlier ones left queued.
struct PanelSideFixture {
    ScriptedPrompter prompts;
    SurveyInvite invitation;
    // Members are built in the order they stand: the list takes the prompter and the invitation,
    // and the side takes all three, so they must be declared before it.
    InvitationList respondents { { prompts, {} },
        { invitation, [] { return false; }, [] { return nullptr; }, [](const QStringList&) {}, [] {}, [] {},
            [](const QString&, int16_t) {}, [](const QStringList&) {} } };
    Grid& list = respondents.grid();
    QStringList told; // what the side told the window
    InvitationPanelSide side { { prompts, {}, [] { return QString(); }, {}, {}, {} },
        { invitation, respondents, [] { return std::shared_ptr<Questionnaire>(); },
            [this] { told << QStringLiteral("changed"); }, [this] { told << QStringLiteral("columns"); },
            [this] { told << QStringLiteral("statuses"); } } };

    PanelSideFixture()
    {
        respondents.ListSource = SurveyInvite::MasterPanel;
        respondents.StatusColumn = 0;
        respondents.IdColumn = 1;
        respondents.EmailColumn = 2;
        invitation.TableName = QStringLiteral("S1");
        list.setRows(5);
        list.setCols(3);
        list.setRowTexts(0, { QStringLiteral("Status"), QStringLiteral("Panel Id"), QStringLiteral("E-mail") });
        list.setRowTexts(1, { QString(), QStringLiteral("0000000A"), QStringLiteral("a@example.org") });
        list.setRowTexts(2, { QStringLiteral("1"), QStringLiteral("0000000B"), QStringLiteral("b@example.org") });
        list.setRowTexts(3, { QString(), QStringLiteral("0000000C"), QStringLiteral("c@example.org") });
        // This row's id matches no queued status, so its status must come through unchanged.
        list.setRowTexts(4, { QStringLiteral("1"), QStringLiteral("no id"), QStringLiteral("d@example.org") });
    }
    QStringList statuses() const
    {
        QStringList s;
        for (int r = 1; r < list.Rows(); ++r)
            s << list.TextMatrix(r, respondents.StatusColumn);
        return s;
    }
};

TEST(InvitationPanelSide, StatusesTheDatabaseCannotTakeWaitAreShownAndTold)
{
    PanelSideFixture f;
    const QString notConnected = QStringLiteral("The invitation is not connected to the panel database.");

    // False means the status was not written. The two calls use different statuses and ids, so the
    // queue must keep them as two entries, in the order of the calls.
    EXPECT_FALSE(f.side.WritePanelStatus({ QStringLiteral("0000000A"), QStringLiteral("0000000C") }, 2, 1000));
    EXPECT_FALSE(f.side.WritePanelStatus({ QStringLiteral("0000000B") }, 51, 2000));
    // A retry without a connection fails too and must leave both entries waiting.
    EXPECT_FALSE(f.side.WritePendingStatuses());
    const std::vector<PendingStatus> waiting {
        { 2, 1000, { QStringLiteral("0000000A"), QStringLiteral("0000000C") } },
        { 51, 2000, { QStringLiteral("0000000B") } },
    };
    EXPECT_EQ(f.invitation.PendingStatuses, waiting);
    EXPECT_EQ(f.side.panelFailure(), notConnected);

    f.side.ShowPendingStatuses();
    // Rows 1 and 3 take 2 from the first entry, row 2 goes from 1 to 51 by the second, and row 4
    // keeps its 1.
    EXPECT_EQ(f.statuses(), (QStringList { "2", "51", "2", "1" }));

    f.side.TellStatusesPending(QStringLiteral("The list was read again from the panel database."));
    ASSERT_EQ(f.prompts.messages().size(), 1);
    EXPECT_EQ(f.prompts.messages().at(0).title, QStringLiteral("Survey Invitations"));
    // The count is of panelists, not of queue entries: two ids in the first and one in the second
    // make 3.
    EXPECT_TRUE(f.prompts.messages().at(0).text.startsWith(
        QLatin1String("The list was read again from the panel database.\r\nThe status of 3 panelists is in the list "
                      "but not yet in the panel database:\r\n")
        + notConnected))
        << f.prompts.messages().at(0).text.toStdString();

    // Cancel at the question for the panel database: nothing is connected or changed.
    EXPECT_FALSE(f.side.OpenPanelConnection());
    EXPECT_EQ(f.respondents.PasswordColumn, 0);
    EXPECT_EQ(f.respondents.CompletedColumn, 0);
    EXPECT_EQ(f.list.Cols(), 3);
    // The list of words is not cleared anywhere in the test, so this also shows that the earlier
    // steps called none of the three callbacks.
    EXPECT_TRUE(f.told.isEmpty()) << f.told.join(u',').toStdString();
}

} // namespace
