// The names of column groups and cells, and the look-ups from a response field name back to the
// group: one table of positions and headings, the cells of a multiple group, GetTableElement,
// FieldName, MatchesHeading and GetQuestionText.
#include "MatrixTestSupport.h"

using namespace MatrixTest;
using ModelTest::reportsOf;

namespace {

class Naming : public MatrixFixture { };

TEST_F(Naming, GroupNamesByPositionAndOwnHeading)
{
    struct Case {
        int position;
        const char* ownHeading; // set through Heading, without "Q"
        const char* xmlHeading;
        bool reported;
    };
    // clang-format off
    const Case cases[] = {
        { 1,   "",       "Q12_A",      false },
        { 26,  "",       "Q12_Z",      false },
        { 27,  "",       "Q12_AA",     false },
        { 53,  "",       "Q12_BA",     false },
        { 676, "",       "Q12_YZ",     false },
        { 2,   "12Left", "Q12Left_B",  false },
        // Positions without column letters end the name in "_", reported.
        { 677, "",       "Q12_",       true },
        { 0,   "",       "Q12_",       true },
    };
    // clang-format on
    auto m = matrix(QStringLiteral("12"));
    for (const Case& c : cases) {
        for (const auto& group : std::initializer_list<std::shared_ptr<TableElementCore>> {
                 choiceGroup(QStringLiteral("single"), { "Yes" }), textGroup() }) {
            group->setParent(m);
            group->setTableIndex(c.position);
            group->setHeading(QString::fromLatin1(c.ownHeading));
            QString name;
            const QString reports = reportsOf([&] { name = group->XmlHeading(); });
            EXPECT_EQ(name, QString::fromLatin1(c.xmlHeading)) << c.position << " " << group->XmlType().toStdString();
            EXPECT_EQ(reports.contains(QStringLiteral("Condition failure")), c.reported)
                << c.position << reports.toStdString();
        }
    }
}

TEST_F(Naming, OwnHeadingIsStoredWithItsQAndAnEmptyOneKeepsTheMatrixStem)
{
    auto m = matrix(QStringLiteral("12"));
    auto group = choiceGroup(QStringLiteral("single"), { "Yes" });
    m->AddTables(groups({ textGroup(), group }));
    group->setHeading(QStringLiteral("12Left"));
    EXPECT_EQ(group->Heading(), QStringLiteral("12Left"));
    EXPECT_EQ(group->storedHeading(), QStringLiteral("Q12Left"));
    XmlDocument out = XML_NewDocument(QString());
    EXPECT_TRUE(
        AnswersTest::written(group->XmlNode(out)).startsWith(QStringLiteral("<ChoiceTable heading=\"Q12Left\"")));
    // The empty heading is no heading: not a bare "Q" that every matrix's groups would share.
    group->setHeading(QString());
    EXPECT_EQ(group->Heading(), QString());
    EXPECT_EQ(group->XmlHeading(), QStringLiteral("Q12_B"));
    EXPECT_EQ(group->DescriptiveHeading(), QStringLiteral("12"));
}

TEST_F(Naming, CellsOfEachKindOfGroup)
{
    auto m = matrix(QStringLiteral("5"), { "Price", "Service", "Choice" });
    m->AddTables(groups({ choiceGroup(QStringLiteral("multiple"), { "a", "b", "c", "d" }),
        choiceGroup(QStringLiteral("single"), { "Yes", "No" }), textGroup() }));
    FieldCatalogue fields;
    m->AddFieldData(fields);
    QStringList names;
    for (const auto& entry : fields)
        names.append(entry.key);
    // 4 choices x 3 topics: topic 3, choice 2 is cell 10.
    QStringList want;
    for (int n = 1; n <= 12; ++n)
        want.append(QStringLiteral("Q5_A_%1").arg(n));
    want << "Q5_B_1"
         << "Q5_B_2"
         << "Q5_B_3"
         << "Q5_C_1"
         << "Q5_C_2"
         << "Q5_C_3";
    EXPECT_EQ(names, want);
    const auto multiple = std::dynamic_pointer_cast<ChoiceTable>(m->TableElements()->Item(1));
    EXPECT_EQ(fields.Item(QStringLiteral("Q5_A_10")).get(), multiple->Choices()->Item(2).get());
}

TEST_F(Naming, LookUpsFromAFieldName)
{
    auto m = matrix(QStringLiteral("5"), { "Price", "Service", "Choice" });
    auto a = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    auto b = choiceGroup(QStringLiteral("multiple"), { "x", "y", "z" });
    m->AddTables(groups({ a, b }));

    struct Case {
        const char* name;
        ITableElement* group;
        const char* fieldName;
    };
    // clang-format off
    const Case cases[] = {
        { "q5_b_2",  b.get(),  "Q5_B_2" },  // the column part ignores case
        { "Q5_B_12", b.get(),  "Q5_B_12" },
        { "Q5_B",    b.get(),  "Q5_B_0" },
        { "Q5",      a.get(),  "Q5_A_0" },  // the matrix itself stands for its first column
        { "Q5_7",    a.get(),  "Q5_A_7" },
        { "q5",      nullptr,  "" },        // that fallback compares exactly
        { "Q6_A_1",  nullptr,  "" },        // another question
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(m->GetTableElement(name).get(), c.group) << c.name;
        EXPECT_EQ(m->FieldName(name), QString::fromLatin1(c.fieldName)) << c.name;
    }
    EXPECT_TRUE(m->MatchesHeading(QStringLiteral("Q5_A")));
    EXPECT_FALSE(m->MatchesHeading(QStringLiteral("q5_a")));
    EXPECT_FALSE(m->MatchesHeading(QStringLiteral("Q5_A_1")));
    // A matrix without columns finds none.
    EXPECT_EQ(matrix(QStringLiteral("6"))->GetTableElement(QStringLiteral("Q6")), nullptr);
}

TEST_F(Naming, QuestionTextOfAField)
{
    auto m = matrix(QStringLiteral("5"), { "Price", "Service &amp; <b>care</b>", "Choice" });
    m->setBody(QStringLiteral("How do you <i>rate</i> us?"));
    auto empty = choiceGroup(QStringLiteral("multiple"), {});
    m->AddTables(groups({ choiceGroup(QStringLiteral("single"), { "Yes", "No" }),
        choiceGroup(QStringLiteral("multiple"), { "x", "y", "z" }), empty }));
    const QString text = QStringLiteral("How do you rate us?\r\n\r\n");
    EXPECT_EQ(m->GetQuestionText(QStringLiteral("Q5_A_2")), text + QStringLiteral("Service & care"));
    // Cell 7 of three choices per topic lies in topic 3.
    EXPECT_EQ(m->GetQuestionText(QStringLiteral("Q5_B_7")), text + QStringLiteral("Choice"));
    EXPECT_EQ(m->GetQuestionText(QStringLiteral("Q5_B_3")), text + QStringLiteral("Price"));

    struct Case {
        const char* name;
        int number;
    };
    // clang-format off
    const Case failures[] = {
        { "Q6_A_1", 91 }, // no column of this matrix
        { "Q5_C_1", 11 }, // a multiple column without choices: no division by zero
        { "Q5_A_9", 9 },  // no such topic
    };
    // clang-format on
    for (const Case& c : failures) {
        QString got = QStringLiteral("unset");
        const QString reports = reportsOf([&] { got = m->GetQuestionText(QString::fromLatin1(c.name)); });
        EXPECT_EQ(got, QString()) << c.name;
        EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("QMatrix.GetQuestionText"), c.number)))
            << c.name << reports.toStdString();
    }
}

TEST_F(Naming, DescriptiveHeading)
{
    auto m = matrix(QStringLiteral("5"));
    auto group = textGroup();
    m->AddTables(groups({ group }));
    EXPECT_EQ(group->DescriptiveHeading(), QStringLiteral("5"));
    group->setCategory(QStringLiteral("Overall <b>rating</b> &amp; more"));
    EXPECT_EQ(group->DescriptiveHeading(), QStringLiteral("5-Overall rating & more"));
}

} // namespace
