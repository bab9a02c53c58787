// The choice tab's answer-code list: a special code is offered to the one choice that holds it
// and to choices when no other holds it; the choice's own code is selected.
#include "answers/ChoiceCodeList.h"

#include "answers/ChoiceResponse.h"
#include "model/tests/RecordingPane.h"

#include <gtest/gtest.h>

namespace {

// Choices at positions 1.. with the given stored codes (0: none stored, the position counts).
ChoiceCollection choicesWithCodes(const QList<int16_t>& codes)
{
    ChoiceCollection choices;
    for (int i = 0; i < codes.size(); ++i) {
        auto choice = std::make_shared<ChoiceResponse>();
        choice->Index = int16_t(i + 1);
        choice->setDbValue(codes.at(i));
        choices.Add(choice);
    }
    return choices;
}

} // namespace

TEST(ChoiceCodeList, OffersTheSpecialCodesNoOtherChoiceHolds)
{
    struct Case {
        const char* what;
        QList<int16_t> codes;
        int shownChoice;
        QStringList entries;
        QString selected;
        bool enabled;
    };
    const Case cases[] = {
        { "no special code taken", { 0, 0, 0 }, 1, { "", "Not Applicable", "Don't Know", "Refused" }, "", true },
        { "another choice holds Don't Know", { 0, -2, 0 }, 1, { "", "Not Applicable", "Refused" }, "", true },
        { "the choice's own code stays offered and selected", { 0, -2, -1 }, 2, { "", "Don't Know", "Refused" },
            "Don't Know", true },
        { "all three held by others", { -1, -2, -3, 0 }, 4, { "" }, "", false },
        { "a position that equals no special code", { 7, 0 }, 1, { "", "Not Applicable", "Don't Know", "Refused" }, "",
            true },
    };
    for (const Case& c : cases) {
        const ChoiceCollection choices = choicesWithCodes(c.codes);
        RecordingPane pane;
        ChoiceCodes_ShowList(pane, choices, *choices.Item(c.shownChoice));
        EXPECT_EQ(pane.entries(QStringLiteral("ChoiceDBValueCombo")), c.entries) << c.what;
        const int selected = pane.selected(QStringLiteral("ChoiceDBValueCombo"));
        ASSERT_GE(selected, 0) << c.what;
        EXPECT_EQ(c.entries.at(selected), c.selected) << c.what;
        EXPECT_EQ(pane.enabled(QStringLiteral("ChoiceDBValueCombo")), c.enabled) << c.what;
        EXPECT_EQ(pane.enabled(QStringLiteral("LBLChoiceDBValue")), c.enabled) << c.what;
    }
}
