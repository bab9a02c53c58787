// The message made without the window: a document's subject and message shown as unchanged, given
// back with paragraphs ending in CR LF, and only a change that alters the text counted as one to
// save; the focus follows the subject box and the editor.
#include "invitations/InvitationMessage.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/SurveyInvite.h"
#include "richtextui/RichTextView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct MessageFixture {
    ScriptedPrompter prompts;
    int changes = 0; // the Save tool told to follow
    int subjectEdits = 0;
    InvitationMessage message { { prompts, [] { return nullptr; }, [] { return nullptr; }, [this] { ++changes; }, [] {},
        [this] { ++subjectEdits; } } };
};

TEST(InvitationMessage, ShowsAndStoresTheDocumentAndCountsOnlyRealChanges)
{
    MessageFixture f;
    SurveyInvite invitation;
    invitation.Subject = QStringLiteral("Your view");
    invitation.Message = QStringLiteral("Dear %First Name%,\r\nplease answer.");
    f.message.MessageChanged = true;
    f.message.showInvitation(invitation);
    EXPECT_FALSE(f.message.MessageChanged) << "a document shown is not the user's change";
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.message.txtSubject()->text(), QStringLiteral("Your view"));

    SurveyInvite stored;
    f.message.storeInInvitation(stored);
    EXPECT_EQ(stored.Subject, QStringLiteral("Your view"));
    EXPECT_EQ(stored.Message, QStringLiteral("Dear %First Name%,\r\nplease answer."));

    // A change the window makes that leaves the text as it was is none.
    f.message.changeMessage([] {});
    EXPECT_FALSE(f.message.MessageChanged);
    EXPECT_EQ(f.changes, 0);
    f.message.changeMessage([&] { f.message.TXNormal().setText(QStringLiteral("Hello")); });
    EXPECT_TRUE(f.message.MessageChanged);
    EXPECT_EQ(f.message.Focus, 1);
    EXPECT_EQ(f.changes, 1);

    // The user's typing in the editor counts, and the subject box tells its edits.
    f.message.MessageChanged = false;
    f.message.TXNormal().setText(QStringLiteral("Hello again"));
    EXPECT_TRUE(f.message.MessageChanged);
    EXPECT_GT(f.changes, 1) << "the Save tool follows the user's change";
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f.message.txtSubject(), &in);
    EXPECT_EQ(f.message.Focus, 2);
    QApplication::sendEvent(f.message.TXNormalView(), &in);
    EXPECT_EQ(f.message.Focus, 1);
}

} // namespace
