// What the property pane's choice tab and table tab write, over a code-built questionnaire of the
// real question and matrix classes; the views are shown again into a recording pane where a write
// changes what the other controls offer.
#include "matrix/tests/MatrixTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "model/QuestionProperties.h"
#include "model/tests/RecordingPane.h"
#include "panerules/ChoiceTabEdits.h"

namespace {

// The control name under which the recording pane keeps the code list; codesOffered reads the
// entries back by it, so it has to match the name the views fill.
const QString kCode = QStringLiteral("ChoiceDBValueCombo");

class ChoiceTabEditsTest : public MatrixTest::MatrixFixture {
protected:
    // Returns the pointer it was given, with its concrete class, so a test can add a question and
    // go on using the members of that class in one statement.
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // A matrix with a single-choice group A (3 choices), a multiple-choice group B (2) and a
    // text group C, and a second single group D.
    std::shared_ptr<QMatrix> table(const QString& heading = QStringLiteral("5"))
    {
        // Groups and choices are counted from 1 in the order given here: group 1 is Bad/Fair/Good,
        // 2 is Hot/Cold, 3 the text group and 4 No/Yes. The tests address them by these numbers,
        // so a group inserted in the middle would shift their targets.
        auto m = matrix(heading, { "Price", "Service" });
        m->AddTables(MatrixTest::groups({ MatrixTest::choiceGroup("single", { "Bad", "Fair", "Good" }),
            MatrixTest::choiceGroup("multiple", { "Hot", "Cold" }), MatrixTest::textGroup("Why"),
            MatrixTest::choiceGroup("single", { "No", "Yes" }) }));
        return added(m, heading);
    }
    std::shared_ptr<ChoiceTable> group(QMatrix& m, int position)
    {
        // The cast gives null for an element that is no ChoiceTable, and the callers dereference
        // the result at once. It is meant for the choice groups 1, 2 and 4; a text group is
        // reached through TableElements() instead.
        return std::dynamic_pointer_cast<ChoiceTable>(m.TableElements()->Item(position));
    }
    // The code list the view offers for a choice.
    QStringList codesOffered(IQuestionPane& view, int32_t choice, int32_t fillIn)
    {
        // A new pane for each call, so the entries come from this one showing and not from an
        // earlier one.
        RecordingPane pane;
        view.SetItemView(pane, doc(), choice, fillIn);
        return pane.entries(kCode);
    }
};

TEST_F(ChoiceTabEditsTest, TheQuestionRowWritesNothing)
{
    auto q = added(chooseOne({ "Yes", "No" }), QStringLiteral("1"));
    auto m = table();
    // Row 0 stands for the question itself, not for a choice, so each edit has to return false.
    // The last one passes group 0 with choice 1: on a matrix the group number alone already makes
    // it the question row.
    const std::function<bool()> edits[] = {
        [&] { return ChoiceTab_SetDestination(doc(), *q, 0, 0, QStringLiteral("End")); },
        [&] { return ChoiceTab_SetCode(doc(), *q, 0, 0, -3); },
        [&] { return ChoiceTab_SetFixed(doc(), *q, 0, true); },
        [&] { return ChoiceTab_SetExclusive(doc(), *q, 0, true); },
        [&] { return ChoiceTab_SetPreselected(doc(), *q, 0, 0, true); },
        [&] { return ChoiceTab_SetVisibility(doc(), *q, 0, 1); },
        [&] { return ChoiceTab_SetPreselected(doc(), *m, 0, 1, true); },
    };
    for (const auto& edit : edits)
        EXPECT_FALSE(edit());
    // Two questions were added above and the mark is still expected to be clear, so neither adding
    // them nor a refused edit may set it.
    EXPECT_FALSE(doc().IsDirty);
    for (const auto& entry : *q->Choices()) {
        const ChoiceResponse& c = *entry.item;
        EXPECT_TRUE(c.Destination.isEmpty());
        EXPECT_FALSE(c.FixedPosition || c.Exclusive || c.Preselected);
        EXPECT_EQ(c.Visibility, 0);
        // A choice without a code of its own reports its position: 1 for "Yes", 2 for "No".
        EXPECT_EQ(c.DbValueWithoutStoring(), c.Index);
    }
}

TEST_F(ChoiceTabEditsTest, RefusedIsStoredAndNoLongerOfferedToTheOtherChoices)
{
    auto q = added(chooseOne({ "Yes", "No", "Maybe" }), QStringLiteral("1"));
    const QStringList all { "", "Not Applicable", "Don't Know", "Refused" };
    // The list before any code is taken, with the empty entry first; the later checks compare
    // against it.
    EXPECT_EQ(codesOffered(*q, 1, 0), all);

    // The code -3 is the entry "Refused". Choice 2 takes it, so choices 1 and 3 are left with
    // three entries, while choice 2 keeps all four and can still show what it holds.
    EXPECT_TRUE(ChoiceTab_SetCode(doc(), *q, 2, 0, -3));
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_EQ(q->Choices()->Item(2)->DbValue(), -3);
    for (const int other : { 1, 3 })
        EXPECT_EQ(codesOffered(*q, other, 0), (QStringList { "", "Not Applicable", "Don't Know" })) << other;
    EXPECT_EQ(codesOffered(*q, 2, 0), all) << "the choice holding it still sees it";

    // The empty entry: the choice stores its position again, and "Refused" is free once more.
    EXPECT_TRUE(ChoiceTab_SetCode(doc(), *q, 2, 0, 0));
    // Code 0 is not stored as such: the choice reads back as 2, its own position.
    EXPECT_EQ(q->Choices()->Item(2)->DbValue(), 2);
    EXPECT_EQ(codesOffered(*q, 1, 0), all);
}

TEST_F(ChoiceTabEditsTest, MatrixCodesAreUniqueWithinOneColumnGroupOnly)
{
    auto m = table();
    // For a matrix the first number is the group and the second the choice within it, so this
    // writes -3 to "Fair" of group 1. The view is then asked through the group's own SetItemView
    // with the same pair of numbers.
    EXPECT_TRUE(ChoiceTab_SetCode(doc(), *m, 1, 2, -3));
    EXPECT_EQ(group(*m, 1)->Choices()->Item(2)->DbValue(), -3);
    EXPECT_FALSE(codesOffered(*group(*m, 1), 1, 1).contains(QStringLiteral("Refused")));
    EXPECT_TRUE(codesOffered(*group(*m, 4), 4, 1).contains(QStringLiteral("Refused")))
        << "another group of the same question still offers it";
}

TEST_F(ChoiceTabEditsTest, DestinationsAndPreselectionTakeTheMatrixChoice)
{
    auto q = added(chooseOne({ "Yes", "No" }), QStringLiteral("1"));
    struct Case {
        const char* entry;
        const char* stored;
    };
    // "(None)" comes last on purpose: the choice then still holds "End", so the empty result shows
    // that the entry clears a stored destination.
    const Case cases[] = { { "Q3", "Q3" }, { "End", "End" }, { "(None)", "" } };
    for (const Case& c : cases) {
        EXPECT_TRUE(ChoiceTab_SetDestination(doc(), *q, 2, 0, QString::fromLatin1(c.entry)));
        EXPECT_EQ(q->Choices()->Item(2)->Destination, QString::fromLatin1(c.stored)) << c.entry;
    }

    auto m = table();
    EXPECT_TRUE(ChoiceTab_SetPreselected(doc(), *m, 2, 2, true));
    EXPECT_TRUE(group(*m, 2)->Choices()->Item(2)->Preselected) << "choice CurrentFillIn of group CurrentChoice";
    EXPECT_FALSE(group(*m, 2)->Choices()->Item(1)->Preselected);
    // Unequal numbers tell the two arguments apart: group 1, choice 3 is "Good", whereas the
    // swapped pair would name the text group.
    EXPECT_TRUE(ChoiceTab_SetDestination(doc(), *m, 1, 3, QStringLiteral("End")));
    EXPECT_EQ(group(*m, 1)->Choices()->Item(3)->Destination, QStringLiteral("End"));
}

// A choice that loses its fixed position loses Exclusive too if the question is randomized;
// otherwise Exclusive is left as it was.
TEST_F(ChoiceTabEditsTest, ClearingFixedPositionClearsExclusiveOnlyOnARandomizedQuestion)
{
    for (const bool randomized : { true, false }) {
        auto q = added(chooseMany({ "A", "B", "None of these" }), QString::number(randomized ? 1 : 2));
        q->Properties()->Randomize = randomized;
        // Both settings are switched on through the edits first, and line by line checked, so the
        // final values can come from nothing but the clearing of the fixed position.
        EXPECT_TRUE(ChoiceTab_SetFixed(doc(), *q, 3, true));
        EXPECT_TRUE(ChoiceTab_SetExclusive(doc(), *q, 3, true));
        EXPECT_TRUE(q->Choices()->Item(3)->FixedPosition);
        EXPECT_TRUE(ChoiceTab_SetFixed(doc(), *q, 3, false));
        EXPECT_FALSE(q->Choices()->Item(3)->FixedPosition);
        // With Randomize on, Exclusive must end false; with it off, it must still be true, hence
        // the negation.
        EXPECT_EQ(q->Choices()->Item(3)->Exclusive, !randomized) << "randomized: " << randomized;
    }
}

TEST_F(ChoiceTabEditsTest, VisibilityAndFailuresWriteNothingElse)
{
    auto q = added(chooseOne({ "Yes", "No" }), QStringLiteral("1"));
    // Options 0 to 2 are stored as they are. Ending on 0 shows that the setting can also be taken
    // back from 2.
    for (const int option : { 1, 2, 0 }) {
        EXPECT_TRUE(ChoiceTab_SetVisibility(doc(), *q, 1, option));
        EXPECT_EQ(q->Choices()->Item(1)->Visibility, option);
    }
    // Clears the mark after the successful writes, so the check at the end speaks for the failing
    // calls alone: each must throw before it marks the questionnaire changed.
    doc().IsDirty = false;
    EXPECT_THROW(ChoiceTab_SetVisibility(doc(), *q, 1, 3), AppError);
    EXPECT_THROW(ChoiceTab_SetCode(doc(), *q, 5, 0, -1), AppError) << "no choice 5";
    auto m = table();
    EXPECT_THROW(ChoiceTab_SetPreselected(doc(), *m, 3, 1, true), AppError) << "a text group has no choices";
    // The table edits accept a matrix as their question; a choose-one question is refused by
    // exception, not by returning false.
    EXPECT_THROW(TableTab_SetHideChoiceLabels(doc(), *q, 1, true), AppError) << "no table question";
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(ChoiceTabEditsTest, InputTypeDecidesWhetherTheCaptionCanBeChosen)
{
    auto m = table();
    struct Case {
        const char* type;
        const char* appearance;
        bool captionEnabled;
    };
    // Both types are set on the same group in turn. The caption box is enabled for the first and
    // disabled for the second, so its state must follow the current appearance at each showing.
    const Case cases[] = { { "Dropdown Boxes", "combobox", true }, { "Radio Buttons", "radio", false } };
    for (const Case& c : cases) {
        EXPECT_TRUE(TableTab_SetInputType(doc(), *m, 1, QString::fromLatin1(c.type)));
        EXPECT_EQ(group(*m, 1)->Appearance(), QString::fromLatin1(c.appearance));
        RecordingPane pane;
        // Choice number 0 within group 1 shows the row of the group itself, where the table
        // controls are filled.
        m->SetItemView(pane, doc(), 1, 0);
        EXPECT_EQ(pane.enabled(QStringLiteral("TableCaptionCombo")), c.captionEnabled) << c.type;
        EXPECT_EQ(pane.shownText(QStringLiteral("TableTypeCombo")), QString::fromLatin1(c.type));
    }
}

TEST_F(ChoiceTabEditsTest, OneCaptionShowsOnEverySingleChoiceGroup)
{
    auto m = table();
    // The caption edit takes no group: the text is kept once in the matrix's properties, which is
    // why groups 1 and 4 both show it afterwards.
    EXPECT_TRUE(TableTab_SetCaption(doc(), *m, QStringLiteral("Pick one")));
    for (const int g : { 1, 4 }) {
        RecordingPane pane;
        m->SetItemView(pane, doc(), g, 0);
        EXPECT_EQ(pane.shownText(QStringLiteral("TableCaptionCombo")), QStringLiteral("Pick one")) << g;
    }
    for (const char* none : { "(None)", "   " }) {
        EXPECT_TRUE(TableTab_SetCaption(doc(), *m, QString::fromLatin1(none)));
        EXPECT_TRUE(m->Properties()->ListCaption().isEmpty()) << none;
    }
}

TEST_F(ChoiceTabEditsTest, PreselectionLabelsAndLayout)
{
    auto m = table();
    // Collects the positions of the preselected choices in group 1, so that a mark left on a
    // second choice shows up as well as a missing one.
    const auto preselected = [&] {
        QList<int> on;
        for (const auto& entry : *group(*m, 1)->Choices())
            if (entry.item->Preselected)
                on.append(entry.item->Index);
        return on;
    };
    // Two marks are set directly in the model, a state the edit has to tidy up: choosing 3 must
    // turn {1, 2} into {3}, not into {1, 2, 3}.
    group(*m, 1)->Choices()->Item(1)->Preselected = true;
    group(*m, 1)->Choices()->Item(2)->Preselected = true;
    EXPECT_TRUE(TableTab_SetPreselection(doc(), *m, 1, 3));
    EXPECT_EQ(preselected(), QList<int> { 3 });
    EXPECT_TRUE(TableTab_SetPreselection(doc(), *m, 1, 0));
    EXPECT_EQ(preselected(), QList<int> {});
    // Position 0 clears the preselection and 1 to 3 name a choice; 4 is past the end of this group
    // and throws.
    EXPECT_THROW(TableTab_SetPreselection(doc(), *m, 1, 4), AppError);

    for (const bool ticked : { true, false }) {
        EXPECT_TRUE(TableTab_SetHideChoiceLabels(doc(), *m, 2, ticked));
        // The box says "hide" while the group stores "show", so the value is inverted: ticked true
        // stores ShowChoices false.
        EXPECT_EQ(group(*m, 2)->ShowChoices, !ticked);
    }
    // Either class of group has a handheld layout.
    for (const int g : { 3, 1 }) {
        // Layout 1 is set before 0 so that both directions are seen as a change. Group 3 is the
        // text group, which is why the result is read through TableElements() and not through
        // group().
        EXPECT_TRUE(TableTab_SetLayout(doc(), *m, g, 1));
        EXPECT_EQ(m->TableElements()->Item(g)->Layout(), 1) << g;
        EXPECT_TRUE(TableTab_SetLayout(doc(), *m, g, 0));
        EXPECT_EQ(m->TableElements()->Item(g)->Layout(), 0) << g;
    }
}

} // namespace
