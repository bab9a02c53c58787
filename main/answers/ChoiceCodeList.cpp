/*
 * Refills the list in one pass over the special codes and notes the row to select while the
 * entries are added.
 */
#include "answers/ChoiceCodeList.h"

#include "answers/ChoiceResponse.h"

void ChoiceCodes_ShowList(IPaneView& pane, const ChoiceCollection& choices, const ChoiceResponse& choice)
{
    const QString codes = QStringLiteral("ChoiceDBValueCombo");
    pane.clearList(codes);
    pane.addEntry(codes, QString(), 0);
    const int16_t own = choice.DbValueWithoutStoring();
    const struct {
        const char* text;
        int16_t code;
    } specials[] = { { "Not Applicable", -1 }, { "Don't Know", -2 }, { "Refused", -3 } };
    int selected = 0;
    for (const auto& special : specials) {
        bool taken = false;
        for (const auto& entry : choices)
            taken = taken || entry.item->DbValueWithoutStoring() == special.code;
        // The loop above also visits the choice itself, so its own code counts as taken; the
        // comparison with own keeps that code in the list.
        if (taken && own != special.code)
            continue;
        pane.addEntry(codes, QString::fromLatin1(special.text), special.code);
        // Rows count from 0 and the empty entry is row 0: if another choice holds -1 and this one
        // holds -2, "Don't Know" is row 1.
        if (own == special.code)
            selected = pane.entryCount(codes) - 1;
    }
    pane.selectPosition(codes, selected);
    const bool several = pane.entryCount(codes) > 1;
    pane.setEnabled(codes, several);
    pane.setEnabled(QStringLiteral("LBLChoiceDBValue"), several);
}
