// The Preview tab made without the window: it reads the list, the invitation, the sender, the
// subject and the message it is given, and its record bar steps through the respondents.
#include "invitations/InvitationPreview.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/core/SurveyInvite.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(InvitationPreview, ShowsEachRespondentsMergedMessageAndStepsWithTheRecordBar)
{
    SurveyInvite invitation;
    invitation.URL = QStringLiteral("http://x/s.htm?id=%User Id%");
    ScriptedPrompter prompts;
    InvitationList respondents { { prompts, {} },
        { invitation, [] { return false; }, [] { return nullptr; }, [](const QStringList&) {}, [] {}, [] {},
            [](const QString&, int16_t) {}, [](const QStringList&) {} } };
    Grid& list = respondents.grid();
    list.setRows(1);
    list.setCols(4);
    list.setRowTexts(0, { "Invite Status", "User Id", "Email", "First Name" });
    respondents.EmailColumn = 2;
    QString subject = QStringLiteral("For %First Name%");
    InvitationPreview preview({ invitation, respondents, [] { return QStringLiteral("Sender <s@x.org>"); },
        [&] { return subject; }, [] { return QStringLiteral("No. %Index% at %URL%"); } });
    QFrame* page = preview.page();
    auto button = [&](const char* name) { return page->findChild<QPushButton*>(QLatin1String(name)); };
    auto box = [&](const char* name) { return page->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    // The record bar: First, Prev, Next, Last enabled (1) or not, then the record and the count.
    auto bar = [&] {
        QString s;
        for (const char* name : { "CmdFirstRec", "CmdPrevRec", "CmdNextRec", "CmdLastRec" })
            s += button(name)->isEnabled() ? u'1' : u'0';
        return s + u' ' + box("TxtRecNum") + u'/' + page->findChild<QLabel*>(QStringLiteral("LblNumRecords"))->text();
    };

    preview.SetPreviewTab();
    EXPECT_EQ(bar(), QStringLiteral("0000 0/0"));
    EXPECT_EQ(preview.TXPreview().Text(), QString());

    list.setRows(4);
    list.setRowTexts(1, { "", "7", "a@x.org", "Ann" });
    list.setRowTexts(2, { "", "8", "b@x.org", "Bob" });
    list.setRowTexts(3, { "", "9", "c@x.org", "Cy" });
    preview.SetPreviewTab();
    EXPECT_EQ(bar(), QStringLiteral("1011 1/3"));
    EXPECT_EQ(box("TxtPreviewFrom"), QStringLiteral("Sender <s@x.org>"));
    EXPECT_EQ(box("txtPreviewRecipient"), QStringLiteral("a@x.org"));
    EXPECT_EQ(box("txtPreviewSubject"), QStringLiteral("For Ann"));
    EXPECT_EQ(preview.TXPreview().Text(), QStringLiteral("No. 1 at http://x/s.htm?id=7"));

    button("CmdNextRec")->click();
    EXPECT_EQ(bar(), QStringLiteral("1111 2/3"));
    EXPECT_EQ(preview.TXPreview().Text(), QStringLiteral("No. 2 at http://x/s.htm?id=8"));
    button("CmdLastRec")->click();
    EXPECT_EQ(bar(), QStringLiteral("1101 3/3"));
    EXPECT_EQ(box("txtPreviewRecipient"), QStringLiteral("c@x.org"));
    // The subject is read again for each respondent shown.
    subject = QStringLiteral("Dear %First Name%");
    button("CmdPrevRec")->click();
    EXPECT_EQ(bar(), QStringLiteral("1111 2/3"));
    EXPECT_EQ(box("txtPreviewSubject"), QStringLiteral("Dear Bob"));
    button("CmdFirstRec")->click();
    EXPECT_EQ(bar(), QStringLiteral("1011 1/3"));
    // No e-mail column in the list: no recipient, the message still merged.
    respondents.EmailColumn = 9;
    preview.PreviewMessage(3);
    EXPECT_EQ(box("txtPreviewRecipient"), QString());
    EXPECT_EQ(preview.TXPreview().Text(), QStringLiteral("No. 3 at http://x/s.htm?id=9"));
}

} // namespace
