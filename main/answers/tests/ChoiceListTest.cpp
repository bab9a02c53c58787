// The choice list's rules: display order with fixed runs, which choices may be fixed, the
// preselection of choose-one and choose-many questions, look-ups by value, position and label,
// choices made from command text, the answer code frozen on first read, and the settings taken
// over from the previous parse.
#include "AnswersTestSupport.h"

#include "answers/TextResponse.h"
#include "model/ChoiceCondition.h"
#include "model/QuestionProperties.h"

using namespace AnswersTest;
using ModelTest::reportsOf;

namespace {

// Tests build small lists through letters(), one choice per letter, so an expected order or set of
// flags can be written as a short string and read back with labelsOf() or fixedOf(). Positions
// count from 1 throughout, and 0 stands for not found. Tests about labels, stored codes or
// question type call listOf() and AddChoice() directly, because letters() numbers its choices 1,
// 2, 3 and gives them no stored code.
class ChoiceListTest : public AnswersFixture {
protected:
    // A list of one choice per letter; a letter in `fixed` is fixed, in `hidden` hidden, in
    // `conditional` conditional.
    std::shared_ptr<ChoiceList> letters(const QString& labels, const QString& fixed = QString(),
        const QString& hidden = QString(), const QString& conditional = QString(), bool reversed = false)
    {
        const std::shared_ptr<ChoiceList> list = listOf();
        // Assigned on each call, false included, so that a list's order never depends on what an
        // earlier call left on the question.
        mQuestion->Properties()->ReverseChoices = reversed;
        for (const QChar c : labels) {
            list->AddChoice(QString(c), int16_t(list->Choices()->Count() + 1));
            // Items count from 1, so the item at Count() is the choice just added.
            ChoiceResponse& choice = *list->Choices()->Item(list->Choices()->Count());
            choice.FixedPosition = fixed.contains(c);
            // Visibility is 0 for shown, 1 for hidden and 2 for conditional. A letter named in
            // both strings ends up hidden, because that test comes first.
            choice.Visibility = hidden.contains(c) ? 1 : conditional.contains(c) ? 2 : 0;
        }
        return list;
    }
    static QString labelsOf(const ChoiceCollection& choices)
    {
        QString out;
        for (const auto& entry : choices)
            out += entry.item->Label;
        return out;
    }
    // Reads the flags in list order and not in display order, so the result is unaffected by
    // ReverseChoices.
    static QString fixedOf(ChoiceList& list)
    {
        QString out;
        for (const auto& entry : *list.Choices())
            if (entry.item->FixedPosition)
                out += entry.item->Label;
        return out;
    }
};

// Only the fixed choices joined to the start or the end hold their place; what lies between is
// reversed. With A, B and E fixed, AB stays in front, CD becomes DC and E stays last, giving
// ABDCE. Hidden choices drop out, while conditional ones stay in because Visibility 2 still counts
// as displayed.
TEST_F(ChoiceListTest, DisplayOrderKeepsTheFixedRunsAndLeavesHiddenChoicesOut)
{
    struct Case {
        const char* fixed;
        const char* hidden;
        const char* conditional;
        bool reversed;
        const char* order;
    };
    // clang-format off
    const Case cases[] = {
        { "AE",    "",   "",  true,  "ADCBE" },
        { "ABE",   "",   "",  true,  "ABDCE" },
        { "",      "",   "",  true,  "EDCBA" },
        { "ABCDE", "",   "",  true,  "ABCDE" },
        { "DE",    "",   "",  true,  "CBADE" },
        { "AC",    "",   "",  true,  "AEDCB" }, // C between the runs is reversed with the others
        { "AE",    "C",  "",  true,  "ADBE" },
        { "",      "BD", "C", false, "ACE" },
        { "",      "",   "B", true,  "EDCBA" },
        { "AE",    "A",  "",  true,  "DCBE" },
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::shared_ptr<ChoiceList> list = letters(QStringLiteral("ABCDE"), QLatin1String(c.fixed),
            QLatin1String(c.hidden), QLatin1String(c.conditional), c.reversed);
        const std::shared_ptr<ChoiceCollection> shown = list->DisplayChoices();
        EXPECT_EQ(labelsOf(*shown), QLatin1String(c.order)) << c.fixed << " / " << c.hidden;
        // The result must be a collection of its own: reordering the list's own collection would
        // change the positions that look-ups and default answer codes rest on.
        EXPECT_NE(shown.get(), list->Choices().get());
        for (const auto& entry : *shown) // the list's own objects
            EXPECT_GT(list->Choices()->IndexOf(entry.item.get()), 0);
    }
    EXPECT_EQ(letters(QString())->DisplayChoices()->Count(), 0);
}

// Counts Visibility 0 only: with B hidden and C and D conditional, A and E remain, giving 2. This
// is stricter than DisplayChoices(), which keeps conditional choices.
TEST_F(ChoiceListTest, VisibleCountLeavesOutHiddenAndConditionalChoices)
{
    EXPECT_EQ(
        letters(QStringLiteral("ABCDE"), QString(), QStringLiteral("B"), QStringLiteral("CD"))->VoVisibleCount(), 2);
    EXPECT_EQ(letters(QString())->VoVisibleCount(), 0);
}

// Fixed choices are meant to form one run from the start and one from the end. Clearing a flag
// therefore also clears those it cuts off from their end, and IsFixable() tells whether a choice
// could join a run.
TEST_F(ChoiceListTest, FixedFlagsKeepTheShapeOfTwoRuns)
{
    const std::shared_ptr<ChoiceList> list = letters(QStringLiteral("ABCDE"), QStringLiteral("ABC"));
    // Clearing B cuts C off from the start, so C loses its flag too and only A is left.
    list->SetFixed(2, false);
    EXPECT_EQ(fixedOf(*list), QStringLiteral("A"));
    // D can join neither run: B and C before it are free, and so is E after it. B passes because A
    // before it is fixed, and the first and last choices have nothing between them and their end.
    EXPECT_FALSE(list->IsFixable(4));
    EXPECT_TRUE(list->IsFixable(2));
    EXPECT_TRUE(list->IsFixable(1));
    EXPECT_TRUE(list->IsFixable(5));

    const std::shared_ptr<ChoiceList> tail = letters(QStringLiteral("ABCDE"), QStringLiteral("ACDE"));
    EXPECT_TRUE(tail->IsFixable(2)); // every choice after it is fixed
    tail->SetFixed(4, false); // D and C are no longer joined to the end
    EXPECT_EQ(fixedOf(*tail), QStringLiteral("AE"));
    tail->SetFixed(3, true); // setting touches nothing else
    EXPECT_EQ(fixedOf(*tail), QStringLiteral("ACE"));
    // Clearing A also drops C, which was set on its own and touches neither end; E is a run of its
    // own at the end and stays.
    tail->SetFixed(1, false);
    EXPECT_EQ(fixedOf(*tail), QStringLiteral("E"));
}

// Both types report choice 3 after 2 and then 3 were set, so GetPreselection() alone can't tell
// them apart. The flag of choice 2 does: choose-one has cleared it, choose-many has kept it.
TEST_F(ChoiceListTest, ChooseOneKeepsOnePreselectionChooseManyAccumulates)
{
    for (const char* type : { "single", "multiple" }) {
        const std::shared_ptr<ChoiceList> list = listOf(QLatin1String(type));
        for (const char* label : { "A", "B", "C" })
            list->AddChoice(QLatin1String(label), int16_t(list->Choices()->Count() + 1));
        EXPECT_EQ(list->GetPreselection(), 0);
        list->SetPreselection(2);
        list->SetPreselection(3);
        EXPECT_EQ(list->GetPreselection(), 3) << type;
        EXPECT_EQ(list->Choices()->Item(2)->Preselected, QLatin1String(type) == QLatin1String("multiple")) << type;
        // For choose-many two flags are set at this point, so a result of 0 afterwards shows that
        // both were cleared.
        list->ClearPreselection();
        EXPECT_EQ(list->GetPreselection(), 0);
    }
}

// The number asked for is first compared with the stored values and only then taken as a position.
// With values 5 and 1, asking for 1 finds choice 2 by its value, while asking for 2 matches no
// value and falls back to position 2. A number that is neither, such as 4 in a list of three,
// gives no choice.
TEST_F(ChoiceListTest, ChoiceFromValuePrefersAStoredValueThenThePosition)
{
    struct Case {
        std::vector<int16_t> values; // 0: no stored value
        int16_t asked;
        int found; // position, 0 for none
    };
    // clang-format off
    const Case cases[] = {
        { { 10, 20, 30 }, 2,  2 },
        { { 10, 20, 30 }, 20, 2 },
        { { 10, 20, 30 }, 30, 3 },
        { { 10, 20, 30 }, 4,  0 },
        { { 10, 20, 30 }, 0,  0 },
        { { 5, 1 },       1,  2 }, // the value of choice 2 before the position of choice 1
        { { 5, 1 },       5,  1 },
        { { 5, 1 },       2,  2 },
        { { 0, 0, 0 },    3,  3 },
        { { 0, 0, 0 },    -1, 0 },
        { { 0, -1 },      -1, 2 },
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::shared_ptr<ChoiceList> list = listOf();
        for (const int16_t value : c.values) {
            list->AddChoice(QStringLiteral("x"), int16_t(list->Choices()->Count() + 1));
            // Storing 0 leaves the choice without a value of its own, so asking for 0 finds
            // nothing even in a list full of zeros.
            list->Choices()->Item(list->Choices()->Count())->setDbValue(value);
        }
        const std::shared_ptr<ChoiceResponse> found = list->GetChoiceFromValue(c.asked);
        // A null result is turned into 0, the same number the table uses for no match.
        const int position = found ? list->Choices()->IndexOf(found.get()) : 0;
        EXPECT_EQ(position, c.found) << "asked " << c.asked << " of " << c.values.size();
    }
}

// The marker starts with a blank, so "No blank[Go to question 5]" remains a plain label. Text
// before the marker becomes the label; text after it, stripped of each "]" and prefixed with Q,
// becomes the destination. That is why "[4]]" gives "Q[4" and why words after the bracket end up
// in the destination.
TEST_F(ChoiceListTest, AddChoiceSplitsTheGoToMarkerInAnyCase)
{
    struct Case {
        const char* item;
        const char* label;
        const char* destination;
    };
    // clang-format off
    const Case cases[] = {
        { "Yes [Go to question 5]",         "Yes",        "Q5" },
        { "No [go to question 12]",         "No",         "Q12" },
        { "Maybe [GO TO QUESTION 7b]",      "Maybe",      "Q7b" },
        { "Skip [Go to question ",          "Skip",       "Q" },
        { "A [Go to question 3] later",     "A",          "Q3 later" },
        { "B [Go to question [4]]",         "B",          "Q[4" }, // only "]" is removed
        { "Plain answer",                   "Plain answer", "" },
        { "No blank[Go to question 5]",     "No blank[Go to question 5]", "" },
        { " [Go to question 9]",            "",           "Q9" },
    };
    // clang-format on
    const std::shared_ptr<ChoiceList> list = listOf();
    int16_t index = 0;
    for (const Case& c : cases) {
        // The index is raised before the call, so it is both the number given to the choice and
        // its position from 1.
        list->AddChoice(QString::fromUtf8(c.item), ++index);
        const ChoiceResponse& choice = *list->Choices()->Item(index);
        EXPECT_EQ(choice.Label, QString::fromUtf8(c.label)) << c.item;
        EXPECT_EQ(choice.Destination, QString::fromUtf8(c.destination)) << c.item;
        EXPECT_EQ(choice.Index, index);
        // Choices are added without a key, so they can be reached by position but not by name.
        EXPECT_EQ(list->Choices()->key(index), QString());
    }
    EXPECT_TRUE(list->ContainsDestinations());
    EXPECT_FALSE(letters(QStringLiteral("AB"))->ContainsDestinations());
}

TEST_F(ChoiceListTest, LabelLookupIgnoresCase)
{
    const std::shared_ptr<ChoiceList> list = listOf();
    list->AddChoice(QStringLiteral("No"), 1);
    list->AddChoice(QStringLiteral("Yes"), 2);
    list->AddChoice(QStringLiteral("YES"), 3);
    // "Yes" and "YES" both match; the first one in the list wins.
    EXPECT_EQ(list->GetChoiceIndex(QStringLiteral("yes")), 2);
    EXPECT_EQ(list->GetChoiceIndex(QStringLiteral("Maybe")), 0);
}

// The first DbValue() call takes the current Index and keeps it, so moving a choice later doesn't
// change the code its answers are stored under. An explicit setDbValue() still replaces a frozen
// code.
TEST_F(ChoiceListTest, AnswerCodeIsFrozenByItsFirstRead)
{
    ChoiceResponse choice;
    choice.Index = 3;
    EXPECT_EQ(choice.DbValue(), 3);
    choice.Index = 1;
    EXPECT_EQ(choice.DbValue(), 3);
    choice.setDbValue(-2);
    EXPECT_EQ(choice.DbValue(), -2);

    const std::shared_ptr<ChoiceList> list = letters(QStringLiteral("AB"));
    EXPECT_FALSE(list->ContainsValue(-1));
    list->Choices()->Item(2)->setDbValue(-1);
    EXPECT_TRUE(list->ContainsValue(-1));
    // Choice 1 was given no code, so it answers to its index, 1.
    EXPECT_TRUE(list->ContainsValue(1));
}

TEST_F(ChoiceListTest, TextsOfAChoice)
{
    ChoiceResponse choice;
    choice.Label = QStringLiteral("<b>Fish &amp; chips</b>");
    EXPECT_EQ(choice.DisplayText(), QStringLiteral("Fish & chips"));
    EXPECT_EQ(choice.DDPlainText(), QStringLiteral("Fish & chips"));
    EXPECT_EQ(choice.FieldType(), QStringLiteral("N"));
    // The flag switches the entries after "[Not Asked]": without it the choice is offered as plain
    // 0 or 1, with it as "[Not Selected]" and the choice's plain text.
    EXPECT_EQ(choice.ColComboList(false), QStringLiteral("[Not Asked]|#0;0|1"));
    EXPECT_EQ(choice.ColComboList(true), QStringLiteral("[Not Asked]|#0;[Not Selected]|#1;Fish & chips"));
}

// Choices are paired by position, and a pair counts as the same when the labels agree apart from
// case. So "a" takes over the settings of "A", "X" takes nothing from "B", and the new label is
// kept.
TEST_F(ChoiceListTest, SettingsComeFromTheSameChoicesOfThePreviousParse)
{
    const std::shared_ptr<ChoiceList> old = letters(QStringLiteral("ABC"));
    old->Layout = 2;
    old->Cols = 3;
    old->ShowChoiceLabels = false;
    ChoiceResponse& oldA = *old->Choices()->Item(1);
    oldA.setDbValue(7);
    oldA.Destination = QStringLiteral("Q9");
    oldA.Preselected = true;
    oldA.Visibility = 2;
    oldA.FixedPosition = true;
    oldA.Exclusive = true;
    oldA.Conditions()->Add(std::make_shared<ChoiceCondition>());
    oldA.TextField = std::make_shared<TextResponse>();
    oldA.TextField->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    oldA.TextField->Maximum = QStringLiteral("99");
    old->Choices()->Item(2)->Destination = QStringLiteral("End");

    const std::shared_ptr<ChoiceList> fresh = letters(QStringLiteral("aXC"));
    ChoiceResponse& newA = *fresh->Choices()->Item(1);
    // The new choice already has a text field with its own label. The old field's input type and
    // maximum must be merged into it without losing that label.
    newA.TextField = std::make_shared<TextResponse>();
    newA.TextField->Label = QStringLiteral("Specify");
    fresh->AddProperties(*old);

    EXPECT_EQ(fresh->Layout, 2);
    EXPECT_EQ(fresh->Cols, 3);
    EXPECT_FALSE(fresh->ShowChoiceLabels);
    EXPECT_EQ(newA.Label, QStringLiteral("a"));
    EXPECT_EQ(newA.DbValue(), 7);
    EXPECT_EQ(newA.Destination, QStringLiteral("Q9"));
    EXPECT_TRUE(newA.Preselected && newA.FixedPosition && newA.Exclusive);
    EXPECT_EQ(newA.Visibility, 2);
    EXPECT_EQ(newA.Conditions().get(), oldA.Conditions().get()); // shared, not copied
    EXPECT_EQ(newA.TextField->XMLType(), QStringLiteral("int"));
    EXPECT_EQ(newA.TextField->Maximum, QStringLiteral("99"));
    EXPECT_EQ(newA.TextField->Label, QStringLiteral("Specify"));
    EXPECT_EQ(fresh->Choices()->Item(2)->Destination, QString()); // its text changed
    EXPECT_EQ(fresh->Choices()->Item(3)->DbValue(), 3);

    // With four choices against three, the list's own settings still carry over, but even the
    // unchanged choice A gets nothing from the old one.
    const std::shared_ptr<ChoiceList> longer = letters(QStringLiteral("ABCD"));
    longer->AddProperties(*old);
    EXPECT_EQ(longer->Layout, 2);
    EXPECT_EQ(longer->Choices()->Item(1)->Destination, QString());
}

TEST_F(ChoiceListTest, SpecifiesAndConditionsAreFound)
{
    const std::shared_ptr<ChoiceList> list = letters(QStringLiteral("AB"));
    EXPECT_FALSE(list->ContainsSpecifies());
    EXPECT_FALSE(list->IsDynamic());
    // The specify field sits on the second choice, so the search has to look past the first.
    list->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    list->Choices()->Item(1)->Conditions()->Add(std::make_shared<ChoiceCondition>());
    EXPECT_TRUE(list->ContainsSpecifies());
    EXPECT_TRUE(list->IsDynamic());
}

} // namespace
