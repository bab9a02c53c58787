// The respondent list made without the window: the merge fields it tells from its headers (a
// header used twice refused), what it stores in the invitation for each source, and the edits of a
// master panel's statuses handed on with the panelist's id.
#include "invitations/InvitationList.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "invitations/core/SurveyInvite.h"
#include "textlib/VlmTable.h"

#include <gtest/gtest.h>

namespace {

struct ListFixture {
    ScriptedPrompter prompts;
    SurveyInvite invitation;
    QStringList fields;
    QStringList edited; // "id=status" handed to the window
    InvitationList list { { prompts, {} },
        { invitation, [] { return false; }, [] { return nullptr; }, [this](const QStringList& f) { fields = f; }, [] {},
            [] {}, [this](const QString& id, int16_t status) { edited << id + u'=' + QString::number(status); },
            [](const QStringList&) {} } };
    Grid& grid = list.grid();

    void setRows(const QList<QStringList>& rows)
    {
        grid.setRows(int(rows.size()));
        grid.setCols(int(rows.front().size()));
        for (int r = 0; r < rows.size(); ++r)
            grid.setRowTexts(r, rows.at(r));
    }
};

TEST(InvitationList, TellsItsMergeFieldsAndRefusesAHeaderUsedTwice)
{
    ListFixture f;
    f.setRows({ { "Status", "Id", "Email", "", "City" }, { "", "7", "a@x.org", "", "Rome" } });
    f.list.RefreshFieldList();
    EXPECT_EQ(f.fields, (QStringList { "Status", "Id", "Email", "City", "URL", "AOL", "Index" }));
    EXPECT_EQ(f.list.FieldColumns.value(QStringLiteral("City")), 4);
    EXPECT_FALSE(f.list.FieldColumns.contains(QString()));

    f.grid.setTextMatrix(0, 3, QStringLiteral("City"));
    try {
        f.list.RefreshFieldList();
        ADD_FAILURE() << "a header used twice was taken";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("two columns named \"City\""))) << e.text().toStdString();
    }
    // The fields told before stay as they were.
    EXPECT_EQ(f.list.FieldColumns.value(QStringLiteral("City")), 4);
}

TEST(InvitationList, StoresTheWholeOwnListButOnlyTheMasterPanelsIds)
{
    ListFixture f;
    f.setRows({ { "Status", "Id", "Email" }, { "1", "0000000A", "a@x.org" }, { "", "0000000B", "b@x.org" } });
    struct Case {
        int source;
        QString status;
        QString email;
    };
    for (const Case& c : { Case { SurveyInvite::OwnList, QStringLiteral("1"), QStringLiteral("a@x.org") },
             Case { SurveyInvite::MasterPanel, QString(), QString() } }) {
        f.list.ListSource = c.source;
        f.list.storeInInvitation();
        const VlmTable& stored = f.invitation.InviteList();
        EXPECT_EQ(stored.Cell(1, 0), c.status) << c.source;
        EXPECT_EQ(stored.Cell(1, 2), c.email) << c.source;
        EXPECT_EQ(stored.Cell(2, 1), QStringLiteral("0000000B")) << c.source;
    }
    // Without a source the invitation keeps the list it has.
    f.list.ListSource = SurveyInvite::NoSource;
    f.grid.setTextMatrix(2, 1, QStringLiteral("changed"));
    f.list.storeInInvitation();
    EXPECT_EQ(f.invitation.InviteList().Cell(2, 1), QStringLiteral("0000000B"));
}

TEST(InvitationList, AMasterPanelsEditedStatusGoesOnWithThePanelistsIdAndOnlyAsACode)
{
    ListFixture f;
    f.setRows({ { "Status", "Id", "Email" }, { "1", "0000000A", "a@x.org" } });
    f.list.ListSource = SurveyInvite::MasterPanel;

    bool cancel = false;
    emit f.grid.beforeEdit(1, 2, &cancel);
    EXPECT_TRUE(cancel) << "a master panel's address is not edited in the list";
    cancel = false;
    emit f.grid.beforeEdit(1, 0, &cancel);
    EXPECT_FALSE(cancel);

    f.grid.setTextMatrix(1, 0, QStringLiteral("3"));
    emit f.grid.afterEdit(1, 0);
    f.grid.setTextMatrix(1, 0, QStringLiteral("soon"));
    emit f.grid.afterEdit(1, 0);
    EXPECT_EQ(f.edited, QStringList { "0000000A=3" });
    EXPECT_TRUE(f.invitation.IsDirty);

    // The own list keeps its statuses to itself.
    f.list.ListSource = SurveyInvite::OwnList;
    emit f.grid.afterEdit(1, 0);
    EXPECT_EQ(f.edited.size(), 1);
}

} // namespace
