/*
 * Fills the question tab for the row that stands for all questions of a filter. Pane_CountAll
 * counts how many matching questions have each flag set, Pane_TickOf turns a count and the total
 * into a three-state tick, and Pane_ShowAllRow writes those ticks and sets the other controls from
 * the filter type. The counts must come from the same filter as the one shown, or ticks and
 * controls would describe different questions. The questionnaire is only read.
 */
#include "PaneAllRow.h"

#include "PaneFilter.h"

#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

PaneAllRowCounts Pane_CountAll(Questionnaire& questionnaire, const QString& filterType)
{
    PaneAllRowCounts counts;
    const auto& questions = questionnaire.Questions();
    for (int i = 1; i <= questions->Count(); ++i) {
        IQuestion& question = *questions->Item(i);
        if (!InFilter(filterType, question))
            continue;
        // Counted before the properties are looked at, so a question without any still raises the
        // total. Among 4 matching questions with one such, a flag reaches 3 at most and shows
        // grayed, not checked.
        ++counts.questions;
        const auto properties = question.Properties();
        if (!properties)
            continue;
        counts.hideQuestion += properties->HideQuestion ? 1 : 0;
        counts.hideHeading += properties->HideHeading ? 1 : 0;
        counts.required += properties->Required() ? 1 : 0;
        counts.requireSpecifies += properties->RequireSpecifies ? 1 : 0;
        counts.reverseChoices += properties->ReverseChoices ? 1 : 0;
    }
    return counts;
}

PaneTick Pane_TickOf(int count, int total)
{
    // Zero is tested before equality, so a filter that matches nothing (0 of 0) shows unchecked.
    // With 5 questions, a count of 2 gives grayed and 5 gives checked.
    if (count <= 0)
        return PaneTick::Unchecked;
    return count == total ? PaneTick::Checked : PaneTick::Grayed;
}

void Pane_ShowAllRow(IPaneView& pane, const QString& filterType, const PaneAllRowCounts& counts, bool handheld)
{
    // A filter type that is none of these four leaves all the flags false, so the controls that
    // depend on them end up disabled.
    const bool single = filterType == QLatin1String("single");
    const bool multiple = filterType == QLatin1String("multiple");
    const bool text = filterType == QLatin1String("text");
    const bool matrix = filterType == QLatin1String("matrix");

    pane.setShown(QStringLiteral("TabQuestion"), true);
    for (const char* tab : { "TabChoice", "TabTable", "TabFillin" })
        pane.setShown(QString::fromLatin1(tab), false);

    pane.setEnabled(QStringLiteral("TypeLabel"), single);
    pane.setEnabled(QStringLiteral("TypeCombo"), single);
    // Cleared for every filter, so entries from an earlier call neither remain nor pile up.
    pane.clearList(QStringLiteral("TypeCombo"));
    if (single) {
        for (const char* entry : { "Radio Buttons", "Dropdown Box", "List Box" })
            pane.addEntry(QStringLiteral("TypeCombo"), QString::fromLatin1(entry));
        // Position -1 selects no entry; the counts carry no input type that could be shown for the
        // whole group.
        pane.selectPosition(QStringLiteral("TypeCombo"), -1);
    }

    pane.setEnabled(QStringLiteral("CaptionLabel"), false);
    pane.setShown(QStringLiteral("CaptionCombo"), true);
    // The list is reduced to "(None)" and that entry is selected by position 0; list positions
    // start at 0 here, unlike the question collection's.
    pane.clearList(QStringLiteral("CaptionCombo"));
    pane.addEntry(QStringLiteral("CaptionCombo"), QStringLiteral("(None)"));
    pane.selectPosition(QStringLiteral("CaptionCombo"), 0);
    pane.setEnabled(QStringLiteral("CaptionCombo"), false);

    // Of the controls for a preselection only the combo is left showing, and it is disabled.
    pane.setShown(QStringLiteral("SymbolCombo"), false);
    pane.setShown(QStringLiteral("PreselectedText"), false);
    pane.setEnabled(QStringLiteral("PreselectedLabel"), false);
    pane.setShown(QStringLiteral("PreselectedCombo"), true);
    pane.setEnabled(QStringLiteral("PreselectedCombo"), false);

    // Fill-in questions have layouts to choose from only on a handheld, and those differ from the
    // choice layouts added below.
    const bool layouts = single || multiple || (text && handheld);
    for (const char* control : { "LayoutLabel", "LayoutCombo" }) {
        // A matrix hides the layout controls altogether, while other types without layouts show
        // them disabled.
        pane.setShown(QString::fromLatin1(control), !matrix);
        pane.setEnabled(QString::fromLatin1(control), layouts);
    }
    // Emptied even when no entries follow, so a matrix or a fill-in outside the handheld doesn't
    // keep the previous filter's layouts.
    pane.clearList(QStringLiteral("LayoutCombo"));
    if (single || multiple) {
        for (const char* entry : { "List", "Columns", "Rows", "Table Row" })
            pane.addEntry(QStringLiteral("LayoutCombo"), QString::fromLatin1(entry));
    } else if (text && handheld) {
        for (const char* entry : { "Same Screen", "Different Screens" })
            pane.addEntry(QStringLiteral("LayoutCombo"), QString::fromLatin1(entry));
    }
    for (const char* control : { "ColumnsLabel", "ColumnsNum" }) {
        pane.setShown(QString::fromLatin1(control), !matrix);
        pane.setEnabled(QString::fromLatin1(control), false);
    }
    pane.setText(QStringLiteral("ColumnsNum"), QString());

    const int n = counts.questions;
    // All five ticks use the same total, the number of questions that matched the filter.
    pane.setTick(QStringLiteral("HideQuestionCheckbox"), Pane_TickOf(counts.hideQuestion, n));
    pane.setTick(QStringLiteral("HideHeadingCheckbox"), Pane_TickOf(counts.hideHeading, n));
    pane.setTick(QStringLiteral("RequiredCheckbox"), Pane_TickOf(counts.required, n));
    pane.setTick(QStringLiteral("RequireSpecifiesCheck"), Pane_TickOf(counts.requireSpecifies, n));
    pane.setEnabled(QStringLiteral("RequireSpecifiesCheck"), single || multiple);
    pane.setTick(QStringLiteral("ReverseOrderCheckbox"), Pane_TickOf(counts.reverseChoices, n));
    pane.setEnabled(QStringLiteral("ReverseOrderCheckbox"), single || multiple || matrix);

    pane.setCaption(QStringLiteral("CustomCheck"), QStringLiteral("Custom"));
    pane.setTick(QStringLiteral("CustomCheck"), PaneTick::Unchecked);
    pane.setEnabled(QStringLiteral("CustomCheck"), false);
    // The button takes the place of the allocation box, which is hidden along with the
    // running-total controls.
    pane.setShown(QStringLiteral("CustomValButton"), true);
    pane.setEnabled(QStringLiteral("CustomValButton"), false);
    pane.setShown(QStringLiteral("AllocationNum"), false);
    for (const char* control : { "ChkShowRunningTotal", "LblTotalLabel", "TxtTotalLabel" })
        pane.setShown(QString::fromLatin1(control), false);

    pane.clearList(QStringLiteral("QuestionDestinationCombo"));
    pane.setEnabled(QStringLiteral("QuestionDestinationCombo"), false);
    pane.setEnabled(QStringLiteral("QuestionDestinationLabel"), false);
    // Randomizing isn't among the counted flags, so the box is cleared and disabled instead of
    // showing a group state.
    pane.setTick(QStringLiteral("RandomizeCheckbox"), PaneTick::Unchecked);
    pane.setEnabled(QStringLiteral("RandomizeCheckbox"), false);
    pane.setShown(QStringLiteral("frmACQstType"), false);
}
