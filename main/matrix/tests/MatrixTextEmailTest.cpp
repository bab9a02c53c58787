// The plain-text e-mail survey of the matrix: the matrix's text and one block per column group,
// for the survey and the profile report; the reading of a group's piece of a reply; and a
// profile report of a questionnaire with every class read back as a reply.
#include "MatrixTestSupport.h"

#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XML_Extensions.h"
#include "questions/tests/TextReplyImport.h"

#include <functional>

using namespace MatrixTest;
using namespace QuestionsTest;

namespace {

QString blanks(int count)
{
    return QString(count, u' ');
}

class MatrixTextEmail : public MatrixFixture {
protected:
    // Matrix 5, "Rate our service", rows Price and "Speed & care": group A a text group
    // ("Your comments", size 10), group B a single group Good/Bad, group C a multiple group
    // Tea/Coffee.
    std::shared_ptr<QMatrix> rated()
    {
        // Topics, body and category hold markup; the expected texts show the tags dropped and
        // &amp; turned into a plain "&".
        auto m = matrix(QStringLiteral("5"), { "Price", "Speed &amp; <b>care</b>" });
        m->setBody(QStringLiteral("Rate our <b>service</b>"));
        auto text = textGroup();
        text->setCategory(QStringLiteral("Your <i>comments</i>"));
        // Size sets the width of an empty box only: ten blanks here, while a preselected "too
        // high" is printed at its own eight characters.
        text->TextField->Size = 10;
        m->AddTables(
            groups({ text, choiceGroup("single", { "Good", "Bad" }), choiceGroup("multiple", { "Tea", "Coffee" }) }));
        return m;
    }

    QString textOf(IPageElement& element, bool profile)
    {
        CoreStringBuilder buffer;
        element.GenerateText(buffer, mInstructions, profile);
        return buffer.Text();
    }

    QString instruction(const char* key) const { return mInstructions.Item(QString::fromLatin1(key)); }

    // Loaded anew for each test, as GoogleTest makes a fixture object per test. If loading fails
    // the dictionary is empty and the fixture is still built, so a test that relies on the
    // instructions has to check the count itself.
    TextDictionary mInstructions = [] {
        ScriptedPrompter prompts;
        return XML_LoadProperties(
            prompts, HostPaths::installDataDir() + QStringLiteral("/Settings/email instructions.xml"))
            .value_or(TextDictionary());
    }();
};

TEST_F(MatrixTextEmail, TheMatrixTextThenOneBlockPerGroup)
{
    // Expected and actual text both draw on this dictionary, so an empty one must stop the test
    // before the comparison.
    ASSERT_GT(mInstructions.Count(), 0);
    auto m = rated();
    // clang-format off
    EXPECT_EQ(textOf(*m, false), crLfLines({
        "Rate our service", "",
        "Q. 5_A", "Your comments", "", "     " + instruction("FillinPerTopic"), "",
        "     Price", "     [" + blanks(10) + "]",
        "     Speed & care", "     [" + blanks(10) + "]",
        "",
        "Q. 5_B", "", "     " + instruction("ChooseOnePerTopic"), "",
        "     Price", "     (  )  Good  (  )  Bad  ",
        "     Speed & care", "     (  )  Good  (  )  Bad  ",
        "",
        "Q. 5_C", "", "     " + instruction("ChooseManyPerTopic"), "",
        "     Price", "     [  ]  Tea  [  ]  Coffee  ",
        "     Speed & care", "     [  ]  Tea  [  ]  Coffee  ",
        "",
    }));
    // clang-format on
}

TEST_F(MatrixTextEmail, TheProfileReportShowsTheCellsOfOneRecord)
{
    // The same matrix as in the survey test, but with the profile flag on the instruction lines
    // disappear and the boxes carry the record's values.
    auto m = rated();
    // An empty body drops only its own line; the blank line after it stays.
    m->setBody(QString());
    // Clearing comes before the preselections, or it would take them away again.
    m->ClearPreselection();
    m->ProfilePreselection(QStringLiteral("Q5_A_1"), QStringLiteral("too high"));
    // A single group has one cell per row holding the answer code: cell 2 is the second row, and 2
    // is Bad.
    m->ProfilePreselection(QStringLiteral("Q5_B_2"), QStringLiteral("2"));
    m->ProfilePreselection(QStringLiteral("Q5_C_1"), QStringLiteral("1"));
    // A multiple group has one cell per choice: with two choices, cell 4 is row (4 - 1) / 2 + 1 =
    // 2, second box, so Coffee for "Speed & care".
    m->ProfilePreselection(QStringLiteral("Q5_C_4"), QStringLiteral("1"));
    // clang-format off
    EXPECT_EQ(textOf(*m, true), crLfLines({
        "",
        "Q. 5_A", "Your comments", "",
        "     Price", "     [too high]",
        "     Speed & care", "     [" + blanks(10) + "]",
        "",
        "Q. 5_B", "",
        "     Price", "     (  )  Good  (  )  Bad  ",
        "     Speed & care", "     (  )  Good  (X )  Bad  ",
        "",
        "Q. 5_C", "",
        "     Price", "     [X ]  Tea  [  ]  Coffee  ",
        "     Speed & care", "     [  ]  Tea  [X ]  Coffee  ",
        "",
    }));
    // clang-format on
}

TEST_F(MatrixTextEmail, ATextGroupWithoutPreselectionShowsBlanksInTheProfileReport)
{
    // The profile report of a matrix whose cells were never cleared, or that gained rows since:
    // the rows without a preselected text show the empty box instead of failing the report.
    auto m = rated();
    m->ClearPreselection();
    m->Topics()->Add(QStringLiteral("Taste"));
    const QString text = textOf(*m, true);
    // The closing bracket and line end are part of the match, so the box must be exactly ten
    // blanks wide.
    EXPECT_TRUE(text.contains(QStringLiteral("     Taste\r\n     [") + blanks(10) + QStringLiteral("]\r\n")))
        << text.toStdString();
}

TEST_F(MatrixTextEmail, RepliesAreReadRowByRow)
{
    // A piece is the heading of the question or group, a "|", and the reply text run together on
    // one line.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<QMatrix>()> make;
        QString piece;
        QStringList expected;
    };
    // Two rows of three choices. In a multiple group the second box of the second row is cell (2 -
    // 1) x 3 + 2 = 5; in a single group the cell is the row and the value comes from the marked
    // choice.
    const auto three = [&](const char* kind) {
        auto m = matrix(QStringLiteral("5"), { "Price", "Speed" });
        m->AddTables(groups({ choiceGroup(QString::fromLatin1(kind), { "A", "B", "C" }) }));
        return m;
    };
    // Codes 10, 20 and 30 differ from the positions 1 to 3, so storing the position of the mark
    // instead of its code would show.
    const auto valued = [&] {
        auto m = three("single");
        auto group = std::dynamic_pointer_cast<ChoiceTable>(m->TableElements()->Item(1));
        for (int k = 1; k <= 3; ++k)
            group->Choices()->Item(k)->setDbValue(int16_t(10 * k));
        return m;
    };
    const QString long300(300, u'w');
    // An unmarked row of three boxes to follow the remark "(or leave it)". Were the remark counted
    // as a box, the X in the fifth box would become the sixth and give choice 3 instead of 2.
    const QString row = QStringLiteral("     (  )  A  (  )  B  (  )  C  ");
    // clang-format off
    const Case cases[] = {
        { "multiple: the second box of the second row", [&] { return three("multiple"); },
          "5_A|     Price     [  ]  A  [  ]  B  [  ]  C       Speed     [  ]  A  [x ]  B  [  ]  C  ",
          { "Q5_A_5=1" } },
        { "single: the third box of the first row, the first of the second", [&] { return three("single"); },
          "5_A|     Price     (  )  A  (  )  B  (X )  C       Speed     ( X)  A  (  )  B  (  )  C  ",
          { "Q5_A_1=3", "Q5_A_2=1" } },
        { "single: the marked choice's own answer code is stored", valued,
          "5_A|     Price     (  )  A  (  )  B  (X )  C       Speed     ( X)  A  (  )  B  (  )  C  ",
          { "Q5_A_1=30", "Q5_A_2=10" } },
        { "single: the first mark of a row wins", [&] { return three("single"); },
          "5_A|     Price     (x)  A  (x)  B  (  )  C       Speed     (  )  A  (  )  B  (  )  C  ",
          { "Q5_A_1=1" } },
        { "single: a remark in parentheses is passed over", [&] { return three("single"); },
          "5_A|Pick one (or leave it)     Price" + row + "     Speed     (  )  A  (X)  B  (  )  C  ",
          { "Q5_A_2=2" } },
        { "the matrix's heading alone reaches the first group", [&] { return three("single"); },
          "5|     Price     (X)  A", { "Q5_A_1=1" } },
        { "another matrix's group is no group of this one", [&] { return three("single"); },
          "6_A|     Price     (X)  A", {} },
        { "text: every box in turn, whole, beyond the last row too", [&] {
              // The text group comes second, hence 5_B. The outer blanks of a box are trimmed, a
              // tab inside becomes five blanks, and the third box is stored as cell 3 although
              // there are two rows.
              auto m = matrix(QStringLiteral("5"), { "Price", "Speed" });
              m->AddTables(groups({ choiceGroup("single", { "A" }), textGroup() }));
              return m;
          },
          "5_B|     Price     [ a\tb ]     Speed     [" + long300 + "]     [extra]",
          { "Q5_B_1=a     b", "Q5_B_2=" + long300, "Q5_B_3=extra" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<QMatrix> m = c.make();
        FieldDictionary record;
        const QString reports = ModelTest::reportsOf([&] { m->ParseTextEmail(c.piece, record); });
        EXPECT_EQ(entries(record), c.expected);
        // A piece that matches no group rightly leaves the record empty, which a failed parse
        // could do too; the reports tell the two apart.
        EXPECT_FALSE(reports.contains(QStringLiteral("ParseTextEmail"))) << reports.toStdString();
    }
}

TEST_F(MatrixTextEmail, AGroupWithoutChoicesReadsNothing)
{
    // With no choices there are no boxes to a row, so neither kind of mark in the piece can be
    // assigned to a cell.
    auto m = matrix(QStringLiteral("5"), { "Price" });
    m->AddTables(groups({ choiceGroup("single", {}) }));
    FieldDictionary record;
    const QString reports = ModelTest::reportsOf([&] { m->ParseTextEmail(QStringLiteral("5_A|(X) [X]"), record); });
    EXPECT_EQ(record.Count(), 0);
    EXPECT_FALSE(reports.contains(QStringLiteral("ParseTextEmail"))) << reports.toStdString();
}

TEST_F(MatrixTextEmail, AProfileReportOfEveryClassReadBackAsAReplyGivesTheSameRecord)
{
    auto one = chooseOne({ "Red", "Green", "Other" });
    one->setHeading(QStringLiteral("1"));
    // The parentheses here, like those in the essay's answer, must not be taken for an answer box
    // on the way back.
    one->setBody(QStringLiteral("Which colour (pick one)?"));
    // The text field on the third choice is what gives the question its Q1Specified_3 entry.
    one->Choices()->Item(3)->TextField = std::make_shared<TextResponse>();
    // Codes -1 to -3, so Q1=-3 stands for the third choice, Other.
    for (int k = 1; k <= 3; ++k)
        one->Choices()->Item(k)->setDbValue(int16_t(-k));
    auto many = chooseMany({ "Tea", "Coffee" });
    many->setHeading(QStringLiteral("2"));
    auto grid = rated();
    // rated() builds matrix 5, a heading the fill-in question takes below; fields are looked up by
    // heading, so the two must differ.
    grid->setHeading(QStringLiteral("3"));
    auto single = std::dynamic_pointer_cast<ChoiceTable>(grid->TableElements()->Item(2));
    // Good is 5 and Bad is 1, so Q3_B_1=1 marks the second box and Q3_B_2=5 the first. Reading
    // positions instead of codes would return 2 and 1.
    single->Choices()->Item(1)->setDbValue(5);
    single->Choices()->Item(2)->setDbValue(1);
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("4"));
    auto blanksQ = fillIn({ "Name", "Age" });
    blanksQ->setHeading(QStringLiteral("5"));
    blanksQ->Field(2)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    const QList<std::shared_ptr<QuestionBase>> questions { one, many, grid, essay, blanksQ };
    for (const auto& q : questions)
        doc().AddQuestion(q);

    // clang-format off
    const QStringList original {
        "Q1=-3", "Q1Specified_3=dark red",
        "Q2_2=1",
        "Q3_A_1=too high", "Q3_A_2=", "Q3_B_1=1", "Q3_B_2=5", "Q3_C_2=1", "Q3_C_3=1",
        "Q4=Fine, thanks (mostly).",
        "Q5_1=Ann", "Q5_2=42",
    };
    // clang-format on
    for (const auto& q : questions)
        q->ClearPreselection();
    // The entries stand in question order, as the record is compared in order. An empty text cell
    // comes back as an empty entry (Q3_A_2=), while an unmarked multiple box such as Q3_C_1 leaves
    // none.
    for (const QString& entry : original) {
        // The name ends at the first "="; the value is everything after it. The lookup takes a
        // full field name, so Q3_B_2 leads to the matrix, which must already be in the
        // questionnaire.
        const QString field = entry.section(u'=', 0, 0);
        doc().GetQuestion(field)->ProfilePreselection(field, entry.section(u'=', 1));
    }
    // One buffer takes all five questions, so the import also has to find where each question and
    // column group begins.
    CoreStringBuilder report;
    for (const auto& q : questions)
        q->GenerateText(report, mInstructions, true);

    FieldDictionary record;
    const QString reports = ModelTest::reportsOf([&] { importReply(report.Text(), doc(), record); });
    // On a mismatch the whole report is printed, since the fault may lie in the writing or in the
    // reading.
    EXPECT_EQ(entries(record), original) << report.Text().toStdString();
    EXPECT_FALSE(reports.contains(QStringLiteral("ParseTextEmail"))) << reports.toStdString();
}

} // namespace
