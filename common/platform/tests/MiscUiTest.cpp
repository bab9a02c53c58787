/*
 * Checks three helpers that do not depend on each other: a help menu read from a text file,
 * keystrokes sent as text, and a window that mirrors the clipboard. The keystroke cases share one
 * global sender, so the case that replaces it must set it back before text can reach the focus
 * widget again. The widget cases wait for focus and clipboard changes, which may arrive through
 * the event loop.
 */
#include "DialogTestSupport.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "platform/ClipboardViewer.h"
#include "platform/HowDoI.h"
#include "platform/Keystrokes.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HowDoI, ShowsTheTopicOfTheChosenHeading)
{
    ScriptedPrompter prompts;
    const QString file = TestEnv::freshDir(QStringLiteral("faq")) + QLatin1String("/FAQhelp.txt");
    // Each ^HEADING line becomes a choice, and the line after it is the topic to show. The
    // ^COMMENT line is not offered.
    TestEnv::writeBytes(file,
        "^COMMENT the help list\r\n^HEADING Add a question\r\nAdding Questions\r\n"
        "^HEADING Publish a survey\r\nPublishing\r\n");
    QStringList shown;
    const auto showHelpTopic = [&](const QString& topic) { shown.append(topic); };
    prompts.queueChoice(2);
    HowDo_Show(prompts, file, showHelpTopic);
    // Cancel: the list is shown a second time, but no topic is added.
    prompts.queueChoice(0);
    HowDo_Show(prompts, file, showHelpTopic);

    EXPECT_EQ(shown, QStringList { QStringLiteral("Publishing") });
    ASSERT_EQ(prompts.lists().size(), 2);
    const PromptList& asked = prompts.lists().first();
    EXPECT_EQ(asked.title, QStringLiteral("How Do I...?"));
    EXPECT_EQ(asked.picture, 18);
    EXPECT_EQ(asked.choices, (QStringList { QStringLiteral("Add a question"), QStringLiteral("Publish a survey") }));
    EXPECT_TRUE(FileTest::diagnostics().isEmpty());
}

TEST(Keystrokes, TextIsSentCharacterByCharacterInBraceNotation)
{
    ScriptedPrompter prompts;
    QStringList sent;
    SendKeysAscii_SetSender([&](const QString& k) { sent.append(k); });
    // Ten characters give nine keys, because "\r\n" is sent as a single {ENTER}. Characters with a
    // meaning in key notation are wrapped in braces.
    SendKeysAscii(QStringLiteral("a+b\r\nc\t(%)"));
    EXPECT_EQ(sent,
        (QStringList { QStringLiteral("a"), QStringLiteral("{+}"), QStringLiteral("b"), QStringLiteral("{ENTER}"),
            QStringLiteral("c"), QStringLiteral("{TAB}"), QStringLiteral("{(}"), QStringLiteral("{%}"),
            QStringLiteral("{)}") }));
    sent.clear();
    // One more than 32767, the largest 16-bit signed number. The whole text is refused with number
    // 6 in the log before any key is sent.
    SendKeysAscii(QString(32768, u'x'));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'Misc___x.SendKeysAscii', 6,")));
    // Removes the sender, which refers to the local list, and lets keys go to the focus widget
    // again.
    SendKeysAscii_SetSender(nullptr);
}

TEST(Keystrokes, TypedIntoTheFocusWidget)
{
    ScriptedPrompter prompts;
    QPlainTextEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    // The keys go to whichever widget has the focus, so sending must wait until the editor really
    // has it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit; }, 2000));
    SendKeysAscii(QStringLiteral("2+3=\r\n{x}~"));
    QApplication::processEvents();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("2+3=\n{x}~"));
    // SendKeys reads braces as key names and throws for an unknown one, whereas SendKeysAscii
    // above typed "{x}" as plain text.
    EXPECT_THROW(SendKeys(QStringLiteral("{NOSUCHKEY}")), AppError);
}

TEST(ClipboardViewer, ShowsTheClipboardAndFollowsIt)
{
    QApplication::clipboard()->setText(QStringLiteral("copied text"));
    ShowClipboardViewer();
    ClipboardViewer* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<ClipboardViewer*>(w))
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    auto* text = viewer->findChild<QPlainTextEdit*>(QStringLiteral("ClipboardText"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("copied text"));
    QApplication::clipboard()->setText(QStringLiteral("changed"));
    // The viewer may hear of the change only through the event loop, so the text is polled for up
    // to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->toPlainText() == QLatin1String("changed"); }, 2000));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("changed"));
    ShowClipboardViewer(); // the same window again
    // Counts the viewers among all top-level widgets; a second call that built another window
    // would give 2.
    int viewers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        viewers += qobject_cast<ClipboardViewer*>(w) != nullptr;
    EXPECT_EQ(viewers, 1);
    DialogTest::screenshot(*viewer, QStringLiteral("clipboard-viewer.png"));
    viewer->close();
}

} // namespace
