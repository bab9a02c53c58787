// The choice list in the designer's rich text: the Normal view, which the styled-text parser
// reads back, and the paper form.
#include "answers/ChoiceList.h"

#include "answers/AnchorGroupsTx.h"
#include "answers/TextResponse.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"
#include "textlib/HtmlFragment.h"
#include "websettings/WebLabels.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Every type other than "multiple", an unknown one included, gets the choose-one style.
int choiceStyle(const QString& xmlType)
{
    return xmlType == QLatin1String("multiple") ? QuickStyleNo::ChooseMany : QuickStyleNo::ChooseOne;
}

} // namespace

// Writes the choices from First to Last, both included, one per line. The sign of Step gives the
// direction: First 5, Last 1, Step -1 writes 5, 4, 3, 2, 1.
void ChoiceList::CreateTxButtons(
    RichText& txControl, int QuickStyle, int First, int Last, int Step, bool GotoTexts, Questionnaire* questionnaire)
{
    guarded(QStringLiteral("CreateTxButtons"), [&] {
        // A zero step would never move the position, so the loop could run forever.
        if (Step == 0)
            return;
        const ChoiceCollection& choices = *Choices();
        const int count = choices.Count();
        for (int position = First; Step > 0 ? position <= Last : position >= Last; position += Step) {
            // Positions outside the list are passed over, so a caller may hand in a range that an
            // anchor's span carries beyond the last choice.
            if (position < 1 || position > count)
                continue;
            ChoiceResponse& choice = *choices.Item(position);
            QStyleEx_InsertSymbol(txControl, QuickStyle);
            TX9_InsertHTML(txControl, choice.Label);
            if (choice.TextField)
                txControl.setSelText(QLatin1Char(' ') + QString(std::max<int>(choice.TextField->Size, 0), u'_'));
            // The jump hint needs a destination, a questionnaire and a non-empty label text. "Go
            // to %Q" with destination Q7 becomes "Go to Q7"; the replacement works on a copy,
            // leaving the label text as it was.
            if (GotoTexts && !choice.Destination.isEmpty() && questionnaire) {
                const QString gotoText = questionnaire->Labels()->GotoText;
                if (!gotoText.isEmpty())
                    txControl.setSelText(
                        QLatin1Char(' ') + QString(gotoText).replace(QLatin1String("%Q"), choice.Destination));
            }
            txControl.setSelText(kLineEnd);
        }
    });
}

// Writes the choices in stored order even when the question reverses them, and without jump hints.
void ChoiceList::GenerateTxFormat(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        const int style = choiceStyle(parentXmlType());
        const int count = Choices()->Count();
        AnchorGroups_WriteTx(txControl, *Anchors(), count,
            [&](int first, int last) { CreateTxButtons(txControl, style, first, last, 1, false, nullptr); });
    });
}

// Writes the paper form, where reversing turns both the groups and the choices within them. With 5
// choices reversed, shown(1) is 5 and shown(5) is 1, walked with step -1.
void ChoiceList::GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        const int style = choiceStyle(parentXmlType());
        const bool reversed = parentReverses();
        const int count = Choices()->Count();
        // Position i of the order the paper shows: i itself, or counted from the end.
        const auto shown = [&](int i) { return reversed ? count - i + 1 : i; };
        const int step = reversed ? -1 : 1;
        const AnchorList& anchors = *Anchors();
        const int anchorCount = anchors.Count();
        if (anchorCount == 0) {
            CreateTxButtons(txControl, style, shown(1), shown(count), step, true, &questionnaire);
            return;
        }
        // Group size for anchors without a span of their own. Halves round to the even number: 10
        // choices under 4 anchors give 2.5, hence 2, and the last anchor takes the remaining 4.
        const int share = int(Rt::roundHalfEven(double(count) / anchorCount));
        int start = 1;
        for (int k = 1; k <= anchorCount; ++k) {
            const ChoiceAnchor& anchor = *anchors.Item(reversed ? anchorCount - k + 1 : k);
            txControl.setSelText(QStringLiteral("\t"));
            txControl.setFontBold(true);
            // A heading of the printed form: the label as its reader sees it, not its markup.
            txControl.setSelText(AuthoredPlainText(anchor.Label) + kLineEnd);
            txControl.setFontBold(false);
            int end;
            if (k == anchorCount && anchor.span == 0) {
                end = count;
            } else {
                // A span equal to the whole count is treated like no span, otherwise one anchor
                // would claim every choice.
                const int run = anchor.span != 0 && anchor.span != count ? anchor.span : share;
                end = start + run - 1;
            }
            if (end >= start)
                CreateTxButtons(txControl, style, shown(start), shown(end), step, true, &questionnaire);
            // An empty group leaves start where it was: start 3 and end 5 move on to 6, while
            // start 3 and end 2 stay at 3. Once start is past the last choice, the remaining
            // anchors are not printed.
            start = std::max(end, start - 1) + 1;
            if (start > count)
                break;
        }
    });
}
