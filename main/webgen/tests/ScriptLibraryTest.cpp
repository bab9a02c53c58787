// The survey page script library (velmora6.js) in a script engine: the functions that need no
// page, and those that read fields through a small stand-in form. Also the auto-submit script's
// shape, and that the generated page's scripts compile.
#include "PageTestSupport.h"

#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

#include <QDir>
#include <QJSEngine>

namespace {

QString reservedSource(const char* name)
{
    const QString path
        = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/") + QLatin1String(name));
    // Latin-1 turns one byte into one character, so no byte fails to decode and the CR LF pairs
    // that SetUp looks for come through unchanged.
    return QString::fromLatin1(TestEnv::readBytes(path));
}

// Fields by name as the library reads them: text fields, a radio group, a select box.
const char* kStandIn = R"(
var elements = {};
var document = {
  VlmSurvey: {},
  getElementById: function (id) { return elements[id] || null; },
  getElementsByName: function (n) { return []; }
};
function text(name, value) { document.VlmSurvey[name] = { type: 'text', value: value }; }
function select(name, values, selected) {
  var options = values.map(function (v) { return { value: v, text: 't' + v }; });
  document.VlmSurvey[name] = { tagName: 'SELECT', options: options, selectedIndex: selected };
}
function radios(name, values, checked) {
  var group = values.map(function (v) { return { type: 'radio', value: v, checked: v === checked }; });
  document.VlmSurvey[name] = group;
}
)";

class ScriptLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString library = reservedSource("velmora6.js");
        // A fatal failure in SetUp keeps the test body from running, so an empty script is
        // reported once here and not as a row of undefined functions.
        ASSERT_FALSE(library.isEmpty());
        // The file keeps CR LF line ends.
        EXPECT_TRUE(library.contains(QLatin1String("\r\n")));
        QJSValue r = engine.evaluate(QString::fromLatin1(kStandIn));
        ASSERT_FALSE(r.isError()) << r.toString().toStdString();
        r = engine.evaluate(library, QStringLiteral("velmora6.js"));
        ASSERT_FALSE(r.isError()) << r.toString().toStdString();
    }
    // Evaluates code in the shared global scope and returns the value of its last expression. A
    // script that throws comes back as an error object, which toBool would turn into true; the
    // check here keeps such an error from passing an EXPECT_TRUE.
    QJSValue run(const QString& code)
    {
        QJSValue r = engine.evaluate(code);
        EXPECT_FALSE(r.isError()) << code.toStdString() << ": " << r.toString().toStdString();
        return r;
    }
    QJSEngine engine;
};

TEST_F(ScriptLibrary, DefinesEveryFunctionThePagesCall)
{
    // typeof gives "undefined" for an unknown name where a plain reference would throw, so a
    // missing function fails with its own name in the message.
    for (const char* name :
        { "GetCookieValue", "CurrentPageCookieName", "SaveCurrentPage", "VlmGetUrlParameter", "RandomizeChoices",
            "VlmSelectedButtons", "VlmClearCheckboxes", "VlmGetElement", "VlmAnyButtonSelected", "VlmSelectedCount",
            "VlmSelectedOption", "VlmRemoveOption", "VlmShuffleArray", "VlmJumpToQuestion", "VlmFieldTotal",
            "VlmAnyAnswered", "VlmZeroNotAnswered", "VlmAnyNotAnswered", "VlmValidateRankings", "SelectJump" })
        EXPECT_EQ(run(QStringLiteral("typeof ") + QLatin1String(name)).toString(), QLatin1String("function")) << name;
}

// The script sorts a copy made by slice, so the shuffled order is still there for the second
// comparison. The default sort compares as text, which is the same as by number for single digits.
// A fair shuffle leaves ten items in place once in 3,628,800 rounds, so 200 unmoved rounds in a
// row mean that nothing is shuffled.
TEST_F(ScriptLibrary, ShuffleKeepsEveryItem)
{
    // Many rounds of a ten-item array: always the same items, and not always the same order.
    const QJSValue r = run(QStringLiteral(R"(
        var moved = false, whole = true;
        for (var round = 0; round < 200; round++) {
            var a = [0,1,2,3,4,5,6,7,8,9];
            VlmShuffleArray(a);
            if (a.length != 10 || a.slice().sort().join() != '0,1,2,3,4,5,6,7,8,9') whole = false;
            if (a.join() != '0,1,2,3,4,5,6,7,8,9') moved = true;
        }
        var empty = []; VlmShuffleArray(empty);
        var one = ['x']; VlmShuffleArray(one);
        whole && moved && empty.length == 0 && one[0] == 'x';
    )"));
    EXPECT_TRUE(r.toBool());
}

// The number before the bar is matched with selectedIndex: with "1|#Q3;2|#Q7;" and index 2 the
// result is Q7. Index 0 and an empty list give no jump, a missing last semicolon does no harm, and
// an entry without a bar is passed over.
TEST_F(ScriptLibrary, SelectJumpReadsItsList)
{
    // clang-format off
    const struct { const char* list; int selected; const char* anchor; } cases[] = {
        { "1|#Q3;2|#Q7;", 1, "Q3" },
        { "1|#Q3;2|#Q7;", 2, "Q7" },
        { "1|#Q3;2|#Q7;", 0, "" },
        { "12|#Q12;", 12, "Q12" },
        { "", 1, "" },
        { "1|#Q3", 1, "Q3" },
        { "garbage;3|#Q9;", 3, "Q9" },
    };
    // clang-format on
    run(QStringLiteral("var window = { location: { hash: '' } };"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The hash is emptied for every row, or a row that should not jump would still show the
        // anchor of the row before.
        const QJSValue r = run(QStringLiteral("window.location.hash = ''; [SelectJump({ selectedIndex: %1 }, '%2'), "
                                              "window.location.hash].join(' ')")
                                   .arg(c.selected)
                                   .arg(QLatin1String(c.list)));
        const QString anchor = QLatin1String(c.anchor);
        // The expected text is the returned anchor, a space and the hash, such as "Q3 #Q3".
        // Without a jump both parts are empty and only the joining space is left.
        EXPECT_EQ(r.toString(), anchor.isEmpty() ? QStringLiteral(" ") : anchor + QLatin1String(" #") + anchor);
    }
}

// Text that is not a finite number adds nothing, while signs, decimals and exponents count: -1 and
// 1e2 with Infinity give -1 + 100 = 99.
TEST_F(ScriptLibrary, FieldTotalCountsNumbersOnly)
{
    // clang-format off
    const struct { const char* setup; double total; } cases[] = {
        { "text('a','1'); text('b','2'); text('c','3');", 6 },
        { "text('a',''); text('b','2'); text('c','');", 2 },
        { "text('a','x'); text('b','2.5'); text('c',' ');", 2.5 },
        { "text('a','-1'); text('b','1e2'); text('c','Infinity');", 99 },
        { "text('a',''); text('b',''); text('c','');", 0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        run(QString::fromLatin1(c.setup));
        EXPECT_DOUBLE_EQ(run(QStringLiteral("VlmFieldTotal('a', 'b', 'c')")).toNumber(), c.total);
    }
    // A field that is not on the page counts as empty.
    EXPECT_DOUBLE_EQ(run(QStringLiteral("VlmFieldTotal('a', 'missing')")).toNumber(), 0);
}

TEST_F(ScriptLibrary, AnsweredTests)
{
    // Passing null as the checked value matches no button, so the group r exists but has no
    // answer. Field b holds only spaces, which also counts as unanswered.
    run(QStringLiteral("text('a',''); text('b','  '); text('c','4'); radios('r', ['1','2'], null);"));
    EXPECT_TRUE(run(QStringLiteral("VlmAnyAnswered('a', 'b', 'c')")).toBool());
    EXPECT_FALSE(run(QStringLiteral("VlmAnyAnswered('a', 'b', 'r')")).toBool());
    EXPECT_TRUE(run(QStringLiteral("VlmAnyNotAnswered('c', 'r')")).toBool());
    EXPECT_FALSE(run(QStringLiteral("VlmAnyNotAnswered('c')")).toBool());
    // This changes the fields themselves, so it comes after the tests that need a and b empty.
    // Field c keeps its 4.
    run(QStringLiteral("VlmZeroNotAnswered('a', 'b', 'c')"));
    EXPECT_EQ(run(QStringLiteral("[VlmFieldValue('a'), VlmFieldValue('b'), VlmFieldValue('c')].join()")).toString(),
        QLatin1String("0,0,4"));
}

// The same rules are put to radio groups, select boxes and text fields: a repeated rank or a field
// without one makes the ranking invalid. For select the last argument is an index into the
// options, so 0 picks the value '0', which is no rank.
TEST_F(ScriptLibrary, RankingsAreCompleteAndDistinct)
{
    // clang-format off
    const struct { const char* setup; bool valid; } cases[] = {
        { "radios('R1',['1','2','3'],'1'); radios('R2',['1','2','3'],'2'); radios('R3',['1','2','3'],'3');", true },
        { "radios('R1',['1','2','3'],'1'); radios('R2',['1','2','3'],'1'); radios('R3',['1','2','3'],'3');", false },
        { "radios('R1',['1','2','3'],'1'); radios('R2',['1','2','3'],null); radios('R3',['1','2','3'],'3');", false },
        { "select('R1',['0','1','2','3'],2); select('R2',['0','1','2','3'],1); select('R3',['0','1','2','3'],3);", true },
        { "select('R1',['0','1','2','3'],0); select('R2',['0','1','2','3'],1); select('R3',['0','1','2','3'],3);", false },
        { "select('R1',['0','1','2','3'],3); select('R2',['0','1','2','3'],3); select('R3',['0','1','2','3'],1);", false },
        { "text('R1','2'); text('R2','1'); text('R3','3');", true },
        { "text('R1','2'); text('R2','02'); text('R3','3');", true },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        run(QString::fromLatin1(c.setup));
        EXPECT_EQ(run(QStringLiteral("VlmValidateRankings('R1', 'R2', 'R3')")).toBool(), c.valid);
    }
}

TEST_F(ScriptLibrary, ButtonsById)
{
    run(QStringLiteral("elements = { Q1_1: { checked: true }, Q1_2: { checked: false }, Q1_3: { checked: true } };"));
    EXPECT_EQ(run(QStringLiteral("VlmSelectedButtons('Q1_1', 'Q1_2', 'Q1_3', 'Q1_9')")).toString(),
        QLatin1String("Q1_1|Q1_3"));
    EXPECT_EQ(run(QStringLiteral("VlmSelectedCount('Q1_1', 'Q1_2', 'Q1_3')")).toInt(), 2);
    EXPECT_TRUE(run(QStringLiteral("VlmAnyButtonSelected('Q1_2', 'Q1_3')")).toBool());
    EXPECT_FALSE(run(QStringLiteral("VlmAnyButtonSelected()")).toBool());
    // Neither an unknown id nor an empty argument list may throw, which run checks. Clearing Q1_1
    // leaves Q1_3 as the one checked button for the next line.
    run(QStringLiteral("VlmClearCheckboxes('Q1_1', 'Q1_9'); VlmClearCheckboxes();"));
    EXPECT_EQ(run(QStringLiteral("VlmSelectedButtons('Q1_1', 'Q1_2', 'Q1_3')")).toString(), QLatin1String("Q1_3"));
}

TEST(AutoSubmitScript, CarriesItsOwnScriptElementAndDefinesAutoSubmit)
{
    const QString text = reservedSource("vlmauto.js");
    ASSERT_TRUE(text.startsWith(QLatin1String("<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--\r\n")));
    ASSERT_TRUE(text.trimmed().endsWith(QLatin1String("// --></script>")));
    QString body = text;
    // Takes off the first line, with the opening tag and the comment start, which are not
    // JavaScript. The next line cuts the closing part in the same way; the two assertions above
    // make sure that both are there to be found.
    body.remove(0, body.indexOf(u'\n') + 1);
    body.truncate(body.lastIndexOf(QLatin1String("// --></script>")));
    QJSEngine engine;
    // Timers stand in: record the delay, run nothing.
    QJSValue r = engine.evaluate(QStringLiteral("var delay = 0; function setTimeout(f, ms) { delay = ms; return 1; }"
                                                "function clearTimeout(t) {}")
        + body + QStringLiteral("; AutoSubmit(true); delay"));
    ASSERT_FALSE(r.isError()) << r.toString().toStdString();
    EXPECT_EQ(r.toInt(), 5 * 60 * 1000);
}

} // namespace
