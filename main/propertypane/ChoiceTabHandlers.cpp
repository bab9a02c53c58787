/*
 * Turns the user's actions on the choice and table tabs into edits of the current question. The
 * constructor connects the signals; a handler typically reads its control and hands run a lambda
 * that does the write. The lambda's bool result steers what follows: true means something was
 * stored, so run goes on to refresh the File tools. Handlers whose write alters what other
 * controls should show call showAgain inside that lambda, which refills the view with the pane
 * marked as loading. The conditions button works partly outside run, because a dialog follows its
 * write.
 */
#include "ChoiceTabHandlers.h"
#include "PaneWidgets.h"
#include "QuestionPropertyPane.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/Questionnaire.h"
#include "panerules/ChoiceTabEdits.h"
#include "panerules/IDesignerHost.h"
#include "ruledialogs/ChoiceConditionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The default openConditions captures the pane through the reference parameter, which still refers
// to the pane itself after the constructor returns. It therefore does not depend on mPane, which
// is initialised after it. connectControls runs in the body because it needs mPane.
ChoiceTabHandlers::ChoiceTabHandlers(QuestionPropertyPane& pane)
    : openConditions([&pane](Questionnaire& questionnaire, const std::shared_ptr<IQuestion>& question, int32_t choice) {
        ChoiceConditionsDialog dialog(pane.prompts(), pane.window());
        dialog.Af_Open(questionnaire, question, choice);
    })
    , mPane(pane)
{
    connectControls();
}

ChoiceTabHandlers::~ChoiceTabHandlers() = default;

void ChoiceTabHandlers::connectControls()
{
    auto& pane = mPane;
    // The inner lambda copies this and the handler pointer, since it runs long after the helper's
    // parameters are gone. Qt raises activated for the user's pick, even of the entry already
    // shown, but not for an index set in code, so filling a combo box does not come back as an
    // edit. With the pane as context object, the connection ends when the pane is destroyed.
    auto comboClick = [&](const char* name, void (ChoiceTabHandlers::*handler)()) {
        QObject::connect(&PaneWidget_Named<QComboBox>(mPane, QString::fromLatin1(name)), &QComboBox::activated, &pane,
            [this, handler] { (this->*handler)(); });
    };
    // Looking the widget up as QAbstractButton lets one helper serve the check boxes and the push
    // button alike. setChecked does not raise clicked, so ticks set in code store nothing.
    auto boxClick = [&](const char* name, void (ChoiceTabHandlers::*handler)()) {
        QObject::connect(&PaneWidget_Named<QAbstractButton>(mPane, QString::fromLatin1(name)),
            &QAbstractButton::clicked, &pane, [this, handler] { (this->*handler)(); });
    };
    comboClick("ChoiceDestinationCombo", &ChoiceTabHandlers::ChoiceDestinationCombo_Click);
    comboClick("ChoiceDBValueCombo", &ChoiceTabHandlers::ChoiceDBValueCombo_Click);
    boxClick("ChkFixedChoice", &ChoiceTabHandlers::ChkFixedChoice_Click);
    boxClick("ChkExclusive", &ChoiceTabHandlers::ChkExclusive_Click);
    boxClick("PreselectedCheckBox", &ChoiceTabHandlers::PreselectedCheckBox_Click);
    boxClick("ConditionalVisibilityButton", &ChoiceTabHandlers::ConditionalVisibilityButton_Click);
    // The index is captured by value, so each radio button keeps its own: VisibilityOption(1)
    // calls VisibilityOption_Click(1) whatever i has become since.
    for (int i = 0; i < 3; ++i)
        QObject::connect(&PaneWidget_Named<QRadioButton>(mPane, QStringLiteral("VisibilityOption(%1)").arg(i)),
            &QAbstractButton::clicked, &pane, [this, i] { VisibilityOption_Click(i); });

    comboClick("TableTypeCombo", &ChoiceTabHandlers::TableTypeCombo_Click);
    comboClick("TableCaptionCombo", &ChoiceTabHandlers::TableCaptionCombo_Change);
    comboClick("TablePreselectedCombo", &ChoiceTabHandlers::TablePreselectedCombo_Click);
    comboClick("TableLayoutCombo", &ChoiceTabHandlers::TableLayoutCombo_Click);
    boxClick("HideChoiceLabelsCheckBox", &ChoiceTabHandlers::HideChoiceLabelsCheckBox_Click);
    // The caption may be typed.
    auto& caption = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("TableCaptionCombo"));
    // A combo box that is not editable has no line edit and returns null here. Picks from the list
    // arrive through activated above, keystrokes through textEdited, and both end in the same
    // handler.
    if (QLineEdit* edit = caption.lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, &pane, [this] { TableCaptionCombo_Change(); });
}

// The write runs before this method returns, which is why the handlers' lambdas may capture their
// locals by reference.
void ChoiceTabHandlers::run(const QString& name, const std::function<bool(Questionnaire&, IQuestion&)>& write)
{
    if (mPane.IsLoading || !mPane.CurrentQuestionnaire || !mPane.mQuestionHeld)
        return;
    // The handler keeps the questionnaire and the question while it runs.
    const std::shared_ptr<IQuestion> question = mPane.mQuestionHeld;
    Questionnaire& questionnaire = *mPane.CurrentQuestionnaire;
    const bool written = guarded(name, false, [&] { return write(questionnaire, *question); });
    // A write that returns false has stored nothing, so the File tools stay as they are.
    if (!written)
        return;
    if (IDesignerHost* designer = mPane.host())
        designer->UpdateFileMenu();
}

void ChoiceTabHandlers::showAgain()
{
    if (!mPane.CurrentQuestionPane || !mPane.CurrentQuestionnaire)
        return;
    // Refilling the controls can raise their signals again. While the pane counts as loading, a
    // handler reached that way stops at the first check in run, so the refill cannot write into
    // the question.
    QuestionPropertyPane::Loading loading(mPane);
    mPane.CurrentQuestionPane->SetItemView(
        mPane, *mPane.CurrentQuestionnaire, mPane.CurrentChoice, mPane.CurrentFillIn);
}

// ---- The choice tab ------------------------------------------------------------------------

void ChoiceTabHandlers::ChoiceDestinationCombo_Click()
{
    const QString entry = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("ChoiceDestinationCombo")).currentText();
    run(QStringLiteral("ChoiceDestinationCombo_Click"), [&](Questionnaire& d, IQuestion& q) {
        return ChoiceTab_SetDestination(d, q, mPane.CurrentChoice, mPane.CurrentFillIn, entry);
    });
}

void ChoiceTabHandlers::ChoiceDBValueCombo_Click()
{
    auto& combo = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("ChoiceDBValueCombo"));
    // The stored code is the entry's item data, not its visible text. An entry without data gives
    // 0, because toInt on an invalid QVariant does.
    const int code = combo.currentData().toInt();
    run(QStringLiteral("ChoiceDBValueCombo_Click"), [&](Questionnaire& d, IQuestion& q) {
        // A refused code leaves before showAgain. When it is accepted, the refill still happens
        // inside the write, so it comes before the File tools update and a failure in it is
        // reported under this handler's name.
        if (!ChoiceTab_SetCode(d, q, mPane.CurrentChoice, mPane.CurrentFillIn, int16_t(code)))
            return false;
        // The other choices' code lists follow; this one shows what it stores.
        showAgain();
        return true;
    });
}

void ChoiceTabHandlers::ChkFixedChoice_Click()
{
    const bool ticked = PaneWidget_Named<QCheckBox>(mPane, QStringLiteral("ChkFixedChoice")).isChecked();
    run(QStringLiteral("ChkFixedChoice_Click"), [&](Questionnaire& d, IQuestion& q) {
        if (!ChoiceTab_SetFixed(d, q, mPane.CurrentChoice, ticked))
            return false;
        // Which boxes may be used follows the new flags.
        showAgain();
        return true;
    });
}

void ChoiceTabHandlers::ChkExclusive_Click()
{
    const bool ticked = PaneWidget_Named<QCheckBox>(mPane, QStringLiteral("ChkExclusive")).isChecked();
    run(QStringLiteral("ChkExclusive_Click"),
        [&](Questionnaire& d, IQuestion& q) { return ChoiceTab_SetExclusive(d, q, mPane.CurrentChoice, ticked); });
}

void ChoiceTabHandlers::PreselectedCheckBox_Click()
{
    const bool ticked = PaneWidget_Named<QCheckBox>(mPane, QStringLiteral("PreselectedCheckBox")).isChecked();
    run(QStringLiteral("PreselectedCheckBox_Click"), [&](Questionnaire& d, IQuestion& q) {
        return ChoiceTab_SetPreselected(d, q, mPane.CurrentChoice, mPane.CurrentFillIn, ticked);
    });
}

void ChoiceTabHandlers::VisibilityOption_Click(int index)
{
    run(QStringLiteral("VisibilityOption_Click"),
        [&](Questionnaire& d, IQuestion& q) { return ChoiceTab_SetVisibility(d, q, mPane.CurrentChoice, index); });
}

void ChoiceTabHandlers::ConditionalVisibilityButton_Click()
{
    // The checks of run are repeated because the code below dereferences the questionnaire and the
    // question itself. Choice 0 stops here as well, before the option is changed, since the dialog
    // needs a choice to open on.
    if (mPane.IsLoading || !mPane.CurrentQuestionnaire || !mPane.mQuestionHeld || mPane.CurrentChoice == 0)
        return;
    // "Conditional" first, as if the user had chosen it: stored and marked changed even when the
    // dialog is then cancelled.
    PaneWidget_Named<QRadioButton>(mPane, QStringLiteral("VisibilityOption(2)")).setChecked(true);
    // setChecked alone does not raise clicked, so the handler is called directly to store the
    // option.
    VisibilityOption_Click(2);
    // The shared pointer and the copied position keep the dialog on the same question and choice
    // while it is open, even if the pane's own members change meanwhile.
    const std::shared_ptr<IQuestion> question = mPane.mQuestionHeld;
    Questionnaire& questionnaire = *mPane.CurrentQuestionnaire;
    const int32_t choice = mPane.CurrentChoice;
    guarded(QStringLiteral("ConditionalVisibilityButton_Click"), [&] {
        // Calling an empty std::function would throw, so an unset openConditions is passed over.
        if (openConditions)
            openConditions(questionnaire, question, choice);
    });
    // The dialog edited the same question; the pane keeps it as its current one.
    mPane.mQuestionHeld = question;
    // Both members have to describe the same object. The cast gives null for a question that is
    // not an IQuestionPane, a case showAgain checks for.
    mPane.CurrentQuestionPane = dynamic_cast<IQuestionPane*>(question.get());
}

// ---- The table tab -------------------------------------------------------------------------

void ChoiceTabHandlers::TableTypeCombo_Click()
{
    const QString text = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("TableTypeCombo")).currentText();
    run(QStringLiteral("TableTypeCombo_Click"), [&](Questionnaire& d, IQuestion& q) {
        if (!TableTab_SetInputType(d, q, mPane.CurrentChoice, text))
            return false;
        // The caption box follows the new appearance.
        showAgain();
        return true;
    });
}

// Reached on every keystroke as well as on a pick. For an editable combo box currentText is the
// text of the line edit, so the caption is stored as it is typed.
void ChoiceTabHandlers::TableCaptionCombo_Change()
{
    const QString text = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("TableCaptionCombo")).currentText();
    run(QStringLiteral("TableCaptionCombo_Change"),
        [&](Questionnaire& d, IQuestion& q) { return TableTab_SetCaption(d, q, text); });
}

void ChoiceTabHandlers::TablePreselectedCombo_Click()
{
    const int position = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("TablePreselectedCombo")).currentIndex();
    run(QStringLiteral("TablePreselectedCombo_Click"), [&](Questionnaire& d, IQuestion& q) {
        // currentIndex is -1 when no entry is selected. The test then yields false without calling
        // the setter, so run updates nothing; index 0, the first entry, is a valid position.
        return position >= 0 && TableTab_SetPreselection(d, q, mPane.CurrentChoice, position);
    });
}

void ChoiceTabHandlers::TableLayoutCombo_Click()
{
    const int position = PaneWidget_Named<QComboBox>(mPane, QStringLiteral("TableLayoutCombo")).currentIndex();
    run(QStringLiteral("TableLayoutCombo_Click"), [&](Questionnaire& d, IQuestion& q) {
        // As with the preselection, -1 is filtered out before it can reach the setter.
        return position >= 0 && TableTab_SetLayout(d, q, mPane.CurrentChoice, position);
    });
}

void ChoiceTabHandlers::HideChoiceLabelsCheckBox_Click()
{
    const bool ticked = PaneWidget_Named<QCheckBox>(mPane, QStringLiteral("HideChoiceLabelsCheckBox")).isChecked();
    run(QStringLiteral("HideChoiceLabelsCheckBox_Click"), [&](Questionnaire& d, IQuestion& q) {
        return TableTab_SetHideChoiceLabels(d, q, mPane.CurrentChoice, ticked);
    });
}
