// The scanner project id dialog driven as a user drives it: the alpha field's clean-up, the
// parts of a stored id, the OK checks, the jump-button question, Cancel and OK.
#include "handhelddialogs/RUVRdcPropertiesDialog.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "testsupport/TestHelpers.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RdcPropertiesDialog : public ::testing::Test {
protected:
    void open(const QString& projectId, bool showJump = false)
    {
        // No environment file is read: the dialog shows the project id alone.
        doc = std::make_shared<Questionnaire>(ModelTest::testServices(std::make_shared<WebEnvironmentManager>()));
        doc->Properties()->ProjectID = projectId;
        doc->Labels()->ShowJumpButton = showJump;
        doc->IsDirty = false;
        dialog = std::make_unique<RUVRdcPropertiesDialog>(prompts);
        dialog->LoadFormData(*doc);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    template <typename T> T* control(const char* name) { return dialog->findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* alpha() { return control<QLineEdit>("AlphaIdField"); }
    QSpinBox* numeric() { return control<QSpinBox>("NumericIdField"); }
    QComboBox* cycle() { return control<QComboBox>("CycleCombo"); }
    QComboBox* week() { return control<QComboBox>("WeekIdCombo"); }
    QCheckBox* jump() { return control<QCheckBox>("ChkShowJump"); }
    void press(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // The texts shown since the last call.
    QStringList told()
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts.append(m.text);
        prompts.clear();
        return texts;
    }

    ScriptedPrompter prompts;
    std::shared_ptr<Questionnaire> doc;
    std::unique_ptr<RUVRdcPropertiesDialog> dialog;
};

} // namespace

TEST_F(RdcPropertiesDialog, ShowsItsControlsUnderTheirNames)
{
    open(QStringLiteral("AB00703B"));
    EXPECT_EQ(dialog->windowTitle(), "RDC Survey Properties");
    ASSERT_TRUE(alpha() && numeric() && cycle() && week() && jump());
    EXPECT_EQ(alpha()->maxLength(), 2);
    EXPECT_EQ(numeric()->minimum(), 0);
    EXPECT_EQ(numeric()->maximum(), 999);
    EXPECT_FALSE(cycle()->isEditable());
    EXPECT_FALSE(week()->isEditable());
    EXPECT_EQ(cycle()->count(), 13);
    EXPECT_EQ(cycle()->itemText(0), "01");
    EXPECT_EQ(cycle()->itemText(12), "13");
    EXPECT_EQ(week()->count(), 4);
    EXPECT_EQ(jump()->text(), "Show Jump Button");
    EXPECT_TRUE(control<QPushButton>("OKButton")->isDefault());
    ASSERT_NE(control<QPushButton>("CancelButton"), nullptr);
    // A picture of the dialog for the eye, when QUORVEX_SCREENSHOT_DIR names a folder.
    const QImage shot = dialog->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(out + QStringLiteral("/rdc-properties.png"));
}

// The alpha field keeps only letters, upper-cased, with the caret where the user left it.
TEST_F(RdcPropertiesDialog, TheAlphaFieldKeepsLettersWithTheCaretInPlace)
{
    // clang-format off
    const struct { const char* before; int caret; const char* typed; const char* after; int caretAfter; } cases[] = {
        { "", 0, "a1b", "AB", 2 },
        { "", 0, "12", "", 0 },
        { "B", 0, "a", "AB", 1 },   // typed before the letter: the caret stays between them
        { "B", 0, "1", "B", 1 },
        { "", 0, "-z", "Z", 1 },
    };
    // clang-format on
    for (const auto& c : cases) {
        open(QString());
        alpha()->setText(QString::fromLatin1(c.before));
        alpha()->setFocus();
        alpha()->setCursorPosition(c.caret);
        QTest::keyClicks(alpha(), QString::fromUtf8(c.typed));
        EXPECT_EQ(alpha()->text(), c.after) << c.typed;
        EXPECT_EQ(alpha()->cursorPosition(), c.caretAfter) << c.typed;
    }
}

// A stored id opens with the parts it has; each missing part stops OK with its message and
// nothing is stored.
TEST_F(RdcPropertiesDialog, OkRefusesAMissingPartAndStoresNothing)
{
    // clang-format off
    const struct {
        const char* stored; const char* alpha; int numeric; int cycle; int week; const char* typed; const char* message;
    } cases[] = {
        { "AB12301A", "AB", 123, 0, 0, nullptr, nullptr },
        { "AB123", "AB", 123, -1, -1, nullptr, "Invalid Cycle Number" },       // 5 characters: their parts
        { "AB12314A", "AB", 123, -1, 0, nullptr, "Invalid Cycle Number" },     // cycle 14 is not offered
        { "AB12301", "AB", 123, 0, -1, nullptr, "Invalid Week Identifier" },
        { "AB12301E", "AB", 123, 0, -1, nullptr, "Invalid Week Identifier" },
        { "ABXYZ01A", "AB", 0, 0, 0, nullptr, nullptr },                      // not a number: the field's own
        { "AB12301A", "", 123, 0, 0, "12", "Invalid Alpha Identifier" },       // digits only
        { "AB12301A", "C", 123, 0, 0, "c", "Invalid Alpha Identifier" },       // a single letter
    };
    // clang-format on
    for (const auto& c : cases) {
        open(QString::fromLatin1(c.stored));
        if (c.typed) {
            alpha()->selectAll();
            QTest::keyClicks(alpha(), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(alpha()->text(), c.alpha) << c.stored;
        EXPECT_EQ(numeric()->value(), c.numeric) << c.stored;
        EXPECT_EQ(cycle()->currentIndex(), c.cycle) << c.stored;
        EXPECT_EQ(week()->currentIndex(), c.week) << c.stored;
        if (!c.message)
            continue;
        press("OKButton");
        EXPECT_EQ(told(), QStringList { c.message }) << c.stored;
        QWidget* const named = c.message == QLatin1String("Invalid Alpha Identifier") ? static_cast<QWidget*>(alpha())
            : c.message == QLatin1String("Invalid Cycle Number")                      ? static_cast<QWidget*>(cycle())
                                                                                      : week();
        EXPECT_EQ(dialog->focusWidget(), named) << c.stored << ": the focus goes to the part to mend";
        EXPECT_TRUE(dialog->isVisible()) << c.stored;
        EXPECT_EQ(dialog->result(), 0) << c.stored;
        EXPECT_EQ(doc->Properties()->ProjectID, c.stored);
        EXPECT_FALSE(doc->IsDirty);
    }
}

// OK builds the id from the parts, stores it with the jump button and marks the questionnaire
// changed; Cancel leaves both as they were.
TEST_F(RdcPropertiesDialog, OkStoresTheIdAndCancelLeavesItAlone)
{
    // clang-format off
    const struct { int numeric; const char* cycle; const char* week; const char* id; } cases[] = {
        { 7, "03", "B", "AB00703B" }, { 999, "13", "D", "AB99913D" }, { 0, "01", "A", "AB00001A" },
    };
    // clang-format on
    for (const auto& c : cases) {
        open(QStringLiteral("ZZ12301A"));
        alpha()->selectAll();
        QTest::keyClicks(alpha(), QStringLiteral("ab"));
        numeric()->setValue(c.numeric);
        cycle()->setCurrentText(QString::fromLatin1(c.cycle));
        week()->setCurrentText(QString::fromLatin1(c.week));
        press("OKButton");
        EXPECT_TRUE(told().isEmpty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(doc->Properties()->ProjectID, c.id);
        EXPECT_TRUE(doc->IsDirty);
    }

    open(QStringLiteral("ZZ12301A"));
    alpha()->selectAll();
    QTest::keyClicks(alpha(), QStringLiteral("ab"));
    numeric()->setValue(5);
    prompts.queueAnswer(PromptAnswer::Yes);
    QTest::mouseClick(jump(), Qt::LeftButton);
    press("CancelButton");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(doc->Properties()->ProjectID, "ZZ12301A");
    EXPECT_FALSE(doc->Labels()->ShowJumpButton);
    EXPECT_FALSE(doc->IsDirty);
}

// Checking the jump button asks first; No leaves it unchecked. A stored true opens checked
// without the question.
TEST_F(RdcPropertiesDialog, TheJumpButtonIsAskedForWhenChecked)
{
    open(QStringLiteral("AB12301A"), true);
    EXPECT_TRUE(jump()->isChecked());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // clang-format off
    const struct { PromptAnswer answer; bool checked; } cases[] = {
        { PromptAnswer::No, false }, { PromptAnswer::Yes, true },
    };
    // clang-format on
    for (const auto& c : cases) {
        open(QStringLiteral("AB12301A"));
        EXPECT_FALSE(jump()->isChecked());
        prompts.queueAnswer(c.answer);
        QTest::mouseClick(jump(), Qt::LeftButton);
        ASSERT_EQ(prompts.messages().size(), 1);
        const PromptMessage& asked = prompts.messages().at(0);
        EXPECT_EQ(asked.text,
            "By enabling the Jump Button, you are not guaranteed a valid result set.\r\nDo you wish to proceed?");
        EXPECT_EQ(asked.title, "Warning");
        EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
        EXPECT_EQ(asked.icon, PromptIcon::Warning);
        prompts.clear();
        EXPECT_EQ(jump()->isChecked(), c.checked);
        press("OKButton");
        EXPECT_EQ(doc->Labels()->ShowJumpButton, c.checked);
        // Unchecking asks nothing.
        open(QStringLiteral("AB12301A"), true);
        QTest::mouseClick(jump(), Qt::LeftButton);
        EXPECT_FALSE(jump()->isChecked());
        EXPECT_TRUE(prompts.messages().isEmpty());
    }
}
