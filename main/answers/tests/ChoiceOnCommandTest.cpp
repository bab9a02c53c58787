// On-command pages and scanner answers of a choice list: golden HTML of the positioned boxes
// (scales, Yes/No, choose-many, a leading N/A, Placeholder, answer codes of their own), each
// box's click script run in a script engine against a stand-in form, and the "ans" elements of
// the scanner XML.
#include "WebTestSupport.h"

#include "model/ScannerServices.h"
#include "textlib/String_Html.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <functional>

using namespace WebTest;

namespace {

// The labels are HTML source, so the arrows are written as entities. The scale runs downwards
// while codes default to the position, so the box labelled 10 has code 1 and the one labelled 1
// has code 10.
const QString kScale10[]
    = { "10 &lt;---&gt; Outstanding", "9", "8", "7", "6", "5", "4", "3", "2", "1 &lt;---&gt; Poor" };

// Puts the questionnaire in the on-command style before each test. A test then builds a question,
// writes its HTML and either compares it with a fixture or passes it through clickScripts() and
// run().
class OnCommand : public WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        onCommand();
    }
    // Kept apart from SetUp() because tests that call reset() between cases have to choose the
    // style again.
    void onCommand() { doc().Properties()->StyleSheet = QStringLiteral("OnCommand"); }

    // The click scripts of the boxes, as a browser hands them to its script engine.
    static QStringList clickScripts(const QString& html)
    {
        QStringList scripts;
        // The match is case-sensitive and ends at the next double quote, so a quote inside a
        // script must be written as an entity. Decoding afterwards restores the script text.
        static const QRegularExpression onClick(QStringLiteral("onClick=\"([^\"]*)\""));
        for (auto it = onClick.globalMatch(html); it.hasNext();)
            scripts << String_DecodeEntities(it.next().captured(1));
        return scripts;
    }

    // Runs the script against a form holding the field; the value the field holds afterwards,
    // and whether the page was submitted, as "value submitted"; the engine's error otherwise.
    static QString run(const QString& script, const QString& field)
    {
        // A new engine for each script keeps the value or the submitted flag of one box from
        // showing up in the next result.
        QJSEngine engine;
        QJSValue form = engine.newObject();
        // The name is set as a single property key, so a field whose name contains a dot is one
        // field and not a nested object.
        form.setProperty(field, engine.newObject());
        form.property(field).setProperty(QStringLiteral("value"), QString());
        // Set beforehand so that a script that never submits reads back as false instead of
        // undefined.
        engine.globalObject().setProperty(QStringLiteral("submitted"), false);
        // The page check always passes here, so a script that depends on it goes on to submit.
        engine.evaluate(QStringLiteral("function VlmProcessPage() { return true; }"));
        QJSValue document = engine.newObject();
        document.setProperty(QStringLiteral("VlmSurvey"), form);
        engine.globalObject().setProperty(QStringLiteral("document"), document);
        engine.evaluate(QStringLiteral("document.VlmSurvey.submit = function() { submitted = true; };"));
        // The directive has to come first to take effect. In strict mode an assignment to an
        // undeclared name is an error, where it would otherwise quietly create a global.
        const QJSValue result = engine.evaluate(QStringLiteral("'use strict';\n") + script);
        if (result.isError())
            return QStringLiteral("error: ") + result.toString();
        return form.property(field).property(QStringLiteral("value")).toString() + u' '
            + engine.globalObject().property(QStringLiteral("submitted")).toString();
    }
};

TEST_F(OnCommand, GoldenPages)
{
    // Each output is a function, so its question is built only when the case runs, after reset()
    // and onCommand(). The name is shown in failures and also picks the fixture file.
    struct Case {
        const char* name;
        std::function<QString()> output;
    };
    // clang-format off
    const Case cases[] = {
        { "scale-10-to-1", [&] {
            return html(*question("5", "single", "radio", QStringList(std::begin(kScale10), std::end(kScale10)))); } },
        { "scale-bare-1", [&] {
            return html(*question("5", "single", "radio", { "10", "9", "8", "7", "6", "5", "4", "3", "2", "1" })); } },
        { "yes-no", [&] { return html(*question("5", "single", "radio", { "Yes", "No" })); } },
        { "choose-many", [&] { return html(*question("5", "multiple", "checkbox", { "Coffee", "Tea", "Milk" })); } },
        { "na-first", [&] { return html(*question("5", "single", "radio", { "N/A", "Good", "Fair", "Poor" })); } },
        { "placeholder", [&] { return html(*question("5", "single", "radio", { "Yes", "Placeholder", "No" })); } },
        { "heading-5.1-own-codes", [&] {
            auto q = question("5.1", "single", "radio", { "Agree", "Disagree", "Refused" });
            choice(*q, 3).setDbValue(-3);
            return html(*q); } },
        { "scale-12-positions", [&] {
            // One label for 12, ten for 11 down to 2 and one for 1 make the twelve positions.
            QStringList labels { "12 &lt;---&gt; Best" };
            for (int n = 11; n >= 2; --n)
                labels << QString::number(n);
            labels << "1 &lt;---&gt; Worst";
            return html(*question("5", "single", "radio", labels)); } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        onCommand();
        const QString out = c.output();
        // The fixture is read as Latin-1, one character per byte, so the comparison covers every
        // byte, line ends included.
        EXPECT_EQ(out, QString::fromLatin1(AnswersTest::fixtureBytes(QStringLiteral("oncommand/") + c.name + ".html")));
    }
}

// Runs each click script and expects the box's code in the field, followed by "true" for a
// submitted page. In the N/A case the codes come out as 2, 3, 1: N/A is the first choice and keeps
// code 1, but its box is written last.
TEST_F(OnCommand, EveryBoxStoresItsAnswerCodeAndSubmitsThePage)
{
    struct Case {
        const char* heading;
        QStringList labels;
        QStringList stored; // the value each box stores, in the order the boxes are written
    };
    const Case cases[] = {
        { "5", { "Yes", "No" }, { "1", "2" } },
        { "5.1", { "Agree", "Disagree", "Refused" }, { "1", "2", "-3" } },
        { "3-b", { "N/A", "Good", "Poor" }, { "2", "3", "1" } },
        { "Age", QStringList(std::begin(kScale10), std::end(kScale10)),
            { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        reset();
        onCommand();
        auto q = question(c.heading, "single", "radio", c.labels);
        // The size is tested first because at(2) is out of range for the Yes/No case. Only the
        // list ending in "Refused" gets a code of its own, -3.
        if (c.labels.size() == 3 && c.labels.at(2) == "Refused")
            choice(*q, 3).setDbValue(-3);
        const QStringList scripts = clickScripts(html(*q));
        // Stops the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(scripts.size(), c.stored.size());
        for (int i = 0; i < scripts.size(); ++i)
            EXPECT_EQ(run(scripts.at(i), q->DbHeading()), c.stored.at(i) + " true") << scripts.at(i).toStdString();
    }
}

TEST_F(OnCommand, OrdinarySurveysKeepTheirButtons)
{
    // Replaces the style chosen by SetUp(), so this page is written with ordinary radio buttons.
    doc().Properties()->StyleSheet = QStringLiteral("Default");
    const QString out = html(*question("5", "single", "radio", { "Yes", "No" }));
    EXPECT_FALSE(out.contains("movTitle"));
    EXPECT_TRUE(out.contains("type=\"radio\""));
}

class ScannerAnswers : public WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        ScannerServices scanner;
        // Echoes its arguments, so the nxq attribute shows which heading and destination were
        // passed: "after 5" without a destination, "after 5 to Q9" with one.
        scanner.ACNextQuestion = [](Questionnaire&, const QString& heading, const QString& destination) {
            return "after " + heading + (destination.isEmpty() ? QString() : " to " + destination);
        };
        reset(std::move(scanner));
    }

    // Writes the answers under a bare "qst" element and returns only that element's text, so the
    // expected strings need no surrounding document.
    QString answers(ListQuestion& q)
    {
        XmlDocument xml = XML_NewDocument(QString());
        XmlNode element = xml.createElement("qst");
        q.list->ACXmlNode(xml, element, doc());
        return AnswersTest::written(element);
    }
};

// Conditional choices are left out here along with hidden ones, so two of the four remain. Label
// markup is removed and entities are decoded, and the go-to marker reaches nxq as Q9 instead of
// staying in the text.
TEST_F(ScannerAnswers, ShownChoicesGetTheirCodesNextQuestionAndPlainText)
{
    auto q = question("5", "single", "radio", { "<b>Caf&eacute;</b>", "Tea [Go to question 9]", "Hidden", "Maybe" });
    choice(*q, 3).Visibility = 1;
    choice(*q, 4).Visibility = 2;
    EXPECT_EQ(answers(*q),
        QString::fromUtf8("<qst>\r\n"
                          "  <ans acde=\"1\" nxq=\"after 5\">\r\n"
                          "    <LTX lang=\"en\">Caf\u00e9</LTX>\r\n"
                          "  </ans>\r\n"
                          "  <ans acde=\"2\" nxq=\"after 5 to Q9\">\r\n"
                          "    <LTX lang=\"en\">Tea</LTX>\r\n"
                          "  </ans>\r\n"
                          "</qst>"));
}

// Nine digits and 26 letters give 35 one-character codes: choice 9 is "9", choice 10 is "A" and
// choice 35 is "Z". Choice 36 is still written, with "-1", and the overflow is reported once.
TEST_F(ScannerAnswers, CodesRunFrom1To9ThenAToZAndBeyondAreReported)
{
    QStringList labels;
    for (int n = 1; n <= 36; ++n)
        labels << QString::number(n);
    auto q = question("5", "single", "radio", labels);
    QString out;
    // The XML is written inside the function passed in, which fills out by reference, so one run
    // yields both the reports and the output.
    const QString reports = ModelTest::reportsOf([&] { out = answers(*q); });
    static const QRegularExpression code(QStringLiteral("acde=\"([^\"]*)\""));
    QStringList codes;
    for (auto it = code.globalMatch(out); it.hasNext();)
        codes << it.next().captured(1);
    ASSERT_EQ(codes.size(), 36);
    EXPECT_EQ(codes.at(0), "1");
    EXPECT_EQ(codes.at(8), "9");
    EXPECT_EQ(codes.at(9), "A");
    EXPECT_EQ(codes.at(34), "Z");
    EXPECT_EQ(codes.at(35), "-1");
    EXPECT_EQ(reports.count("Choice count exceeds 35 in creating AC XML node."), 1) << reports.toStdString();
}

// The question's own destination, 12, applies to all three answers, even to A, whose label names
// question 7. A respondent may tick several boxes, so one box can't decide the next question.
TEST_F(ScannerAnswers, ChooseManyAnswersAllLeadToTheQuestionsDestination)
{
    auto q = question("5", "multiple", "checkbox", { "A [Go to question 7]", "B", "C" });
    q->Properties()->Destination = "12";
    const QString out = answers(*q);
    EXPECT_EQ(out.count("nxq=\"after 5 to 12\""), 3) << out.toStdString();
}

TEST_F(ScannerAnswers, WithoutScannerPublishingNothingIsWrittenAndItIsReported)
{
    reset(); // a questionnaire made without the scanner's services
    auto q = question("5", "single", "radio", { "Yes", "No" });
    QString out;
    const QString reports = ModelTest::reportsOf([&] { out = answers(*q); });
    // The element stays empty: without the service no "ans" is started, so no half-written answers
    // are left behind.
    EXPECT_EQ(out, "<qst/>");
    EXPECT_TRUE(reports.contains(TestEnv::report("ACXmlNode", 91))) << reports.toStdString();
}

} // namespace
