// The column groups of a matrix in the property pane: the table tab of a group and the choice
// tab of a choice of a choice group.
#include "answers/ChoiceCodeList.h"
#include "answers/ChoiceResponse.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "matrix/ChoiceTable.h"
#include "matrix/TextTable.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "questions/QuestionTab.h"
#include "textlib/String_Html.h"

using namespace QuestionTab;

namespace {

// The handheld screen layouts: offered, and the group's shown, only where the handheld product is
// installed.
void showLayout(IPaneView& pane, int32_t layout, bool offered, const QString& procedure)
{
    const QString combo = QStringLiteral("TableLayoutCombo");
    show(pane, { QStringLiteral("TableLayoutLabel"), combo }, true);
    enable(pane, { QStringLiteral("TableLayoutLabel"), combo }, offered);
    pane.clearList(combo);
    // Where layouts are not offered, the list stays empty and the group's stored layout is left as
    // it is.
    if (!offered)
        return;
    // The order of the entries is the meaning of the layout number, because the layout is used
    // below as the position: 0 selects "Same Screen", 1 "Different Screens".
    fill(pane, combo, { QStringLiteral("Same Screen"), QStringLiteral("Different Screens") });
    selectPosition(pane, combo, layout, procedure);
}

} // namespace

void TextTable::SetItemView(IPaneView& QstPropPane, Questionnaire&, int32_t, int32_t)
{
    const QString procedure = QStringLiteral("TextTable.SetItemView");
    guarded(procedure, [&] {
        IPaneView& pane = QstPropPane;
        // A text group has a single type, so the list shows that one entry and cannot be changed.
        // Caption and preselection do not apply to it; their lists are emptied so that nothing
        // remains from a group shown before.
        enable(pane, { QStringLiteral("TableTypeLabel"), QStringLiteral("TableTypeCombo") }, false);
        fill(pane, QStringLiteral("TableTypeCombo"), { QStringLiteral("Text Box") });
        pane.selectPosition(QStringLiteral("TableTypeCombo"), 0);
        enable(pane, { QStringLiteral("TableCaptionLabel"), QStringLiteral("TableCaptionCombo") }, false);
        pane.clearList(QStringLiteral("TableCaptionCombo"));
        enable(pane, { QStringLiteral("TablepreselectedLabel"), QStringLiteral("TablePreselectedCombo") }, false);
        pane.clearList(QStringLiteral("TablePreselectedCombo"));
        showLayout(pane, Layout(), appData().IsFieldtallyInstalled(), procedure);
        // A text group has no choice labels to hide.
        pane.setShown(QStringLiteral("HideChoiceLabelsCheckBox"), false);
    });
}

void ChoiceTable::SetItemView(IPaneView& QstPropPane, Questionnaire&, int32_t, int32_t FillIn)
{
    const QString procedure = QStringLiteral("ChoiceTable.SetItemView");
    guarded(procedure, [&] {
        IPaneView& pane = QstPropPane;
        const bool single = XmlType() == QLatin1String("single");
        const ChoiceCollection& choices = *Choices();
        // FillIn decides which tab is filled: above 0 it is the 1-based position of a choice and
        // only the choice tab is set; at 0 or below the table tab of the whole group is set.
        if (FillIn > 0) {
            // The upper bound is checked before the choice is fetched: position 4 in a group of
            // three choices raises error 9.
            if (FillIn > choices.Count())
                throw AppError(9, QStringLiteral("The column group has no choice %1.").arg(FillIn));
            ChoiceResponse& choice = *choices.Item(FillIn);
            const QString destination = QStringLiteral("ChoiceDestinationCombo");
            show(pane, { destination, QStringLiteral("ChoiceDestinationLabel") }, false);
            // The destination list is not filled here; the controls are enabled only if it already
            // holds entries.
            const bool destinations = pane.entryCount(destination) > 0;
            enable(pane, { destination, QStringLiteral("ChoiceDestinationLabel") }, destinations);

            // Only a multiple choice group ticks its preselection choice by choice. A single
            // choice group picks its one preselected choice in the table tab's
            // TablePreselectedCombo.
            pane.setShown(QStringLiteral("PreselectedCheckBox"), !single);
            pane.setTick(QStringLiteral("PreselectedCheckBox"), tickOf(choice.Preselected));

            // The answer codes: each special code is offered to one choice of this group only.
            // The choices' codes are read without storing their positions as codes.
            const QString codes = QStringLiteral("ChoiceDBValueCombo");
            show(pane, { codes, QStringLiteral("LBLChoiceDBValue") }, single);
            if (single)
                ChoiceCodes_ShowList(pane, choices, choice);
            show(pane,
                { QStringLiteral("ChkExclusive"), QStringLiteral("ChkFixedChoice"), QStringLiteral("VisibilityFrame") },
                false);
            // Returning here leaves the controls of the table tab untouched while a choice is
            // shown.
            return;
        }

        const QString type = QStringLiteral("TableTypeCombo");
        enable(pane, { QStringLiteral("TableTypeLabel"), type }, single);
        if (single) {
            fill(pane, type, { QStringLiteral("Radio Buttons"), QStringLiteral("Dropdown Boxes") });
            // The entry is found by its text, so the two entries above must be spelled as
            // GetDescriptiveAppearance returns them.
            selectText(pane, type, GetDescriptiveAppearance(), procedure);
        } else {
            fill(pane, type, { QStringLiteral("Checkboxes") });
            pane.selectPosition(type, 0);
        }

        const QString caption = QStringLiteral("TableCaptionCombo");
        // Only a dropdown has a caption line, so the caption can be edited for the "combobox"
        // appearance alone.
        enable(pane, { QStringLiteral("TableCaptionLabel"), caption }, Appearance() == QLatin1String("combobox"));
        if (single) {
            fill(pane, caption,
                { QStringLiteral("(None)"), QStringLiteral("(Click here to choose)"),
                    QStringLiteral("(Click here for choices)") });
            const std::shared_ptr<IQuestion> matrix = Parent();
            // The caption belongs to the matrix's properties and not to the group, so the matrix's
            // dropdown groups show the same one. A group without a matrix is treated as having no
            // caption.
            const QString listCaption = matrix ? matrix->Properties()->ListCaption() : QString();
            // An empty caption is shown as "(None)"; another one is set as text, since it need not
            // be among the listed entries.
            if (listCaption.isEmpty())
                pane.selectPosition(caption, 0);
            else
                pane.setText(caption, listCaption);
        } else {
            fill(pane, caption, { QStringLiteral("(None)") });
            pane.selectPosition(caption, 0);
        }

        const QString preselected = QStringLiteral("TablePreselectedCombo");
        enable(pane, { QStringLiteral("TablepreselectedLabel"), preselected }, single);
        // "(None)" takes position 0, which puts choice k at position k. The preselection can then
        // serve as the list position unchanged: 0 selects "(None)", 2 the second choice.
        QStringList entries { QStringLiteral("(None)") };
        if (single)
            for (const auto& entry : choices)
                entries.append(String_FromHTM(entry.item->Label));
        fill(pane, preselected, entries);
        selectPosition(pane, preselected, single ? GetPreselection() : 0, procedure);

        showLayout(pane, Layout(), single && appData().IsFieldtallyInstalled(), procedure);
        pane.setShown(QStringLiteral("HideChoiceLabelsCheckBox"), true);
        // The box is worded as hiding, so it carries the opposite of ShowChoices.
        pane.setTick(QStringLiteral("HideChoiceLabelsCheckBox"), tickOf(!ShowChoices));
    });
}
