// The file elements of the answer elements: a fixture of every element kind reads and writes
// back byte for byte, and the forms a file may hold that are written differently (missing
// attributes, a choice without value, an input type without attributes) come back as the
// writer's defaults. Readers that meet a bad value report it and keep the rest.
#include "AnswersTestSupport.h"

#include "answers/GlossaryItem.h"
#include "answers/SurveyImage.h"
#include "answers/TextResponse.h"
#include "answers/TopicList.h"
#include "model/ChoiceCondition.h"
#include "model/tests/QuestionnaireServicesFake.h"

using namespace AnswersTest;
using ModelTest::reportsOf;

namespace {

// Picks the reading class by the element's tag name and lets that class write a new element into
// the caller's document, so that the tests can compare texts. A tag name without a branch fails
// the test and gives the null node; a new element kind in the fixture file therefore needs a
// branch in roundTrip.
class AnswersXmlTest : public AnswersFixture {
protected:
    // Reads the element as its class and writes it back (a Question element holds a choice list).
    XmlNode roundTrip(const XmlNode& element, XmlDocument& out)
    {
        const QString name = element.name();
        if (name == QLatin1String("Types")) {
            InputTypeManager types;
            types.XmlLoad(element);
            return types.XmlNode(out);
        }
        if (name == QLatin1String("TextField")) {
            TextResponse field;
            // The questionnaire is handed over because a text field takes its type object from
            // that questionnaire's input types, which the fixture's SetUp has filled with text,
            // password, int and float.
            field.XmlLoad(element, mDoc.get());
            return field.XmlNode(out);
        }
        if (name == QLatin1String("Question")) {
            // The list needs an owning question, and its XmlLoad takes the Question element and
            // finds the ChoiceList below it. The list writes just itself, so the Question around
            // it is made by hand, and other children of the input, such as a Body, do not come
            // back.
            const std::shared_ptr<ChoiceList> list = listOf();
            list->XmlLoad(element);
            XmlNode question = out.createElement(QStringLiteral("Question"));
            question.appendChild(list->XmlNode(out));
            return question;
        }
        if (name == QLatin1String("Image")) {
            SurveyImage image;
            image.XmlLoad(element);
            return image.XmlNode(out, false);
        }
        if (name == QLatin1String("GlossaryItem")) {
            GlossaryItem item;
            item.XmlLoad(element);
            return item.XmlNode(out);
        }
        if (name == QLatin1String("TopicList")) {
            TopicList topics;
            topics.XmlLoad(element);
            return topics.XmlNode(out);
        }
        ADD_FAILURE() << "no reader for " << name.toStdString();
        return {};
    }
};

TEST_F(AnswersXmlTest, EveryElementOfTheFixtureIsWrittenBackByteForByte)
{
    const QByteArray bytes = fixtureBytes(QStringLiteral("answers.xml"));
    XmlDocument in;
    const XmlNode root = parse(in, bytes);
    // The copy is built in a document from XML_NewDocument because the comparison covers the whole
    // file, including the declaration line that written() cuts off in the other tests.
    XmlDocument out = XML_NewDocument(QString());
    XmlNode copy = out.appendChild(out.createElement(QStringLiteral("Answers")));
    // The readers report a bad value and carry on, so equal bytes alone would not show that the
    // reading went smoothly. Collecting the reports around the whole loop and expecting none
    // closes that gap.
    const QString reports = reportsOf([&] {
        for (const XmlNode& child : root.childElements())
            copy.appendChild(roundTrip(child, out));
    });
    EXPECT_EQ(QString::fromLatin1(out.toBytes()), QString::fromLatin1(bytes));
    EXPECT_EQ(reports, QString());
}

// clang-format off
struct Normalised {
    // Goes into the failure message, as the cases share one assertion.
    const char* what;
    const char* in;
    const char* out;
};
// The expected texts spell out the writer's layout: CR LF line ends and two blanks per level, but
// no breaks inside an element that holds text. An empty or zero choice value counts as none: in
// the case with the choices A, B and C, B has an empty value and C has 0, and they come back as 2
// and 3, their positions.
const Normalised kNormalised[] = {
    { "an input type without attributes",
      "<Types><Category><InputType/></Category></Types>",
      "<Types>\r\n  <Category name=\"\">\r\n    <InputType xmltype=\"text\" description=\"Text\" expression=\"\"/>\r\n  </Category>\r\n</Types>" },
    { "a text field without attributes: empty limits, not 0 and 255",
      "<TextField>Name</TextField>",
      "<TextField row=\"0\" size=\"20\" xmltype=\"text\" validation=\"\" required=\"False\" min=\"\" max=\"\" TopicFirst=\"True\" preselection=\"\" dropdownfile=\"\" alignment=\"\">Name</TextField>" },
    { "empty number and Boolean attributes of a text field take the defaults",
      "<TextField row=\"\" size=\"\" required=\"\" TopicFirst=\"\" min=\"\">A</TextField>",
      "<TextField row=\"0\" size=\"20\" xmltype=\"text\" validation=\"\" required=\"False\" min=\"\" max=\"\" TopicFirst=\"True\" preselection=\"\" dropdownfile=\"\" alignment=\"\">A</TextField>" },
    { "the older type number is read as float",
      "<TextField xmltype=\"number\">A</TextField>",
      "<TextField row=\"0\" size=\"20\" xmltype=\"float\" validation=\"\" required=\"False\" min=\"\" max=\"\" TopicFirst=\"True\" preselection=\"\" dropdownfile=\"\" alignment=\"\">A</TextField>" },
    { "a type the questionnaire does not define is read as text",
      "<TextField xmltype=\"zipcode\">A</TextField>",
      "<TextField row=\"0\" size=\"20\" xmltype=\"text\" validation=\"\" required=\"False\" min=\"\" max=\"\" TopicFirst=\"True\" preselection=\"\" dropdownfile=\"\" alignment=\"\">A</TextField>" },
    { "choices without value are saved with their index; empty optional attributes are left out",
      "<Question><ChoiceList><Choice>A</Choice><Choice value=\"\" visibility=\"0\" destination=\"\" fixed=\"False\">B</Choice><Choice value=\"0\">C</Choice></ChoiceList></Question>",
      "<Question>\r\n  <ChoiceList cols=\"1\" layout=\"0\" showlabels=\"True\">\r\n    <Choice value=\"1\">A</Choice>\r\n    <Choice value=\"2\">B</Choice>\r\n    <Choice value=\"3\">C</Choice>\r\n  </ChoiceList>\r\n</Question>" },
    { "anchors are written before choices, the span always",
      "<Question><ChoiceList cols=\"\"><Choice value=\"4\">A</Choice><Anchor>Top</Anchor></ChoiceList></Question>",
      "<Question>\r\n  <ChoiceList cols=\"1\" layout=\"0\" showlabels=\"True\">\r\n    <Anchor span=\"0\">Top</Anchor>\r\n    <Choice value=\"4\">A</Choice>\r\n  </ChoiceList>\r\n</Question>" },
    { "the choice list may stand deeper in the question",
      "<Question><Body>x</Body><Answer><ChoiceList layout=\"1\"><Choice>A</Choice></ChoiceList></Answer></Question>",
      "<Question>\r\n  <ChoiceList cols=\"1\" layout=\"1\" showlabels=\"True\">\r\n    <Choice value=\"1\">A</Choice>\r\n  </ChoiceList>\r\n</Question>" },
    { "an image without attributes: no alternative text, no loop",
      "<Image/>",
      "<Image src=\"\" alt=\"\" alignment=\"\" border=\"0\" hspace=\"0\" vspace=\"0\" link=\"\" target=\"\" dynsrc=\"\" loopdelay=\"0\" loop=\"\" start=\"\"/>" },
    { "a topic list without attributes: width 20, wrap",
      "<TopicList><Topic>A</Topic><Other>x</Other><Topic/></TopicList>",
      "<TopicList width=\"20\" wrap=\"True\">\r\n  <Topic>A</Topic>\r\n  <Topic/>\r\n</TopicList>" },
    { "a glossary item without term",
      "<GlossaryItem>Definition<Image>x.gif</Image></GlossaryItem>",
      "<GlossaryItem term=\"\">Definition<Image>x.gif</Image></GlossaryItem>" },
};
// clang-format on

TEST_F(AnswersXmlTest, FormsTheWriterDoesNotProduceComeBackAsItsDefaults)
{
    for (const Normalised& c : kNormalised) {
        // Each case gets its own two documents, since a document holds a single root element and
        // nothing of one case may reach the next.
        XmlDocument in;
        XmlDocument out = XML_NewDocument(QString());
        const XmlNode element = parse(in, c.in);
        EXPECT_EQ(written(roundTrip(element, out)), QString::fromLatin1(c.out)) << c.what;
    }
}

TEST_F(AnswersXmlTest, AnchorsWithOneLabelAreAllKeptInOrder)
{
    XmlDocument in;
    const std::shared_ptr<ChoiceList> list = listOf();
    list->XmlLoad(parse(in,
        "<Question><ChoiceList><Anchor span=\"2\">Low</Anchor><Anchor>low</Anchor><Anchor>High</Anchor>"
        "</ChoiceList></Question>"));
    // Low and low count as the same key. The second anchor is not refused for that but stored
    // without a key, which is why key(2) is empty and it can be reached by position alone.
    // Positions count from 1.
    const AnchorList& anchors = *list->Anchors();
    ASSERT_EQ(anchors.Count(), 3);
    EXPECT_EQ(anchors.Item(1)->Label, QStringLiteral("Low"));
    EXPECT_EQ(anchors.Item(1)->span, 2);
    EXPECT_EQ(anchors.Item(2)->Label, QStringLiteral("low"));
    EXPECT_EQ(anchors.key(2), QString());
    // Compares the pointers: the lookup by label and the lookup by position must lead to the same
    // object, even with an anchor without key in between.
    EXPECT_EQ(anchors.Item(QStringLiteral("High")).get(), anchors.Item(3).get());
}

TEST_F(AnswersXmlTest, ChoicesAreKeyedByIndexAndTakeTheirParts)
{
    XmlDocument in;
    const std::shared_ptr<ChoiceList> list = listOf();
    list->XmlLoad(parse(in,
        "<Question><ChoiceList><Choice>A</Choice><Choice value=\"7\">B<Condition><Criteria heading=\"Q1\" "
        "expression=\"0\"/>"
        "</Condition><Condition/><TextField xmltype=\"int\">x</TextField><TextField>Other</TextField></Choice>"
        "</ChoiceList></Question>"));
    const ChoiceCollection& choices = *list->Choices();
    ASSERT_EQ(choices.Count(), 2);
    // The key comes from the position and not from the stored value: choice B has value 7, yet its
    // key is "2" and its Index is 2, while DbValue gives the 7.
    EXPECT_EQ(choices.key(2), QStringLiteral("2"));
    ChoiceResponse& b = *choices.Item(QStringLiteral("2"));
    EXPECT_EQ(b.Index, 2);
    EXPECT_EQ(b.DbValue(), 7);
    // The empty Condition element counts too. Having no criteria is no failure, unlike a criterion
    // that cannot be read.
    EXPECT_EQ(b.Conditions()->Count(), 2);
    EXPECT_EQ(b.Conditions()->Item(1)->Criteria().Item(1)->Heading, QStringLiteral("Q1"));
    ASSERT_TRUE(b.HasTextField());
    EXPECT_EQ(b.TextField->Label, QStringLiteral("Other")); // a later field replaces an earlier one
    EXPECT_TRUE(list->IsDynamic());
}

// A criterion without its expression (or with one that is no number) cannot be read: the
// condition holding it is left out with a report, and everything after it (the choice's other
// conditions and its field) is read, so that the next save keeps them.
TEST_F(AnswersXmlTest, AnUnreadableCriterionLeavesOutItsConditionOnly)
{
    XmlDocument in;
    const std::shared_ptr<ChoiceList> list = listOf();
    const QString reports = reportsOf([&] {
        // The first condition holds a good criterion, Q1, next to Q2, which has no expression, so
        // the condition goes as a whole and takes Q1 with it. Q3 has an expression that is no
        // number. That leaves the condition with Q4, which moves up to position 1.
        list->XmlLoad(parse(in,
            "<Question><ChoiceList><Choice>A"
            "<Condition><Criteria heading=\"Q1\" expression=\"0\" rule=\"1\"/>"
            "<Criteria heading=\"Q2\" value=\"3\"/></Condition>"
            "<Condition><Criteria heading=\"Q3\" expression=\"x\"/></Condition>"
            "<Condition><Criteria heading=\"Q4\" expression=\"2\" value=\"1\"/></Condition>"
            "<TextField>Other</TextField></Choice><Choice>B</Choice></ChoiceList></Question>"));
    });
    ASSERT_EQ(list->Choices()->Count(), 2);
    ChoiceResponse& a = *list->Choices()->Item(1);
    ASSERT_EQ(a.Conditions()->Count(), 1);
    EXPECT_EQ(a.Conditions()->Item(1)->Criteria().Item(1)->Heading, QStringLiteral("Q4"));
    EXPECT_EQ(a.Conditions()->Item(1)->Criteria().Item(1)->Expression, 2);
    ASSERT_TRUE(a.HasTextField());
    EXPECT_EQ(a.TextField->Label, QStringLiteral("Other"));
    // Counted, not just searched for, because each condition left out has to give its own report:
    // one for Q1 with Q2 and one for Q3.
    EXPECT_EQ(reports.count(QLatin1String("A condition of the choice \"A\" was left out")), 2) << reports.toStdString();

    XmlDocument out;
    // The list is written again to see what a save would hold. Finding Q1 there would mean that
    // half a condition had been kept, which would ask for something else than the author's
    // condition did. The local name hides the helper written() from here on.
    const QString written = list->XmlNode(out).xml();
    EXPECT_TRUE(written.contains(QLatin1String("heading=\"Q4\""))) << written.toStdString();
    EXPECT_FALSE(written.contains(QLatin1String("heading=\"Q1\"")));
}

TEST_F(AnswersXmlTest, TextFieldsOfOneQuestionnaireShareItsTypeObjects)
{
    XmlDocument in;
    TextResponse a;
    TextResponse b;
    TextResponse c;
    a.XmlLoad(parse(in, "<TextField xmltype=\"int\">A</TextField>"), mDoc.get());
    b.XmlLoad(parse(in, "<TextField xmltype=\"INT\">B</TextField>"), mDoc.get());
    c.XmlLoad(parse(in, "<TextField xmltype=\"nothing\">C</TextField>"), mDoc.get());
    // These checks compare pointers because the fields are meant to hold the questionnaire's own
    // type objects, not equal copies. The spelling INT finds the same object as int, and the
    // unknown name nothing ends at the object for text.
    EXPECT_EQ(a.InputType().get(), doc().InputTypes()->Item(QStringLiteral("int")).get());
    EXPECT_EQ(a.InputType().get(), b.InputType().get());
    EXPECT_EQ(c.InputType().get(), doc().InputTypes()->Item(QStringLiteral("text")).get());
    // N is the fieldcode that SetUp gives the int type, so the field's answer here comes from the
    // shared type object.
    EXPECT_EQ(a.FieldType(), QStringLiteral("N"));
    EXPECT_TRUE(a.IsNumericField());
    EXPECT_FALSE(a.IsTextualField());
}

TEST_F(AnswersXmlTest, InputTypeLookupFallsBackToText)
{
    const InputTypeManager& types = *doc().InputTypes();
    EXPECT_EQ(types.Item(QStringLiteral("password"))->Description, QStringLiteral("Password"));
    // The manager has no type called number and answers with text. Reading number as float, as one
    // of the cases in kNormalised expects, is therefore the work of the text field and not of this
    // lookup.
    EXPECT_EQ(types.Item(QStringLiteral("number"))->XMLType, QStringLiteral("text"));
    EXPECT_EQ(types.CategoryList().Count(), 2);
    EXPECT_EQ(types.CategoryList().Item(2)->Name, QStringLiteral("Numbers"));
    EXPECT_EQ(types.CategoryList().Item(2)->TypeCollection().Item(2)->XMLType, QStringLiteral("float"));

    InputTypeManager empty;
    // The fallback needs a text type to fall back to. In a manager that has loaded nothing, even
    // asking for text raises error 5.
    EXPECT_EQ(TestEnv::errorOf([&] { empty.Item(QStringLiteral("text")); }), 5);
}

// The reading of a Types element ends at a child that is not an element, and at a repeated type
// name; what was read before stays.
TEST_F(AnswersXmlTest, InputTypesStopAtACommentOrARepeatedName)
{
    // In the first case the comment ends the reading inside category A, so type b and category B
    // are both missing: one category with one type. In the third, the type name A repeats a, since
    // names are compared without regard to case, and b after it is not read.
    struct Case {
        const char* xml;
        int categories;
        // The number of types in the first category, which is the one all the cases look into.
        int types;
    };
    // clang-format off
    const Case cases[] = {
        { "<Types><Category name=\"A\"><InputType xmltype=\"a\"/><!-- x --><InputType xmltype=\"b\"/></Category>"
          "<Category name=\"B\"/></Types>", 1, 1 },
        { "<Types><Category name=\"A\"/><!-- x --><Category name=\"B\"/></Types>", 1, 0 },
        { "<Types><Category name=\"A\"><InputType xmltype=\"a\"/><InputType xmltype=\"A\"/>"
          "<InputType xmltype=\"b\"/></Category></Types>", 1, 1 },
        { "<Types><Category name=\"A\"/><Category name=\"a\"/><Category name=\"B\"/></Types>", 1, 0 },
    };
    // clang-format on
    for (const Case& c : cases) {
        XmlDocument in;
        const XmlNode element = parse(in, c.xml);
        InputTypeManager types;
        const QString reports = reportsOf([&] { types.XmlLoad(element); });
        // Only the first ten characters of a sample report are looked for, so the check does not
        // depend on the error number. The procedure name is checked on its own in the next step.
        EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("XmlLoad"), 0).left(10))) << c.xml;
        EXPECT_TRUE(reports.contains(QStringLiteral("'XmlLoad'"))) << c.xml << reports.toStdString();
        EXPECT_EQ(types.CategoryList().Count(), c.categories) << c.xml;
        // A category stays in the list even when the reading broke off inside it, so there is a
        // first one to look at in each case.
        EXPECT_EQ(types.CategoryList().Item(1)->TypeCollection().Count(), c.types) << c.xml;
    }
}

TEST_F(AnswersXmlTest, AFailingElementKeepsWhatItReadAndTheRestIsRead)
{
    XmlDocument in;
    const std::shared_ptr<ChoiceList> list = listOf();
    QString reports = reportsOf([&] {
        // Three bad values stand in one element: cols is no number, the value 99999 is too large
        // for a choice, and the first anchor's span is no number. Each has good content after it,
        // which shows how far a failure reaches.
        list->XmlLoad(parse(in,
            "<Question><ChoiceList cols=\"x\" layout=\"2\"><Choice>A</Choice><Choice value=\"99999\">B</Choice>"
            "<Choice>C</Choice><Anchor span=\"y\">Top</Anchor><Anchor>Bottom</Anchor></ChoiceList></Question>"));
    });
    EXPECT_TRUE(reports.contains(QStringLiteral("'ChoiceList.XmlLoad', 13,"))) << reports.toStdString();
    EXPECT_TRUE(reports.contains(QStringLiteral("'ChoiceList.XmlLoad', 6,"))) << reports.toStdString();
    EXPECT_EQ(list->Cols, 1);
    // The element asks for layout 2, but cols fails first and ends the reading of the attributes,
    // so Layout stays at its default.
    EXPECT_EQ(list->Layout, 0);
    ASSERT_EQ(list->Choices()->Count(), 3);
    // The choice with the bad value keeps its label and its place, so C is still the third.
    // Dropping B would move C to position 2 and change the code it is saved with.
    EXPECT_EQ(list->Choices()->Item(2)->Label, QStringLiteral("B"));
    EXPECT_EQ(list->Choices()->Item(3)->Label, QStringLiteral("C"));
    ASSERT_EQ(list->Anchors()->Count(), 2);
    EXPECT_EQ(list->Anchors()->Item(1)->Label, QStringLiteral("Top"));

    // A question without any ChoiceList is reported too and leaves the list empty but usable.
    const std::shared_ptr<ChoiceList> none = listOf();
    reports = reportsOf([&] { none->XmlLoad(parse(in, "<Question><Body/></Question>")); });
    EXPECT_TRUE(reports.contains(QStringLiteral("'ChoiceList.XmlLoad'"))) << reports.toStdString();
    EXPECT_EQ(none->Choices()->Count(), 0);

    TopicList topics;
    reports = reportsOf(
        [&] { topics.XmlLoad(parse(in, "<TopicList width=\"wide\" wrap=\"False\"><Topic>A</Topic></TopicList>")); });
    EXPECT_TRUE(reports.contains(QStringLiteral("'TopicList.XmlLoad', 13,"))) << reports.toStdString();
    EXPECT_EQ(topics.Width, 20);
    // True although the element says False: width is converted first, and its failure skips the
    // reading of wrap.
    EXPECT_TRUE(topics.Wrap);
    EXPECT_EQ(topics.Topics()->toStringList(), QStringList { QStringLiteral("A") });

    TextResponse field;
    reports = reportsOf(
        [&] { field.XmlLoad(parse(in, "<TextField row=\"3\" size=\"big\" min=\"1\">Label</TextField>"), mDoc.get()); });
    EXPECT_TRUE(reports.contains(QStringLiteral("'TextResponse.XmlLoad', 13,"))) << reports.toStdString();
    EXPECT_EQ(field.Label, QStringLiteral("Label"));
    // The row that did convert is kept, the size falls back to 20, and the label is read all the
    // same.
    EXPECT_EQ(field.Row, 3);
    EXPECT_EQ(field.Size, 20);
}

TEST_F(AnswersXmlTest, AFieldOutsideATypedQuestionnaireKeepsItsOwnType)
{
    XmlDocument in;
    const XmlNode element = parse(in, "<TextField xmltype=\"int\" min=\"1\">A</TextField>");
    TextResponse orphan;
    // A new field already has a type object. It is fetched before the load so that the check
    // afterwards can tell that the same object is still in place, not merely one of the same name.
    const auto own = orphan.InputType();
    QString reports = reportsOf([&] { orphan.XmlLoad(element, nullptr); });
    EXPECT_TRUE(reports.contains(QStringLiteral("'TextResponse.XmlLoad'"))) << reports.toStdString();
    EXPECT_EQ(orphan.InputType().get(), own.get());
    // The missing questionnaire costs the field its type lookup but not its other attributes.
    EXPECT_EQ(orphan.Minimum, QStringLiteral("1"));

    // This questionnaire never receives input types, unlike the one from SetUp. The lookup in it
    // is reported with 91, and the field stays at text although the element says int.
    Questionnaire untyped(ModelTest::testServices());
    TextResponse field;
    reports = reportsOf([&] { field.XmlLoad(element, &untyped); });
    EXPECT_TRUE(reports.contains(QStringLiteral("'TextResponse.XmlLoad', 91,"))) << reports.toStdString();
    EXPECT_EQ(field.XMLType(), QStringLiteral("text"));
}

} // namespace
