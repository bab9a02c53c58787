// The readers of the older command format: answer lists of "^GET" lines, format settings, the
// older XML validation of fill-in fields and the specify fields of "^GET MULTITEXT" lines.
#include "QuestionsTestSupport.h"

#include "model/tests/ModelTestSupport.h"

using namespace QuestionsTest;

namespace {

// Feeds command strings of the older format to new questions and compares the choices, fields and
// settings that the readers leave on them. Two helpers flatten a question into a list of strings,
// so that one comparison covers the number, order and labels of its entries. The readers add to
// what a question already holds, so each table case starts from a new question. Cases that must
// change nothing are checked beside those that must, and a refused command is recognised by the
// report it leaves.
class LegacyCommands : public QuestionsFixture { };

// An entry reads "label/index", followed by ">destination" when there is one: a third choice
// "Maybe [Go to question 7]" becomes "Maybe/3>Q7".
QStringList labels(IQuestion& q)
{
    QStringList out;
    // Held while it is read: a question without choices gives a new collection on each read.
    const std::shared_ptr<ChoiceCollection> choices = q.Choices();
    for (const auto& entry : *choices)
        out.append(entry.item->Label + QLatin1Char('/') + QString::number(entry.item->Index)
            + (entry.item->Destination.isEmpty() ? QString() : QLatin1Char('>') + entry.item->Destination));
    return out;
}

// Fields are numbered from 1, so the loop runs up to and including FieldCount().
QStringList fieldLabels(QFillIn& q)
{
    QStringList out;
    for (int n = 1; n <= q.FieldCount(); ++n)
        out.append(q.Field(n)->Label);
    return out;
}

// A delimiter inside quotes does not split, so "No, never" stays one label. CHOICE-VALUE removes a
// leading number and keeps later ones: "2. No. 2" gives "No. 2". CHOICES leaves the number in the
// label, as "1. Red" shows.
TEST_F(LegacyCommands, AnswerListsOfGetLines)
{
    struct Case {
        const char* type;
        const char* command;
        const char* delimiter;
        QStringList expected;
    };
    // clang-format off
    const Case cases[] = {
        { "single", "^GET CHOICE \"Yes\", \"No, never\", \"Maybe [Go to question 7]\"", ", ",
          { "Yes/1", "No, never/2", "Maybe/3>Q7" } },
        { "single", "^GET CHOICE-VALUE \"1. Yes\", \"2. No\"", ", ", { "Yes/1", "No/2" } },
        { "single", "^GET CHOICE-VALUE \"Yes\", \"2. No. 2\"", ", ", { "Yes/1", "No. 2/2" } },
        { "multiple", "^GET CHOICES \"1. Red\", \"Blue [GO TO QUESTION 9]\"", ", ", { "1. Red/1", "Blue/2>Q9" } },
        { "multiple", "^GET CHOICES\t\"Red\"\t\"Blue\"", "\t", { "Red/1", "Blue/2" } },
        { "single", "^GET CHOICE", ", ", {} },
        { "textarea", "^GET QUOTE \"x\"", ", ", {} },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The type text decides the class. "textarea" gives a question without choices, so a QUOTE
        // line must leave its list empty.
        std::shared_ptr<QuestionBase> q = doc().QuestionFactory(QString::fromLatin1(c.type));
        q->ParseCommandString(QString::fromLatin1(c.command), QString::fromLatin1(c.delimiter));
        EXPECT_EQ(labels(*q), c.expected);
    }
}

TEST_F(LegacyCommands, FillInFieldsOfGetLines)
{
    // clang-format off
    const std::pair<const char*, QStringList> cases[] = {
        { "^GET VALUE", { "#" } },
        { "^GET\tVALUE", { "#" } },
        { "^GET MULTITEXT \"Age\", \"Name, first\"", { "Age", "Name, first" } },
        { "^GET MULTITEXT", {} },
    };
    // clang-format on
    for (const auto& [command, expected] : cases) {
        // The question is made as MULTITEXT in each case, also for the VALUE lines, so the word in
        // the command decides the fields: VALUE gives one field labelled "#".
        auto q = make<QFillIn>(QStringLiteral("MULTITEXT"));
        q->ParseCommandString(QString::fromLatin1(command), QString::fromLatin1(", "));
        EXPECT_EQ(fieldLabels(*q), expected) << command;
        // A new field must point back to the question that read it. The link is weak, hence
        // lock(); a field without a living parent would give null and fail here.
        for (int n = 1; n <= q->FieldCount(); ++n)
            EXPECT_EQ(q->Field(n)->Parent.lock().get(), static_cast<IQuestion*>(q.get()));
    }
    // The readers append; they never clear.
    auto q = fillIn({ "Old" });
    q->ParseCommandString(QStringLiteral("^GET VALUE"), QStringLiteral(", "));
    EXPECT_EQ(fieldLabels(*q), QStringList({ "Old", "#" }));
}

TEST_F(LegacyCommands, FormatCommands)
{
    auto essay = make<QEssay>(QStringLiteral("QUOTE"));
    TextDictionary size;
    // Four sizes of 60 become 4 rows of 60 columns; the bar at the end adds no fifth row.
    size.Add(QStringLiteral("SIZE"), QStringLiteral("\"60|60|60|60|\""));
    essay->ParseFormatCommands(size);
    EXPECT_EQ(essay->Rows, QStringLiteral("4"));
    EXPECT_EQ(essay->Cols, QStringLiteral("60"));

    auto fill = fillIn({ "A", "B", "C" });
    TextDictionary format;
    // The break stands in the second part, after field 2, so fields 1 and 2 share row 1 and field
    // 3 starts row 2.
    format.Add(QStringLiteral("BREAK"), QStringLiteral("|<BR>||"));
    // The quotes and the blanks around 10 must not disturb the number. The series names two sizes
    // for three fields.
    format.Add(QStringLiteral("SIZE"), QStringLiteral("\" 10 |30|\""));
    // This key differs from SIZE in case alone and must not be taken for it: the fields keep 10
    // and 30 instead of 99.
    format.Add(QStringLiteral("size"), QStringLiteral("99|99|99|"));
    fill->ParseFormatCommands(format);
    EXPECT_EQ(fill->Field(1)->Row, 1);
    EXPECT_EQ(fill->Field(2)->Row, 1);
    EXPECT_EQ(fill->Field(3)->Row, 2);
    EXPECT_EQ(fill->Field(1)->Size, 10);
    EXPECT_EQ(fill->Field(2)->Size, 30);
    EXPECT_EQ(fill->Field(3)->Size, 0); // beyond the series: empty
}

// TOPIC elements are paired with fields in document order, whatever their depth: the one inside X
// is the fourth and belongs to field 4.
TEST_F(LegacyCommands, LegacyValidationOfFillInFields)
{
    auto fill = fillIn({ "A", "B", "C", "D" });
    XmlDocument in;
    const XmlNode element = AnswersTest::parse(in,
        "<QUESTION><TOPIC validation=\"nummax\" max=\"99\" min=\"1\" required=\"True\"/>"
        "<TOPIC validation=\"chrmax\" max=\"40\"/>"
        "<TOPIC validation=\"zip\"/>"
        "<X><TOPIC validation=\"chrlen\" max=\"12.5\"/></X>"
        "<TOPIC validation=\"numeric\"/></QUESTION>");
    fill->SetLegacyValidation(element);
    const auto types = doc().InputTypes();
    // "nummax" is split into an input type, "float", and a validation, "range", with both bounds
    // kept as text.
    EXPECT_EQ(fill->Field(1)->InputType(), types->Item(QStringLiteral("float")));
    EXPECT_EQ(fill->Field(1)->Validation, QStringLiteral("range"));
    EXPECT_EQ(fill->Field(1)->Maximum, QStringLiteral("99"));
    EXPECT_EQ(fill->Field(1)->Minimum, QStringLiteral("1"));
    EXPECT_TRUE(fill->Field(1)->Required);
    // A "chrmax" topic is stored under the validation name "chrmin", with its limit in Maximum;
    // Minimum stays empty because the element has no min.
    EXPECT_EQ(fill->Field(2)->Maximum, QStringLiteral("40"));
    EXPECT_EQ(fill->Field(2)->Validation, QStringLiteral("chrmin"));
    EXPECT_EQ(fill->Field(2)->Minimum, QString());
    EXPECT_EQ(fill->Field(3)->Validation, QStringLiteral("zip"));
    EXPECT_EQ(fill->Field(3)->InputType(), types->Item(QStringLiteral("text")));
    EXPECT_EQ(fill->Field(4)->Maximum, QStringLiteral("12.5"));
    // The fifth TOPIC has no field: skipped.
    EXPECT_EQ(fill->FieldCount(), 4);
}

TEST_F(LegacyCommands, SpecifyFieldsOfMultitextLines)
{
    auto one = chooseOne({ "Yes", "Other", "Else, too" });
    // Quoted labels are matched with the choices regardless of case, and the new text field takes
    // the command's spelling: choice "Other" gets a field "OTHER". "Nothing" names no choice and
    // is passed over.
    one->AddSpecified(QStringLiteral("^GET MULTITEXT \"OTHER\", \"Nothing\", \"else, too\""));
    EXPECT_FALSE(one->Choices()->Item(1)->HasTextField());
    // Asserted, not just expected, because the next line reads through TextField and would crash
    // on null.
    ASSERT_TRUE(one->Choices()->Item(2)->HasTextField());
    EXPECT_EQ(one->Choices()->Item(2)->TextField->Label, QStringLiteral("OTHER"));
    ASSERT_TRUE(one->Choices()->Item(3)->HasTextField());
    EXPECT_EQ(one->Choices()->Item(3)->TextField->Label, QStringLiteral("else, too"));

    // Other lines change nothing; a MULTITEXT line without a double quote is reported.
    auto many = chooseMany({ "Other" });
    many->AddSpecified(QStringLiteral("^GET VALUE \"Other\""));
    EXPECT_FALSE(many->Choices()->Item(1)->HasTextField());
    const QString reports = ModelTest::reportsOf([&] { many->AddSpecified(QStringLiteral("^GET MULTITEXT Other")); });
    EXPECT_TRUE(reports.contains(QStringLiteral("AddSpecified"))) << reports.toStdString();
    EXPECT_FALSE(many->Choices()->Item(1)->HasTextField());
    // The essay and the fill-in ignore the call.
    auto fill = fillIn({ "Other" });
    // The label equals that of the existing field, so the count would show a field added twice.
    fill->AddSpecified(QStringLiteral("^GET MULTITEXT \"Other\""));
    EXPECT_EQ(fill->FieldCount(), 1);
}

} // namespace
