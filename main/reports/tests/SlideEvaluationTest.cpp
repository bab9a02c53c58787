// The evaluation of template codes against a real response database: the question classes' own
// slides computed by hand, a second evaluation giving the same code, the evaluator's edge cases,
// lookups that do not grow, and respondents' answers that never become markup.
#include "ReportsTestSupport.h"
#include "SlideMarkupTestSupport.h"

#include "appenv/ApplicationData.h"
#include "host/AppEnvironment.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/ReportSlideGenerators.h"
#include "textlib/HtmlTables.h"
#include "textlib/SlideText.h"

#include <QFile>

namespace {

using SlideTest::tagCount;
using SlideTest::withValues;

class SlideEvaluation : public SlideTest::SurveyFixture { };

TEST_F(SlideEvaluation, TheChooseManySlidesGiveTheCountsAndPercentagesWorkedOutByHand)
{
    const QStringList slides = slidesOf(QStringLiteral("Q2"));
    ASSERT_EQ(slides.size(), 2);
    // The chart counts the ticks: Red 8, Green 5, Blue 1.
    EXPECT_EQ(evaluated(slides.at(0)), withValues(slides.at(0), { "8", "5", "1" }));
    // The table: the count, the share of the 16 records asked and of all 20 records. 5 / 16 and
    // 1 / 16 lie half-way between two shown digits and go to the even one.
    EXPECT_EQ(evaluated(slides.at(1)),
        withValues(slides.at(1), { "8", "50.0%", "40.0%", "5", "31.2%", "25.0%", "1", "6.2%", "5.0%" }));
}

TEST_F(SlideEvaluation, AnEvaluationAfterTheAnswersChangedTakesTheNewAnswers)
{
    const QString chart = slidesOf(QStringLiteral("Q2")).value(0);
    const QString before = evaluated(chart);
    EXPECT_EQ(before, withValues(chart, { "8", "5", "1" }));
    // One more respondent ticks Red and Blue, with the same run of the statistics engine.
    FieldDictionary answers;
    answers.Add(QStringLiteral("Q2_1"), QStringLiteral("1"));
    answers.Add(QStringLiteral("Q2_3"), QStringLiteral("1"));
    ASSERT_TRUE(store->AddRecord(answers));
    EXPECT_EQ(evaluated(before), withValues(chart, { "9", "5", "2" }));
}

TEST_F(SlideEvaluation, EverySlideOfTheQuestionnaireEvaluatesAgainToTheSameCode)
{
    CoreCollection slides;
    ResRpt_GenXMLSlides(noWizard.answers(), slides, *questionnaire, false, true);
    ASSERT_GE(slides.Count(), 8);
    int changed = 0;
    for (const QString& code : slides.toStringList()) {
        const QString once = evaluated(code);
        if (once != code)
            ++changed;
        EXPECT_EQ(evaluated(once), once) << code.toStdString();
        // Evaluation rewrites text only: every tag stays as the generator wrote it.
        EXPECT_EQ(tagCount(once, QStringLiteral("<td")), tagCount(code, QStringLiteral("<td")));
    }
    EXPECT_EQ(changed, slides.Count()) << "every generated slide holds a computed value";
}

TEST_F(SlideEvaluation, EdgeCasesOfTheEvaluator)
{
    const QString head = QStringLiteral("<table><tr><th>Choice</th><th stat=cnt format=\"0\">Count</th></tr>");
    struct Case {
        const char* what;
        QString code;
        QString expected; // empty: the code comes back unchanged
    };
    const QList<Case> cases = {
        { "a column with a bare header is not computed, even a cell with its own field",
            head + "<tr><td field=\"Q2_1\" choice=\"1\" stat=cnt>kept</td><td choice=\"1\" field=\"Q2_1\">NA</td></tr>",
            head
                + "<tr><td field=\"Q2_1\" choice=\"1\" stat=cnt>kept</td><td choice=\"1\" field=\"Q2_1\">8</td></tr>" },
        { "cells beyond the headers start again at the first column",
            head
                + "<tr><td>Red</td><td choice=1 field=Q2_1>NA</td><td choice=1 field=Q2_2>a</td>"
                  "<td choice=1 field=Q2_2>NA</td></tr>",
            head
                + "<tr><td>Red</td><td choice=1 field=Q2_1>8</td><td choice=1 field=Q2_2>a</td>"
                  "<td choice=1 field=Q2_2>5</td></tr>" },
        { "names in capitals are read", head + "<TR><TD>x</TD><TD CHOICE=\"1\" FIELD=\"Q2_3\">NA</TD></TR>",
            head + "<TR><TD>x</TD><TD CHOICE=\"1\" FIELD=\"Q2_3\">1</TD></TR>" },
        { "a calculation with a choice computes as one without",
            "<calc field=\"Q2_1\" stat=cnt choice=\"1\" format=\"0\">0</calc>/<calc field=\"Q2_1\" stat=cnt "
            "format=\"0\">0</calc>",
            "<calc field=\"Q2_1\" stat=cnt choice=\"1\" format=\"0\">4</calc>/<calc field=\"Q2_1\" stat=cnt "
            "format=\"0\">4</calc>" },
        { "a numeric statistic of a field", "<p>Mean age <calc field=\"Q4_1\" format=\"0.00\">0</calc></p>",
            "<p>Mean age <calc field=\"Q4_1\" format=\"0.00\">15.00</calc></p>" },
        { "a table inside a table leaves its headers to the outer table's later cells",
            head
                + "<tr><td>a<table><tr><th stat=pctall format=\"0%\">P</th></tr></table></td>"
                  "<td choice=\"1\" field=\"Q2_1\">NA</td></tr></table>",
            head
                + "<tr><td>a<table><tr><th stat=pctall format=\"0%\">P</th></tr></table></td>"
                  "<td choice=\"1\" field=\"Q2_1\">40%</td></tr></table>" },
        { "a lookup with an empty result loses its old text", "<b><lookup field=\"Q1\">No answers</lookup></b>",
            "<b><lookup field=\"Q1\"></lookup></b>" },
        { "a lookup without its end tag keeps its text", "<lookup field=\"Q3\">old <b>text</b>",
            "<lookup field=\"Q3\">old <b>text</b>" },
        { "a computed element without text gets its value before its end tag",
            head
                + "<tr><td>Red</td><td choice=\"1\" field=\"Q2_1\"></td></tr><calc field=\"Q2_2\" stat=cnt "
                  "choice=\"1\" format=\"0\"></calc>",
            head
                + "<tr><td>Red</td><td choice=\"1\" field=\"Q2_1\">8</td></tr><calc field=\"Q2_2\" stat=cnt "
                  "choice=\"1\" format=\"0\">4</calc>" },
        { "a value never takes the text of the next cell",
            head + "<tr><td>Red</td><td choice=\"1\" field=\"Q2_1\"><td>label</td></tr>",
            head + "<tr><td>Red</td><td choice=\"1\" field=\"Q2_1\"><td>label</td></tr>" },
        { "a value still pending at the end is dropped", "Sample: <calc field=\"Q2_1\" stat=cnt format=\"0\">",
            "Sample: <calc field=\"Q2_1\" stat=cnt format=\"0\">" },
        { "a filter's double quote is read from its reference",
            "<calc field=\"Q2_1\" stat=sum filter=\"Q3=say &quot;hi&quot;|\" format=\"0\">0</calc>",
            "<calc field=\"Q2_1\" stat=sum filter=\"Q3=say &quot;hi&quot;|\" format=\"0\">1</calc>" },
        { "a computed cell in a table without headers fails the evaluation",
            "<table><tr><td field=\"Q2_1\">NA</td></tr></table>", QString() },
    };
    for (const Case& c : cases) {
        TestEnv::clearDiagnostics();
        const QString expected = c.expected.isEmpty() ? c.code : c.expected;
        EXPECT_EQ(evaluated(c.code), expected) << c.what;
        EXPECT_EQ(evaluated(expected), expected) << c.what << " (again)";
        EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_UpdXMLTemCde")) > 0, c.expected.isEmpty()) << c.what;
    }
}

TEST_F(SlideEvaluation, AnEmptyCodeOrASurveyWithoutStoreGivesNothingNew)
{
    TestEnv::clearDiagnostics();
    EXPECT_EQ(evaluated(QString()), QString());
    EXPECT_GT(ReportsTest::reportsOf(QStringLiteral("Preso_UpdXMLTemCde")), 0);

    VlmSurvey bare(prompts(), OpeningTest::idleOpening());
    bare.SetQuestionnaire(questionnaire);
    const QString code = QStringLiteral("<calc field=\"Q2_1\" stat=cnt format=\"0\">0</calc>");
    EXPECT_EQ(Preso_UpdXMLTemCde(run, bare, code), code);
}

TEST_F(SlideEvaluation, AVerbatimLookupHoldsAsManyParagraphsAfterEveryEvaluation)
{
    const QStringList slides = slidesOf(QStringLiteral("Q3"));
    ASSERT_EQ(slides.size(), 1);
    const QString code = slides.at(0);
    // The generator writes the type right after the field's quote, where it is not read: the
    // lookup is a verbatim one whatever it says.
    ASSERT_TRUE(code.contains(QLatin1String("\"Q3\"type=\"verbatim\"")));
    const QString once = evaluated(code);
    // Six answers, each followed by a paragraph mark, beside the slide's own three.
    EXPECT_EQ(once.count(QLatin1String("<p>")), code.count(QLatin1String("<p>")) + 6);
    const QString thrice = evaluated(evaluated(once));
    EXPECT_EQ(thrice.count(QLatin1String("<p>")), once.count(QLatin1String("<p>")));
    EXPECT_EQ(thrice, once);
    // The formatting written around the lookup stays.
    EXPECT_TRUE(thrice.contains(QLatin1String("</b><p><lookup field=\"Q3\"type=\"verbatim\">")));
    EXPECT_TRUE(thrice.contains(QLatin1String("</lookup><p><p><i>Sample Answering: ")));
    EXPECT_TRUE(thrice.contains(QLatin1String("format=\"0\">6</calc> responses")));
}

TEST_F(SlideEvaluation, RespondentsAnswersNeverBecomeMarkupNorBringAFile)
{
    // A file the hostile answer names, where a text slide's file line would find it.
    const QString reserved = appEnv().reservedDir();
    ASSERT_TRUE(QDir().mkpath(reserved));
    TestEnv::writeBytes(TestEnv::insideRoot(reserved + QLatin1String("/tips.txt")), "SECRET TIPS\r\n");

    const QStringList essay = slidesOf(QStringLiteral("Q3"));
    const QStringList fillIn = slidesOf(QStringLiteral("Q4"));
    ASSERT_EQ(essay.size(), 1);
    ASSERT_EQ(fillIn.size(), 4); // frequency and verbatim slides of both fields
    const struct {
        const char* what;
        QString code;
    } slides[] = { { "essay, verbatim", essay.at(0) }, { "text field, frequency", fillIn.at(2) },
        { "text field, verbatim", fillIn.at(3) } };
    for (const auto& slide : slides) {
        const QString code = evaluated(slide.code);
        ASSERT_NE(code, slide.code) << slide.what;
        // No tag came in: the slide's own lookup, calculation and no cell at all.
        EXPECT_EQ(tagCount(code, QStringLiteral("<td")), 0) << slide.what;
        EXPECT_EQ(tagCount(code, QStringLiteral("</lookup>")), 1) << slide.what;
        EXPECT_EQ(tagCount(code, QStringLiteral("<calc")), 1) << slide.what;
        EXPECT_EQ(code, evaluated(code)) << slide.what;
        // Shown on a text slide, each answer reads as typed, and no file is read.
        const QString rtf = HTM_ToRTF(QStringLiteral("<body>") + code);
        EXPECT_FALSE(rtf.contains(QLatin1String("SECRET"))) << slide.what;
        StrList tokens;
        XML_Parse(code, tokens);
        QString shown;
        for (int32_t i = 1; i <= tokens.count(); ++i)
            if (!tokens.at(i).startsWith(u'<'))
                shown += SlideText_Decode(tokens.at(i));
        for (const QString& answer : SlideTest::kHostileAnswers) {
            EXPECT_TRUE(shown.contains(answer)) << slide.what << ": " << answer.toStdString();
            EXPECT_TRUE(rtf.contains(answer)) << slide.what << ": " << answer.toStdString();
        }
    }
}

TEST_F(SlideEvaluation, BannerColumnsFilterTheCountsEvenOnAnAnswerWithADoubleQuote)
{
    // Two columns: the records whose essay answer is `say "hi"` (record 6), and those who ticked
    // Red (records 1 to 8); the rows are Q2's choices.
    CoreCollection slides;
    const std::shared_ptr<IQuestion> q2 = questionnaire->GetQuestion(QStringLiteral("Q2"));
    ASSERT_TRUE(q2);
    ResRpt_GenCrosstabSlide(
        noWizard.answers(), *q2, slides, QStringLiteral("Said \"hi\"\tFish & Chips\r\nQ3\tQ2_1\r\nsay \"hi\"\t1"));
    ASSERT_EQ(slides.Count(), 1);
    const QString code = slides.Item(1).toString();
    EXPECT_TRUE(
        code.contains(QLatin1String("filter=\"Q3=say &quot;hi&quot;|\">Said \"hi\"</th><th stat=cnt format=\"0\" "
                                    "filter=\"Q2_1=1|\">Fish &amp; Chips</th>")))
        << code.toStdString();
    // Red: record 6 and the 8; Green: record 6, and 5 to 8 of the Red ones; Blue: neither.
    EXPECT_EQ(evaluated(code), withValues(code, { "1", "8", "1", "4", "0", "0" }));
}

} // namespace
