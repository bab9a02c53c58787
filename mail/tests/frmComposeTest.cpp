// The message window of the library's own senders, offscreen: it shows what the program
// prepared, refuses to send without a proper recipient (saying why, the window staying), sends
// what the user edited, and Cancel leaves the message as it was.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the window.
#include "mail/frmCompose.h"
#include "MailTestSupport.h"
#include "host/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace MailTest;

namespace {

// A message as the program hands it over: subject, body and attachment are set, but there are no
// recipients, since the user enters those. No file is created for the attachment; the tests use
// its path only.
QSharedPointer<VlmMessage> prepared()
{
    auto m = message(QStringLiteral("Travel survey"));
    m->setBody(QStringLiteral("1. How often do you travel?\r\n   ( ) Every week"));
    m->Attachments()->Add(QStringLiteral("/tmp/travel_survey.htm"));
    return m;
}

TEST(frmComposeTest, TheMessageIsSentOnlyToProperAddresses)
{
    const auto m = prepared();
    ScriptedPrompter prompts;
    frmCompose window(prompts, QStringLiteral("Survey Team <team@example.org>"), nullptr);
    // load fills the controls from the message, and store further down writes them back. Between
    // the two the window works on its own copy of the text.
    window.load(*m);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("New Message"));
    EXPECT_EQ(child<QLabel>(&window, "LblFrom")->text(), QStringLiteral("Survey Team <team@example.org>"));
    EXPECT_EQ(child<QLineEdit>(&window, "TxtSubject")->text(), QStringLiteral("Travel survey"));
    EXPECT_TRUE(child<QPlainTextEdit>(&window, "TxtBody")->toPlainText().startsWith(QLatin1String("1. How often")));
    auto* attached = child<QListWidget>(&window, "LstAttachments");
    ASSERT_EQ(attached->count(), 1);
    // The list shows the bare file name, while the message keeps the full path, as the last check
    // of this test confirms.
    EXPECT_EQ(attached->item(0)->text(), QStringLiteral("travel_survey.htm"));
    screenshot(window, QStringLiteral("mail-new-message.png"));

    // clang-format off
    const struct { const char* to; const char* cc; const char* told; } refused[] = {
        { "", "", "Please enter the address the message goes to." },
        { "ann", "", "\"ann\" is not an e-mail address." },
        { "ann@example.com", "bo <bo@example.com>", "\"bo <bo@example.com>\" is not an e-mail address." },
    };
    // clang-format on
    for (const auto& c : refused) {
        SCOPED_TRACE(c.to);
        // The prompter collects messages across attempts, so it is emptied to let the count of one
        // apply to this click alone. In the last case "To" is proper and "Cc" is not, which shows
        // that both boxes are checked and that a name with an address in angle brackets is
        // refused.
        prompts.clear();
        child<QLineEdit>(&window, "TxtTo")->setText(QLatin1String(c.to));
        child<QLineEdit>(&window, "TxtCc")->setText(QLatin1String(c.cc));
        child<QPushButton>(&window, "CmdSend")->click();
        ASSERT_EQ(prompts.messages().size(), 1);
        // Only the beginning is compared, so the message may go on after the reason.
        EXPECT_TRUE(prompts.messages().first().text.startsWith(QLatin1String(c.told)))
            << prompts.messages().first().text.toStdString();
        EXPECT_TRUE(window.isVisible());
        // Rejected is also the result of a dialog that has not been finished, so this shows that
        // the click did not accept it.
        EXPECT_EQ(window.result(), int(QDialog::Rejected));
    }

    // Semicolon and comma both separate addresses, blanks around them are dropped, and the
    // separator at the end adds no empty recipient. The text gives exactly two addresses.
    child<QLineEdit>(&window, "TxtTo")->setText(QStringLiteral(" ann@example.com; bo@example.com ,"));
    child<QLineEdit>(&window, "TxtCc")->setText(QStringLiteral("cy@example.com"));
    child<QLineEdit>(&window, "TxtSubject")->setText(QStringLiteral("Our travel survey"));
    child<QPushButton>(&window, "CmdSend")->click();
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    // The message gets the edited values at this call, so it belongs after the window was
    // accepted.
    window.store(*m);
    EXPECT_EQ(m->TORecipients()->toStringList(),
        (QStringList { QStringLiteral("ann@example.com"), QStringLiteral("bo@example.com") }));
    EXPECT_EQ(m->CCRecipients()->toStringList(), QStringList { QStringLiteral("cy@example.com") });
    EXPECT_EQ(m->Subject(), QStringLiteral("Our travel survey"));
    EXPECT_EQ(m->Attachments()->toStringList(), QStringList { QStringLiteral("/tmp/travel_survey.htm") });
}

TEST(frmComposeTest, CancelLeavesTheMessageAsItWas)
{
    const auto m = prepared();
    // Set up before Af_Open, which returns only when the window has closed; nothing after that
    // call could press a button in it.
    whenModal([](QWidget* w) {
        child<QLineEdit>(w, "TxtTo")->setText(QStringLiteral("ann@example.com"));
        child<QLineEdit>(w, "TxtSubject")->setText(QStringLiteral("changed"));
        child<QPushButton>(w, "CmdCancel")->click();
    });
    // Af_Open does the loading and storing itself and tells by its result whether the user sent.
    // After Cancel the typed recipient and subject must not reach the message.
    EXPECT_FALSE(frmCompose::Af_Open(prompter(), *m, QString()));
    EXPECT_EQ(m->Subject(), QStringLiteral("Travel survey"));
    EXPECT_EQ(m->TORecipients()->Count(), 0);
}

} // namespace
