// The matrix question in the property pane: its rows (the question, its column groups and the
// choices of its choice groups) and the question tab of a table question.
#include "matrix/QMatrix.h"

#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "matrix/ChoiceTable.h"
#include "model/PaneViewParts.h"
#include "model/QuestionTypeIcon.h"
#include "model/Questionnaire.h"
#include "questions/QuestionTab.h"
#include "textlib/HtmlFragment.h"

using namespace QuestionTab;

// Lists a table question in the property pane and fills the tab for the row picked there.
// AddHeading writes rows numbered by group and choice position, and SetItemView takes the same two
// numbers as Choice and FillIn. With Choice 0 it fills the question tab here from the matrix's
// fields and its property set; with a higher Choice it hands the pane to that column group. Both
// work inside guarded, under their own procedure names. Filling the question tab can also change
// the stored rules and destination, so it is not a pure read.
void QMatrix::AddHeading(PaneRowList& HeadingList, int Level)
{
    guarded(QStringLiteral("QMatrix.AddHeading"), [&] {
        Pane_AddQuestionRow(HeadingList, *this);
        // Only level 1 stops after the question row; every other value, 0 included, lists the
        // groups and choices too.
        if (Level == 1)
            return;
        const QString heading = Heading();
        const TableElementList& groups = *TableElements();
        for (int i = 1; i <= groups.Count(); ++i) {
            ITableElement& group = *groups.Item(i);
            const QString type = group.XmlType();
            const int picture = QuestionTypeIcon(type, 0);
            // The third cell is 0 for a group and the choice position below it: group 2 carries 2
            // and 0, its third choice 2 and 3.
            HeadingList.addItem(
                heading + u'\t' + QString::number(i) + QStringLiteral("\t0\t") + AuthoredPlainText(group.Category()));
            // Rows count from 0 here, so the row just added is Rows() - 1; picture and outline
            // must be set before the next addItem.
            HeadingList.setPicture(HeadingList.Rows() - 1, picture);
            HeadingList.setOutline(HeadingList.Rows() - 1, 3);
            // A group of another type keeps its own row but gets no choice rows; the loop goes on
            // with the next group.
            if (type != QLatin1String("single") && type != QLatin1String("multiple"))
                continue;
            auto* choiceGroup = dynamic_cast<ChoiceTable*>(&group);
            if (!choiceGroup)
                continue;
            const ChoiceCollection& choices = *choiceGroup->Choices();
            for (int j = 1; j <= choices.Count(); ++j) {
                HeadingList.addItem(heading + u'\t' + QString::number(i) + u'\t' + QString::number(j) + u'\t'
                    + choices.Item(j)->DisplayText());
                HeadingList.setPicture(HeadingList.Rows() - 1, picture);
                HeadingList.setOutline(HeadingList.Rows() - 1, 4);
            }
        }
    });
}

namespace {

// The comparison with these entries is exact, so stored rules of "Rows" count as unknown and
// become "none".
const QStringList kRules = { QStringLiteral("none"), QStringLiteral("groups"), QStringLiteral("rows"),
    QStringLiteral("cols"), QStringLiteral("all") };

// The destinations of a table question: every later question that is not hidden, then "End". A
// stored destination the list cannot show is emptied (a repair, not an edit) and the first entry
// shown.
void showMatrixDestination(IPaneView& pane, Questionnaire& questionnaire, IQuestion& matrix, QString& destination)
{
    QStringList entries;
    bool passed = false;
    for (const auto& entry : *questionnaire.Questions()) {
        IQuestion& other = *entry.item;
        // The test comes before the flag is set, so the matrix never offers itself. With Q1, this
        // matrix as Q2, a hidden Q3 and Q4, the entries are Q4 and End.
        if (passed && !other.Properties()->HideQuestion)
            entries.append(other.XmlHeading());
        if (&other == &matrix)
            passed = true;
    }
    entries.append(QStringLiteral("End"));
    const QString combo = QStringLiteral("QuestionDestinationCombo");
    fill(pane, combo, entries);
    if (entries.contains(destination)) {
        pane.selectText(combo, destination);
    } else {
        // The destination is a reference into the property set, so this changes the stored value.
        // An empty destination also comes this way; with no visible later question the entry shown
        // is End.
        destination.clear();
        pane.selectPosition(combo, 0);
    }
    pane.setEnabled(combo, true);
    pane.setEnabled(QStringLiteral("QuestionDestinationLabel"), true);
}

} // namespace

void QMatrix::SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn)
{
    const QString procedure = QStringLiteral("QMatrix.SetItemView");
    guarded(procedure, [&] {
        IPaneView& pane = QstPropPane;
        // Choice 0 sets the first flag; Choice 2 with FillIn 0 sets the last, and Choice 2 with
        // FillIn 3 the second.
        showTabs(pane, Choice == 0, Choice > 0 && FillIn > 0, false, Choice > 0 && FillIn == 0);
        if (Choice > 0) {
            const TableElementList& groups = *TableElements();
            // Groups are numbered from 1, so Choice equal to the count is still valid; the check
            // must precede Item.
            if (Choice > groups.Count())
                throw AppError(9, QStringLiteral("The table question has no column group %1.").arg(Choice));
            auto* view = dynamic_cast<IQuestionPane*>(groups.Item(Choice).get());
            if (!view)
                throw AppError(438, QStringLiteral("Column group %1 has no view.").arg(Choice));
            view->SetItemView(pane, mQuestionnaire, Choice, FillIn);
            // Leaves before the question tab is filled, so the repairs of rules and destination
            // below do not run for a group.
            return;
        }
        const std::shared_ptr<QuestionProperties> properties = Properties();
        // Goes first, so that the table's own settings below stand wherever both touch the same
        // control.
        properties->SetQuestionPropertyPane(pane);

        showOneTypeNoCaption(pane, QStringLiteral("Table Question"));
        pane.setText(QStringLiteral("CaptionCombo"), properties->ListCaption());
        pane.setShown(QStringLiteral("SymbolCombo"), false);
        showNoPreselection(pane);
        enable(pane, { QStringLiteral("LayoutLabel"), QStringLiteral("LayoutCombo") }, false);
        pane.clearList(QStringLiteral("LayoutCombo"));

        // The border rules list holds its five entries from the pane's start; stored rules it
        // cannot show (letter case counts) are repaired to "none".
        if (!kRules.contains(Rules))
            Rules = QStringLiteral("none");
        // Must follow the repair above, so that the selected text is one of the entries in kRules.
        selectText(pane, QStringLiteral("BorderRulesCombo"), Rules, procedure);
        enable(pane, { QStringLiteral("ColumnsLabel"), QStringLiteral("ColumnsNum") }, false);
        pane.setText(QStringLiteral("BorderWidthNum"), QString::number(Border));

        pane.setCaption(QStringLiteral("CustomCheck"), QStringLiteral("Rank Order"));
        pane.setEnabled(QStringLiteral("CustomCheck"), true);
        pane.setTick(QStringLiteral("CustomCheck"), tickOf(properties->Validation == QLatin1String("ranked")));
        pane.setShown(QStringLiteral("CustomValButton"), false);
        pane.setShown(QStringLiteral("AllocationNum"), false);
        pane.setEnabled(QStringLiteral("RequireSpecifiesCheck"), false);
        pane.setTick(QStringLiteral("RequireSpecifiesCheck"), PaneTick::Unchecked);
        show(pane,
            { QStringLiteral("ChkShowRunningTotal"), QStringLiteral("LblTotalLabel"), QStringLiteral("TxtTotalLabel") },
            false);

        showMatrixDestination(pane, mQuestionnaire, *this, properties->Destination);
        // Row n of a dynamic topic list stands for choice n of another question, so random order
        // is not offered there.
        pane.setEnabled(QStringLiteral("RandomizeCheckbox"), !IsDynamicTopicList());
        pane.setEnabled(QStringLiteral("ReverseOrderCheckbox"), true);
        pane.setTick(QStringLiteral("ReverseOrderCheckbox"), tickOf(properties->ReverseChoices));
        pane.setShown(QStringLiteral("frmACQstType"), false);
    });
}
