// The essay question in the property pane: its row and the question tab.
#include "questions/QEssay.h"

#include "host/Debug.h"
#include "model/PaneViewParts.h"
#include "model/Questionnaire.h"
#include "questions/QuestionTab.h"

using namespace QuestionTab;

// The level is ignored: the row is built from the question alone.
void QEssay::AddHeading(PaneRowList& HeadingList, int)
{
    guarded(QStringLiteral("QEssay.AddHeading"), [&] { Pane_AddQuestionRow(HeadingList, *this); });
}

// Choice only decides the first flag of showTabs, and the last argument is unused. A failure part
// of the way leaves the controls set so far as they are, since nothing here puts them back.
void QEssay::SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t)
{
    guarded(QStringLiteral("QEssay.SetItemView"), [&] {
        IPaneView& pane = QstPropPane;
        showTabs(pane, Choice == 0, false, false, false);
        const std::shared_ptr<QuestionProperties> properties = Properties();
        // The common settings come first, so that the essay's own calls below have the last word
        // on controls that both set.
        properties->SetQuestionPropertyPane(pane);

        showOneTypeNoCaption(pane, QStringLiteral("Text Box"));
        pane.selectPosition(QStringLiteral("CaptionCombo"), 0);
        pane.setShown(QStringLiteral("SymbolCombo"), false);
        // An essay has no choices to pick from, so the preselection goes into the text box and the
        // combo box is hidden.
        pane.setShown(QStringLiteral("PreselectedText"), true);
        pane.setEnabled(QStringLiteral("PreselectedText"), true);
        pane.setText(QStringLiteral("PreselectedText"), properties->Preselection);
        pane.setCaption(QStringLiteral("PreselectedLabel"), QStringLiteral("Preselection"));
        pane.setEnabled(QStringLiteral("PreselectedLabel"), true);
        pane.setShown(QStringLiteral("PreselectedCombo"), false);
        pane.setEnabled(QStringLiteral("PreselectedCombo"), false);

        enable(pane, { QStringLiteral("LayoutLabel"), QStringLiteral("LayoutCombo") }, false);
        // Disabling a list does not empty it, so entries it already held are cleared as well.
        pane.clearList(QStringLiteral("LayoutCombo"));
        enable(pane, { QStringLiteral("ColumnsLabel"), QStringLiteral("ColumnsNum") }, false);
        pane.setText(QStringLiteral("ColumnsNum"), QString());

        pane.setCaption(QStringLiteral("CustomCheck"), QStringLiteral("Custom"));
        // Disabling the box does not untick it, so the tick is also cleared below.
        pane.setEnabled(QStringLiteral("CustomCheck"), false);
        pane.setEnabled(QStringLiteral("CustomValButton"), false);
        pane.setShown(QStringLiteral("CustomValButton"), true);
        pane.setShown(QStringLiteral("AllocationNum"), false);
        pane.setTick(QStringLiteral("CustomCheck"), PaneTick::Unchecked);
        pane.setEnabled(QStringLiteral("RequireSpecifiesCheck"), false);
        pane.setTick(QStringLiteral("RequireSpecifiesCheck"), PaneTick::Unchecked);
        show(pane,
            { QStringLiteral("ChkShowRunningTotal"), QStringLiteral("LblTotalLabel"), QStringLiteral("TxtTotalLabel") },
            false);

        showDestinationWithoutOrder(pane, mQuestionnaire, *this, properties->Destination);
        pane.setShown(QStringLiteral("frmACQstType"), false);
    });
}
