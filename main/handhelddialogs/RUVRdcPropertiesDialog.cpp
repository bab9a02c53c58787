/*
 * Splits the questionnaire's project id over four controls and joins them again on OK.
 * LoadFormData cuts the id by position and sets mQuestionnaire, without which OK stores nothing.
 * While the dialog is open, alphaEdited keeps the letters in shape and jumpClicked asks before the
 * jump button stays on; both touch only the controls. okClicked checks the parts, builds the id
 * with BuildProjectId and writes it to the questionnaire.
 */
#include "handhelddialogs/RUVRdcPropertiesDialog.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Plain A to Z only; QChar::isLetter would let accented letters through as well.
bool asciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Restores the mouse pointer the screen showed before the dialog set the normal one.
class NormalPointer {
public:
    NormalPointer()
        : mOverride(QApplication::overrideCursor() != nullptr)
    {
        // Override cursors form a stack. The arrow is pushed only over an existing one, and
        // mOverride remembers this so that the destructor pops just what was pushed.
        if (mOverride)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (mOverride)
            QApplication::restoreOverrideCursor();
    }
    // A copy would pop the cursor a second time.
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    bool mOverride;
};

} // namespace

RUVRdcPropertiesDialog::RUVRdcPropertiesDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompter)
    , mAlpha(new QLineEdit(this))
    , mNumeric(new QSpinBox(this))
    , mCycle(new QComboBox(this))
    , mWeek(new QComboBox(this))
    , mShowJump(new QCheckBox(QStringLiteral("Show Jump Button"), this))
    , mOk(new QPushButton(QStringLiteral("OK"), this))
    , mCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("RUVRdcPropertiesDialog"));
    setWindowTitle(QStringLiteral("RDC Survey Properties"));
    mAlpha->setObjectName(QStringLiteral("AlphaIdField"));
    mAlpha->setMaxLength(2);
    mNumeric->setObjectName(QStringLiteral("NumericIdField"));
    mNumeric->setRange(0, 999);
    mCycle->setObjectName(QStringLiteral("CycleCombo"));
    mCycle->setEditable(false);
    mWeek->setObjectName(QStringLiteral("WeekIdCombo"));
    mWeek->setEditable(false);
    mShowJump->setObjectName(QStringLiteral("ChkShowJump"));
    mOk->setObjectName(QStringLiteral("OKButton"));
    mOk->setDefault(true);
    mCancel->setObjectName(QStringLiteral("CancelButton"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Survey Alpha Identifier"), mAlpha);
    form->addRow(QStringLiteral("Survey Numeric Identifier"), mNumeric);
    form->addRow(QStringLiteral("Cycle Number"), mCycle);
    form->addRow(QStringLiteral("Week Identifier"), mWeek);
    form->addRow(QString(), mShowJump);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // setText does not emit textEdited, so LoadFormData calls alphaEdited itself for the stored
    // letters.
    connect(mAlpha, &QLineEdit::textEdited, this, [this] { alphaEdited(); });
    // Unlike toggled, clicked is not emitted by setChecked, so loading the box or taking the tick
    // back asks no question.
    connect(mShowJump, &QCheckBox::clicked, this, [this](bool checked) { jumpClicked(checked); });
    connect(mOk, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString RUVRdcPropertiesDialog::BuildProjectId(
    const QString& alpha, int number, const QString& cycle, const QString& week)
{
    // Puts three zeros in front and keeps the last three characters: 42 gives "00042", then "042".
    // This holds for 0 to 999, the range of the spin box.
    const QString digits = QStringLiteral("000") + QString::number(number);
    return alpha.left(2) + digits.right(3) + cycle.left(2) + week.left(1);
}

void RUVRdcPropertiesDialog::Af_Open(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("Af_Open"), [&] {
        const NormalPointer pointer;
        LoadFormData(questionnaire);
        exec();
    });
}

void RUVRdcPropertiesDialog::LoadFormData(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("LoadFormData"), [&] {
        mQuestionnaire = &questionnaire;
        mLoading = true;
        mWeek->clear();
        mWeek->addItems({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") });
        mCycle->clear();
        for (int cycle = 1; cycle <= 13; ++cycle)
            mCycle->addItem(QStringLiteral("%1").arg(cycle, 2, 10, QLatin1Char('0')));
        const QString id = questionnaire.Properties()->ProjectID;
        // The id is cut by position: "AB00703B" gives "AB", 7, cycle "03" (index 2) and week "B"
        // (index 1).
        mAlpha->setText(id.left(2));
        alphaEdited();
        bool number = false;
        const int value = id.mid(2, 3).toInt(&number);
        // Text that is no number, as in an empty id, leaves the spin box as it is. The clamp
        // matters for a sign: "-12" becomes 0.
        if (number)
            mNumeric->setValue(std::clamp(value, 0, 999));
        // An id that is too short, or a part not in the list, gives index -1, no choice, which
        // okClicked refuses.
        mCycle->setCurrentIndex(id.size() >= 7 ? mCycle->findText(id.mid(5, 2)) : -1);
        mWeek->setCurrentIndex(id.size() >= 8 ? mWeek->findText(id.mid(7, 1)) : -1);
        mShowJump->setChecked(questionnaire.Labels()->ShowJumpButton);
        mLoading = false;
    });
}

void RUVRdcPropertiesDialog::alphaEdited()
{
    if (mCleaning)
        return;
    mCleaning = true;
    // setText moves the caret to the end, so its place is noted first. Typing b before "A" gives
    // "BA" with the caret still at 1; "a1" becomes "A" and the caret is held at 1.
    const int caret = mAlpha->cursorPosition();
    QString letters;
    for (const QChar c : mAlpha->text()) {
        if (asciiLetter(c))
            letters += c.toUpper();
    }
    mAlpha->setText(letters);
    mAlpha->setCursorPosition(std::min(caret, int(letters.size())));
    mCleaning = false;
}

void RUVRdcPropertiesDialog::jumpClicked(bool checked)
{
    if (!checked || mLoading)
        return;
    const PromptAnswer answer = mPrompts.message(
        { QStringLiteral("By enabling the Jump Button, you are not guaranteed a valid result set.\r\n"
                         "Do you wish to proceed?"),
            QStringLiteral("Warning"), PromptIcon::Warning, PromptButtons::YesNo });
    if (answer != PromptAnswer::Yes)
        mShowJump->setChecked(false);
}

void RUVRdcPropertiesDialog::okClicked()
{
    // Returns nothing, so "return refuse(...)" shows the message, moves the focus and leaves
    // okClicked with the dialog still open.
    const auto refuse = [&](const QString& text, QWidget* control) {
        mPrompts.message({ text, appEnv().productNameLong(), PromptIcon::Information });
        control->setFocus();
    };
    // alphaEdited has removed all but letters, so only the length is left to check. The number
    // needs no check, as the spin box keeps its range.
    if (mAlpha->text().size() != 2)
        return refuse(QStringLiteral("Invalid Alpha Identifier"), mAlpha);
    if (mCycle->currentIndex() < 0)
        return refuse(QStringLiteral("Invalid Cycle Number"), mCycle);
    if (mWeek->currentIndex() < 0)
        return refuse(QStringLiteral("Invalid Week Identifier"), mWeek);
    if (mQuestionnaire) {
        mQuestionnaire->Properties()->ProjectID
            = BuildProjectId(mAlpha->text(), mNumeric->value(), mCycle->currentText(), mWeek->currentText());
        mQuestionnaire->Labels()->ShowJumpButton = mShowJump->isChecked();
        // The edit is the questionnaire's: the usual save prompt must see it.
        mQuestionnaire->IsDirty = true;
    }
    accept();
}
