// How the shared question members behave for a matrix, its registration under its type names,
// and the older command format: the ^GET DROPDOWN line, the TAB form of older databases and the
// LEFTHEADING and RIGHTHEADING format commands.
#include "MatrixTestSupport.h"

using namespace MatrixTest;
using ModelTest::reportsOf;

namespace {

// The first tests look at a matrix as the factory makes it and at the members it shares with other
// questions. The later ones feed it old command text: ParseCommandString builds one single-choice
// group and the topics from a line, and ParseFormatCommands then works on groups that already
// exist, so the groups must be added first. A command that asks for more than there is gets
// reported under the name of the parsing method, and the tests check what the matrix holds
// afterwards.
class MatrixMembers : public MatrixFixture { };

TEST_F(MatrixMembers, RegisteredUnderItsTypeNamesWithTheNewMatrixValues)
{
    // The older names lead to the same class and do not survive in it: XMLType is "matrix"
    // whichever name was used.
    for (const char* type : { "matrix", "DROPDOWN", "DROP-VALUE" }) {
        auto m = make<QMatrix>(QString::fromLatin1(type));
        ASSERT_TRUE(m) << type;
        EXPECT_EQ(m->XMLType(), QStringLiteral("matrix"));
        EXPECT_EQ(m->Rules, QStringLiteral("none"));
        EXPECT_EQ(m->Border, 0);
        EXPECT_EQ(m->CellPadding, 3);
        EXPECT_FALSE(m->IndicateOddEven);
        EXPECT_EQ(m->Properties()->Parent().get(), static_cast<IQuestion*>(m.get()));
    }
}

TEST_F(MatrixMembers, QuestionMembers)
{
    auto m = matrix(QStringLiteral("5"), { "a", "b" });
    m->AddTables(groups({ choiceGroup(QStringLiteral("single"), { "Yes", "No" }) }));
    EXPECT_EQ(m->XmlHeading(), QStringLiteral("Q5"));
    EXPECT_EQ(m->DbHeading(), QStringLiteral("Q5"));
    // The choices belong to the column groups, so the matrix itself has none although its group
    // offers Yes and No. For the same reason GetItemIndex finds no "Yes" and returns 0.
    EXPECT_EQ(m->Choices()->Count(), 0);
    EXPECT_EQ(m->Choices(), m->Choices()); // one collection, which a caller may keep
    EXPECT_EQ(m->ChoiceList(), nullptr);
    EXPECT_EQ(m->GetItemIndex(QStringLiteral("Yes")), 0);
    EXPECT_EQ(m->SubHeadingCount(), 2);
    EXPECT_EQ(m->GetDestinations(), QStringList());
    CoreStringBuilder buffer;
    m->GenerateSkipLogic(buffer, doc());
    EXPECT_EQ(buffer.Text(), QString());

    // Topics are the topic list's, shared.
    auto topics = std::make_shared<CoreCollection>();
    topics->Add(QStringLiteral("x"));
    m->setTopics(topics);
    // The given collection itself is taken over, not a copy, and the topic list hands out the same
    // one.
    EXPECT_EQ(m->Topics(), topics);
    EXPECT_EQ(m->TopicList()->Topics(), topics);
}

TEST_F(MatrixMembers, DropDownCommandLine)
{
    // The number in the line says how many of the following entries are choices; the rest are
    // topics. With 2, "1. Yes" and "2. No" are choices, "Food" and "Service" topics. DROP-VALUE
    // also removes the leading "1. " from a label, DROPDOWN keeps it. A delimiter inside quotes
    // does not split, and angle brackets are escaped. The TAB form starts with the heading and has
    // no quotes.
    struct Case {
        const char* line;
        const char* delimiter;
        QStringList choices;
        QStringList topics;
    };
    // clang-format off
    const Case cases[] = {
        { "^GET DROPDOWN 2, \"1. Yes\", \"2. No\", \"Food\", \"Service\"", ", ",
          { "1. Yes", "2. No" }, { "Food", "Service" } },
        { "^GET DROP-VALUE 2, \"1. Yes\", \"2. No\", \"Food\", \"Service\"", ", ",
          { "Yes", "No" }, { "Food", "Service" } },
        { "^GET DROPDOWN 2, \"<Good>\", \"Bad, really\", \"Food\"", ", ",
          { "&lt;Good&gt;", "Bad, really" }, { "Food" } },
        { "Q3\tDROPDOWN\t2\tHigh\tLow\tFood\tRoom", "\t",
          { "High", "Low" }, { "Food", "Room" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The topic given here must be gone after the parse: the line replaces the topics and does
        // not add to them.
        auto m = matrix(QStringLiteral("3"), { "old topic" });
        m->ParseCommandString(QString::fromLatin1(c.line), QString::fromLatin1(c.delimiter));
        ASSERT_EQ(m->TableElements()->Count(), 1) << c.line;
        auto group = std::dynamic_pointer_cast<ChoiceTable>(m->TableElements()->Item(1));
        ASSERT_TRUE(group) << c.line;
        EXPECT_EQ(group->XmlType(), QStringLiteral("single"));
        EXPECT_EQ(group->Appearance(), QStringLiteral("radio"));
        // The group carries the matrix's heading without the "Q"; its XML heading adds the "Q" and
        // the column letter.
        EXPECT_EQ(group->Heading(), QStringLiteral("3"));
        EXPECT_EQ(group->XmlHeading(), QStringLiteral("Q3_A"));
        QStringList labels;
        for (const auto& entry : *group->Choices())
            labels.append(entry.item->Label);
        EXPECT_EQ(labels, c.choices) << c.line;
        EXPECT_EQ(group->Choices()->Item(2)->Index, 2);
        QStringList topics;
        for (const QVariant& topic : *m->Topics())
            topics.append(topic.toString());
        EXPECT_EQ(topics, c.topics) << c.line;
    }
}

TEST_F(MatrixMembers, ShortCommandLineIsReportedAndKeepsWhatWasRead)
{
    auto m = matrix(QStringLiteral("3"));
    // The line promises three choices and has two, so the reading runs past its last entry. The
    // group is not in the matrix at that point, which is why the count below is 0.
    const QString reports = reportsOf(
        [&] { m->ParseCommandString(QStringLiteral("^GET DROPDOWN 3, \"Yes\", \"No\""), QStringLiteral(", ")); });
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("QMatrix.ParseCommandString"), 9)))
        << reports.toStdString();
    EXPECT_EQ(m->TableElements()->Count(), 0);
}

TEST_F(MatrixMembers, FormatCommandsNameTheColumns)
{
    auto m = matrix(QStringLiteral("4"));
    m->AddTables(groups({ choiceGroup(QStringLiteral("single"), { "Yes" }), textGroup() }));
    TextDictionary commands;
    commands.Add(QStringLiteral("SIZE"), QStringLiteral("10|"));
    // The quotes and the blanks around the text are no part of the category, which becomes
    // "Before".
    commands.Add(QStringLiteral("LEFTHEADING"), QStringLiteral("\"  Before \""));
    commands.Add(QStringLiteral("RIGHTHEADING"), QStringLiteral("After"));
    m->ParseFormatCommands(commands);
    const TableElementList& tables = *m->TableElements();
    EXPECT_EQ(tables.Item(1)->Category(), QStringLiteral("Before"));
    // The command also gives the column a heading of its own, made of the matrix's heading and
    // "Left" or "Right". The cell names change with it, but the column letter still follows the
    // position in the matrix.
    EXPECT_EQ(tables.Item(1)->XmlHeading(), QStringLiteral("Q4Left_A"));
    EXPECT_EQ(tables.Item(2)->Category(), QStringLiteral("After"));
    EXPECT_EQ(tables.Item(2)->XmlHeading(), QStringLiteral("Q4Right_B"));
    // Naming the columns also switches on the lines between them: a new matrix starts with the
    // rules "none" and the border 0.
    EXPECT_EQ(m->Rules, QStringLiteral("cols"));
    EXPECT_EQ(m->Border, 1);

    // RIGHTHEADING without a second column is reported and ends the walk.
    auto one = matrix(QStringLiteral("4"));
    one->AddTables(groups({ textGroup() }));
    TextDictionary both;
    // Added before LEFTHEADING so that the failure comes first: the only group then keeps its
    // empty category.
    both.Add(QStringLiteral("RIGHTHEADING"), QStringLiteral("After"));
    both.Add(QStringLiteral("LEFTHEADING"), QStringLiteral("Before"));
    const QString reports = reportsOf([&] { one->ParseFormatCommands(both); });
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("QMatrix.ParseFormatCommands"), 9)));
    EXPECT_EQ(one->TableElements()->Item(1)->Category(), QString());
}

} // namespace
