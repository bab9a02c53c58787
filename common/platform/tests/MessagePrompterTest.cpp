/*
 * Checks a notice that carries a box for not showing it again. Af_Open passes the text to the
 * prompter with a function of the caller's; the function is called on OK with the opposite of the
 * box, and not at all on Cancel. With QtPrompter the window is modeless, so the answer arrives
 * after Af_Open has returned, and whatever the function refers to must still exist then.
 */
#include "platform/MessagePrompter.h"
#include "DialogTestSupport.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/QtPrompter.h"
#include "platform/MessagePrompterForm.h"
#include "platform/PlatformDialogs.h"
#include "testsupport/FileTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DialogTest::child;

TEST(MessagePrompter, OkTellsWhetherTheMessageMayShowAgain)
{
    ScriptedPrompter prompts;
    struct Case {
        PromptNoShowResult answer;
        std::optional<bool> told; // what the caller learns; nothing after Cancel
    };
    // An unticked box gives true, a ticked one false. The third case ticks the box and cancels, to
    // show that the tick is then ignored.
    const Case cases[] = {
        { { PromptAnswer::Ok, false }, true },
        { { PromptAnswer::Ok, true }, false },
        { { PromptAnswer::Cancel, true }, std::nullopt },
    };
    for (const Case& c : cases) {
        prompts.queueNoShow(c.answer);
        // A fresh, empty value each round, so that an answer from the round before cannot pass for
        // this one.
        std::optional<bool> told;
        MessagePrompter::Af_Open(
            prompts, QStringLiteral("This is a short string."), [&](bool showAgain) { told = showAgain; });
        EXPECT_EQ(told, c.told);
    }
    ASSERT_EQ(prompts.noShows().size(), 3);
    EXPECT_EQ(prompts.noShows().first().text, QStringLiteral("This is a short string."));
    EXPECT_EQ(prompts.noShows().first().title, QStringLiteral("Message Prompter"));

    // A failure in the caller's function is reported under the OK button's name.
    prompts.queueNoShow({ PromptAnswer::Ok, false });
    // The exception does not leave Af_Open; it ends up in the log with its number, 5. OK has to be
    // queued, as Cancel would not call the function.
    MessagePrompter::Af_Open(prompts, QStringLiteral("x"), [](bool) { throw AppError(5); });
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'MessagePrompter.cmdOK_Click', 5,")));
}

TEST(MessagePrompter, TheWindowIsModelessAndReportsTheBoxOnClose)
{
    QtPrompter qt;
    Prompter* previous = setPrompter(&qt);
    QtPrompter::setForms(platformPromptForms());
    std::optional<bool> told;
    MessagePrompter::Af_Open(qt, QStringLiteral("This is a short string."), [&](bool showAgain) { told = showAgain; });
    // Af_Open has returned while the window is up.
    MessagePrompterForm* form = nullptr;
    // Af_Open hands back no window, so it is looked for among the visible top-level widgets by
    // object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMessagePrompter") && w->isVisible())
            form = qobject_cast<MessagePrompterForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Message Prompter"));
    EXPECT_EQ(child<QLabel>(form, "picMessage")->text(), QStringLiteral("This is a short string."));
    EXPECT_FALSE(told.has_value());
    // A QPointer becomes null when its object is destroyed, so it can be asked about a window that
    // may already be gone.
    QPointer<QWidget> alive(form);
    child<QCheckBox>(form, "NoShowCheckBox")->setChecked(true);
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_EQ(told, false);
    // The deletion may come only when the event loop runs again, hence the wait of up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000)); // it deletes itself
    EXPECT_TRUE(alive.isNull());
    QtPrompter::setForms({});
    setPrompter(previous);
}

TEST(MessagePrompter, MarkupInTheMessageIsShownAsWritten)
{
    MessagePrompterForm form;
    const QString text = QStringLiteral("<b>Report</b> <img src=\"x.png\"> saved");
    form.load(PromptNoShow { text, QStringLiteral("Message Prompter") });
    auto* label = child<QLabel>(&form, "picMessage");
    EXPECT_EQ(label->text(), text);
    // text() would return the tags even from a label that renders them, so the plain format is
    // checked as well.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(MessagePrompter, LayoutHoldsAndScreenshot)
{
    MessagePrompterForm form;
    form.load(PromptNoShow { QStringLiteral("This is a short string."), QStringLiteral("Message Prompter") });
    DialogTest::expectLaidOut(form,
        { QStringLiteral("IconBox"), QStringLiteral("picMessage"), QStringLiteral("picInput"),
            QStringLiteral("NoShowCheckBox"), QStringLiteral("OKButton"), QStringLiteral("CancelButton") });
    DialogTest::screenshot(form, QStringLiteral("message-prompter.png"));
    // Esc closes it as Cancel.
    std::optional<PromptNoShowResult> result;
    // Installed before the key is sent, because closing is what delivers the result.
    form.onClosed([&](const PromptNoShowResult& r) { result = r; });
    // The form lives on the stack here; if closing it deleted it, it would be destroyed twice.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::keyClick(&form, Qt::Key_Escape);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->answer, PromptAnswer::Cancel);
}

} // namespace
