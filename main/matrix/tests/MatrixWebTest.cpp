// A matrix on the survey page and the results page: the worked example line by line with its
// indentation, and one golden file holding a table of cases (repeated heads, stored and
// automatic widths, the topic cell, reversed choices, a coded choice, drop-down, text and choice
// groups side by side, hidden matrices, matrices without groups, results and piped labels, hidden
// and conditional choices).
#include "MatrixTestSupport.h"

#include "answers/ChoiceAnchor.h"
#include "answers/tests/AnswersTestSupport.h"
#include "host/CoreCollection.h"
#include "model/ChoiceCondition.h"
#include "model/QuestionProperties.h"
#include "websettings/WebProperties.h"

using namespace MatrixTest;

namespace {

class MatrixWeb : public MatrixFixture {
protected:
    // The matrix's survey page from its table on: the heading block before it is the question
    // classes' own.
    QString table(QMatrix& m)
    {
        CoreStringBuilder b;
        m.GenerateHtml(b, doc());
        const QString text = b.Text();
        const int start = int(text.indexOf(QStringLiteral("<div class=\"response-set\">")));
        return start < 0 ? QString() : text.mid(start);
    }
    QString page(QMatrix& m)
    {
        CoreStringBuilder b;
        m.GenerateHtml(b, doc());
        return b.Text();
    }
    QString results(QMatrix& m, bool charts)
    {
        CoreStringBuilder b;
        m.GenerateResultsPage(b, doc(), charts);
        return b.Text();
    }
    QString pipedLabels(QMatrix& m)
    {
        CoreStringBuilder b;
        m.GeneratePipedLabels(b);
        return b.Text();
    }

    std::shared_ptr<QMatrix> withGroups(
        const QString& heading, const QStringList& topics, std::initializer_list<std::shared_ptr<ITableElement>> list)
    {
        auto m = matrix(heading, topics);
        m->AddTables(groups(list));
        return m;
    }
};

QString lines(std::initializer_list<const char*> list)
{
    QString text;
    for (const char* line : list)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

TEST_F(MatrixWeb, TheWorkedExampleIsWrittenLineByLine)
{
    auto group = choiceGroup("single", { "Poor", "Fair", "Good" });
    group->setWrap(true);
    auto m = withGroups("5", { "Price", "Service" }, { group });
    m->IndicateOddEven = true;
    m->TopicList()->Width = 20;
    m->TopicList()->Wrap = true;
    const QString expected = lines({
        R"(<div class="response-set">)",
        R"(<table border="0" rules="none" cellspacing="0" cellpadding="3">)",
        R"(  <colgroup class="topic-col" span="1" width="20%"></colgroup>)",
        R"(  <colgroup class="colA" span="3" width="27%"></colgroup>)",
        R"(<thead>)",
        R"(  <tr align="center"><th></th>)",
        R"(    <th class="choice-row">Poor</th>)",
        R"(    <th class="choice-row">Fair</th>)",
        R"(    <th class="choice-row">Good</th>)",
        R"(  </tr>)",
        R"(</thead>)",
        R"(  <tr class="odd-row" align="center" id="Q5T1">)",
        R"(    <td align="left">Price</td>)",
        R"(    <td><input type="radio" name="Q5_A_1" value="1" id="Q5_A_1_1" aria-label="5, Price, Poor" /></td>)",
        R"(    <td><input type="radio" name="Q5_A_1" value="2" id="Q5_A_1_2" aria-label="5, Price, Fair" /></td>)",
        R"(    <td><input type="radio" name="Q5_A_1" value="3" id="Q5_A_1_3" aria-label="5, Price, Good" /></td>)",
        R"(  </tr>)",
        R"(  <tr class="even-row" align="center" id="Q5T2">)",
        R"(    <td align="left">Service</td>)",
        R"(    <td><input type="radio" name="Q5_A_2" value="1" id="Q5_A_2_1" aria-label="5, Service, Poor" /></td>)",
        R"(    <td><input type="radio" name="Q5_A_2" value="2" id="Q5_A_2_2" aria-label="5, Service, Fair" /></td>)",
        R"(    <td><input type="radio" name="Q5_A_2" value="3" id="Q5_A_2_3" aria-label="5, Service, Good" /></td>)",
        R"(  </tr>)",
        R"(</table></div>)",
    });
    EXPECT_EQ(table(*m), expected);
    const QString whole = page(*m);
    ASSERT_TRUE(whole.endsWith(expected));
    // The heading block ends its last line before the table starts at the heading's own level.
    EXPECT_TRUE(whole.left(whole.size() - expected.size()).endsWith(QStringLiteral("\r\n")));
}

// Every case of the table writes one section of the golden file: "== name", then its output.
class MatrixWebGolden : public MatrixWeb {
protected:
    void add(const char* name, const QString& output)
    {
        mText += QStringLiteral("== ") + name + QStringLiteral("\r\n") + output;
    }
    QString mText;
};

TEST_F(MatrixWebGolden, TableOfCases)
{
    const QStringList seven = { "T1", "T2", "T3", "T4", "T5", "T6", "T7" };
    {
        // Heads again every three rows; odd and even restart in every table.
        auto group = choiceGroup("single", { "Yes", "No" });
        group->setCategory("Agree?");
        auto m = withGroups("5", seven, { group });
        m->RepeatCategories = 3;
        m->IndicateOddEven = true;
        add("repeat categories 3 over 7 topics", table(*m));
    }
    const auto widths = [&](const char* name, int topic, QList<int> groupWidths) {
        auto m = matrix("6", { "Only" });
        auto all = std::make_shared<TableElementList>();
        for (int w : groupWidths) {
            auto g = textGroup();
            g->setWidth(w);
            all->Add(g);
        }
        m->AddTables(all);
        m->TopicList()->Width = int16_t(topic);
        CoreStringBuilder b;
        m->GenerateHtml(b, doc());
        const QString text = table(*m);
        add(name, text.left(text.indexOf(QStringLiteral("<thead>"))));
    };
    widths("stored widths 20/30/25/25", 20, { 30, 25, 25 });
    widths("widths 20/30/25/20 do not add up", 20, { 30, 25, 20 });
    widths("one width 0, six groups", 20, { 30, 10, 10, 10, 0, 20 });
    {
        // Four choices share 27% (6.75 gives 7), 32 choices share 80% (2.5 gives the even 2).
        auto four = choiceGroup("single", { "a", "b", "c", "d" });
        auto m = withGroups("7", { "Only" }, { four, textGroup(), textGroup() });
        const QString text = table(*m);
        add("4 choices at 27%", text.left(text.indexOf(QStringLiteral("<thead>"))));
        QStringList labels;
        for (int i = 1; i <= 32; ++i)
            labels.append(QString::number(i));
        auto wide = withGroups("8", { "Only" }, { choiceGroup("single", labels) });
        const QString text2 = table(*wide);
        add("32 choices at 80%", text2.left(text2.indexOf(QStringLiteral("<thead>"))));
    }
    {
        // The topic cell spans the category, anchor and choice rows.
        auto group = choiceGroup("single", { "Low", "Mid", "High" });
        group->setCategory("Rating");
        auto low = std::make_shared<ChoiceAnchor>();
        low->Label = "Bad";
        auto high = std::make_shared<ChoiceAnchor>();
        high->Label = "Good";
        group->Anchors()->Add(low);
        group->Anchors()->Add(high);
        auto m = withGroups("9", { "Food" }, { group });
        m->TopicCell = "Item";
        add("topic cell over three head rows", table(*m));
        group->setCategory(QString());
        add("topic cell without categories", table(*m));
    }
    {
        // Labels and cells from the last choice to the first; ids keep the positions.
        auto group = choiceGroup("single", { "One", "Two", "Three" });
        auto m = withGroups("5", { "A", "B", "C" }, { group });
        m->Properties()->ReverseChoices = true;
        add("reversed choices", table(*m));
    }
    {
        // A "Don't know" with the value -1 in a group of five stands apart.
        auto group = choiceGroup("single", { "1", "2", "3", "4", "Don't know" });
        group->Choices()->Item(5)->setDbValue(-1);
        auto anchor = std::make_shared<ChoiceAnchor>();
        anchor->Label = "Scale";
        group->Anchors()->Add(anchor);
        auto m = withGroups("5", { "A" }, { group });
        add("a coded choice with the value -1", table(*m));
    }
    {
        // A drop-down group and a text group in one table; the second row has a preselection.
        auto drop = choiceGroup("single", { "Red", "Blue" });
        drop->setAppearance("combobox");
        drop->setCategory("Colour");
        auto text = textGroup("Why?");
        text->setCategory("Reason");
        auto many = choiceGroup("multiple", { "x", "y" });
        auto m = withGroups("5", { "Car", "Bike" }, { drop, text, many });
        m->Properties()->setListCaption("(choose)");
        m->ClearPreselection();
        drop->SetPreselection("Q5_A_2", "2");
        text->SetPreselection("Q5_B_1", "fast");
        many->SetPreselection("Q5_C_4", "1");
        add("drop-down, text and multiple groups in one table", table(*m));
        add("results of single, text and multiple groups", results(*m, false));
        add("chart results", results(*m, true));
        add("piped labels", pipedLabels(*m));
    }
    {
        auto m = withGroups("5", { "A", "B", "C" }, { choiceGroup("single", { "x" }) });
        m->Properties()->HideQuestion = true;
        m->Properties()->Preselection = "x";
        add("a hidden matrix", page(*m));
        add("results of a hidden matrix", results(*m, false));
    }
    {
        auto m = matrix("5", { "A" });
        add("a matrix without groups: the heading block alone", page(*m));
    }
    {
        // Random order: one line per row, no odd/even class, quotes escaped.
        auto drop = choiceGroup("single", { "Don't know", "Say \"no\"" });
        drop->setAppearance("combobox");
        auto m = withGroups("5", { "Tom's", "A \"big\" one" }, { drop, textGroup() });
        m->Properties()->Randomize = true;
        m->IndicateOddEven = true;
        add("random row order", table(*m));
    }
    {
        // A choice's own visibility and conditions belong to single questions: in a matrix every
        // choice keeps its column, head cell and button or option, so the cell numbers hold.
        auto radio = choiceGroup("single", { "Shown", "Hidden", "Conditional" });
        auto drop = choiceGroup("single", { "Red", "Hidden", "Conditional" });
        drop->setAppearance("combobox");
        for (const auto& group : { radio, drop }) {
            group->Choices()->Item(2)->Visibility = 1;
            group->Choices()->Item(3)->Visibility = 2;
            group->Choices()->Item(3)->Conditions()->Add(std::make_shared<ChoiceCondition>());
        }
        auto m = withGroups("5", { "A" }, { radio, drop });
        add("hidden and conditional choices keep their columns and buttons", table(*m));
    }
    const QString expected = QString::fromUtf8(AnswersTest::fixtureBytes(QStringLiteral("web/matrix-cases.html")));
    EXPECT_EQ(mText, expected);
}

TEST_F(MatrixWeb, AGroupWithoutChoicesIsReportedAndTheTableGoesOn)
{
    auto empty = std::make_shared<ChoiceTable>();
    empty->setXmlType("single");
    auto m = withGroups("5", { "A" }, { empty, textGroup() });
    QString text;
    QString reports = ModelTest::reportsOf([&] { text = table(*m); });
    EXPECT_TRUE(reports.contains("GenerateColgroup")) << reports.toStdString();
    EXPECT_TRUE(text.contains("colB")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("</table></div>\r\n"));
    QString res;
    reports = ModelTest::reportsOf([&] { res = results(*m, false); });
    EXPECT_TRUE(reports.contains("GenerateTableResults")) << reports.toStdString();
    EXPECT_FALSE(res.contains("response-set")) << res.toStdString();
}

TEST_F(MatrixWeb, AWidthSumBeyondSixteenBitsIsReportedAndTheRowsFollow)
{
    struct Case {
        int topic;
        int group;
    };
    // clang-format off
    const Case cases[] = { { 30000, 30000 }, { -30000, -30000 } };
    // clang-format on
    for (const Case& c : cases) {
        auto group = choiceGroup("single", { "Yes", "No" });
        group->setWidth(c.group);
        auto m = withGroups("5", { "A" }, { group });
        m->TopicList()->Width = int16_t(c.topic);
        QString text;
        const QString reports = ModelTest::reportsOf([&] { text = page(*m); });
        const std::string what = std::to_string(c.topic) + " + " + std::to_string(c.group);
        EXPECT_EQ(reports.count("GenerateTableStart"), 1) << what << reports.toStdString();
        // The failed start writes nothing; the table's rows are still written.
        EXPECT_FALSE(text.contains("response-set")) << what;
        EXPECT_TRUE(
            text.contains(R"(<input type="radio" name="Q5_A_1" value="2" id="Q5_A_1_2" aria-label="5, A, No" />)"))
            << what;
    }
}

TEST_F(MatrixWeb, AccessibleHtmlClosesTheFieldset)
{
    doc().Properties()->AccessibleHtml = true;
    auto m = withGroups("5", { "A" }, { textGroup() });
    EXPECT_TRUE(page(*m).endsWith("</table></div>\r\n</fieldset>\r\n")) << page(*m).toStdString();
    EXPECT_TRUE(results(*m, false).endsWith("</fieldset>\r\n"));
}

} // namespace
