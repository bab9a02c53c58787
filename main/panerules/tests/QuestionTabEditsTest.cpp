// The question tab's writes over a code-built questionnaire of the real question classes: one
// question or every question the type filter admits, the rules of each question class, the
// choose-many validation list, the allocation total and the destination.
#include "matrix/tests/MatrixTestSupport.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "panerules/QuestionTabEdits.h"
#include "questions/QEssay.h"

namespace {

using QuestionsTest::marks;

// Tests call survey() before they touch the question pointers, which are null until then. all()
// aims an edit at the All row and of() at one question, both over the same document, so a test can
// write through the edit and read the result from the pointers.
class QuestionTabEditsTest : public MatrixTest::MatrixFixture {
protected:
    // Returns the question under its own class, so survey() can keep a typed pointer to the very
    // object that the document holds.
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // Two choose-one questions, a choose-many, two fill-ins, an essay and a matrix.
    void survey()
    {
        // Each heading is one digit equal to the question's position, so a string such as "36"
        // names the third and the sixth question. The order matters too: two questions with a
        // choice list stand before the first fill-in, which the test of a failure halfway relies
        // on.
        one1 = added(chooseOne({ "Yes", "No" }), QStringLiteral("1"));
        many = added(chooseMany({ "A", "B", "C" }), QStringLiteral("2"));
        fill1 = added(fillIn({ "Name", "Town" }), QStringLiteral("3"));
        essay = added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("4"));
        table = added(matrix(QStringLiteral("5"), { "Price" }), QStringLiteral("5"));
        fill2 = added(fillIn({ "Age" }), QStringLiteral("6"));
        one2 = added(chooseOne({ "Red", "Blue" }), QStringLiteral("7"));
    }
    // A null question selects the All row, where the filter picks the questions by type; an empty
    // filter admits all of them.
    QuestionTabEdits all(const QString& filter) { return QuestionTabEdits(doc(), nullptr, filter); }
    QuestionTabEdits of(const std::shared_ptr<IQuestion>& q) { return QuestionTabEdits(doc(), q, QString()); }
    // The headings of the questions the test reads, in order.
    QString headingsWhere(const std::function<bool(IQuestion&)>& test)
    {
        QString out;
        const auto& questions = doc().Questions();
        // The questions are numbered from 1, so the loop runs up to and including Count().
        for (int i = 1; i <= questions->Count(); ++i)
            if (test(*questions->Item(i)))
                out += questions->Item(i)->Heading();
        return out;
    }

    // The document shares ownership of these questions. A further call of survey() points them at
    // new ones, which then have none of the settings that an earlier case wrote.
    std::shared_ptr<QChooseOne> one1, one2;
    std::shared_ptr<QChooseMany> many;
    std::shared_ptr<QFillIn> fill1, fill2;
    std::shared_ptr<QEssay> essay;
    std::shared_ptr<QMatrix> table;
};

// For n choices, n at least 1, the list has n "At Least" entries, then n - 1 "At Most" and n - 1
// "Exactly" entries that both start at two. That makes 3n - 2: 7 entries for three choices and 31
// for eleven.
TEST(QuestionTabRulesTest, ChooseManyValidationsCountTheChoicesInWordsUpToTenThenInDigits)
{
    EXPECT_TRUE(ChooseManyValidations(0).isEmpty());
    EXPECT_EQ(ChooseManyValidations(1), QStringList { "Choose At Least One Choice" });
    EXPECT_EQ(ChooseManyValidations(3),
        QStringList({ "Choose At Least One Choice", "Choose At Least Two Choices", "Choose At Least Three Choices",
            "Choose At Most Two Choices", "Choose At Most Three Choices", "Choose Exactly Two Choices",
            "Choose Exactly Three Choices" }));
    // Eleven is the smallest count that leaves the number words, so this list shows both
    // spellings. Its "At Least" entries take indexes 0 to 10, "At Most" 11 to 20 and "Exactly" 21
    // to 30.
    const QStringList eleven = ChooseManyValidations(11);
    // The size is asserted, not just expected, because the lines below index up to 30 and a
    // shorter list would be read past its end.
    ASSERT_EQ(eleven.size(), 31);
    EXPECT_EQ(eleven.at(9), QStringLiteral("Choose At Least Ten Choices"));
    EXPECT_EQ(eleven.at(10), QStringLiteral("Choose At Least 11 Choices"));
    EXPECT_EQ(eleven.at(20), QStringLiteral("Choose At Most 11 Choices"));
    EXPECT_EQ(eleven.at(30), QStringLiteral("Choose Exactly 11 Choices"));
}

// The result has three states: an empty optional tells the caller to leave the stored value alone,
// which a plain false could not be told apart from.
TEST(QuestionTabRulesTest, AMixedBoxWritesNothingAndATickedOrClearedOneItsValue)
{
    EXPECT_EQ(QuestionTab_BoxValue(PaneTick::Checked), std::optional<bool>(true));
    EXPECT_EQ(QuestionTab_BoxValue(PaneTick::Unchecked), std::optional<bool>(false));
    EXPECT_EQ(QuestionTab_BoxValue(PaneTick::Grayed), std::nullopt);
}

TEST(QuestionTabRulesTest, AllocationTotalIsANumberInTheCLocaleAndTheStoredOneIsNotCheckedAgain)
{
    using A = AllocationTotalInput::Action;
    // The expected total is filled in for Store alone; the other three actions come with an empty
    // one.
    struct Case {
        QString typed;
        QString stored;
        A action;
        QString total;
    };
    // Empty text is put back while blanks alone are refused. A comma is refused both as a
    // thousands mark ("1,000") and as a decimal mark ("12,5"). Blanks around a number are dropped
    // before it is stored, so " 75 " becomes "75", and a negative total is accepted.
    const Case cases[] = {
        { "", "100", A::PutBack, "" },
        { "abc", "100", A::Refuse, "" },
        { "1,000", "100", A::Refuse, "" },
        { "12,5", "100", A::Refuse, "" },
        { "-", "100", A::Refuse, "" },
        { "   ", "100", A::Refuse, "" },
        { "150", "100", A::Store, "150" },
        { " 75 ", "100", A::Store, "75" },
        { "12.5", "", A::Store, "12.5" },
        { "-20", "100", A::Store, "-20" },
        { "100", "100", A::Unchanged, "" },
        // A stored total that is no number (a hand-edited file), shown again: no second message.
        { "x", "x", A::Unchanged, "" },
    };
    for (const Case& c : cases) {
        // Typed text equal to the stored total has to be recognised before the number check: "x"
        // over a stored "x" is Unchanged, while "abc" over "100" is Refuse.
        const AllocationTotalInput in = QuestionTab_AllocationInput(c.typed, c.stored);
        EXPECT_EQ(in.action, c.action) << c.typed.toStdString();
        EXPECT_EQ(in.total, c.total) << c.typed.toStdString();
    }
}

TEST(QuestionTabRulesTest, TheFirstDestinationMeansTheNextQuestionExceptInTheScannerVariant)
{
    // Position 0 with the flag false gives an empty destination and drops the text "Q2". With the
    // flag true the same position keeps its text, as the later positions do either way.
    EXPECT_EQ(QuestionTab_DestinationOf(0, QStringLiteral("Q2"), false), QString());
    EXPECT_EQ(QuestionTab_DestinationOf(2, QStringLiteral("Q4"), false), QStringLiteral("Q4"));
    EXPECT_EQ(QuestionTab_DestinationOf(3, QStringLiteral("End"), false), QStringLiteral("End"));
    EXPECT_EQ(QuestionTab_DestinationOf(0, QStringLiteral("Q2"), true), QStringLiteral("Q2"));
    EXPECT_EQ(QuestionTab_DestinationOf(1, QStringLiteral("Q0"), true), QStringLiteral("Q0"));
}

TEST_F(QuestionTabEditsTest, AllQuestionsModeWritesEveryQuestionTheFilterAdmits)
{
    // Each case pairs an edit with a predicate that reads the value back from the questions, so a
    // question written by mistake shows up as an extra digit in the headings.
    struct Case {
        const char* what;
        QString filter;
        std::function<void(QuestionTabEdits&)> edit;
        std::function<bool(IQuestion&)> written;
        QString expected; // the headings whose value the edit set
    };
    const auto props = [](IQuestion& q) { return q.Properties(); };
    // The predicates run over all seven questions, including those without a choice list. For
    // these -1 stands in, which equals no layout position and avoids a null dereference.
    const auto layoutOf = [](IQuestion& q) { return q.ChoiceList() ? q.ChoiceList()->Layout : -1; };
    // "text" reaches questions 3 and 6, "single" 1 and 7, "multiple" 2, "textarea" 4 and "matrix"
    // 5. The last two cases pass a filter that excludes fill-ins and still expect "36". The Same
    // Screen predicate also asks for the type, since a layout of 0 on another question could match
    // as well.
    const Case cases[] = {
        { "required, fill-in questions", "text", [](QuestionTabEdits& e) { e.setBox(QuestionTabBox::Required, true); },
            [&](IQuestion& q) { return props(q)->Required(); }, "36" },
        { "reverse order, matrices", "matrix",
            [](QuestionTabEdits& e) { e.setBox(QuestionTabBox::ReverseOrder, true); },
            [&](IQuestion& q) { return props(q)->ReverseChoices; }, "5" },
        { "hidden question, every type", "", [](QuestionTabEdits& e) { e.setBox(QuestionTabBox::HideQuestion, true); },
            [&](IQuestion& q) { return props(q)->HideQuestion; }, "1234567" },
        { "hidden heading, essays", "textarea",
            [](QuestionTabEdits& e) { e.setBox(QuestionTabBox::HideHeading, true); },
            [&](IQuestion& q) { return props(q)->HideHeading; }, "4" },
        { "required on specifies, choose-many", "multiple",
            [](QuestionTabEdits& e) { e.setBox(QuestionTabBox::RequireSpecifies, true); },
            [&](IQuestion& q) { return props(q)->RequireSpecifies; }, "2" },
        { "layout Columns, choose-one", "single", [](QuestionTabEdits& e) { e.setLayout(1); },
            [&](IQuestion& q) { return layoutOf(q) == 1; }, "17" },
        { "layout Same Screen, fill-in", "text", [](QuestionTabEdits& e) { e.setLayout(0); },
            [&](IQuestion& q) { return q.XMLType() == QLatin1String("text") && props(q)->Layout == 0; }, "36" },
        { "columns, choose-one", "single", [](QuestionTabEdits& e) { e.setColumns(QStringLiteral("3")); },
            [](IQuestion& q) { return q.ChoiceList() && q.ChoiceList()->Cols == 3; }, "17" },
        { "input type, choose-one", "single", [](QuestionTabEdits& e) { e.setInputType(QStringLiteral("List Box")); },
            [&](IQuestion& q) { return props(q)->Appearance == QLatin1String("list"); }, "17" },
        { "running total, every fill-in whatever the filter", "single",
            [](QuestionTabEdits& e) { e.setRunningTotal(true); },
            [](IQuestion& q) {
                // The cast gives null for the other question classes, so they count as not
                // written.
                auto* f = dynamic_cast<QFillIn*>(&q);
                return f && f->IncludeTotal;
            },
            "36" },
        { "total label, every fill-in whatever the filter", "matrix",
            [](QuestionTabEdits& e) { e.setTotalLabel(QStringLiteral("Sum")); },
            [](IQuestion& q) {
                auto* f = dynamic_cast<QFillIn*>(&q);
                return f && f->TotalLabel == QLatin1String("Sum");
            },
            "36" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the clearing, the second case would find fourteen questions, with the values of
        // the first case still among them.
        doc().Questions()->Clear();
        survey();
        // The fill-in questions start on "Different Screens", so that "Same Screen" shows.
        fill1->Properties()->Layout = 1;
        fill2->Properties()->Layout = 1;
        // Cleared after the setup, so the check at the end of the case sees the mark made by the
        // edit and not one left by building the questions.
        doc().IsDirty = false;
        QuestionTabEdits edits = all(c.filter);
        c.edit(edits);
        EXPECT_EQ(headingsWhere(c.written), c.expected);
        // Headings are one character long, so the length of the expected string is also the number
        // of questions written: 2 for "36".
        EXPECT_EQ(edits.written(), c.expected.size());
        EXPECT_TRUE(doc().IsDirty);
    }
}

TEST_F(QuestionTabEditsTest, RequiredFromTheAllRowSetsEveryFieldOfTheFillInQuestions)
{
    survey();
    all(QStringLiteral("text")).setBox(QuestionTabBox::Required, true);
    // Fields are numbered from 1. Looking at them one by one catches an edit that marks just the
    // first field of a question.
    for (const auto& f : { fill1, fill2 })
        for (int n = 1; n <= f->FieldCount(); ++n)
            EXPECT_TRUE(f->Field(n)->Required) << f->Heading().toStdString() << n;
    EXPECT_FALSE(one1->Properties()->Required());
}

TEST_F(QuestionTabEditsTest, AFailureInTheMiddleKeepsTheEarlierWritesAndTheQuestionnaireMarkedChanged)
{
    survey();
    // Every type admitted: the third question, a fill-in, has no choice list to lay out.
    QuestionTabEdits edits = all(QString());
    // The questions are written in document order: 1 and 2 take the layout, 3 throws, and 7 is
    // never reached although it could have taken it.
    try {
        edits.setLayout(2);
        ADD_FAILURE() << "the fill-in question took a choice layout";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_EQ(one1->ChoiceList()->Layout, 2);
    EXPECT_EQ(many->ChoiceList()->Layout, 2);
    // Still the layout it started with, which shows that the loop stopped at the failure and did
    // not skip over it.
    EXPECT_EQ(one2->ChoiceList()->Layout, 0);
    EXPECT_EQ(edits.written(), 2);
    // The mark must survive the exception, because two questions already differ from what they
    // were before the call.
    EXPECT_TRUE(doc().IsDirty);
}

TEST_F(QuestionTabEditsTest, ALayoutOtherThanListClearsRandomize)
{
    survey();
    for (int position : { 0, 1, 2, 3 }) {
        // Set again in every pass, since position 1 clears it; otherwise positions 2 and 3 would
        // pass without having cleared anything.
        one1->Properties()->Randomize = true;
        of(one1).setLayout(position);
        EXPECT_EQ(one1->ChoiceList()->Layout, position);
        EXPECT_EQ(one1->Properties()->Randomize, position == 0) << position;
    }
    // A fill-in question stores its screen layout and keeps its choices' order setting.
    fill1->Properties()->Randomize = true;
    // Position 1 cleared the setting on the choose-one question above; on a fill-in it must not.
    of(fill1).setLayout(1);
    EXPECT_EQ(fill1->Properties()->Layout, 1);
    EXPECT_TRUE(fill1->Properties()->Randomize);
}

TEST_F(QuestionTabEditsTest, ColumnsAreAWholeSixteenBitNumberAndAnEmptyBoxStoresNothing)
{
    survey();
    one1->ChoiceList()->Cols = 4;
    doc().IsDirty = false;
    QuestionTabEdits edits = of(one1);
    // An empty box is neither an error nor a zero: the 4 columns stay and the questionnaire is not
    // marked changed.
    edits.setColumns(QString());
    EXPECT_EQ(one1->ChoiceList()->Cols, 4);
    EXPECT_FALSE(doc().IsDirty);
    edits.setColumns(QStringLiteral("2"));
    EXPECT_EQ(one1->ChoiceList()->Cols, 2);
    // 40000 is a whole number but lies above 32767, the largest signed 16-bit value, so it fails
    // with a different error number than text that is no whole number, such as "two" or "1.5".
    for (const auto& [text, error] : { std::pair { "40000", 6 }, std::pair { "two", 13 }, std::pair { "1.5", 13 } }) {
        try {
            edits.setColumns(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), error) << text;
        }
    }
    // The last good value is still there, so the three refused texts stored nothing before they
    // threw.
    EXPECT_EQ(one1->ChoiceList()->Cols, 2);
}

TEST_F(QuestionTabEditsTest, CustomStoresTheValidationOfTheQuestionsClass)
{
    survey();
    struct Case {
        std::shared_ptr<IQuestion> question;
        QString ticked;
        bool fillIn;
        bool button;
    };
    // One tick stores a different text for each kind of question. The choose-many question starts
    // with the first entry of its own validation list. The button stays disabled for the fill-in
    // and the matrix, and the fillIn flag is true for the fill-in alone.
    const Case cases[] = {
        { fill1, "allocation", true, false },
        { table, "ranked", false, false },
        { many, "Choose At Least One Choice", false, true },
        { essay, "Custom Validation...", false, true },
        { one1, "Custom Validation...", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question->Heading().toStdString());
        doc().IsDirty = false;
        CustomCheckResult r = of(c.question).setCustom(true);
        EXPECT_EQ(c.question->Properties()->Validation, c.ticked);
        EXPECT_EQ(r.fillIn, c.fillIn);
        EXPECT_EQ(r.buttonEnabled, c.button);
        EXPECT_TRUE(doc().IsDirty);
        // Clearing works alike for all five: the validation becomes empty and the button is
        // disabled.
        r = of(c.question).setCustom(false);
        EXPECT_EQ(c.question->Properties()->Validation, QString());
        EXPECT_FALSE(r.buttonEnabled);
    }
}

TEST_F(QuestionTabEditsTest, AllocationMakesEveryFieldANumberAlignedRightAndAsksForATotalOnlyWithoutOne)
{
    survey();
    // fill1 has no total yet, so the result asks for a default one.
    CustomCheckResult r = of(fill1).setCustom(true);
    EXPECT_TRUE(r.needsDefaultTotal);
    for (int n = 1; n <= fill1->FieldCount(); ++n) {
        EXPECT_EQ(fill1->Field(n)->InputType()->XMLType, QStringLiteral("float")) << n;
        EXPECT_EQ(fill1->Field(n)->alignment, QStringLiteral("Right")) << n;
    }
    // Clearing keeps the fields' type and alignment.
    of(fill1).setCustom(false);
    EXPECT_EQ(fill1->Field(1)->InputType()->XMLType, QStringLiteral("float"));
    // The total is stored before the box is ticked. The tick must then neither ask for another nor
    // replace the 50.
    fill2->Properties()->ForcedTotal = QStringLiteral("50");
    r = of(fill2).setCustom(true);
    EXPECT_FALSE(r.needsDefaultTotal);
    EXPECT_EQ(fill2->Properties()->ForcedTotal, QStringLiteral("50"));
}

TEST_F(QuestionTabEditsTest, TheChooseManyListCountsOnlyTheShownChoices)
{
    survey();
    many->ChoiceList()->AddChoice(QStringLiteral("D"), 4);
    // Takes the fourth choice out of the shown ones. Counted, it would make the list 3 * 4 - 2 =
    // 10 entries long instead of 7.
    many->Choices()->Item(4)->Visibility = 1;
    EXPECT_EQ(of(many).chooseManyValidations(),
        QStringList({ "Choose At Least One Choice", "Choose At Least Two Choices", "Choose At Least Three Choices",
            "Choose At Most Two Choices", "Choose At Most Three Choices", "Choose Exactly Two Choices",
            "Choose Exactly Three Choices" }));
    // A choose-one question has choices as well, but gets an empty list.
    EXPECT_TRUE(of(one1).chooseManyValidations().isEmpty());
}

TEST_F(QuestionTabEditsTest, CaptionsAndSymbolsStoreNothingForNoneAndBlanksAndKeepATypedText)
{
    survey();
    struct Case {
        QString shown;
        QString stored;
    };
    // "(None)" is matched as a whole text: another entry in brackets, such as "(Click here for
    // choices)", is stored as it stands.
    const Case cases[] = { { "(None)", "" }, { "   ", "" }, { "", "" },
        { "(Click here for choices)", "(Click here for choices)" }, { "kg", "kg" }, { "$", "$" } };
    for (const Case& c : cases) {
        of(one1).setCaption(c.shown);
        EXPECT_EQ(one1->Properties()->ListCaption(), c.stored) << c.shown.toStdString();
        of(fill1).setSymbol(c.shown);
        EXPECT_EQ(fill1->Properties()->Symbol, c.stored) << c.shown.toStdString();
    }
}

TEST_F(QuestionTabEditsTest, OneQuestionsOwnSettingsAreWrittenIntoItAlone)
{
    survey();
    // Choices are numbered from 1, which leaves 0 free to mean that no choice is preselected.
    of(one1).setPreselectedChoice(2);
    EXPECT_EQ(marks(*one1), QList<int> { 2 });
    of(one1).setPreselectedChoice(0);
    EXPECT_TRUE(marks(*one1).isEmpty());
    of(essay).setPreselectedText(QStringLiteral("None so far"));
    EXPECT_EQ(essay->Properties()->Preselection, QStringLiteral("None so far"));
    of(one1).setDestination(QStringLiteral("End"));
    EXPECT_EQ(one1->Properties()->Destination, QStringLiteral("End"));
    of(one1).setScannerType(3);
    EXPECT_EQ(one1->Properties()->ACQuestionType, 3);
    of(one1).setBox(QuestionTabBox::Randomize, true);
    EXPECT_TRUE(one1->Properties()->Randomize);
    EXPECT_FALSE(one2->Properties()->Randomize);
    of(fill1).setAllocationTotal(QStringLiteral("200"));
    // Read through a new edit object, so the value must come from the question and not from the
    // object that wrote it.
    EXPECT_EQ(of(fill1).allocationTotal(), QStringLiteral("200"));
    of(many).setValidation(QStringLiteral("Choose Exactly Two Choices"));
    EXPECT_EQ(of(many).validation(), QStringLiteral("Choose Exactly Two Choices"));
    of(one1).setBox(QuestionTabBox::Required, true);
    // Looks through the whole questionnaire, so it also shows that none of the edits above made
    // another question required.
    EXPECT_EQ(headingsWhere([](IQuestion& q) { return q.Properties()->Required(); }), QStringLiteral("1"));

    // From the All row these edit no question.
    doc().IsDirty = false;
    try {
        // The empty filter admits every question, and still this edit needs one given question: it
        // throws and leaves the questionnaire unmarked.
        all(QString()).setCaption(QStringLiteral("x"));
        ADD_FAILURE() << "a caption was written without a question";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_FALSE(doc().IsDirty);
}

} // namespace
