// The Question elements of the four classes: a fixture file of one element per class loads and
// saves again byte for byte, and the attributes with defaults read as the file format says when
// missing or empty.
#include "QuestionsTestSupport.h"

using namespace QuestionsTest;

namespace {

// Loads questions from Question elements, writes them again and compares fields or whole texts.
// Most questions come from the questionnaire's factory, which picks the class by type name and
// sets the parent; some come from the classes' own create(). The two ways start from different
// values: a fill-in loaded without includetotal has it true, while a newly created one has it
// false. A change to a default therefore has to be checked against both the loading and the
// creating tests.
class QuestionXml : public QuestionsFixture { };

TEST_F(QuestionXml, FixtureLoadsAndSavesByteEqual)
{
    const QByteArray bytes = AnswersTest::fixtureBytes(QStringLiteral("questions.xml"));
    XmlDocument in;
    const XmlNode root = AnswersTest::parse(in, bytes);
    // The comparison at the end covers the whole document, so the encoding and the root element
    // are rebuilt here to match the fixture and not only the questions.
    XmlDocument out = XML_NewDocument(QStringLiteral("windows-1252"));
    XmlNode outRoot = out.appendChild(out.createElement(QStringLiteral("Questions")));
    QStringList types;
    for (const XmlNode& element : root.childElements(QStringLiteral("Question"))) {
        const QString type = *element.attribute(QStringLiteral("type"));
        types.append(type);
        std::shared_ptr<QuestionBase> q = doc().QuestionFactory(type);
        ASSERT_TRUE(q);
        q->XmlLoad(element);
        // XmlNode makes the element with the out document but leaves it to the caller to attach
        // it, so the order in the result is the order of this loop.
        const XmlNode written = q->XmlNode(out);
        ASSERT_FALSE(written.isNull()) << type.toStdString();
        outRoot.appendChild(written);
    }
    // Without this check a fixture that had lost one of the classes would still load and save
    // equal.
    EXPECT_EQ(types, QStringList({ "single", "multiple", "textarea", "text" }));
    // Latin-1 turns each byte into exactly one character, so this stays a comparison of bytes
    // while a failure prints readable text.
    EXPECT_EQ(QString::fromLatin1(out.toBytes()), QString::fromLatin1(bytes));
}

TEST_F(QuestionXml, LoadedValues)
{
    XmlDocument in;
    const XmlNode root = AnswersTest::parse(in, AnswersTest::fixtureBytes(QStringLiteral("questions.xml")));
    const QList<XmlNode> elements = root.childElements(QStringLiteral("Question"));
    // The elements are taken by position below, in the order single, multiple, textarea, text, so
    // the test must stop here if one is missing.
    ASSERT_EQ(elements.size(), 4);

    auto one = make<QChooseOne>(QStringLiteral("single"));
    one->XmlLoad(elements.at(0));
    EXPECT_EQ(one->Heading(), QStringLiteral("1"));
    EXPECT_EQ(one->Body(), QStringLiteral("Do you & yours agree?"));
    EXPECT_EQ(one->Properties()->Appearance, QStringLiteral("combobox"));
    // The properties and the choice list must point back to this very question; the casts bring
    // both sides to the same pointer type.
    EXPECT_EQ(one->Properties()->Parent().get(), static_cast<IQuestion*>(one.get()));
    EXPECT_EQ(one->ChoiceList()->Parent.lock().get(), static_cast<IQuestion*>(one.get()));
    EXPECT_EQ(one->GetDestinations(), QStringList({ "Q4", "End" }));
    // marks() counts from 1, so this is the second choice.
    EXPECT_EQ(marks(*one), QList<int>({ 2 }));

    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->XmlLoad(elements.at(2));
    // An attribute that is present but empty stays empty; the default of 3 rows applies only when
    // the attribute is missing.
    EXPECT_EQ(essay->Rows, QString());
    EXPECT_EQ(essay->Cols, QStringLiteral("40"));

    auto fill = make<QFillIn>(QStringLiteral("text"));
    fill->XmlLoad(elements.at(3));
    EXPECT_FALSE(fill->IncludeTotal);
    EXPECT_EQ(fill->TotalLabel, QString());
    ASSERT_EQ(fill->FieldCount(), 2);
    EXPECT_EQ(fill->Field(1)->Label, QStringLiteral("Food"));
    EXPECT_EQ(fill->Field(1)->InputType(), doc().InputTypes()->Item(QStringLiteral("int")));
    EXPECT_EQ(fill->Field(2)->Parent.lock().get(), static_cast<IQuestion*>(fill.get()));
    EXPECT_EQ(fill->SubHeadingCount(), 2);
}

// Attributes missing or present but empty, on a minimal element of each type.
TEST_F(QuestionXml, MissingAndEmptyAttributes)
{
    // Each row fills all columns, but rows and cols are compared only for an essay and the two
    // total columns only for a fill-in; elsewhere they just hold the defaults. The heading is the
    // name without its leading Q: Q5 gives 5, while a name of 5 without the Q gives an empty
    // heading. An empty includetotal counts as true, but an empty totallabel stays empty.
    struct Case {
        const char* xml;
        const char* rows;
        const char* cols;
        bool includeTotal;
        const char* totalLabel;
        const char* heading;
        const char* appearance;
    };
    // clang-format off
    const Case cases[] = {
        { "<Question name=\"Q5\" type=\"textarea\"/>",                          "3", "62", true,  "Total", "5", "" },
        { "<Question name=\"Q5\" type=\"textarea\" rows=\"\" cols=\"\"/>",      "",  "",   true,  "Total", "5", "" },
        { "<Question name=\"5\" type=\"text\"/>",                               "3", "62", true,  "Total", "",  "" },
        { "<Question name=\"Q5\" type=\"text\" includetotal=\"\"/>",            "3", "62", true,  "Total", "5", "" },
        { "<Question name=\"Q5\" type=\"text\" totallabel=\"\"/>",              "3", "62", true,  "",      "5", "" },
        { "<Question name=\"Q5\" type=\"text\" includetotal=\"False\"/>",       "3", "62", false, "Total", "5", "" },
        { "<Question name=\"Q5\" type=\"single\"/>",                            "3", "62", true,  "Total", "5", "" },
        { "<Question name=\"Q5\" type=\"multiple\" appearance=\"list\"/>",      "3", "62", true,  "Total", "5", "list" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        XmlDocument in;
        const XmlNode element = AnswersTest::parse(in, c.xml);
        std::shared_ptr<QuestionBase> q = doc().QuestionFactory(*element.attribute(QStringLiteral("type")));
        ASSERT_TRUE(q);
        q->XmlLoad(element);
        EXPECT_EQ(q->Heading(), QString::fromLatin1(c.heading));
        EXPECT_EQ(q->Properties()->Appearance, QString::fromLatin1(c.appearance));
        if (auto essay = std::dynamic_pointer_cast<QEssay>(q)) {
            EXPECT_EQ(essay->Rows, QString::fromLatin1(c.rows));
            EXPECT_EQ(essay->Cols, QString::fromLatin1(c.cols));
        }
        if (auto fill = std::dynamic_pointer_cast<QFillIn>(q)) {
            EXPECT_EQ(fill->IncludeTotal, c.includeTotal);
            EXPECT_EQ(fill->TotalLabel, QString::fromLatin1(c.totalLabel));
        }
        // What was read is written back and reads the same again.
        XmlDocument out;
        const XmlNode again = q->XmlNode(out);
        // The copy is made from the type the question reports and loaded from what it wrote, so
        // both must again produce the same text.
        std::shared_ptr<QuestionBase> copy = doc().QuestionFactory(q->XMLType());
        copy->XmlLoad(again);
        EXPECT_EQ(AnswersTest::written(copy->XmlNode(out)), AnswersTest::written(q->XmlNode(out)));
    }
}

TEST_F(QuestionXml, NewQuestionsHaveTheirConstructorValues)
{
    auto one = QChooseOne::create();
    auto many = QChooseMany::create();
    auto essay = QEssay::create();
    auto fill = QFillIn::create();
    // A created question names its appearance, while one loaded without the attribute has it
    // empty, as the table above shows.
    EXPECT_EQ(one->Properties()->Appearance, QStringLiteral("radio"));
    EXPECT_EQ(many->Properties()->Appearance, QStringLiteral("checkbox"));
    EXPECT_EQ(one->ChoiceList()->Parent.lock().get(), static_cast<IQuestion*>(one.get()));
    EXPECT_EQ(many->Properties()->Parent().get(), static_cast<IQuestion*>(many.get()));
    EXPECT_EQ(essay->Rows, QStringLiteral("3"));
    EXPECT_EQ(essay->Cols, QStringLiteral("62"));
    EXPECT_FALSE(fill->IncludeTotal);
    EXPECT_EQ(fill->TotalLabel, QStringLiteral("Total"));
    EXPECT_EQ(fill->FieldCount(), 0);
    // An essay has no choice list at all, but a fill-in still answers Choices() with an empty
    // collection, so callers can count it without a null check.
    EXPECT_EQ(essay->ChoiceList(), nullptr);
    EXPECT_EQ(fill->Choices()->Count(), 0);
    EXPECT_EQ(one->Topics()->Count(), 0);
    // The same collection on every read, so callers add to the question's own fields.
    EXPECT_EQ(fill->Topics(), fill->Topics());
}

// Several names lead to one class, and the question reports the same type whichever name made it:
// CHOICE and CHOICE-VALUE both give single.
TEST_F(QuestionXml, RegisteredTypeNames)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        { "single", "single" }, { "CHOICE", "single" }, { "CHOICE-VALUE", "single" },
        { "multiple", "multiple" }, { "CHOICES", "multiple" }, { "MULTIPLE", "multiple" },
        { "text", "text" }, { "VALUE", "text" }, { "MULTITEXT", "text" },
        { "textarea", "textarea" }, { "QUOTE", "textarea" },
    };
    // clang-format on
    for (const auto& [name, type] : cases) {
        std::shared_ptr<QuestionBase> q = doc().QuestionFactory(QString::fromLatin1(name));
        ASSERT_TRUE(q) << name;
        EXPECT_EQ(q->XMLType(), QString::fromLatin1(type)) << name;
        EXPECT_EQ(q->Parent(), mDoc) << name;
    }
    // Names are matched with their case. MULTIPLE works only because it is registered beside
    // multiple, and Single has no maker.
    EXPECT_FALSE(QuestionRegistry::maker(QStringLiteral("Single")));
}

TEST_F(QuestionXml, EssayRefusesAChoiceList)
{
    auto essay = QEssay::create();
    // Setting a list raises an error instead of being ignored, in line with ChoiceList() being
    // null for an essay.
    EXPECT_EQ(TestEnv::errorOf([&] { essay->setChoiceList(std::make_shared<ChoiceList>()); }), 438);
}

} // namespace
