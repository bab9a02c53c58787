/*
 * Checks the text input box at three depths. ScriptedPrompter cases compare what InputBoxEx
 * returns with the questions and messages it sent, InputForm cases drive the real widget, and the
 * last case runs both together through QtPrompter. Scripted answers must be queued before the
 * call, because the call asks, refuses and asks again before it returns.
 */
#include "platform/InputBoxEx.h"
#include "DialogTestSupport.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/QtPrompter.h"
#include "platform/InputBoxExForm.h"
#include "platform/PlatformDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DialogTest::child;

// Handed in by the caller and shown unchanged, whatever the limits are: the -10 to 10 case below
// passes this same text.
const QString kError = QStringLiteral("Enter a whole number from 1 to 400.");

// Keeps question, default and limits the same, so that a case differs only in the answers and in
// the prompter that supplies them.
int16_t askWidth(Prompter& prompts)
{
    return InputBoxEx::GetIntInRange(
        prompts, QStringLiteral("Column width:"), QStringLiteral("Width"), QStringLiteral("100"), 1, 400, kError);
}

// "9999" is a number and short enough, so only the upper limit of 400 refuses it. The case relies
// on prompter() being uninstalled, hence other cases here put the previous prompter back.
TEST(InputBoxEx, WithoutAUserTheQuestionIsCancelledNotAskedForEver)
{
    // No prompter installed: nobody can type, so a refused default must not be offered again and again.
    EXPECT_EQ(InputBoxEx::GetIntInRange(prompter(), QStringLiteral("Column width:"), QStringLiteral("Width"),
                  QStringLiteral("9999"), 1, 400, kError),
        InputBoxEx::Cancelled);
}

TEST(InputBoxEx, IntInRangeRefusesUntilAValidAnswer)
{
    ScriptedPrompter prompts;
    // "0" and "401" lie just outside the limits, "123456" breaks the five-character rule, "12.5"
    // is not whole, and " 5" fails for its leading space although 5 is in range. "400" shows that
    // the upper limit itself is accepted.
    for (const char* answer : { "0", "401", "abc", "123456", "12.5", " 5", "400" })
        prompts.queueInput(QString::fromLatin1(answer));
    EXPECT_EQ(askWidth(prompts), 400);

    // Each refusal: the message, then the box again holding the refused text.
    ASSERT_EQ(prompts.inputs().size(), 7);
    // Question n+1 opens with answer n: the fifth question, at(4), holds the fourth answer,
    // "123456". Only the first shows the caller's default.
    EXPECT_EQ(prompts.inputs().at(0).defaultText, QStringLiteral("100"));
    EXPECT_EQ(prompts.inputs().at(1).defaultText, QStringLiteral("0"));
    EXPECT_EQ(prompts.inputs().at(4).defaultText, QStringLiteral("123456"));
    EXPECT_EQ(prompts.inputs().at(6).prompt, QStringLiteral("Column width:"));
    EXPECT_EQ(prompts.inputs().at(6).title, QStringLiteral("Width"));
    // Seven questions less the one accepted answer leave six messages.
    ASSERT_EQ(prompts.messages().size(), 6);
    for (const PromptMessage& m : prompts.messages()) {
        EXPECT_EQ(m.text, kError);
        EXPECT_EQ(m.title, QStringLiteral("Invalid Entry"));
        EXPECT_EQ(m.icon, PromptIcon::Warning);
        EXPECT_EQ(m.buttons, PromptButtons::Ok);
    }
}

TEST(InputBoxEx, IntInRangeCancelGivesMinus32767)
{
    ScriptedPrompter prompts;
    prompts.queueInput(QStringLiteral("401"));
    // std::nullopt is the scripted Cancel. It ends the loop without a message of its own, so the
    // count below stays at the one for "401".
    prompts.queueInput(std::nullopt);
    EXPECT_EQ(askWidth(prompts), InputBoxEx::Cancelled);
    // No typed answer can be mistaken for this value: five characters reach down to -9999 at the
    // lowest.
    EXPECT_EQ(InputBoxEx::Cancelled, -32767);
    EXPECT_EQ(prompts.messages().size(), 1);

    // Negative limits and the five-character rule: "-5" is read, "-1234" too, "-12345" is too long.
    prompts.clear();
    for (const char* answer : { "-12345", "-1234", "-5" })
        prompts.queueInput(QString::fromLatin1(answer));
    EXPECT_EQ(
        InputBoxEx::GetIntInRange(prompts, QStringLiteral("Offset"), QStringLiteral("T"), QString(), -10, 10, kError),
        -5);
    // "-12345" is refused for its length and "-1234" for being below -10. Without the clear()
    // above, the earlier message would make this 3.
    EXPECT_EQ(prompts.messages().size(), 2);
}

TEST(InputBoxEx, AfOpenGivesTheTextOrNothing)
{
    ScriptedPrompter prompts;
    prompts.queueInput(QStringLiteral("YES"));
    prompts.queueInput(std::nullopt);
    EXPECT_EQ(InputBoxEx::Af_Open(prompts, QStringLiteral("Type YES"), QStringLiteral("Confirm"), QString()),
        QStringLiteral("YES"));
    // The default "no" must not come back on Cancel; the caller gets an empty string.
    EXPECT_EQ(InputBoxEx::Af_Open(prompts, QStringLiteral("Type YES"), QStringLiteral("Confirm"), QStringLiteral("no")),
        QString());
}

// GoogleTest builds a new fixture for each case, so no text carries over. The form is declared
// first because the pointers below are looked up in it during construction.
class InputForm : public ::testing::Test {
protected:
    InputBoxExForm form;
    QLineEdit* input = child<QLineEdit>(&form, "TxtInput");
    QPushButton* ok = child<QPushButton>(&form, "cmdOK");
    QPushButton* cancel = child<QPushButton>(&form, "cmdCancel");
};

TEST_F(InputForm, OkWorksOnlyWithTextAndCancelEmptiesTheBox)
{
    form.load(PromptInput { QStringLiteral("Name:"), QStringLiteral("New Survey"), QString() });
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Survey"));
    EXPECT_EQ(child<QLabel>(&form, "LblPrompt")->text(), QStringLiteral("Name:"));
    EXPECT_FALSE(ok->isEnabled());
    // Typing, clear() and setText() are all tried, since the OK button must follow the text
    // however it changes.
    QTest::keyClicks(input, QStringLiteral("ab"));
    EXPECT_TRUE(ok->isEnabled());
    input->clear();
    EXPECT_FALSE(ok->isEnabled());
    input->setText(QStringLiteral("Survey 2"));
    EXPECT_TRUE(ok->isEnabled());

    // "Survey 2" is still in the box here, so the empty text() can only come from Cancel.
    cancel->click();
    EXPECT_EQ(form.text(), QString());
    EXPECT_FALSE(form.isVisible());

    // A form can be loaded again after it has closed. The default "keep" makes sure that the empty
    // result is Escape's doing.
    form.load(PromptInput { QStringLiteral("Name:"), QStringLiteral("New Survey"), QStringLiteral("keep") });
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.text(), QString());
}

TEST_F(InputForm, MarkupInThePromptIsShownAsWritten)
{
    const QString prompt = QStringLiteral("Name for <i>Survey</i> <a href=\"x\">1</a>:");
    form.load(PromptInput { prompt, QStringLiteral("New Survey"), QString() });
    auto* label = child<QLabel>(&form, "LblPrompt");
    EXPECT_EQ(label->text(), prompt);
    // The check that matters: text() returns the raw string in any format, but a QLabel left on
    // its default AutoText would render the tags.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(InputForm, LayoutHoldsAndScreenshot)
{
    form.load(PromptInput { QStringLiteral("Type YES (in UPPERCASE) in the field below if you wish to continue.  "
                                           "All responses collected so far will be removed from the database."),
        QStringLiteral("Delete All Responses"), QStringLiteral("NO") });
    DialogTest::expectLaidOut(form,
        { QStringLiteral("picIcon"), QStringLiteral("LblPrompt"), QStringLiteral("TxtInput"), QStringLiteral("cmdOK"),
            QStringLiteral("cmdCancel") });
    auto* prompt = child<QLabel>(&form, "LblPrompt");
    // heightForWidth() is the height the wrapped text needs at the label's present width; a
    // smaller label would cut off its last lines.
    EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width())); // every wrapped line shows
    DialogTest::screenshot(form, QStringLiteral("input-box.png"));
}

TEST(InputBoxEx, TheProgramsPrompterShowsTheForm)
{
    QtPrompter qt;
    Prompter* previous = setPrompter(&qt);
    QtPrompter::setForms(platformPromptForms());
    // Set up before the question is asked, because askWidth() does not return until the modal box
    // has closed.
    DialogTest::whenModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("InputBoxEx"));
        auto* input = w->findChild<QLineEdit*>(QStringLiteral("TxtInput"));
        input->setText(QStringLiteral("72"));
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(askWidth(qt), 72);
    DialogTest::whenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    EXPECT_EQ(askWidth(qt), InputBoxEx::Cancelled);
    QtPrompter::setForms({});
    setPrompter(previous);
}

} // namespace
