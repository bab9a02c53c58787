// The New Question view's rules over the real question classes: the checks in their order with
// their messages, titles and focus; the question built from typed lines (empty lines skipped, a
// "go to" suffix read as a skip destination, the text's lines joined by "<br />", the topics of
// the normal and the scanner-panel variant); the headings the questionnaire gives a long or a
// taken heading; the choices area of each type.
#include "matrix/tests/MatrixTestSupport.h"

#include "answers/TextResponse.h"
#include "appenv/ApplicationBranding.h"
#include "model/QuestionProperties.h"
#include "panerules/NewQuestionForm.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

namespace {

// The fixture adds nothing of its own. What these tests need from MatrixFixture is doc(), the
// questionnaire that questions are built for and added to.
class NewQuestionFormTest : public MatrixTest::MatrixFixture { };

// The defaults describe the normal variant with an empty choices box and a one-line text, so a
// case spells out only what it varies. The type is a plain int because -1 has to stand for a form
// on which no type was chosen.
NewQuestionInput form(const QString& heading, int type, const QString& choices = QString(), bool scanner = false,
    const QString& text = QStringLiteral("What do you think?"))
{
    NewQuestionInput in;
    in.heading = heading;
    in.type = type;
    in.choicesText = choices;
    in.scannerVariant = scanner;
    in.questionText = text;
    return in;
}

// Each case goes through NewQuestion_Check, which returns an empty optional for a form that passes
// and otherwise one refusal with message, title and focus. The case with neither heading nor type
// fixes the order of those two checks: it must give the heading's message.
TEST_F(NewQuestionFormTest, ChecksStopAtTheFirstFailureWithItsMessageTitleAndFocus)
{
    const QString base = appBranding().ProductNameBase;
    const QString longName = appBranding().ProductNameLong;
    // The title column can tell the refusals apart only when the two product names differ and the
    // short one is not empty. With other branding the comparisons below would prove nothing, so
    // the test stops here.
    ASSERT_FALSE(base.isEmpty());
    ASSERT_NE(base, longName);
    // The placeholder takes the heading as it was typed, so "Q 1" gives "Invalid Question Heading:
    // Q 1" and then the second line. The line break is part of the compared message.
    const QString invalid = QStringLiteral("Invalid Question Heading: %1\r\nQuestion headings may only contain "
                                           "characters A-Z and 0-9");
    struct Case {
        const char* what;
        NewQuestionInput in;
        QString message; // empty: the form passes
        QString title;
        // Cases that leave the focus out expect it to stay where it is. These are the refusals for
        // wrong characters and for a missing type; an empty heading or an empty choices box names
        // the field to go to.
        NewQuestionFocus focus = NewQuestionFocus::Unchanged;
    };
    // "Q1Specified" and "SPECIFIEDQ" hold only letters and digits and are still refused with the
    // character message, so the word is reserved at the start and at the end of a heading and in
    // either case. The choices box is tested for being empty, not for being blank: a single space
    // passes. The 24-letter heading passes too, as length is no matter for this check.
    const QList<Case> cases {
        { "empty heading", form("", NewChooseOne, "Red"), "Please specify a question heading.", base,
            NewQuestionFocus::Heading },
        // The heading is checked before the type, even without a type.
        { "empty heading, no type", form("", -1), "Please specify a question heading.", base,
            NewQuestionFocus::Heading },
        { "blank", form("Q 1", NewChooseOne, "Red"), invalid.arg("Q 1"), longName },
        { "hyphen", form("Q-1", NewEssay), invalid.arg("Q-1"), longName },
        { "accent", form(QStringLiteral("Q\u00e9"), NewEssay), invalid.arg(QStringLiteral("Q\u00e9")), longName },
        { "specified", form("Q1Specified", NewEssay), invalid.arg("Q1Specified"), longName },
        { "SPECIFIED", form("SPECIFIEDQ", NewEssay), invalid.arg("SPECIFIEDQ"), longName },
        { "choose one without choices", form("Q1", NewChooseOne), "Please enter at least one choice.", base,
            NewQuestionFocus::Choices },
        { "choose many without choices", form("Q1", NewChooseMany), "Please enter at least one choice.", base,
            NewQuestionFocus::Choices },
        { "fill in without topics", form("Q1", NewFillIn), "Please enter at least one topic.", base,
            NewQuestionFocus::Choices },
        { "no type", form("Q1", -1, "Red"), "Please choose a question type.", base },
        { "a scanner type outside the scanner variant", form("Q1", NewBarCode), "Please choose a question type.",
            base },
        // Passing forms.
        { "choose one", form("Q1", NewChooseOne, "Red"), "", "" },
        { "a line of blanks is a choice", form("Q1", NewChooseMany, " "), "", "" },
        { "scanner fill in needs no topics", form("Q1", NewFillIn, "", true), "", "" },
        { "essay without choices", form("Q1", NewEssay), "", "" },
        { "bar code", form("Q1", NewBarCode, "", true), "", "" },
        { "multiple shopper", form("Q1", NewMultipleShopper, "", true), "", "" },
        { "24 letters", form("ABCDEFGHIJKLMNOPQRSTUVWX", NewEssay), "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<NewQuestionRefusal> refusal = NewQuestion_Check(c.in);
        // An empty message marks a form that must pass. The loop has to move on here, because the
        // comparisons below read a refusal that such a form does not have. The message streamed
        // after the expectation is evaluated only when it fails, which is when there is a refusal
        // to read.
        if (c.message.isEmpty()) {
            EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->title, c.title);
        EXPECT_EQ(refusal->focus, c.focus);
    }
}

// A question flattened to plain strings, so that questions of different classes can be compared
// with one table of expected values.
struct Built {
    QString type;
    QString body;
    QStringList choices; // "index label -> destination"
    QStringList topics; // "row label"
    // Cases that omit this expect 0, the value of the ordinary types. The scanner types differ
    // from a plain fill-in here: they share the XML type "text" and are told apart by 1 for a bar
    // code, 2 for a single shopper and 3 for a multiple shopper.
    int acType = 0;
};

// Reads type, body, choices and properties through the base class; only the topics need the
// concrete class.
Built describe(QuestionBase& q)
{
    Built b;
    b.type = q.XMLType();
    b.body = q.Body();
    const auto choices = q.Choices();
    // The model's collections count from 1, so the loop runs up to and including Count().
    for (int n = 1; n <= choices->Count(); ++n) {
        const auto choice = choices->Item(n);
        // The label is joined untrimmed, which is how the test sees that blanks survive: a label
        // of two blanks with index 1 becomes "1" and three blanks, the first being the separator.
        // The arrow appears only with a destination, as in "1 Yes -> Q5".
        b.choices << QString::number(choice->Index) + u' ' + choice->Label
                + (choice->Destination.isEmpty() ? QString() : QStringLiteral(" -> ") + choice->Destination);
    }
    // For another class the cast gives null and the topics stay empty, which is what the choice
    // and essay cases expect.
    if (auto* fill = dynamic_cast<QFillIn*>(&q))
        for (int n = 1; n <= fill->FieldCount(); ++n)
            b.topics << QString::number(fill->Field(n)->Row) + u' ' + fill->Field(n)->Label;
    b.acType = q.Properties()->ACQuestionType;
    return b;
}

TEST_F(NewQuestionFormTest, TheQuestionIsBuiltFromTheTypedLines)
{
    struct Case {
        const char* what;
        NewQuestionInput in;
        Built expected;
    };
    // Numbering comes after the empty lines are dropped: "Red", an empty line and "Blue" give Blue
    // the index 2, not 3. In "Yes [Go to question 5]" the suffix leaves the label and becomes the
    // destination "Q5". Where a type has no use for the box, its content is ignored: the scanner
    // fill-in typed with Name and City still gets the one topic "topic".
    const QList<Case> cases {
        { "empty lines are skipped and the rest numbered", form("Q1", NewChooseOne, "Red\r\n\r\nBlue"),
            { "single", "What do you think?", { "1 Red", "2 Blue" }, {} } },
        { "a trailing line end adds nothing", form("Q1", NewChooseMany, "Red\nBlue\n"),
            { "multiple", "What do you think?", { "1 Red", "2 Blue" }, {} } },
        { "a go-to suffix becomes the destination", form("Q1", NewChooseOne, "Yes [Go to question 5]\r\nNo"),
            { "single", "What do you think?", { "1 Yes -> Q5", "2 No" }, {} } },
        { "lines of blanks are choices", form("Q1", NewChooseOne, "  \r\nA"),
            { "single", "What do you think?", { "1   ", "2 A" }, {} } },
        { "the text's lines are joined by a break",
            form("Q1", NewEssay, "", false, QStringLiteral("First line\r\nsecond line")),
            { "textarea", "First line<br />second line", {}, {} } },
        { "an essay ignores the choices box", form("Q1", NewEssay, "Red\r\nBlue"),
            { "textarea", "What do you think?", {}, {} } },
        { "fill in: one topic a line", form("Q1", NewFillIn, "Name\r\n\r\nCity"),
            { "text", "What do you think?", {}, { "1 Name", "2 City" } } },
        { "scanner fill in ignores the box", form("Q1", NewFillIn, "Name\r\nCity", true),
            { "text", "What do you think?", {}, { "1 topic" }, 0 } },
        { "bar code", form("Q1", NewBarCode, "", true), { "text", "What do you think?", {}, { "1 bar-code" }, 1 } },
        { "single shopper", form("Q1", NewSingleShopper, "", true),
            { "text", "What do you think?", {}, { "1 shopper" }, 2 } },
        { "multiple shopper", form("Q1", NewMultipleShopper, "x", true),
            { "text", "What do you think?", {}, { "1 shopper" }, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<QuestionBase> q = NewQuestion_Build(c.in, doc());
        // describe() dereferences the question, so a null result has to end the test here.
        ASSERT_TRUE(q);
        EXPECT_EQ(q->Heading(), "Q1");
        const Built b = describe(*q);
        EXPECT_EQ(b.type, c.expected.type);
        EXPECT_EQ(b.body, c.expected.body);
        EXPECT_EQ(b.choices, c.expected.choices);
        EXPECT_EQ(b.topics, c.expected.topics);
        EXPECT_EQ(b.acType, c.expected.acType);
    }
    // Nothing is built without a type the variant lists.
    EXPECT_FALSE(NewQuestion_Build(form("Q1", -1), doc()));
    // The same bar code type is built in the scanner cases above; without the scanner flag it is
    // not among the listed types and gives null.
    EXPECT_FALSE(NewQuestion_Build(form("Q1", NewBarCode), doc()));
    // Building takes the questionnaire as an argument but does not add to it. After all the builds
    // above it is still empty; adding is a separate step for the caller.
    EXPECT_EQ(doc().Questions()->Count(), 0);
}

TEST_F(NewQuestionFormTest, ALongOrTakenHeadingIsRenamedByTheQuestionnaire)
{
    auto first = NewQuestion_Build(form("Colour", NewChooseOne, "Red"), doc());
    doc().AddQuestion(first);
    auto again = NewQuestion_Build(form("Colour", NewChooseOne, "Blue"), doc());
    // The first question must already be in the questionnaire at this point, or the heading
    // "Colour" would not be taken.
    doc().AddQuestion(again);
    auto longOne = NewQuestion_Build(form("ABCDEFGHIJKLMNOPQRSTUVWX", NewEssay), doc());
    doc().AddQuestion(longOne);
    EXPECT_EQ(first->Heading(), "Colour");
    EXPECT_EQ(again->Heading(), "DuplicateHeading1");
    // This heading passes NewQuestion_Check in the first test, so a passing form does not
    // guarantee that the typed heading is kept. The number is 1 although DuplicateHeading1 is
    // already in use, so the two replacement names do not share a count.
    EXPECT_EQ(longOne->Heading(), "HeadingTooLong1");
}

TEST_F(NewQuestionFormTest, TheChoicesAreaFollowsTheType)
{
    struct Case {
        int type;
        bool scanner;
        NewQuestionChoicesArea area;
    };
    // The instructions are compared letter for letter, so a change of wording in the rule has to
    // be made here as well.
    const QString choices = QStringLiteral("(Type each choice on a seperate line)");
    const QString topics = QStringLiteral("(Type each topic on a seperate line)");
    // Fill-in is the type listed under both variants: it has a topics box in the normal one and
    // none in the scanner one. A disabled area is also expected to have an empty caption and empty
    // instructions, so that no text of the type chosen before remains.
    const QList<Case> cases {
        { NewChooseOne, false, { "Choices", choices, true } },
        { NewChooseMany, true, { "Choices", choices, true } },
        { NewFillIn, false, { "Topics", topics, true } },
        { NewFillIn, true, { "", "", false } },
        { NewEssay, false, { "", "", false } },
        { NewBarCode, true, { "", "", false } },
        { NewSingleShopper, true, { "", "", false } },
        { NewMultipleShopper, true, { "", "", false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.scanner ? " scanner" : ""));
        const NewQuestionChoicesArea area = NewQuestion_ChoicesArea(c.type, c.scanner);
        EXPECT_EQ(area.caption, c.area.caption);
        EXPECT_EQ(area.instructions, c.area.instructions);
        EXPECT_EQ(area.enabled, c.area.enabled);
    }
    EXPECT_EQ(NewQuestion_TypeNames(false).size(), 4);
    // value() gives an empty string for a position past the end, so a list that is too short fails
    // the comparison instead of reading out of range.
    EXPECT_EQ(NewQuestion_TypeNames(true).value(6), "Multiple Shopper");
}

} // namespace
