// The fill-in question in the property pane: its rows, the question tab and the fields' tab.
#include "questions/QFillIn.h"

#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "host/Debug.h"
#include "model/PaneViewParts.h"
#include "model/QuestionTypeIcon.h"
#include "model/Questionnaire.h"
#include "questions/QuestionTab.h"

using namespace QuestionTab;

namespace {

// Compared with Validation in exact case; any other value leaves the question without allocation.
const QString kAllocation = QStringLiteral("allocation");

} // namespace

// The question's own row goes in first, then one row for each field, so the fields stand directly
// below their question in the list.
void QFillIn::AddHeading(PaneRowList& HeadingList, int)
{
    guarded(QStringLiteral("QFillIn.AddHeading"), [&] {
        Pane_AddQuestionRow(HeadingList, *this);
        const QString heading = Heading();
        for (int i = 1; i <= FieldCount(); ++i) {
            // The row text holds four tab-separated parts: heading, field number, 0 and the
            // field's text. The second field of a question headed Q5 gives Q5, 2, 0 and its
            // display text.
            HeadingList.addItem(
                heading + u'\t' + QString::number(i) + QStringLiteral("\t0\t") + Field(i)->DisplayText());
            // The last row is the one just added, so its picture and outline level have to be set
            // before the next addItem.
            const int row = HeadingList.Rows() - 1;
            HeadingList.setPicture(row, QuestionTypeIcon(QStringLiteral("text"), 0));
            HeadingList.setOutline(row, 3);
        }
    });
}

// Sums up the fields' Required flags as a three-way value: 0 when no field is required, 1 when all
// are, 2 when only some are. SetItemView converts the result straight to PaneTick, so the numbers
// must keep matching that type.
int16_t QFillIn::ChildrenRequired()
{
    return guarded(QStringLiteral("QFillIn.ChildrenRequired"), int16_t(0), [&] {
        const int count = FieldCount();
        int required = 0;
        for (int n = 1; n <= count; ++n)
            required += Field(n)->Required ? 1 : 0;
        // This test has to come before the comparison with count: a question without fields has 0
        // of 0 required and would otherwise be reported as 1.
        if (required == 0)
            return int16_t(0);
        // With three fields, three flags give 1, while one or two flags give 2. The int16_t casts
        // give both returns of the lambda the same type, which its deduced return type needs.
        return int16_t(required == count ? 1 : 2);
    });
}

// Fills the pane either for the question itself (Choice 0) or for one of its fields (Choice is the
// field's number, counted from 1).
void QFillIn::SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn)
{
    const QString procedure = QStringLiteral("QFillIn.SetItemView");
    guarded(procedure, [&] {
        IPaneView& pane = QstPropPane;
        showTabs(pane, Choice == 0, false, Choice > 0, false);
        if (Choice > 0) {
            // The field fills the pane on its own; returning here keeps the question's settings
            // below from being written over it.
            Field(Choice)->SetItemView(pane, mQuestionnaire, Choice, FillIn);
            return;
        }
        const std::shared_ptr<QuestionProperties> properties = Properties();
        // The property set writes to the pane first, and the calls below then adjust the same pane
        // for a fill-in question. Moved further down, it could overwrite them.
        properties->SetQuestionPropertyPane(pane);
        ApplicationData& app = appData();

        // The type list gets a single entry and stays disabled, so the type can be seen here but
        // not changed.
        enable(pane, { QStringLiteral("TypeLabel"), QStringLiteral("TypeCombo") }, false);
        fill(pane, QStringLiteral("TypeCombo"), { QStringLiteral("Text Box") });
        pane.selectPosition(QStringLiteral("TypeCombo"), 0);
        pane.setEnabled(QStringLiteral("CaptionLabel"), true);
        showCaption(pane, properties->ListCaption(), true);
        pane.setShown(QStringLiteral("PreselectedText"), false);
        pane.setEnabled(QStringLiteral("PreselectedText"), false);
        // The label of the preselected controls is reused for the symbol, whose own combo is shown
        // while the preselected text and combo are hidden.
        pane.setCaption(QStringLiteral("PreselectedLabel"), QStringLiteral("Symbol"));
        pane.setEnabled(QStringLiteral("PreselectedLabel"), true);
        pane.setShown(QStringLiteral("PreselectedCombo"), false);
        pane.setEnabled(QStringLiteral("PreselectedCombo"), false);
        const QString symbol = QStringLiteral("SymbolCombo");
        pane.setShown(symbol, true);
        fill(
            pane, symbol, { QStringLiteral("(None)"), QStringLiteral("%"), QStringLiteral("$"), QStringLiteral("EA") });
        // An empty Symbol stands for the first entry, (None); a stored one is set by its text, not
        // by its position.
        if (properties->Symbol.isEmpty())
            pane.selectPosition(symbol, 0);
        else
            pane.setText(symbol, properties->Symbol);

        // The handheld screen layouts, offered only where the handheld product is installed.
        const bool handheld = app.IsFieldtallyInstalled();
        enable(pane, { QStringLiteral("LayoutLabel"), QStringLiteral("LayoutCombo") }, handheld);
        // Clearing comes before the handheld test, so entries left from an earlier question do not
        // stay in the disabled list.
        pane.clearList(QStringLiteral("LayoutCombo"));
        if (handheld) {
            fill(pane, QStringLiteral("LayoutCombo"),
                { QStringLiteral("Same Screen"), QStringLiteral("Different Screens") });
            // Layout is stored as a list position, 0 for Same Screen and 1 for Different Screens,
            // so the order of the entries above must not change.
            selectPosition(pane, QStringLiteral("LayoutCombo"), properties->Layout, procedure);
        }
        enable(pane, { QStringLiteral("ColumnsLabel"), QStringLiteral("ColumnsNum") }, false);
        pane.setText(QStringLiteral("ColumnsNum"), QString());

        // The fields' own required flags decide the box, not the question's.
        pane.setTick(QStringLiteral("RequiredCheckbox"), PaneTick(ChildrenRequired()));
        // This one flag sets the tick of CustomCheck and decides whether the total and the
        // running-total box can be used.
        const bool allocation = properties->Validation == kAllocation;
        pane.setCaption(QStringLiteral("CustomCheck"), QStringLiteral("Allocation"));
        pane.setEnabled(QStringLiteral("CustomCheck"), true);
        pane.setTick(QStringLiteral("CustomCheck"), tickOf(allocation));
        pane.setShown(QStringLiteral("CustomValButton"), false);
        const QString total = QStringLiteral("AllocationNum");
        pane.setShown(total, true);
        pane.setEnabled(total, allocation);
        fill(pane, total,
            { QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"),
                QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("400") });
        // The total is set as text after the list is filled, and also when the control is
        // disabled, so a stored ForcedTotal remains visible.
        pane.setText(total, properties->ForcedTotal);
        pane.setEnabled(QStringLiteral("RequireSpecifiesCheck"), false);
        pane.setTick(QStringLiteral("RequireSpecifiesCheck"), PaneTick::Unchecked);
        pane.setShown(QStringLiteral("ChkShowRunningTotal"), true);
        pane.setEnabled(QStringLiteral("ChkShowRunningTotal"), allocation);
        pane.setTick(QStringLiteral("ChkShowRunningTotal"), tickOf(IncludeTotal));
        show(pane, { QStringLiteral("LblTotalLabel"), QStringLiteral("TxtTotalLabel") }, true);
        // Both label controls are shown in every case, but they are enabled only while
        // IncludeTotal is set.
        enable(pane, { QStringLiteral("LblTotalLabel"), QStringLiteral("TxtTotalLabel") }, IncludeTotal);
        pane.setText(QStringLiteral("TxtTotalLabel"), TotalLabel);

        showDestinationWithoutOrder(pane, mQuestionnaire, *this, properties->Destination);

        // The scanner question type, in the scanner variants only.
        const bool scanner = app.IsDOZedorid || app.IsDOZedoridRDC;
        // The frame's visibility is set either way, so it disappears again outside the scanner
        // variants; the options in it are touched only when it is shown.
        pane.setShown(QStringLiteral("frmACQstType"), scanner);
        if (scanner) {
            if (app.IsDOZedoridRDC) {
                pane.setCaption(QStringLiteral("OptACQstType(1)"), QStringLiteral("Bar code Loop"));
                show(pane, { QStringLiteral("OptACQstType(2)"), QStringLiteral("OptACQstType(3)") }, false);
            }
            pane.setOption(QStringLiteral("OptACQstType"), properties->ACQuestionType);
        }
    });
}
