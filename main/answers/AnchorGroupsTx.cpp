/*
 * Walks the anchors once with a running position that turns their spans into ranges of choice
 * numbers for the callback.
 */
#include "answers/AnchorGroupsTx.h"

#include "answers/ChoiceAnchor.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

void AnchorGroups_WriteTx(
    RichText& txControl, const AnchorList& anchors, int count, const std::function<void(int first, int last)>& buttons)
{
    if (anchors.Count() == 0) {
        buttons(1, count);
        return;
    }
    int next = 1;
    for (int a = 1; a <= anchors.Count(); ++a) {
        const ChoiceAnchor& anchor = *anchors.Item(a);
        QStyleEx_InsertSymbol(txControl, QuickStyleNo::ChoiceGroup);
        TX9_InsertHTML(txControl, anchor.Label);
        txControl.setSelText(QStringLiteral("\r\n"));
        // Spans of 3 and 2 with a count of 6 give buttons(1, 3), buttons(4, 5) and, after the
        // loop, buttons(6, 6).
        if (anchor.span > 0) {
            buttons(next, next + anchor.span - 1);
            next += anchor.span;
        }
    }
    if (next <= count)
        buttons(next, count);
}
