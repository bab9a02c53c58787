// The matrix's Question element: fixture files load and save again byte for byte, a new matrix
// writes its defaults, missing attributes read as the file format says, the children are read in
// order (groups numbered by position, older bare topics, other children passed over), and a bad
// value costs only itself.
#include "MatrixTestSupport.h"

using namespace MatrixTest;
using ModelTest::reportsOf;

namespace {

// Pins how a matrix's Question element is read and written, by running XmlLoad on parsed XML and
// checking the matrix, its saved bytes and the error reports. The two tests on fixture files go
// through the helpers here: loadAll turns the Question elements under a root into matrices, and
// saveAll puts their XmlNode output under a new root, so a load followed by a save can be compared
// with a file. The other loading tests parse a short literal into a matrix made with an empty
// heading, so the question number comes from the element's name. Where a value is bad, the load
// runs inside reportsOf, because XmlLoad reports it and carries on.
class MatrixXml : public MatrixFixture {
protected:
    // Each Question element of the fixture, loaded by a matrix made through the factory.
    QList<std::shared_ptr<QMatrix>> loadAll(XmlDocument& in, const QByteArray& bytes)
    {
        QList<std::shared_ptr<QMatrix>> loaded;
        const XmlNode root = AnswersTest::parse(in, bytes);
        for (const XmlNode& element : root.childElements(QStringLiteral("Question"))) {
            // The type attribute picks the class the factory makes, so a Question in a fixture
            // must carry one: its value is dereferenced before anything is loaded.
            auto m = make<QMatrix>(*element.attribute(QStringLiteral("type")));
            m->XmlLoad(element);
            loaded.append(m);
        }
        return loaded;
    }
    // The questions saved under a root of the name, as the file writer writes them.
    QByteArray saveAll(const QList<std::shared_ptr<QMatrix>>& matrices)
    {
        XmlDocument out = XML_NewDocument(QString());
        // The root's name is fixed, so a fixture can only compare equal if its own root is called
        // Questions.
        XmlNode root = out.appendChild(out.createElement(QStringLiteral("Questions")));
        for (const auto& m : matrices) {
            const XmlNode element = m->XmlNode(out);
            // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a
            // value and so do not compile in a function that returns one.
            EXPECT_FALSE(element.isNull());
            root.appendChild(element);
        }
        return out.toBytes();
    }
};

TEST_F(MatrixXml, FixtureLoadsAndSavesByteEqual)
{
    const QByteArray bytes = AnswersTest::fixtureBytes(QStringLiteral("matrix.xml"));
    XmlDocument in;
    const QList<std::shared_ptr<QMatrix>> loaded = loadAll(in, bytes);
    ASSERT_EQ(loaded.size(), 2);
    // Latin-1 maps each byte to one character, so comparing the strings compares the bytes,
    // whatever encoding the file uses. Attribute order, indentation and line ends therefore count
    // as well as the values.
    EXPECT_EQ(QString::fromLatin1(saveAll(loaded)), QString::fromLatin1(bytes));

    const QMatrix& m = *loaded.at(0);
    EXPECT_EQ(m.Heading(), QStringLiteral("5"));
    EXPECT_EQ(m.Border, 1);
    EXPECT_EQ(m.Rules, QStringLiteral("cols"));
    EXPECT_EQ(m.TopicCell, QStringLiteral("Item"));
    EXPECT_EQ(m.Width, QStringLiteral("80%"));
    EXPECT_EQ(m.RepeatCategories, 2);
    EXPECT_TRUE(m.IndicateOddEven);
    // A second, non-const reference to the same matrix: the cast to IQuestion* further down would
    // not compile from the const one.
    auto& first = *loaded.at(0);
    EXPECT_EQ(first.Topics()->Count(), 3);
    const TableElementList& tables = *first.TableElements();
    ASSERT_EQ(tables.Count(), 2);
    // Items are numbered from 1, and the casts check that the file's order was kept: the text
    // group first, the choice group second.
    auto text = std::dynamic_pointer_cast<TextTable>(tables.Item(1));
    auto choice = std::dynamic_pointer_cast<ChoiceTable>(tables.Item(2));
    ASSERT_TRUE(text && choice);
    EXPECT_EQ(text->TableIndex(), 1);
    EXPECT_EQ(text->Heading(), QStringLiteral("5Left"));
    // The name is "Q", the group's own heading, "_" and the letter of its position: "5Left" at
    // position 1 gives Q5Left_A. The choice group at position 2 falls back on the matrix's heading
    // 5 and gives Q5_B.
    EXPECT_EQ(text->XmlHeading(), QStringLiteral("Q5Left_A"));
    ASSERT_TRUE(text->TextField);
    // The text field's parent is the matrix, not the group that holds the field. Parent is a weak
    // pointer, so it has to be locked first, and the addresses are compared as IQuestion pointers.
    EXPECT_EQ(text->TextField->Parent.lock().get(), static_cast<IQuestion*>(&first));
    EXPECT_EQ(choice->TableIndex(), 2);
    EXPECT_EQ(choice->XmlHeading(), QStringLiteral("Q5_B"));
    EXPECT_EQ(choice->Category(), QStringLiteral("Overall <b>rating</b>"));
    // The category keeps its markup when read back, but the descriptive heading drops it: "5", "-"
    // and the plain text "Overall rating".
    EXPECT_EQ(choice->DescriptiveHeading(), QStringLiteral("5-Overall rating"));
    EXPECT_EQ(choice->Anchors()->Count(), 2);
    EXPECT_EQ(choice->Choices()->Count(), 3);
    // The stored value is independent of the position: the third choice holds -1, not 3.
    EXPECT_EQ(choice->Choices()->Item(3)->DbValue(), -1);
}

TEST_F(MatrixXml, OlderFileWithBareTopicsSavesInTheCurrentForm)
{
    XmlDocument in;
    const QList<std::shared_ptr<QMatrix>> loaded
        = loadAll(in, AnswersTest::fixtureBytes(QStringLiteral("matrix-bare-topics.xml")));
    ASSERT_EQ(loaded.size(), 1);
    const auto topics = loaded.at(0)->Topics();
    ASSERT_EQ(topics->Count(), 2);
    EXPECT_EQ(topics->Item(1).toString(), QStringLiteral("Food"));
    // An empty topic still takes its place in the list. Dropping it would move the topics after
    // it, and cell names are numbered by topic.
    EXPECT_EQ(topics->Item(2).toString(), QString());
    // The save is compared with a second fixture, since the older form is read but not written
    // back.
    EXPECT_EQ(QString::fromLatin1(saveAll(loaded)),
        QString::fromLatin1(AnswersTest::fixtureBytes(QStringLiteral("matrix-bare-topics-saved.xml"))));
}

TEST_F(MatrixXml, NewMatrixWritesItsDefaultsAndAnEmptyElementReadsThemBack)
{
    auto fresh = matrix(QStringLiteral("7"));
    XmlDocument out = XML_NewDocument(QString());
    const XmlNode written = fresh->XmlNode(out);
    ASSERT_FALSE(written.isNull());
    // The first section keeps the start tag up to its ">", the second drops everything through the
    // symbol attribute. What remains is the matrix's own table settings, so attributes written
    // before them do not matter here.
    EXPECT_EQ(AnswersTest::written(written).section(u'>', 0, 0).section(QStringLiteral("symbol=\"\" "), 1),
        QStringLiteral("alignment=\"\" border=\"0\" rules=\"none\" topiccell=\"\" width=\"\" cellpadding=\"3\" "
                       "cellspacing=\"0\" repeatcategories=\"0\" indicateoddeven=\"False\""));

    XmlDocument in;
    auto loaded = matrix(QString());
    loaded->XmlLoad(AnswersTest::parse(in, "<Question name=\"Q7\" type=\"matrix\">Text</Question>"));
    EXPECT_EQ(loaded->Border, 0);
    EXPECT_EQ(loaded->Rules, QStringLiteral("none"));
    EXPECT_EQ(loaded->CellPadding, 3);
    EXPECT_EQ(loaded->CellSpacing, 0);
    EXPECT_EQ(loaded->RepeatCategories, 0);
    // The one setting here where absence differs from the default of a new matrix: a new one
    // writes "False", but a missing attribute reads as true. Leaving the attribute out when saving
    // would therefore turn the setting on at the next load.
    EXPECT_TRUE(loaded->IndicateOddEven);
    EXPECT_EQ(loaded->TableElements()->Count(), 0);
}

TEST_F(MatrixXml, AttributesMissingEmptyOrBad)
{
    // Expected values after one load. Empty numbers and flags take their defaults without a
    // report, while an empty rules stays empty instead of becoming "none". In the third row border
    // "x" falls back to 0 and is reported, yet the rules and cellpadding "5" beside it are still
    // read.
    struct Case {
        const char* attributes;
        int border;
        const char* rules;
        int padding;
        bool oddEven;
        bool reported;
    };
    // clang-format off
    const Case cases[] = {
        { "border=\"\" rules=\"\" cellpadding=\"\" indicateoddeven=\"\"", 0, "",     3, true,  false },
        { "border=\"2\" cellpadding=\"0\" indicateoddeven=\"False\"",     2, "none", 0, false, false },
        { "border=\"x\" rules=\"all\" cellpadding=\"5\"",                 0, "all",  5, true,  true },
        { "border=\"99999\" indicateoddeven=\"maybe\"",                   0, "none", 3, true,  true },
    };
    // clang-format on
    for (const Case& c : cases) {
        XmlDocument in;
        const QByteArray xml = QByteArray("<Question name=\"Q7\" type=\"matrix\" ") + c.attributes
            + "><TopicList width=\"20\" wrap=\"True\"><Topic>Food</Topic></TopicList>"
              "<TextTable heading=\"\" layout=\"0\" width=\"0\" wrap=\"True\"/></Question>";
        auto m = matrix(QString());
        const QString reports = reportsOf([&] { m->XmlLoad(AnswersTest::parse(in, xml)); });
        EXPECT_EQ(m->Border, c.border) << c.attributes;
        EXPECT_EQ(m->Rules, QString::fromLatin1(c.rules)) << c.attributes;
        EXPECT_EQ(m->CellPadding, c.padding) << c.attributes;
        EXPECT_EQ(m->IndicateOddEven, c.oddEven) << c.attributes;
        // The quotes around the name tie the check to reports raised by the matrix's own XmlLoad;
        // a report from another procedure does not count.
        EXPECT_EQ(reports.contains(QStringLiteral("'QMatrix.XmlLoad'")), c.reported) << c.attributes;
        // A bad table setting never costs the topics or the columns.
        EXPECT_EQ(m->Topics()->Count(), 1) << c.attributes;
        EXPECT_EQ(m->TableElements()->Count(), 1) << c.attributes;
    }
}

TEST_F(MatrixXml, ChildrenAreReadInOrderAndOthersPassedOver)
{
    XmlDocument in;
    auto m = matrix(QString());
    const QString reports = reportsOf([&] {
        m->XmlLoad(AnswersTest::parse(in,
            "<Question name=\"Q5\" type=\"matrix\">Rate<TopicList><Topic>A</Topic></TopicList>"
            "<TextTable><TextField>Why</TextField></TextTable><Comment>note</Comment><Topic>B</Topic>"
            "<ChoiceTable xmltype=\"multiple\"><Choice>Yes</Choice></ChoiceTable></Question>"));
    });
    EXPECT_FALSE(reports.contains(QStringLiteral("QMatrix"))) << reports.toStdString();
    const TableElementList& tables = *m->TableElements();
    ASSERT_EQ(tables.Count(), 2);
    EXPECT_EQ(tables.Item(1)->XmlType(), QStringLiteral("text"));
    // Only column groups advance the position: the Comment and the bare Topic between the two
    // tables are not counted, so the choice group gets 2 and the letter B.
    EXPECT_EQ(tables.Item(1)->TableIndex(), 1);
    EXPECT_EQ(tables.Item(2)->XmlType(), QStringLiteral("multiple"));
    EXPECT_EQ(tables.Item(2)->TableIndex(), 2);
    EXPECT_EQ(tables.Item(2)->XmlHeading(), QStringLiteral("Q5_B"));
    // The bare Topic B, found after a column group, joins the same list as A from the TopicList
    // element.
    EXPECT_EQ(m->Topics()->items(), QVariantList({ "A", "B" }));

    // Loading adds to what the matrix holds.
    m->XmlLoad(AnswersTest::parse(in, "<Question name=\"Q5\" type=\"matrix\"><TextTable/></Question>"));
    EXPECT_EQ(m->TableElements()->Count(), 3);
}

TEST_F(MatrixXml, ChoiceGroupDefaultsAndKind)
{
    XmlDocument in;
    auto m = matrix(QString());
    m->XmlLoad(AnswersTest::parse(in,
        "<Question name=\"Q5\" type=\"matrix\"><ChoiceTable/><ChoiceTable xmltype=\"multiple\"/>"
        "<TextTable/></Question>"));
    const TableElementList& tables = *m->TableElements();
    ASSERT_EQ(tables.Count(), 3);
    auto bare = std::dynamic_pointer_cast<ChoiceTable>(tables.Item(1));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->XmlType(), QStringLiteral("single"));
    EXPECT_EQ(bare->Appearance(), QStringLiteral("radio"));
    EXPECT_TRUE(bare->ShowChoices);
    EXPECT_TRUE(bare->Wrap());
    EXPECT_EQ(bare->Layout(), 0);
    EXPECT_EQ(bare->Width(), 0);
    EXPECT_EQ(bare->Heading(), QString());
    // The stored appearance is kept: the kind read from the file does not make it "checkbox".
    EXPECT_EQ(tables.Item(2)->Appearance(), QStringLiteral("radio"));
    // Set in code, the multiple kind makes check boxes, and a later "single" keeps them.
    auto group = std::make_shared<ChoiceTable>();
    // The order of the setter calls matters: choosing "multiple" changes the appearance as a side
    // effect, and going back to "single" does not undo it.
    group->setXmlType(QStringLiteral("multiple"));
    EXPECT_EQ(group->Appearance(), QStringLiteral("checkbox"));
    group->setXmlType(QStringLiteral("single"));
    EXPECT_EQ(group->Appearance(), QStringLiteral("checkbox"));

    // A text group without a text field is still written, so the matrix around it is saved.
    XmlDocument out = XML_NewDocument(QString());
    const XmlNode written = m->XmlNode(out);
    ASSERT_FALSE(written.isNull());
    EXPECT_TRUE(AnswersTest::written(written).contains(
        QStringLiteral("<TextTable heading=\"\" layout=\"0\" width=\"0\" wrap=\"True\"/>")))
        << AnswersTest::written(written).toStdString();
}

TEST_F(MatrixXml, ABadGroupValueCostsOnlyItself)
{
    // Each group holds bad attributes next to good children. The choices and textField columns are
    // checked only for the kind of group they belong to, so the 0 and the false in the other rows
    // are fillers.
    struct Case {
        const char* group;
        const char* procedure;
        int choices;
        bool textField;
    };
    // clang-format off
    const Case cases[] = {
        { "<ChoiceTable layout=\"x\"><Choice value=\"x\">A</Choice><Choice value=\"2\">B</Choice></ChoiceTable>",
          "ChoiceTable.XmlLoad", 2, false },
        { "<ChoiceTable showlabels=\"maybe\"><Anchor span=\"many\">Low</Anchor><Choice>A</Choice></ChoiceTable>",
          "ChoiceTable.XmlLoad", 1, false },
        { "<TextTable width=\"big\" wrap=\"no\"><TextField>Why</TextField></TextTable>",
          "TextTable.XmlLoad", 0, true },
    };
    // clang-format on
    for (const Case& c : cases) {
        XmlDocument in;
        auto m = matrix(QString());
        // The topic before the group and the empty TextTable after it show that the load neither
        // loses what it has read nor stops at the bad group: two groups and one topic are
        // expected.
        const QByteArray xml
            = QByteArray("<Question name=\"Q5\" type=\"matrix\"><TopicList><Topic>A</Topic></TopicList>") + c.group
            + "<TextTable/></Question>";
        const QString reports = reportsOf([&] { m->XmlLoad(AnswersTest::parse(in, xml)); });
        EXPECT_TRUE(reports.contains(QLatin1Char('\'') + QString::fromLatin1(c.procedure) + QLatin1Char('\'')))
            << c.group << reports.toStdString();
        ASSERT_EQ(m->TableElements()->Count(), 2) << c.group;
        EXPECT_EQ(m->Topics()->Count(), 1) << c.group;
        const auto group = m->TableElements()->Item(1);
        // A layout of "x" and a width of "big" both end as 0, the same value a missing attribute
        // gives.
        EXPECT_EQ(group->Layout(), 0) << c.group;
        EXPECT_EQ(group->Width(), 0) << c.group;
        if (auto choices = std::dynamic_pointer_cast<ChoiceTable>(group)) {
            EXPECT_EQ(choices->Choices()->Count(), c.choices) << c.group;
        }
        if (auto text = std::dynamic_pointer_cast<TextTable>(group)) {
            EXPECT_EQ(text->TextField != nullptr, c.textField) << c.group;
        }
    }
}

TEST_F(MatrixXml, EqualAnchorLabelsAndChoiceTextsAreAllKept)
{
    XmlDocument in;
    auto m = matrix(QString());
    m->XmlLoad(AnswersTest::parse(in,
        "<Question name=\"Q5\" type=\"matrix\"><ChoiceTable><Anchor span=\"1\">&amp;nbsp;</Anchor>"
        "<Anchor span=\"1\">&amp;nbsp;</Anchor><Anchor span=\"1\"/><Anchor span=\"1\"/>"
        "<Choice value=\"1\">Low</Choice><Choice value=\"2\">High</Choice></ChoiceTable></Question>"));
    auto group = std::dynamic_pointer_cast<ChoiceTable>(m->TableElements()->Item(1));
    ASSERT_TRUE(group);
    // The escaped text parses to the label "&nbsp;" twice, and two more anchors have no label at
    // all: 2 + 2 = 4. A list that used the label as a unique key would lose some of them and shift
    // the spans over the choices.
    EXPECT_EQ(group->Anchors()->Count(), 4);
    EXPECT_EQ(group->Choices()->Count(), 2);

    // Two equal texts on an older command line are two choices.
    auto older = choiceGroup(QStringLiteral("single"), { "Same", "Same", "Other" });
    EXPECT_EQ(older->Choices()->Count(), 3);
    // The second "Same" has its own index 2, so it is told apart from the first by position, not
    // by text.
    EXPECT_EQ(older->Choices()->Item(2)->Index, 2);
}

TEST_F(MatrixXml, TextGroupRefusesKindAndAppearance)
{
    TextTable group;
    // errorOf hands back the error number raised by the call, so the refusal is checked by its
    // code.
    EXPECT_EQ(TestEnv::errorOf([&] { group.setXmlType(QStringLiteral("single")); }), TableElementCore::kNotImplemented);
    EXPECT_EQ(
        TestEnv::errorOf([&] { group.setAppearance(QStringLiteral("radio")); }), TableElementCore::kNotImplemented);
    // The refused calls leave no trace: kind and appearance are both still "text".
    EXPECT_EQ(group.XmlType(), QStringLiteral("text"));
    EXPECT_EQ(group.Appearance(), QStringLiteral("text"));
    auto m = matrix(QStringLiteral("5"));
    // A matrix takes no choice list of its own, since choices belong to its column groups.
    EXPECT_EQ(
        TestEnv::errorOf([&] { m->setChoiceList(std::make_shared<ChoiceList>()); }), TableElementCore::kNotImplemented);
}

} // namespace
