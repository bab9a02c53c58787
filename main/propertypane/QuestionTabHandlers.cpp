// The question tab's handlers: each control's user signal writes its value through
// QuestionTabEdits into the selected question, or from the All row into every question the type
// filter admits, marks the questionnaire changed and has the designer update its File tools.
#include "QuestionPropertyPane.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/Questionnaire.h"
#include "panerules/IDesignerHost.h"
#include "panerules/QuestionTabEdits.h"
#include "platform/ListDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace {

// Maps Qt's check state onto the pane's own tick, so that questionTabBox can hand it to
// QuestionTab_BoxValue without a Qt type. Whatever is neither checked nor partially checked counts
// as Unchecked.
PaneTick tickOf(Qt::CheckState state)
{
    return state == Qt::Checked         ? PaneTick::Checked
        : state == Qt::PartiallyChecked ? PaneTick::Grayed
                                        : PaneTick::Unchecked;
}

// The control as the widget class it is; another class is refused as the pane refuses it.
template <class W> W& as(QWidget& control)
{
    // The cast accepts base classes too, which is why connectQuestionTab can ask for
    // QAbstractButton and get check boxes and push buttons alike. It gives null for an unrelated
    // class, and the throw below names the control, so a wrong widget in the form shows up by name
    // when its handler is connected.
    auto* w = qobject_cast<W*>(&control);
    if (!w)
        throw AppError(
            438, QStringLiteral("The control ") + control.objectName() + QStringLiteral(" does not support this"));
    return *w;
}

} // namespace

// The signals are chosen so that filling a control from code mostly stays silent: activated,
// textActivated, textEdited and clicked come from the user alone. QTabWidget::currentChanged and
// QLineEdit::editingFinished can also follow from code or a focus change, so their handlers depend
// on the IsLoading test. Each call adds the connections again, so a second call would make every
// handler run twice for one signal.
void QuestionPropertyPane::connectQuestionTab()
{
    connect(&as<QTabWidget>(control(QStringLiteral("TabQuestion"))), &QTabWidget::currentChanged, this,
        [this] { TabQuestion_Switch(); });
    // The handler is a pointer to member captured by value, so the connection stays good after
    // this helper and the name it was given are gone.
    const auto onPick = [this](const char* name, void (QuestionPropertyPane::*handler)()) {
        connect(&as<QComboBox>(control(QString::fromLatin1(name))), &QComboBox::activated, this,
            [this, handler] { (this->*handler)(); });
    };
    onPick("TypeCombo", &QuestionPropertyPane::TypeCombo_Click);
    onPick("PreselectedCombo", &QuestionPropertyPane::PreselectedCombo_Click);
    onPick("LayoutCombo", &QuestionPropertyPane::LayoutCombo_Click);
    onPick("QuestionDestinationCombo", &QuestionPropertyPane::QuestionDestinationCombo_Click);

    // The two boxes the user may also type into: a pick and every typed change write.
    for (const char* name : { "CaptionCombo", "SymbolCombo" }) {
        auto& box = as<QComboBox>(control(QString::fromLatin1(name)));
        // Decided once here and captured as a bool, so the slot doesn't compare names again at
        // each keystroke. Both handlers take the text from the signal instead of reading the box.
        const bool caption = qstrcmp(name, "CaptionCombo") == 0;
        const auto write = [this, caption](const QString& text) {
            if (caption)
                CaptionCombo_Change(text);
            else
                SymbolCombo_Click(text);
        };
        // textActivated covers a pick from the list and textEdited covers typing. A combo box that
        // isn't editable has no line edit, so the pointer is tested before the second connection.
        connect(&box, &QComboBox::textActivated, this, write);
        if (box.lineEdit())
            connect(box.lineEdit(), &QLineEdit::textEdited, this, write);
    }
    // The total is checked when the user has finished typing it or picks one from the list.
    auto& total = as<QComboBox>(control(QStringLiteral("AllocationNum")));
    // editingFinished comes on Return and on loss of focus, even when the text is the same as
    // before. AllocationNum_Change therefore compares the text with the stored total and has an
    // Unchanged outcome.
    connect(&total, &QComboBox::activated, this, [this] { AllocationNum_Change(); });
    if (total.lineEdit())
        connect(total.lineEdit(), &QLineEdit::editingFinished, this, [this] { AllocationNum_Change(); });

    connect(&as<QLineEdit>(control(QStringLiteral("PreselectedText"))), &QLineEdit::textEdited, this,
        [this] { PreselectedText_Change(); });
    connect(&as<QLineEdit>(control(QStringLiteral("TxtTotalLabel"))), &QLineEdit::textEdited, this,
        [this] { TxtTotalLabel_Change(); });
    connect(&as<QLineEdit>(control(QStringLiteral("ColumnsNum"))), &QLineEdit::textEdited, this,
        [this] { ColumnsNum_Change(); });

    // clicked is emitted after the button has taken its new state, so the handlers below can read
    // the box and find what the user has just chosen.
    const auto onClick = [this](const char* name, void (QuestionPropertyPane::*handler)()) {
        connect(&as<QAbstractButton>(control(QString::fromLatin1(name))), &QAbstractButton::clicked, this,
            [this, handler] { (this->*handler)(); });
    };
    onClick("HideQuestionCheckbox", &QuestionPropertyPane::HideQuestionCheckbox_Click);
    onClick("HideHeadingCheckbox", &QuestionPropertyPane::HideHeadingCheckbox_Click);
    onClick("RequiredCheckbox", &QuestionPropertyPane::RequiredCheckbox_Click);
    onClick("RequireSpecifiesCheck", &QuestionPropertyPane::RequireSpecifiesCheck_Click);
    onClick("ReverseOrderCheckbox", &QuestionPropertyPane::ReverseOrderCheckbox_Click);
    onClick("RandomizeCheckbox", &QuestionPropertyPane::RandomizeCheckbox_Click);
    onClick("CustomCheck", &QuestionPropertyPane::CustomCheck_Click);
    onClick("ChkShowRunningTotal", &QuestionPropertyPane::ChkShowRunningTotal_Click);
    onClick("CustomValButton", &QuestionPropertyPane::CustomValButton_Click);
    // The buttons are named OptACQstType(0) to OptACQstType(3). The index is captured by value and
    // becomes the scanner type that is stored, so the numbers in the names must keep their
    // meaning.
    for (int i = 0; i < 4; ++i)
        connect(&as<QRadioButton>(control(QStringLiteral("OptACQstType(%1)").arg(i))), &QAbstractButton::clicked, this,
            [this, i] { OptACQstType_Click(i); });
    as<QCheckBox>(control(QStringLiteral("RequireSpecifiesCheck")))
        .setToolTip(
            QStringLiteral("Require the specify field to be answered if the corresponding choice is selected."));
}

// The common path of the tab's edits. The callback runs before this method returns, so callers may
// capture their locals by reference, and it isn't called at all when a test below fails. Pass
// currentOnly as true for a setting that belongs to one question: from the All row such an edit
// then does nothing. The procedure name goes to guarded for both steps.
void QuestionPropertyPane::questionTabEdit(
    const QString& procedure, bool currentOnly, const std::function<void(QuestionTabEdits&)>& write)
{
    if (IsLoading || !CurrentQuestionnaire)
        return;
    // The All row edits every question the filter admits; any other row its own question, and a
    // row whose question could not be found edits nothing.
    const bool allRow = currentRow() == 0;
    if (!allRow && !mQuestionHeld)
        return;
    if (allRow && currentOnly)
        return;
    // Kept outside the guarded block because the edits object dies with that block, while the
    // count decides whether the list and the menu are refreshed.
    int written = 0;
    guarded(procedure, [&] {
        // A null question tells QuestionTabEdits to work on all the questions that FilterType
        // admits. With a question given, only that one is meant.
        QuestionTabEdits edits(*CurrentQuestionnaire, allRow ? nullptr : mQuestionHeld, FilterType);
        try {
            // An edit from the All row may fail after some questions have already been changed.
            // The count is taken before the exception goes on to guarded, so that the refresh
            // below can still follow a partial write.
            write(edits);
        } catch (...) {
            written = edits.written();
            throw;
        }
        written = edits.written();
    });
    // The refresh has a guarded block of its own, apart from the write: an error in redrawing the
    // rows is then handled as such and can't undo the count. An edit that wrote nothing skips it.
    if (written > 0)
        guarded(procedure, [&] {
            // The list shows what changed at once (a required question's mark).
            showQuestionRowTexts();
            if (IDesignerHost* designer = host())
                designer->UpdateFileMenu();
        });
}

void QuestionPropertyPane::TabQuestion_Switch()
{
    if (IsLoading || !CurrentQuestionPane || !CurrentQuestionnaire)
        return;
    // The Loading scope lasts while SetItemView fills the tab's controls. Signals those changes
    // raise then meet the IsLoading tests in the handlers and aren't stored as the user's edits.
    guarded(QStringLiteral("TabQuestion_Switch"), [&] {
        Loading loading(*this);
        CurrentQuestionPane->SetItemView(*this, *CurrentQuestionnaire, CurrentChoice, CurrentFillIn);
    });
}

void QuestionPropertyPane::TypeCombo_Click()
{
    const QString text = as<QComboBox>(control(QStringLiteral("TypeCombo"))).currentText();
    // The type is stored before the view is shown, because SetItemView has to read the question
    // with its new type. From the All row there is no single question to show, so the tab stays as
    // it is.
    questionTabEdit(QStringLiteral("TypeCombo_Click"), false, [&](QuestionTabEdits& edits) {
        edits.setInputType(text);
        // One question's tab is shown again: the new type offers other settings.
        if (!edits.allQuestions() && CurrentQuestionPane) {
            Loading loading(*this);
            CurrentQuestionPane->SetItemView(*this, *CurrentQuestionnaire, CurrentChoice, CurrentFillIn);
        }
    });
}

void QuestionPropertyPane::CaptionCombo_Change(const QString& text)
{
    // The true keeps a caption typed on the All row from being written into every question.
    questionTabEdit(QStringLiteral("CaptionCombo_Change"), true, [&](QuestionTabEdits& e) { e.setCaption(text); });
}

void QuestionPropertyPane::PreselectedCombo_Click()
{
    const int position = as<QComboBox>(control(QStringLiteral("PreselectedCombo"))).currentIndex();
    questionTabEdit(
        QStringLiteral("PreselectedCombo_Click"), true, [&](QuestionTabEdits& e) { e.setPreselectedChoice(position); });
}

void QuestionPropertyPane::PreselectedText_Change()
{
    const QString text = as<QLineEdit>(control(QStringLiteral("PreselectedText"))).text();
    questionTabEdit(
        QStringLiteral("PreselectedText_Change"), true, [&](QuestionTabEdits& e) { e.setPreselectedText(text); });
}

void QuestionPropertyPane::SymbolCombo_Click(const QString& text)
{
    questionTabEdit(QStringLiteral("SymbolCombo_Click"), true, [&](QuestionTabEdits& e) { e.setSymbol(text); });
}

void QuestionPropertyPane::LayoutCombo_Click()
{
    // The position itself is the value stored, so the order of the entries in the list matters.
    // With nothing picked the index is -1, which must not reach setLayout.
    const int position = as<QComboBox>(control(QStringLiteral("LayoutCombo"))).currentIndex();
    if (position < 0)
        return;
    // setLayout comes first, so a failure leaves the columns fields in their old state.
    // mQuestionHeld can be used without a test for a single question, since questionTabEdit has
    // already turned away a row without one. On the All row a filter other than "single" or
    // "multiple" leaves the columns fields alone.
    questionTabEdit(QStringLiteral("LayoutCombo_Click"), false, [&](QuestionTabEdits& edits) {
        edits.setLayout(position);
        // The columns apply to the columns layout of choices; the randomize box keeps showing
        // what it showed until the view is shown again.
        const bool choices = edits.allQuestions()
            ? FilterType == QLatin1String("single") || FilterType == QLatin1String("multiple")
            : mQuestionHeld->XMLType() != QLatin1String("text");
        if (choices) {
            auto& label = control(QStringLiteral("ColumnsLabel"));
            // Position 1 enables the label, while 0 or 2 disables it. The number box copies the
            // label's isEnabled() and not the comparison, because a widget inside a disabled
            // parent reports false, and so the two stay alike.
            label.setEnabled(position == 1);
            control(QStringLiteral("ColumnsNum")).setEnabled(label.isEnabled());
        }
    });
}

void QuestionPropertyPane::ColumnsNum_Change()
{
    const QString text = as<QLineEdit>(control(QStringLiteral("ColumnsNum"))).text();
    // The text is passed on as typed, with no conversion here. The false lets the All row set the
    // columns of all the questions admitted.
    questionTabEdit(QStringLiteral("ColumnsNum_Change"), false, [&](QuestionTabEdits& e) { e.setColumns(text); });
}

// The path shared by the six check boxes below. It tests IsLoading itself, ahead of
// questionTabEdit, because it also changes the box: a load must not take away the third state that
// a box needs for showing mixed values.
void QuestionPropertyPane::questionTabBox(const QString& procedure, const QString& name, QuestionTabBox which)
{
    if (IsLoading)
        return;
    auto& box = as<QCheckBox>(control(name));
    // In Qt's cycle a tristate box goes from cleared to partially checked to ticked. A click on a
    // grayed box therefore lands on ticked and gives true, while a state that gives no value ends
    // the method before anything is stored.
    const std::optional<bool> value = QuestionTab_BoxValue(tickOf(box.checkState()));
    // A box still showing the All row's mixed state leaves every question as it is.
    if (!value)
        return;
    // Once clicked, the box goes between ticked and cleared only.
    box.setTristate(false);
    // Of the boxes, Randomize alone is limited to the current question. The other five are also
    // written from the All row.
    questionTabEdit(
        procedure, which == QuestionTabBox::Randomize, [&](QuestionTabEdits& e) { e.setBox(which, *value); });
}

void QuestionPropertyPane::HideQuestionCheckbox_Click()
{
    questionTabBox(QStringLiteral("HideQuestionCheckbox_Click"), QStringLiteral("HideQuestionCheckbox"),
        QuestionTabBox::HideQuestion);
}

void QuestionPropertyPane::HideHeadingCheckbox_Click()
{
    questionTabBox(QStringLiteral("HideHeadingCheckbox_Click"), QStringLiteral("HideHeadingCheckbox"),
        QuestionTabBox::HideHeading);
}

void QuestionPropertyPane::RequiredCheckbox_Click()
{
    questionTabBox(
        QStringLiteral("RequiredCheckbox_Click"), QStringLiteral("RequiredCheckbox"), QuestionTabBox::Required);
}

void QuestionPropertyPane::RequireSpecifiesCheck_Click()
{
    questionTabBox(QStringLiteral("RequireSpecifiesCheck_Click"), QStringLiteral("RequireSpecifiesCheck"),
        QuestionTabBox::RequireSpecifies);
}

void QuestionPropertyPane::ReverseOrderCheckbox_Click()
{
    questionTabBox(QStringLiteral("ReverseOrderCheckbox_Click"), QStringLiteral("ReverseOrderCheckbox"),
        QuestionTabBox::ReverseOrder);
}

void QuestionPropertyPane::RandomizeCheckbox_Click()
{
    questionTabBox(
        QStringLiteral("RandomizeCheckbox_Click"), QStringLiteral("RandomizeCheckbox"), QuestionTabBox::Randomize);
}

void QuestionPropertyPane::CustomCheck_Click()
{
    const bool ticked = as<QCheckBox>(control(QStringLiteral("CustomCheck"))).isChecked();
    // Set inside the edit but acted on after it, because AllocationNum_Change starts a
    // questionTabEdit of its own. The first edit is thereby finished and counted before the second
    // begins.
    bool giveTotal = false;
    questionTabEdit(QStringLiteral("CustomCheck_Click"), true, [&](QuestionTabEdits& edits) {
        const CustomCheckResult result = edits.setCustom(ticked);
        if (result.fillIn) {
            giveTotal = result.needsDefaultTotal;
            for (const char* name : { "AllocationNum", "ChkShowRunningTotal" })
                control(QString::fromLatin1(name)).setEnabled(ticked);
            // The label fields need both ticks. With the custom box ticked and the running total
            // off, the total and its check box are enabled but the label stays disabled; clearing
            // the custom box disables all of them.
            const bool label = ticked && as<QCheckBox>(control(QStringLiteral("ChkShowRunningTotal"))).isChecked();
            for (const char* name : { "LblTotalLabel", "TxtTotalLabel" })
                control(QString::fromLatin1(name)).setEnabled(label);
        } else if (result.buttonApplies) {
            control(QStringLiteral("CustomValButton")).setEnabled(result.buttonEnabled);
        }
    });
    // setEditText raises none of the signals connected for this box, so the handler has to be
    // called by hand for the total to be stored and not merely shown.
    if (giveTotal) {
        // An allocation without a total gets 100, stored as a typed total is.
        as<QComboBox>(control(QStringLiteral("AllocationNum"))).setEditText(QStringLiteral("100"));
        AllocationNum_Change();
    }
}

void QuestionPropertyPane::ChkShowRunningTotal_Click()
{
    const bool ticked = as<QCheckBox>(control(QStringLiteral("ChkShowRunningTotal"))).isChecked();
    // The label fields are enabled after the value is stored, so they keep their state if the
    // write fails or the edit is turned away.
    questionTabEdit(QStringLiteral("ChkShowRunningTotal_Click"), false, [&](QuestionTabEdits& e) {
        e.setRunningTotal(ticked);
        for (const char* name : { "LblTotalLabel", "TxtTotalLabel" })
            control(QString::fromLatin1(name)).setEnabled(ticked);
    });
}

void QuestionPropertyPane::TxtTotalLabel_Change()
{
    const QString text = as<QLineEdit>(control(QStringLiteral("TxtTotalLabel"))).text();
    questionTabEdit(QStringLiteral("TxtTotalLabel_Change"), false, [&](QuestionTabEdits& e) { e.setTotalLabel(text); });
}

void QuestionPropertyPane::CustomValButton_Click()
{
    // These tests repeat part of questionTabEdit's because the held question's type is read before
    // that method is reached.
    if (IsLoading || !mQuestionHeld || currentRow() == 0)
        return;
    bool chooseMany = false;
    guarded(QStringLiteral("CustomValButton_Click"),
        [&] { chooseMany = mQuestionHeld->XMLType() == QLatin1String("multiple"); });
    if (!chooseMany) {
        Debug_NotImplemented();
        return;
    }
    questionTabEdit(
        QStringLiteral("CustomValButton_Click"), true, [&](QuestionTabEdits& e) { CustomValChooseMany(e); });
}

// Runs inside the edit that CustomValButton_Click opens. An empty answer from the dialog means
// that nothing was chosen: the stored validation stays and the result is false.
bool QuestionPropertyPane::CustomValChooseMany(QuestionTabEdits& edits)
{
    CoreCollection list;
    for (const QString& entry : edits.chooseManyValidations())
        list.Add(entry);
    const QString chosen = ListDialog::GetChoiceString(
        prompts(), list, 22, QStringLiteral("Choose Many Validation"), edits.validation(), false);
    if (chosen.isEmpty())
        return false;
    edits.setValidation(chosen);
    return true;
}

void QuestionPropertyPane::AllocationNum_Change()
{
    if (IsLoading || mAllocationBusy)
        return;
    // The message box takes the focus from the box, which ends its editing once more.
    QScopedValueRollback busy(mAllocationBusy, true);
    auto& box = as<QComboBox>(control(QStringLiteral("AllocationNum")));
    const QString typed = box.currentText();
    // The stored total is read through the same edits object that writes it, and
    // QuestionTab_AllocationInput decides from the typed and the stored text together. Only the
    // Store outcome writes; the others at most change what the box shows.
    questionTabEdit(QStringLiteral("AllocationNum_Change"), true, [&](QuestionTabEdits& edits) {
        const QString stored = edits.allocationTotal();
        const AllocationTotalInput in = QuestionTab_AllocationInput(typed, stored);
        switch (in.action) {
        case AllocationTotalInput::Action::Store:
            edits.setAllocationTotal(in.total);
            break;
        case AllocationTotalInput::Action::Refuse:
            // The stored total goes back into the box before the message appears, so the refused
            // text is already gone while the user reads it. With 100 stored, the box shows 100
            // behind the message.
            box.setEditText(stored);
            prompts().message({ QStringLiteral("Please Enter A Number"), appBranding().ProductNameLong,
                PromptIcon::Information, PromptButtons::Ok });
            break;
        case AllocationTotalInput::Action::PutBack:
            box.setEditText(stored);
            break;
        case AllocationTotalInput::Action::Unchanged:
            break;
        }
    });
}

void QuestionPropertyPane::QuestionDestinationCombo_Click()
{
    const auto& list = as<QComboBox>(control(QStringLiteral("QuestionDestinationCombo")));
    const int position = list.currentIndex();
    const QString text = list.currentText();
    if (position < 0)
        return;
    // Both the position and the text go into the destination, since the position alone doesn't
    // identify it for QuestionTab_DestinationOf. They are read before the edit, and an index of -1
    // has ended the method by then.
    questionTabEdit(QStringLiteral("QuestionDestinationCombo_Click"), true, [&](QuestionTabEdits& e) {
        e.setDestination(QuestionTab_DestinationOf(position, text, appData().IsDOZedorid));
    });
}

void QuestionPropertyPane::OptACQstType_Click(int index)
{
    questionTabEdit(QStringLiteral("OptACQstType_Click"), true, [&](QuestionTabEdits& e) { e.setScannerType(index); });
}
