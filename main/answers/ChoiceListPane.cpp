// The choice list in the property pane: its rows in the question list and the choice tab.
#include "answers/ChoiceList.h"

#include "answers/ChoiceCodeList.h"

#include "answers/ChoiceResponse.h"
#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "model/IQuestion.h"
#include "model/PaneViewParts.h"
#include "model/QuestionProperties.h"
#include "model/QuestionTypeIcon.h"

namespace {

// Locks the weak link to the question and throws when the question is gone, so callers can use the
// result without a null check. The returned pointer keeps the question alive while the rows or the
// tab are filled. Both callers run this inside guarded, under whose name the error is reported.
std::shared_ptr<IQuestion> owner(const std::weak_ptr<IQuestion>& parent)
{
    std::shared_ptr<IQuestion> question = parent.lock();
    if (!question)
        throw AppError(91, QStringLiteral("The choice list belongs to no question."));
    return question;
}

} // namespace

// The level argument is ignored: the rows go in at outline level 3 whatever the caller passes.
// Hidden and conditional choices get a row too.
void ChoiceList::AddHeading(PaneRowList& HeadingList, int)
{
    guarded(QStringLiteral("ChoiceList.AddHeading"), [&] {
        const std::shared_ptr<IQuestion> question = owner(Parent);
        const QString heading = question->Heading();
        const int picture = QuestionTypeIcon(question->XMLType(), 0);
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            // Tabs separate the cells: for the heading "Q5" and a second choice displayed as
            // "Blue" they are "Q5", "2", "0" and "Blue".
            HeadingList.addItem(
                heading + u'\t' + QString::number(i) + QStringLiteral("\t0\t") + choices->Item(i)->DisplayText());
            // Rows count from 0, so the row just added is Rows() - 1; taken before addItem, the
            // same sum would give the row above.
            const int row = HeadingList.Rows() - 1;
            HeadingList.setPicture(row, picture);
            HeadingList.setOutline(row, 3);
        }
    });
}

void ChoiceList::SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t)
{
    guarded(QStringLiteral("ChoiceList.SetItemView"), [&] {
        IPaneView& pane = QstPropPane;
        // The question and the choice are fetched before the first control is touched, so a list
        // without a question leaves the pane as it was.
        const std::shared_ptr<IQuestion> question = owner(Parent);
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        ChoiceResponse& choice = *choices->Item(Choice);
        const QString type = question->XMLType();
        const bool single = type == QLatin1String("single");
        const bool multiple = type == QLatin1String("multiple");
        const std::shared_ptr<QuestionProperties> properties = question->Properties();

        pane.setShown(QStringLiteral("ChoiceDestinationCombo"), true);
        pane.setShown(QStringLiteral("ChoiceDestinationLabel"), true);
        Pane_ShowDestination(pane, QStringLiteral("ChoiceDestinationCombo"), QStringLiteral("ChoiceDestinationLabel"),
            mQuestionnaire, *question, choice.Destination, PaneDestinationKind::Choice);

        pane.setShown(QStringLiteral("ChkExclusive"), multiple);
        pane.setEnabled(QStringLiteral("ChkExclusive"), true);
        // The tick is set even when the box is not shown, so the state of the choice displayed
        // before does not linger in it.
        pane.setTick(QStringLiteral("ChkExclusive"), tickOf(choice.Exclusive));

        // The answer codes: the special ones are offered to at most one choice of the list. The
        // other choices' codes are looked at without storing their positions as codes.
        pane.setShown(QStringLiteral("ChoiceDBValueCombo"), single);
        pane.setShown(QStringLiteral("LBLChoiceDBValue"), single);
        ChoiceCodes_ShowList(pane, *choices, choice);

        pane.setShown(QStringLiteral("ChkFixedChoice"), true);
        // Fixing matters only when the order can change, and only where it extends a run from an
        // end: of five choices with just the first fixed, 1, 2 and 5 can be ticked, 3 and 4
        // cannot.
        pane.setEnabled(QStringLiteral("ChkFixedChoice"),
            (properties->Randomize || properties->ReverseChoices) && IsFixable(int16_t(Choice)));
        pane.setTick(QStringLiteral("ChkFixedChoice"), tickOf(choice.FixedPosition));

        pane.setShown(QStringLiteral("PreselectedCheckBox"), multiple);
        pane.setTick(QStringLiteral("PreselectedCheckBox"), tickOf(choice.Preselected));

        // "Conditional" belongs to the maker's own brand; a conditional choice still selects it.
        pane.setShown(QStringLiteral("VisibilityFrame"), true);
        const bool ownBrand = appBranding().IsVelmora();
        // The option's index is the Visibility value itself: 0 shown, 1 hidden, 2 conditional. A
        // new Visibility value would therefore need an option with the same number.
        pane.setShown(QStringLiteral("VisibilityOption(2)"), ownBrand);
        pane.setShown(QStringLiteral("ConditionalVisibilityButton"), ownBrand);
        pane.setOption(QStringLiteral("VisibilityOption"), choice.Visibility);
    });
}
