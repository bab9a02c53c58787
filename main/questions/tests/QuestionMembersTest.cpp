// The members the four classes answer for themselves: preselections, the question text of a
// response column, skip destinations, field-name matching and label look-up.
#include "QuestionsTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "model/QuestionFinder.h"
#include "model/tests/ModelTestSupport.h"
#include "questions/OpenQuestion.h"
#include "questions/QEssay.h"

using namespace QuestionsTest;

namespace {

// Calls the members that the question classes answer in their own way and compares the results
// side by side. Choice questions keep preselections as marks on their choices, an essay keeps one
// text on its properties, and a fill-in keeps texts on its fields, so the same call has a
// different effect on each. Several checks run in sequence on one question, where an earlier
// result is the starting state of the next and a refused value must leave it unchanged. The
// chooseOne, chooseMany and fillIn helpers give names beginning with Q5 unless a heading is set.
class QuestionMembers : public QuestionsFixture { };

// A single question takes the choice from the value, a multiple one takes it from the field name
// and reads the value as yes or no. So "Q5" with " 3 " moves the mark to choice 3, while "Q5_3"
// with "1" adds choice 3 to the marks. "Q5Specified_2" sets the text field of choice 2 and touches
// no mark.
TEST_F(QuestionMembers, ProfilePreselectionOfChoiceQuestions)
{
    struct Case {
        const char* type;
        const char* field;
        const char* value;
        // Marks set beforehand, as choice numbers from 1. They tell a refused value, which keeps
        // them, from one that clears or replaces them.
        QList<int> before;
        QList<int> after;
        const char* specify; // the preselection of choice 2's specify field afterwards
    };
    // clang-format off
    const Case cases[] = {
        { "single",   "Q5",            "2.5", {},     { 2 },    "" },  // half to even
        { "single",   "Q5",            "3.5", { 1 },  { 1 },    "" },  // 4: beyond three choices
        { "single",   "Q5",            "abc", { 1 },  { 1 },    "" },
        { "single",   "Q5",            " 3 ", { 1 },  { 3 },    "" },
        { "single",   "Q5",            "0",   { 1 },  { 1 },    "" },
        { "single",   "Q5",            "-1",  { 1 },  { 1 },    "" },
        { "multiple", "Q5_3",          "1",   { 1 },  { 1, 3 }, "" },
        { "multiple", "Q5_3",          "0",   { 1 },  { 1 },    "" },
        { "multiple", "Q5_3",          "",    { 1 },  { 1 },    "" },
        { "single",   "Q5Specified_2", "blue", { 1 }, { 1 },    "blue" },
        { "multiple", "Q5Specified_2", "blue", {},    {},       "blue" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.field + " " + c.value);
        std::shared_ptr<QuestionBase> q = doc().QuestionFactory(QString::fromLatin1(c.type));
        q->setHeading(QStringLiteral("5"));
        // The number is the count so far plus one, so Red, Green and Blue become 1, 2 and 3.
        for (const char* label : { "Red", "Green", "Blue" })
            q->ChoiceList()->AddChoice(QString::fromLatin1(label), int16_t(q->Choices()->Count() + 1));
        // Every case needs this text field, because the last check reads through it even where the
        // field must stay empty.
        q->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
        for (int n : c.before)
            q->Choices()->Item(n)->Preselected = true;
        q->ProfilePreselection(QString::fromLatin1(c.field), QString::fromLatin1(c.value));
        EXPECT_EQ(marks(*q), c.after);
        EXPECT_EQ(q->Choices()->Item(2)->TextField->Preselection, QString::fromLatin1(c.specify));
    }
}

TEST_F(QuestionMembers, ProfilePreselectionUsesTheChoicesOwnValues)
{
    // Stored values are the choices' answer codes: with codes of their own, 20 is the second
    // choice and 2 names none.
    auto q = chooseOne({ "Low", "High", "Don't know" });
    // With these codes the position of a choice no longer equals its value, so a look-up by
    // position would show.
    q->Choices()->Item(1)->setDbValue(10);
    q->Choices()->Item(2)->setDbValue(20);
    q->Choices()->Item(3)->setDbValue(-1);
    q->ProfilePreselection(QStringLiteral("Q5"), QStringLiteral("20"));
    EXPECT_EQ(marks(*q), QList<int>({ 2 }));
    // The value 2 is a position but no choice's code, so the mark set by 20 stays on choice 2.
    q->ProfilePreselection(QStringLiteral("Q5"), QStringLiteral("2"));
    EXPECT_EQ(marks(*q), QList<int>({ 2 }));
    // A negative value is valid once a choice carries it as its code; in the table above, -1
    // changed nothing because no choice had it.
    q->ProfilePreselection(QStringLiteral("Q5"), QStringLiteral("-1"));
    EXPECT_EQ(marks(*q), QList<int>({ 3 }));
}

TEST_F(QuestionMembers, ProfilePreselectionOfOpenQuestions)
{
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    // An essay has one answer, so it takes the text whatever field name is passed.
    essay->ProfilePreselection(QStringLiteral("anything"), QStringLiteral("Fine"));
    EXPECT_EQ(essay->Properties()->Preselection, QStringLiteral("Fine"));
    auto fill = fillIn({ "A", "B" });
    // The number after the underscore selects the field; field 1 must stay empty.
    fill->ProfilePreselection(QStringLiteral("Q5_2"), QStringLiteral("7"));
    EXPECT_EQ(fill->Field(2)->Preselection, QStringLiteral("7"));
    EXPECT_EQ(fill->Field(1)->Preselection, QString());
}

TEST_F(QuestionMembers, SetAndClearPreselection)
{
    auto one = chooseOne({ "Yes", "No" });
    one->Choices()->Item(1)->Preselected = true;
    // The label is compared without regard to case, and a single question moves its mark instead
    // of adding one.
    one->SetPreselection(QStringLiteral("no"), 0);
    EXPECT_EQ(marks(*one), QList<int>({ 2 }));
    // A label that names no choice keeps the marks as they were.
    one->SetPreselection(QStringLiteral("Perhaps"), 0);
    EXPECT_EQ(marks(*one), QList<int>({ 2 }));
    // With an empty text the number decides. 7 lies beyond the two choices and is ignored, while 1
    // in the next call moves the mark.
    one->SetPreselection(QString(), 7);
    EXPECT_EQ(marks(*one), QList<int>({ 2 }));
    one->SetPreselection(QString(), 1);
    EXPECT_EQ(marks(*one), QList<int>({ 1 }));
    one->ClearPreselection();
    EXPECT_EQ(marks(*one), QList<int>());

    auto many = chooseMany({ "Yes", "No" });
    many->Choices()->Item(1)->Preselected = true;
    // A multiple question adds to its marks, so choice 1 stays marked.
    many->SetPreselection(QStringLiteral("No"), 0);
    EXPECT_EQ(marks(*many), QList<int>({ 1, 2 }));
    many->SetPreselection(QStringLiteral("Perhaps"), 0);
    EXPECT_EQ(marks(*many), QList<int>({ 1, 2 }));

    auto fill = fillIn({ "Yes", "No" });
    fill->Properties()->Preselection = QStringLiteral("p");
    // A fill-in does not search its labels: "No" is the label of field 2, but number 0 names no
    // field, so nothing is stored. The next call gives number 2 and fills that field.
    fill->SetPreselection(QStringLiteral("No"), 0);
    EXPECT_EQ(fill->Field(2)->Preselection, QString());
    fill->SetPreselection(QStringLiteral("x"), 2);
    EXPECT_EQ(fill->Field(2)->Preselection, QStringLiteral("x"));
    // Clearing empties the question's own preselection and leaves the texts of the fields, so "x"
    // survives.
    fill->ClearPreselection();
    EXPECT_EQ(fill->Properties()->Preselection, QString());
    EXPECT_EQ(fill->Field(2)->Preselection, QStringLiteral("x"));

    auto essay = make<QEssay>(QStringLiteral("textarea"));
    // The number is ignored, since an essay has no parts to choose from.
    essay->SetPreselection(QStringLiteral("text"), 3);
    EXPECT_EQ(essay->Properties()->Preselection, QStringLiteral("text"));
    essay->ClearPreselection();
    EXPECT_EQ(essay->Properties()->Preselection, QString());
}

TEST_F(QuestionMembers, QuestionTextOfAResponseColumn)
{
    auto one = chooseOne({ "Red", "<b>Blue</b>" });
    one->setBody(QStringLiteral("Which?"));
    // A single question has one column for all its choices, so the whole list is given even though
    // the name ends in "_2". Each label stands on its own line after a tab, without its tags.
    EXPECT_EQ(one->GetQuestionText(QStringLiteral("Q5_2")), QStringLiteral("Which?\r\n\r\n\tRed\r\n\tBlue\r\n"));
    auto many = chooseMany({ "Green", "Red" });
    many->setBody(QStringLiteral("Which?"));
    // A multiple question has a column for each choice, so the text names choice 2 alone, with no
    // line break after it. Without a number, as in the next check, the body stands by itself.
    EXPECT_EQ(many->GetQuestionText(QStringLiteral("Q5_2")), QStringLiteral("Which?\r\n\r\n\tRed"));
    EXPECT_EQ(many->GetQuestionText(QStringLiteral("Q5")), QStringLiteral("Which?"));
    const QString reports
        = ModelTest::reportsOf([&] { EXPECT_EQ(many->GetQuestionText(QStringLiteral("Q5_9")), QString()); });
    EXPECT_TRUE(reports.contains(QStringLiteral("QChooseMany.GetQuestionText"))) << reports.toStdString();
    // Markup is removed and the entity decoded, so the label reads "Pay & more"; unlike a choice,
    // it gets no tab in front.
    auto fill = fillIn({ "Age", "Pay &amp; <i>more</i>" });
    fill->setBody(QStringLiteral("Tell"));
    EXPECT_EQ(fill->GetQuestionText(QStringLiteral("Q5_2")), QStringLiteral("Tell\r\n\r\nPay & more"));
    EXPECT_EQ(fill->GetQuestionText(QStringLiteral("Q5")), QStringLiteral("Tell"));
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    // An essay gives just its body, stripped of tags and outer blanks, and the field name plays no
    // part.
    essay->setBody(QStringLiteral(" <b>Age</b> "));
    EXPECT_EQ(essay->GetQuestionText(QStringLiteral("Q1_2")), QStringLiteral("Age"));
}

// Questions without a choice list hand out one empty collection, the same at every call: a
// caller that keeps a reference to it (as to a choice question's list) reads live memory.
TEST_F(QuestionMembers, QuestionsWithoutChoicesKeepOneEmptyCollection)
{
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    auto fill = fillIn({ "Name" });
    for (IQuestion* q : { static_cast<IQuestion*>(essay.get()), static_cast<IQuestion*>(fill.get()) }) {
        // The temporary pointer is gone after this line, so the reference stays valid because the
        // question holds the collection too.
        const ChoiceCollection& kept = *q->Choices();
        EXPECT_EQ(q->Choices().get(), &kept) << q->XMLType().toStdString();
        EXPECT_EQ(kept.Count(), 0);
    }
}

// What essay and fill-in share through their base: no choice list, a collection a caller added
// to replaced by a fresh empty one at the next read, nothing to match beyond their own fields,
// nothing written on the results page, in the skip logic or among the piped labels.
TEST_F(QuestionMembers, OpenQuestionsHaveNoChoicesAndWriteNoChoiceScripts)
{
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    auto fill = fillIn({ "Name" });
    for (OpenQuestion* q : { static_cast<OpenQuestion*>(essay.get()), static_cast<OpenQuestion*>(fill.get()) }) {
        const std::string type = q->XMLType().toStdString();
        EXPECT_EQ(q->ChoiceList(), nullptr) << type;
        // Held as a shared pointer, because the next call to Choices() replaces the collection.
        // While this one is alive its address cannot be reused, which makes the comparison of the
        // two pointers meaningful.
        const std::shared_ptr<ChoiceCollection> first = q->Choices();
        first->Add(std::make_shared<ChoiceResponse>());
        const std::shared_ptr<ChoiceCollection> second = q->Choices();
        EXPECT_NE(second.get(), first.get()) << type;
        EXPECT_EQ(second->Count(), 0) << type;
        EXPECT_EQ(first->Count(), 1) << type; // the caller keeps what it added

        // One list starts with an entry and the other empty, so both clearing and adding would be
        // noticed.
        QStringList exact { QStringLiteral("kept") };
        QStringList prefixes;
        EXPECT_TRUE(q->HeadingMatches(exact, prefixes)) << type;
        EXPECT_EQ(exact, QStringList { QStringLiteral("kept") }) << type;
        EXPECT_TRUE(prefixes.isEmpty()) << type;
        EXPECT_FALSE(q->IsDynamicQuestion()) << type;

        q->Properties()->Preselection = QStringLiteral("typed");
        q->ClearPreselection();
        EXPECT_TRUE(q->Properties()->Preselection.isEmpty()) << type;

        // The three writers share one buffer, so a single check at the end shows that none of them
        // wrote.
        CoreStringBuilder buffer;
        q->GenerateResultsPage(buffer, doc(), true);
        q->GenerateSkipLogic(buffer, doc());
        q->GeneratePipedLabels(buffer);
        EXPECT_TRUE(buffer.Text().isEmpty()) << type;
    }
    // An unreplaced piping placeholder is stored as the empty text, anything else as typed.
    EXPECT_EQ(essay->FieldValue(QStringLiteral("Q1"), QStringLiteral("%Q5_2%")), QString());
    // One percent sign at the end does not make a placeholder, so the text is kept.
    EXPECT_EQ(essay->FieldValue(QStringLiteral("Q1"), QStringLiteral("50%")), QStringLiteral("50%"));
}

// The question index lists what each class accepts instead of asking it: it must find what
// asking finds.
TEST_F(QuestionMembers, TheQuestionIndexFindsWhatEachClassAccepts)
{
    // Added first, because "Q1Specified_1" fits both this fill-in and the choose-one with heading
    // 1, and the earlier question must win.
    auto fill = fillIn({ "a" });
    fill->setHeading(QStringLiteral("1Specified")); // its XML heading looks like a specify field
    auto one = chooseOne({ "A" });
    one->setHeading(QStringLiteral("1"));
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("2"));
    auto many = chooseMany({ "B" });
    many->setHeading(QStringLiteral("3"));
    for (const std::shared_ptr<QuestionBase>& q :
        std::initializer_list<std::shared_ptr<QuestionBase>> { fill, one, essay, many })
        doc().AddQuestion(q);
    // Made after the questions are added, so that its lists can cover them.
    const QuestionFinder finder(doc());
    // The names mix upper and lower case, missing numbers, cut-off words such as "Q3Specifie" and
    // a heading that no question has. The index must agree with doc() on the misses as well as on
    // the hits.
    for (const char* name : { "Q1Specified_1", "q1specified2", "Q1SPECIFIED", "Q2Specified_1", "Q3specified_4",
             "Q3Specifie", "Q3", "q2", "Q4Specified", "Q1Spec" }) {
        EXPECT_EQ(finder.GetQuestion(name), doc().GetQuestion(name)) << name;
    }
    // Without the underscore this is not a field name of the fill-in, so the choose-one gets it as
    // a specify field.
    EXPECT_EQ(finder.GetQuestion("q1specified2"), one);
    EXPECT_EQ(finder.GetQuestion("Q1Specified_1"), fill); // its XML heading, and it comes first
    EXPECT_EQ(finder.GetQuestion("Q3specified_4"), many);
    EXPECT_EQ(finder.GetQuestion("Q2Specified_1"), nullptr); // an essay has no specify fields
}

TEST_F(QuestionMembers, DestinationsMatchingAndLookUp)
{
    auto one = chooseOne({ "A", "B", "C" });
    EXPECT_EQ(one->GetDestinations(), QStringList());
    one->Properties()->Destination = QStringLiteral("Q9");
    one->Choices()->Item(1)->Destination = QStringLiteral("Q9");
    one->Choices()->Item(3)->Destination = QStringLiteral("End");
    // The question's own destination comes first, then those of the choices in order. Duplicates
    // stay, and choice 2, which has none, leaves no gap.
    EXPECT_EQ(one->GetDestinations(), QStringList({ "Q9", "Q9", "End" }));
    // The two labels differ in case alone, which makes the look-ups below show whether case
    // counts.
    auto fill = fillIn({ "Yes", "YES" });
    EXPECT_EQ(fill->GetDestinations(), QStringList());
    fill->Properties()->Destination = QStringLiteral("End");
    EXPECT_EQ(fill->GetDestinations(), QStringList({ "End" }));

    // Case is ignored and the number is not checked against the choices: there are three, yet 7 is
    // accepted.
    EXPECT_TRUE(one->MatchesHeading(QStringLiteral("q5specified_7")));
    auto other = chooseMany({});
    // Heading 51 begins with the same digit as the 5 in the name, so a comparison of just the
    // first characters would match wrongly.
    other->setHeading(QStringLiteral("51"));
    EXPECT_FALSE(other->MatchesHeading(QStringLiteral("q5specified_7")));
    EXPECT_FALSE(fill->MatchesHeading(QStringLiteral("Q5Specified_1")));

    auto yes = chooseMany({ "No", "Yes" });
    EXPECT_EQ(yes->GetItemIndex(QStringLiteral("YES")), 2);
    // A fill-in compares labels exactly: "YES" skips "Yes" and finds field 2, and "yes" finds
    // none, which gives 0. The choose-many above finds "Yes" for "YES".
    EXPECT_EQ(fill->GetItemIndex(QStringLiteral("YES")), 2);
    EXPECT_EQ(fill->GetItemIndex(QStringLiteral("yes")), 0);
    EXPECT_EQ(yes->SubHeadingCount(), 2);
    // A single question stores one answer and so has no numbered columns, however many choices it
    // offers.
    EXPECT_EQ(one->SubHeadingCount(), 0);
    EXPECT_EQ(fill->SubHeadingCount(), 2);
    EXPECT_EQ(yes->GetCurrentChoice(QStringLiteral("Q5_2")), QStringLiteral("Yes"));
}

} // namespace
