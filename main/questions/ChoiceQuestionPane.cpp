// The choose-one and choose-many questions in the property pane: their rows and the question tab.
#include "questions/ChoiceQuestion.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "model/PaneViewParts.h"
#include "model/Questionnaire.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QuestionTab.h"
#include "textlib/String_Html.h"

using namespace QuestionTab;

// Question row and choice rows share one guard, so when the choice list fails its error is
// reported under the concrete class's name and the question's row already added stays in the list.
void ChoiceQuestion::AddHeading(PaneRowList& HeadingList, int Level)
{
    guarded(className() + QStringLiteral(".AddHeading"), [&] {
        Pane_AddQuestionRow(HeadingList, *this);
        ChoiceList()->AddHeading(HeadingList, Level);
    });
}

void ChoiceQuestion::SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn)
{
    // The name is built once because questionControls also needs it: a list that can't show its
    // stored value is reported under the same name as a failure of the whole operation.
    const QString procedure = className() + QStringLiteral(".SetItemView");
    guarded(procedure, [&] {
        IPaneView& pane = QstPropPane;
        // The flags stand for the question, choice and fill-in tabs; the fourth is off in every
        // case here. Choice 0 shows the question tab whatever FillIn holds, Choice 2 with FillIn 0
        // the choice tab, Choice 2 with FillIn 1 the fill-in tab.
        showTabs(pane, Choice == 0, Choice > 0 && FillIn == 0, Choice > 0 && FillIn == 1, false);
        if (Choice > 0 && FillIn == 0) {
            ChoiceList()->SetItemView(pane, mQuestionnaire, Choice, FillIn);
            return;
        }
        if (Choice > 0 && FillIn == 1) {
            // The field is tested before use because a choice may have none; error 91 then leaves
            // through the guard, with the tabs already switched but no control filled.
            const std::shared_ptr<TextResponse> field = Choices()->Item(Choice)->TextField;
            if (!field)
                throw AppError(91, QStringLiteral("Choice %1 has no specify field.").arg(Choice));
            // Unlike the choice case above, no return follows, so the question's own controls
            // below are filled as well.
            field->SetItemView(pane, mQuestionnaire, Choice, FillIn);
        }
        const std::shared_ptr<QuestionProperties> properties = Properties();
        properties->SetQuestionPropertyPane(pane);
        // The virtual call sets what differs between choose-one and choose-many; the controls
        // after it are common to both.
        questionControls(pane, procedure);
        Pane_ShowDestination(pane, QStringLiteral("QuestionDestinationCombo"),
            QStringLiteral("QuestionDestinationLabel"), mQuestionnaire, *this, properties->Destination,
            PaneDestinationKind::Question);
        pane.setEnabled(QStringLiteral("RandomizeCheckbox"), randomizeEnabled());
        pane.setEnabled(QStringLiteral("ReverseOrderCheckbox"), true);
        pane.setTick(QStringLiteral("ReverseOrderCheckbox"), tickOf(properties->ReverseChoices));
        pane.setShown(QStringLiteral("frmACQstType"), false);
    });
}

namespace {

// The rows of the custom validation and the specify and total controls, the same for both
// choice questions.
void validationControls(IPaneView& pane, QuestionProperties& properties, bool customEnabled)
{
    pane.setCaption(QStringLiteral("CustomCheck"), QStringLiteral("Custom"));
    pane.setEnabled(QStringLiteral("CustomCheck"), customEnabled);
    pane.setShown(QStringLiteral("CustomValButton"), true);
    pane.setShown(QStringLiteral("AllocationNum"), false);
    // A stored validation text alone decides the tick and whether the button works; customEnabled
    // governs only the check box.
    const bool custom = !properties.Validation.isEmpty();
    pane.setEnabled(QStringLiteral("CustomValButton"), custom);
    pane.setTick(QStringLiteral("CustomCheck"), tickOf(custom));
    pane.setEnabled(QStringLiteral("RequireSpecifiesCheck"), true);
    pane.setTick(QStringLiteral("RequireSpecifiesCheck"), tickOf(properties.RequireSpecifies));
    show(pane,
        { QStringLiteral("ChkShowRunningTotal"), QStringLiteral("LblTotalLabel"), QStringLiteral("TxtTotalLabel") },
        false);
}

// The order is part of the data: an entry's position is the stored Layout number, so 0 is List, 1
// Columns, 2 Rows and 3 Table Row. Inserting or moving an entry would show existing questions with
// the wrong layout.
const QStringList kLayouts
    = { QStringLiteral("List"), QStringLiteral("Columns"), QStringLiteral("Rows"), QStringLiteral("Table Row") };

} // namespace

// Fills each list before selecting in it, and derives the enabled states from the stored
// appearance and layout, so a control that does not apply is disabled while its value is still
// shown.
void QChooseOne::questionControls(IPaneView& pane, const QString& procedure)
{
    QuestionProperties& properties = *Properties();
    ::ChoiceList& list = *ChoiceList();
    const QString appearance = properties.Appearance;

    // A choice with a specify field needs radio buttons: the type cannot change then.
    const bool typeEnabled = !list.ContainsSpecifies();
    pane.setEnabled(QStringLiteral("TypeLabel"), typeEnabled);
    pane.setEnabled(QStringLiteral("TypeCombo"), typeEnabled);
    fill(pane, QStringLiteral("TypeCombo"),
        { QStringLiteral("Radio Buttons"), QStringLiteral("Dropdown Box"), QStringLiteral("List Box") });
    // The selection goes by text, so GetDescriptiveAppearance must give one of the three entries
    // above letter for letter; the stored words compared below, such as "combobox", are not those
    // entries.
    selectText(pane, QStringLiteral("TypeCombo"), properties.GetDescriptiveAppearance(), procedure);

    const bool dropDown = appearance == QLatin1String("combobox");
    pane.setEnabled(QStringLiteral("CaptionLabel"), dropDown);
    showCaption(pane, properties.ListCaption(), dropDown);
    pane.setShown(QStringLiteral("SymbolCombo"), false);
    pane.setShown(QStringLiteral("PreselectedText"), false);
    pane.setEnabled(QStringLiteral("PreselectedText"), false);
    pane.setCaption(QStringLiteral("PreselectedLabel"), QStringLiteral("Preselection"));
    pane.setEnabled(QStringLiteral("PreselectedLabel"), true);

    const QString preselected = QStringLiteral("PreselectedCombo");
    pane.setShown(preselected, true);
    pane.setEnabled(preselected, true);
    // "(None)" takes position 0, which makes a choice's position from 1 equal to its entry's
    // position: with three choices, a preselection of 2 selects the second choice, and 0 selects
    // "(None)".
    QStringList entries { QStringLiteral("(None)") };
    for (const auto& entry : *list.Choices())
        entries.append(String_FromHTM(entry.item->Label));
    fill(pane, preselected, entries);
    selectPosition(pane, preselected, list.GetPreselection(), procedure);

    const bool layoutEnabled = appearance == QLatin1String("radio");
    pane.setEnabled(QStringLiteral("LayoutLabel"), layoutEnabled);
    pane.setEnabled(QStringLiteral("LayoutCombo"), layoutEnabled);
    // Scale is appended last, as position 4, so the positions shared with choose-many questions
    // stay the same.
    fill(pane, QStringLiteral("LayoutCombo"), kLayouts + QStringList { QStringLiteral("Scale") });
    selectPosition(pane, QStringLiteral("LayoutCombo"), list.Layout, procedure);
    // A dropdown or list box can still hold Layout 1 from the stored data; the column count is
    // then shown but disabled.
    const bool columns = list.Layout == 1 && layoutEnabled;
    pane.setEnabled(QStringLiteral("ColumnsLabel"), columns);
    pane.setEnabled(QStringLiteral("ColumnsNum"), columns);
    pane.setText(QStringLiteral("ColumnsNum"), QString::number(list.Cols));

    validationControls(pane, properties, false);
}

// The layout matters only for radio buttons: a dropdown with Layout 1 may be randomized, radio
// buttons with Layout 1 may not.
bool QChooseOne::randomizeEnabled()
{
    const QString appearance = Properties()->Appearance;
    return appearance == QLatin1String("list") || appearance == QLatin1String("combobox") || ChoiceList()->Layout == 0;
}

// There is one type and no caption or preselection to choose, so no enabled state here depends on
// the appearance, as it does for choose-one.
void QChooseMany::questionControls(IPaneView& pane, const QString& procedure)
{
    QuestionProperties& properties = *Properties();
    ::ChoiceList& list = *ChoiceList();

    showOneTypeNoCaption(pane, QStringLiteral("Checkboxes"));
    pane.selectPosition(QStringLiteral("CaptionCombo"), 0);
    pane.setShown(QStringLiteral("SymbolCombo"), false);
    // Choose-many preselections are set on the choices themselves.
    showNoPreselection(pane);

    enable(pane, { QStringLiteral("LayoutLabel"), QStringLiteral("LayoutCombo") }, true);
    // Without Scale the last position is 3; a stored Layout of 4 finds no entry, so the list stays
    // unselected, the mismatch is reported and the fill goes on.
    fill(pane, QStringLiteral("LayoutCombo"), kLayouts);
    selectPosition(pane, QStringLiteral("LayoutCombo"), list.Layout, procedure);
    const bool columns = list.Layout == 1;
    pane.setEnabled(QStringLiteral("ColumnsLabel"), columns);
    pane.setEnabled(QStringLiteral("ColumnsNum"), columns);
    pane.setText(QStringLiteral("ColumnsNum"), QString::number(list.Cols));

    validationControls(pane, properties, true);
}

bool QChooseMany::randomizeEnabled()
{
    return ChoiceList()->Layout == 0;
}
