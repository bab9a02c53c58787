// A matrix's page scripts: the lines of its checks, the dynamic topic list (rows from the
// selected or unselected choices of an earlier choose-many question), and, in QJSEngine against
// a stand-in of the survey form and of the page-script functions, the random row order, the
// load script that hides rows, and the required and rank checks.
#include "MatrixTestSupport.h"

#include "host/CoreCollection.h"
#include "model/QuestionProperties.h"

#include <QJSEngine>
#include <QRegularExpression>

using namespace MatrixTest;

namespace {

// The page-script functions the checks call, over a stand-in form: text fields and drop-downs
// are properties of document.VlmSurvey, checked buttons are the ids in "ticked", and the rows of
// the table are the elements VlmGetElement finds.
const char* kShim = R"(
var jumped = [];
var ticked = {};
var rows = {};
var document = { VlmSurvey: {} };
function VlmJumpToQuestion(anchor, message) { jumped.push(anchor + ' ' + message); }
function VlmAnyNotAnswered() {
    for (var i = 0; i < arguments.length; i++) {
        var field = document.VlmSurvey[arguments[i]];
        if (!field || field.value == '') return true;
    }
    return false;
}
function VlmSelectedCount() {
    var n = 0;
    for (var i = 0; i < arguments.length; i++) if (ticked[arguments[i]]) n++;
    return n;
}
function VlmSelectedOption(options) { return options.selectedIndex; }
// Valid rankings: every row ranked (the rank of a radio row kept under the row's name, of a
// drop-down its selected value), no rank given twice.
function VlmValidateRankings() {
    var seen = {};
    for (var i = 0; i < arguments.length; i++) {
        var rank = ticked[arguments[i]];
        var field = document.VlmSurvey[arguments[i]];
        if (!rank && field && field.options) rank = field.options[field.options.selectedIndex].value;
        if (!rank || rank == '0' || seen[rank]) return false;
        seen[rank] = true;
    }
    return true;
}
function VlmGetElement(id) { return rows[id] || null; }
function VlmShuffleArray(a) { a.reverse(); }
)";

class MatrixScripts : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        auto messages = std::make_shared<TextDictionary>();
        messages->Add("ReqAns", "Please answer %Q");
        messages->Add("ReqRnk", "Rank %Q, each once");
        doc().setValidationMessages(messages);
    }

    QString validation(QMatrix& m)
    {
        CoreStringBuilder b;
        b.Indent();
        m.GenerateValidationScript(b, *doc().ValidationMessages());
        return b.Text();
    }
    QString loadScript(QMatrix& m)
    {
        CoreStringBuilder b;
        m.GenerateTopicScript(b);
        return b.Text();
    }
    QString page(QMatrix& m)
    {
        CoreStringBuilder b;
        m.GenerateHtml(b, doc());
        return b.Text();
    }

    // Choose-many question Q3 in the questionnaire, a specify field on the choices named.
    std::shared_ptr<QChooseMany> earlier(
        const QStringList& labels, QList<int> specify = {}, const QString& heading = QStringLiteral("3"))
    {
        auto q = chooseMany(labels);
        q->setHeading(heading);
        for (int k : specify)
            q->ChoiceList()->Choices()->Item(k)->TextField = std::make_shared<TextResponse>();
        doc().AddQuestion(q);
        return q;
    }
    std::shared_ptr<QMatrix> dynamicMatrix(const QString& topic,
        std::initializer_list<std::shared_ptr<ITableElement>> list, const QString& heading = QStringLiteral("5"))
    {
        auto m = matrix(heading, { topic });
        m->AddTables(groups(list));
        doc().AddQuestion(m);
        return m;
    }

    // A strict engine with the shim and the script evaluated.
    void load(QJSEngine& engine, const QString& script)
    {
        const QJSValue result = engine.evaluate(QStringLiteral("'use strict';\n") + QString::fromUtf8(kShim) + script);
        ASSERT_FALSE(result.isError()) << result.toString().toStdString() << "\n" << script.toStdString();
    }
};

QString validateFunction(const QString& body)
{
    return QStringLiteral("function VlmValidateQuestions(){\r\n") + body + QStringLiteral("  return true;\r\n}\r\n");
}

TEST_F(MatrixScripts, ChecksAreWrittenAsTheirLines)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ITableElement>()> group;
        bool required;
        bool ranked;
        QStringList lines; // lines the script holds, without the two blanks of its level
        QStringList absent;
    };
    // clang-format off
    const QList<Case> cases = {
        { "required text group", [] { return textGroup(); }, true, false,
          { "if (VlmAnyNotAnswered('Q5_A_1', 'Q5_A_2', 'Q5_A_3')) {",
            "  VlmJumpToQuestion('#Q5', 'Please answer 5');", "  return false;", "}" }, {} },
        { "text group, not required", [] { return textGroup(); }, false, false, {}, { "if" } },
        { "single radio group", [] { return choiceGroup("single", { "a", "b", "c" }); }, true, false,
          { "if (VlmSelectedCount('Q5_A_1_1', 'Q5_A_1_2', 'Q5_A_1_3') == 0) {" }, {} },
        { "multiple group, row 2", [] { return choiceGroup("multiple", { "a", "b", "c" }); }, true, false,
          { "if (VlmSelectedCount('Q5_A_4', 'Q5_A_5', 'Q5_A_6') == 0) {" }, {} },
        { "drop-down group", [] { auto g = choiceGroup("single", { "a", "b" }); g->setAppearance("combobox"); return g; },
          true, false,
          { "var optionArray = document.VlmSurvey.Q5_A_2.options;", "var selectedIndex = VlmSelectedOption(optionArray);",
            "if ((selectedIndex == 0) || (optionArray[selectedIndex].value == 0)) {" }, {} },
        { "single check boxes", [] { auto g = choiceGroup("single", { "a" }); g->setAppearance("checkbox"); return g; },
          true, false, {}, { "if" } },
        { "ranked single, not required", [] { return choiceGroup("single", { "a", "b", "c" }); }, false, true,
          { "if(!VlmValidateRankings('Q5_A_1', 'Q5_A_2', 'Q5_A_3')) {", "  VlmJumpToQuestion('#Q5', 'Rank 5, each once');" },
          { "VlmSelectedCount" } },
        { "ranked multiple", [] { return choiceGroup("multiple", { "a", "b" }); }, false, true, {}, { "if" } },
        { "category in the message", [] { auto g = textGroup(); g->setCategory("<b>Why</b>"); return g; }, true, false,
          { "  VlmJumpToQuestion('#Q5', 'Please answer 5-Why');" }, {} },
    };
    // clang-format on
    for (const Case& c : cases) {
        auto m = matrix("5", { "x", "y", "z" });
        m->AddTables(groups({ c.group() }));
        m->Properties()->setRequired(c.required);
        m->Properties()->Validation = c.ranked ? "ranked" : "";
        const QString script = validation(*m);
        const QStringList got = script.split(QStringLiteral("\r\n"));
        for (const QString& line : c.lines)
            EXPECT_TRUE(got.contains(QStringLiteral("  ") + line)) << c.name << "\n" << script.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(script.contains(text)) << c.name << "\n" << script.toStdString();
        EXPECT_EQ(m->UsesValidation(), c.ranked) << c.name;
        QJSEngine engine;
        load(engine, validateFunction(script));
    }
}

TEST_F(MatrixScripts, RandomRowsWriteEveryRowOnceWithQuotesIntact)
{
    auto drop = choiceGroup("single", { "Don't know", "Say \"no\"", "Back\\slash" });
    drop->setAppearance("combobox");
    auto text = textGroup();
    auto m = matrix("5", { "Tom's", "A \"big\" one", "Plain" });
    m->AddTables(groups({ drop, text }));
    m->Properties()->Randomize = true;
    EXPECT_TRUE(m->IsDynamicQuestion());
    const QString html = page(*m);
    static const QRegularExpression element(
        QStringLiteral("<!--(.*?)// --></script>"), QRegularExpression::DotMatchesEverythingOption);
    const auto match = element.match(html);
    ASSERT_TRUE(match.hasMatch()) << html.toStdString();
    QJSEngine engine;
    load(engine, QStringLiteral("var written = []; document.write = function (t) { written.push(t); };\n"));
    const QJSValue result = engine.evaluate(match.captured(1));
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    const QStringList written = engine.evaluate("written.join('\\n')").toString().split('\n');
    ASSERT_EQ(written.size(), 3) << html.toStdString();
    // Reversed by the stand-in shuffle; each row whole, with its texts as the page shows them.
    EXPECT_TRUE(
        written.at(0).startsWith("<tr align=\"center\" id=\"Q5T3\"><td nowrap=\"nowrap\" align=\"left\">Plain"));
    EXPECT_TRUE(written.at(2).contains(">Tom's</td>")) << written.at(2).toStdString();
    EXPECT_TRUE(written.at(1).contains(">A \"big\" one</td>"));
    for (const QString& row : written) {
        EXPECT_TRUE(row.contains("<option value=\"1\">Don't know</option>")) << row.toStdString();
        EXPECT_TRUE(row.contains("<option value=\"2\">Say \"no\"</option>"));
        EXPECT_TRUE(row.contains("Back\\slash"));
        EXPECT_TRUE(row.endsWith("</td></tr>"));
    }
}

TEST_F(MatrixScripts, DynamicTopicsFollowTheEarlierQuestion)
{
    earlier({ "Red", "Green", "Blue" }, { 3 });
    auto selected = dynamicMatrix("%Q3%", { textGroup() });
    ASSERT_TRUE(selected->IsDynamicTopicList());
    ASSERT_TRUE(selected->IsDynamicQuestion());
    EXPECT_EQ(selected->Topics()->Join("|"), "Red|Green|%Q3Specified_3%");
    // The stored topic stays the one topic; the file keeps it as written.
    EXPECT_EQ(selected->TopicList()->Topics()->Count(), 1);
    auto unselected = matrix("6", { "%!Q3%" });
    doc().AddQuestion(unselected);
    ASSERT_TRUE(unselected->IsDynamicTopicList());
    EXPECT_FALSE(unselected->UseSelectedChoices());
    // Row n stays the row of choice n: the specify choice keeps a row that is never shown.
    EXPECT_EQ(unselected->Topics()->Join("|"), "Red|Green|Blue");
    EXPECT_TRUE(unselected->RowAlwaysHidden(3));
    EXPECT_FALSE(unselected->RowAlwaysHidden(2));

    // Lists that are not dynamic: another kind of question, no such question, two topics, "%".
    auto one = chooseOne({ "a" });
    one->setHeading("4");
    doc().AddQuestion(one);
    for (const QStringList& topics :
        QList<QStringList> { { "%Q4%" }, { "%Q9%" }, { "%Q3%", "x" }, { "%" }, { "Q3" } }) {
        auto m = matrix("7", topics);
        doc().AddQuestion(m);
        EXPECT_FALSE(m->IsDynamicTopicList()) << topics.join(',').toStdString();
        EXPECT_EQ(m->Topics()->Count(), topics.size());
    }
}

TEST_F(MatrixScripts, FailuresAreReportedUnderTheirNames)
{
    // A lone "%" names no question: reported, and the row shows the text.
    auto percent = matrix("7", { "%" });
    doc().AddQuestion(percent);
    QString reports = ModelTest::reportsOf([&] { EXPECT_FALSE(percent->IsDynamicTopicList()); });
    EXPECT_TRUE(reports.contains("QMatrix.DependentQuestion")) << reports.toStdString();
    EXPECT_EQ(percent->Topics()->Join("|"), "%");
    // Without a question to follow the dependent topics are an empty collection, never none,
    // and the load script writes nothing.
    auto none = matrix("8", { "%Q9%" });
    doc().AddQuestion(none);
    std::shared_ptr<CoreCollection> topics;
    reports = ModelTest::reportsOf([&] { topics = none->DependentTopics(); });
    ASSERT_TRUE(topics);
    EXPECT_EQ(topics->Count(), 0);
    EXPECT_TRUE(reports.contains("QMatrix.DependentTopics")) << reports.toStdString();
    QString script;
    reports = ModelTest::reportsOf([&] { script = loadScript(*none); });
    EXPECT_TRUE(script.isEmpty());
    EXPECT_TRUE(reports.contains("QMatrix.GenerateTopicScript"));
    // A required choice group without choices could never be answered: no check, a report.
    auto m = matrix("5", { "x" });
    m->AddTables(groups({ choiceGroup("single", {}) }));
    m->Properties()->setRequired(true);
    reports = ModelTest::reportsOf([&] { script = validation(*m); });
    EXPECT_FALSE(script.contains("if")) << script.toStdString();
    EXPECT_TRUE(reports.contains("ChoiceTable.GenerateRequiredAnswer")) << reports.toStdString();
}

TEST_F(MatrixScripts, DependentQuestionIsCachedUntilTheTopicNamesAnother)
{
    auto q3 = earlier({ "a", "b" });
    auto m = dynamicMatrix("%Q3%", {});
    EXPECT_EQ(m->DependentQuestion(), q3);
    // The cache serves even once the question has left the questionnaire's list.
    doc().Questions()->Remove(1);
    EXPECT_EQ(m->DependentQuestion(), q3);
    auto q4 = chooseMany({ "c" });
    q4->setHeading("4");
    doc().AddQuestion(q4);
    m->TopicList()->Topics()->Remove(1);
    m->TopicList()->Topics()->Add(QStringLiteral("%Q4%"));
    EXPECT_EQ(m->DependentQuestion(), q4);
}

TEST_F(MatrixScripts, LoadScriptHidesTheRowsThatDoNotApply)
{
    struct Case {
        const char* topic;
        QList<int> specify; // choices of Q3 with a specify field
        QList<int> ticked; // choices of Q3 the respondent selected
        QList<int> shown; // rows left shown after the load script
    };
    // clang-format off
    const QList<Case> cases = {
        { "%Q3%",  {},  { 1, 3 }, { 1, 3 } },
        { "%!Q3%", {},  { 1, 3 }, { 2, 4 } },
        { "%Q3%",  { 2 }, { 2, 4 }, { 2, 4 } },
        { "%!Q3%", { 2 }, { 1 }, { 3, 4 } },
        { "%!Q3%", { 2 }, { 2, 3 }, { 1, 4 } },
    };
    // clang-format on
    int i = 0;
    for (const Case& c : cases) {
        // Each case its own earlier question and matrix: Q31 and Q61, Q32 and Q62, ...
        ++i;
        const QString dependent = QString::number(30 + i);
        const QString heading = QString::number(60 + i);
        earlier({ "Red", "Green", "Blue", "Black" }, c.specify, dependent);
        QString topic = QString::fromLatin1(c.topic);
        topic.replace("Q3", "Q" + dependent);
        auto m = dynamicMatrix(topic, { textGroup() }, heading);
        ASSERT_TRUE(m->IsDynamicTopicList()) << c.topic;
        const QString html = page(*m);
        QString setup;
        // The table's rows as elements; a row written hidden starts hidden.
        const QRegularExpression rowId(QStringLiteral("id=\"(Q%1T\\d+)\"( style=\"display:none\")?").arg(heading));
        for (auto it = rowId.globalMatch(html); it.hasNext();) {
            const auto row = it.next();
            setup += QStringLiteral("rows['%1'] = { style: { display: '%2' } };\n")
                         .arg(row.captured(1), row.captured(2).isEmpty() ? QString() : QStringLiteral("none"));
        }
        for (int n = 1; n <= 4; ++n)
            setup += QStringLiteral("document.VlmSurvey['Q%1_%2'] = { value: %3 };\n")
                         .arg(dependent)
                         .arg(n)
                         .arg(c.ticked.contains(n) ? 1 : 0);
        QJSEngine engine;
        load(engine, setup + QStringLiteral("function VlmLoadPage(){\r\n") + loadScript(*m) + QStringLiteral("}\r\n"));
        const QJSValue run = engine.evaluate("VlmLoadPage()");
        ASSERT_FALSE(run.isError()) << c.topic << run.toString().toStdString();
        QList<int> shown;
        for (int n = 1; n <= 4; ++n)
            if (engine.evaluate(QStringLiteral("rows['Q%1T%2'].style.display").arg(heading).arg(n)).toString()
                != "none")
                shown.append(n);
        EXPECT_EQ(shown, c.shown) << c.topic << " specify " << c.specify.size() << "\n" << html.toStdString();
    }
}

TEST_F(MatrixScripts, LoadScriptPassesOverRowsNotOnThePage)
{
    earlier({ "a", "b" });
    auto m = dynamicMatrix("%Q3%", { textGroup() });
    EXPECT_EQ(loadScript(*m),
        "if(document.VlmSurvey.Q3_1.value != 1) {\r\n"
        "  var row = VlmGetElement(\"Q5T1\"); if (row) { row.style.display=\"none\"; } }\r\n"
        "if(document.VlmSurvey.Q3_2.value != 1) {\r\n"
        "  var row = VlmGetElement(\"Q5T2\"); if (row) { row.style.display=\"none\"; } }\r\n");
    QJSEngine engine;
    load(engine,
        QStringLiteral("document.VlmSurvey.Q3_1 = { value: 0 }; document.VlmSurvey.Q3_2 = { value: 0 };\n"
                       "function VlmLoadPage(){\r\n")
            + loadScript(*m) + QStringLiteral("  return true;\r\n}\r\n"));
    const QJSValue run = engine.evaluate("VlmLoadPage()");
    EXPECT_FALSE(run.isError()) << run.toString().toStdString();
    EXPECT_TRUE(run.toBool());
}

TEST_F(MatrixScripts, RequiredAndRankChecksFireAndPassAsAnswered)
{
    // Text group A, single radio group B, multiple group C and drop-down group D over two rows;
    // the matrix is required and ranked, so B must also rank its rows apart.
    auto drop = choiceGroup("single", { "x", "y" });
    drop->setAppearance("combobox");
    auto m = matrix("5", { "One", "Two" });
    m->AddTables(
        groups({ textGroup(), choiceGroup("single", { "1", "2" }), choiceGroup("multiple", { "p", "q" }), drop }));
    m->Properties()->setRequired(true);
    m->Properties()->Validation = "ranked";
    QJSEngine engine;
    load(engine, validateFunction(validation(*m)));
    const auto step = [&](const char* answer) {
        engine.evaluate("jumped = [];");
        engine.evaluate(answer);
        const bool passed = engine.evaluate("VlmValidateQuestions()").toBool();
        return passed ? QString() : engine.evaluate("jumped.join('|')").toString();
    };
    // Group by group in column order; group B's rank check comes before group C's check. The
    // stand-in keeps a radio row's rank under the row's name.
    EXPECT_EQ(step(""), "#Q5 Please answer 5");
    EXPECT_EQ(step("document.VlmSurvey.Q5_A_1 = { value: 'a' }; document.VlmSurvey.Q5_A_2 = { value: 'b' };"),
        "#Q5 Please answer 5");
    EXPECT_EQ(step("ticked['Q5_B_1_1'] = true; ticked['Q5_B_1'] = 1;"), "#Q5 Please answer 5");
    // Rows 1 and 2 of group B share rank 1.
    EXPECT_EQ(step("ticked['Q5_B_2_1'] = true; ticked['Q5_B_2'] = 1;"), "#Q5 Rank 5, each once");
    EXPECT_EQ(
        step("ticked['Q5_B_2_1'] = false; ticked['Q5_B_2_2'] = true; ticked['Q5_B_2'] = 2;"), "#Q5 Please answer 5");
    EXPECT_EQ(step("ticked['Q5_C_2'] = true;"), "#Q5 Please answer 5");
    // The drop-downs: the placeholder and an option of value 0 are no answer.
    EXPECT_EQ(step("ticked['Q5_C_3'] = true;"
                   "document.VlmSurvey.Q5_D_1 = { options: [ { value: '0' }, { value: '1' } ] };"
                   "document.VlmSurvey.Q5_D_1.options.selectedIndex = 1;"
                   "document.VlmSurvey.Q5_D_2 = { options: [ { value: '0' }, { value: '0' } ] };"
                   "document.VlmSurvey.Q5_D_2.options.selectedIndex = 0;"),
        "#Q5 Please answer 5");
    EXPECT_EQ(step("document.VlmSurvey.Q5_D_2.options.selectedIndex = 1;"), "#Q5 Please answer 5");
    EXPECT_EQ(step("document.VlmSurvey.Q5_D_2.options[1].value = '2';"), "");
}

TEST_F(MatrixScripts, ADynamicListChecksOnlyTheRowsShown)
{
    earlier({ "Red", "Green", "Blue", "Black" }, { 2 });
    auto text = textGroup();
    auto single = choiceGroup("single", { "1", "2" });
    auto m = dynamicMatrix("%!Q3%", { text, single });
    m->Properties()->setRequired(true);
    const QString script = validation(*m);
    EXPECT_TRUE(
        script.contains("  if((document.VlmSurvey.Q3_1.value == 0) && (document.VlmSurvey.Q5_A_1.value == '')) {\r\n"));
    EXPECT_TRUE(script.contains("  if(document.VlmSurvey.Q3_3.value == 0) {\r\n"
                                "    if (VlmSelectedCount('Q5_B_3_1', 'Q5_B_3_2') == 0) {\r\n"));
    // Row 2 (the specify choice) is never shown and never checked.
    EXPECT_FALSE(script.contains("Q3_2")) << script.toStdString();
    QJSEngine engine;
    load(engine, validateFunction(script));
    // Only Blue (row 3) left unselected and so shown: its answers are all the check needs.
    engine.evaluate("document.VlmSurvey.Q3_1 = { value: 1 }; document.VlmSurvey.Q3_2 = { value: 0 };"
                    "document.VlmSurvey.Q3_3 = { value: 0 }; document.VlmSurvey.Q3_4 = { value: 1 };"
                    "for (var n = 1; n <= 4; n++) document.VlmSurvey['Q5_A_' + n] = { value: '' };");
    const QJSValue first = engine.evaluate("VlmValidateQuestions()");
    ASSERT_FALSE(first.isError()) << first.toString().toStdString();
    EXPECT_FALSE(first.toBool());
    engine.evaluate("document.VlmSurvey.Q5_A_3 = { value: 'because' }; ticked['Q5_B_3_2'] = 1;");
    EXPECT_TRUE(engine.evaluate("VlmValidateQuestions()").toBool());
}

TEST_F(MatrixScripts, HeadingsThatAreNoIdentifiersStayValidScript)
{
    earlier({ "a", "b" }, {}, "3.1");
    auto m = dynamicMatrix("%Q3.1%", { textGroup() }, "5.1");
    m->Properties()->setRequired(true);
    ASSERT_TRUE(m->IsDynamicTopicList());
    const QString script = validation(*m) + loadScript(*m);
    EXPECT_TRUE(script.contains("document.VlmSurvey['Q3.1_1']")) << script.toStdString();
    EXPECT_TRUE(script.contains("document.VlmSurvey['Q5.1_A_1']")) << script.toStdString();
    QJSEngine engine;
    load(engine, QStringLiteral("function f(){\r\n") + script + QStringLiteral("}\r\n"));
}

} // namespace
