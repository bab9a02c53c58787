// Readers and writers fed the input shapes that once made them grow with the square of their
// input, each at two sizes (the larger twice the smaller) and each beside an input of the same
// size without that shape ("Plain" in the name). A linear reader or writer takes about twice as
// long for the larger input, and about as long as its plain twin; the counter "growth" on the
// larger size is its time over the smaller size's.
#include "BenchSize.h"
#include "SpssBenchSurvey.h"
#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "textlib/String_Numbers.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "websettings/WebProperties.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

namespace {

void setUpOnce()
{
    static const bool done = [] {
        ScriptedPrompter quiet; // no user: a refused file's box is answered at once
        appBranding().LoadBrandingXML(quiet);
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        return true;
    }();
    Q_UNUSED(done);
}

QString benchFolder()
{
    static const QString folder = [] {
        const QString f = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("shapes"));
        QDir().mkpath(f);
        QFile t(f + QLatin1String("/page.htm"));
        if (t.open(QIODevice::WriteOnly))
            t.write("<html><head>%CHARSET%<title>%TITLE%</title>%STYLE%%SCRIPT%</head>%BODYTAG%%HEADER%%FORM%"
                    "%FOOTER%</body></html>");
        return f;
    }();
    return folder;
}

// The smaller size's mean time of each benchmark name, for the larger size's growth.
std::map<std::string, double>& smallerTimes()
{
    static std::map<std::string, double> times;
    return times;
}

// Runs the step timed in each iteration and records the mean time; `size` is the smaller or the
// larger of the two sizes. The step returns false when its work did not come out as it should.
void timed(benchmark::State& state, const std::string& name, bool larger, const std::function<bool()>& step)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = step();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (!ok) {
            state.SkipWithError("the input was not handled whole");
            return;
        }
    }
    const double mean = total / double(state.iterations());
    if (!larger)
        smallerTimes()[name] = mean;
    else if (const auto it = smallerTimes().find(name); it != smallerTimes().end() && it->second > 0)
        state.counters["growth"] = mean / it->second;
}

QByteArray questionnaireXml(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">\r\n" + body
        + "</Questionnaire>\r\n";
}

// The file read into a new questionnaire and the checks of a parse run over it.
bool loadAndVerify(const QByteArray& xml, int questions)
{
    ScriptedPrompter prompter;
    XmlDocument document;
    document.loadBytes(xml);
    auto questionnaire = std::make_shared<Questionnaire>(benchServices());
    if (!questionnaire->XmlLoadDocument(prompter, document, false))
        return false;
    questionnaire->VerifyDestinations();
    questionnaire->VerifyBranching();
    return questionnaire->Questions()->Count() == questions;
}

// Essay questions all headed "A" (each after the first renamed), or each headed on its own. The
// file names a question by its field name: "Q" and the heading.
void BM_LoadRepeatedHeadings(benchmark::State& state)
{
    setUpOnce();
    const int n = int(state.range(0));
    const bool plain = state.range(1) != 0;
    QByteArray body;
    for (int i = 1; i <= n; ++i)
        body += "<Question name=\"" + (plain ? "QA" + QByteArray::number(i) : QByteArray("QA"))
            + "\" type=\"textarea\" rows=\"4\" cols=\"50\">Tell us more</Question>\r\n";
    const QByteArray xml = questionnaireXml(body);
    timed(state, plain ? "headingsPlain" : "headings", n > benchSize(4000), [&] { return loadAndVerify(xml, n); });
}
BENCHMARK(BM_LoadRepeatedHeadings)
    ->Args({ benchSize(4000), 0 })
    ->Args({ benchSize(8000), 0 })
    ->Args({ benchSize(4000), 1 })
    ->Args({ benchSize(8000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Choose-one questions headed by numbers, each of whose two choices skips to the next question
// ("Q7"), or the same choices with a value of the same length in place of the destination.
void BM_LoadSkipDestinations(benchmark::State& state)
{
    setUpOnce();
    const int n = int(state.range(0));
    const bool plain = state.range(1) != 0;
    QByteArray body;
    for (int i = 1; i <= n; ++i) {
        const QByteArray next = i == n ? QByteArray("End") : "Q" + QByteArray::number(i + 1);
        const QByteArray attribute = (plain ? "value=\"" : "destination=\"") + next + "\"";
        body += "<Question name=\"Q" + QByteArray::number(i) + "\" type=\"single\">Pick<ChoiceList cols=\"1\" "
            + "layout=\"0\"><Choice " + attribute + ">Yes</Choice><Choice " + attribute
            + ">No</Choice></ChoiceList></Question>\r\n";
    }
    const QByteArray xml = questionnaireXml(body);
    timed(state, plain ? "destinationsPlain" : "destinations", n > benchSize(4500),
        [&] { return loadAndVerify(xml, n); });
}
BENCHMARK(BM_LoadSkipDestinations)
    ->Args({ benchSize(4500), 0 })
    ->Args({ benchSize(9000), 0 })
    ->Args({ benchSize(4500), 1 })
    ->Args({ benchSize(9000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Publishes the questionnaire into a fresh folder; false when it is not whole.
bool publish(Questionnaire& questionnaire)
{
    ScriptedPrompter prompter;
    const QString folder = appData().RandomFile(QStringLiteral("SHP"));
    QDir().mkpath(folder);
    const MultiPageOutput out
        = GenHtml_MultiPage(prompter, questionnaire, folder + QLatin1String("/survey.htm"), false, false);
    QDir(folder).removeRecursively();
    return out.Pages && out.Complete;
}

std::shared_ptr<Questionnaire> loaded(const QByteArray& xml)
{
    ScriptedPrompter prompter;
    XmlDocument document;
    document.loadBytes(xml);
    auto questionnaire = std::make_shared<Questionnaire>(benchServices());
    if (!questionnaire->XmlLoadDocument(prompter, document, false))
        return nullptr;
    questionnaire->Properties()->setTemplatePath(benchFolder() + QLatin1String("/page.htm"));
    return questionnaire;
}

// One choose-many question of many check boxes, the first of them exclusive, or the same
// choices shown as a list.
void BM_PublishCheckBoxes(benchmark::State& state)
{
    setUpOnce();
    const int n = int(state.range(0));
    const bool plain = state.range(1) != 0;
    QByteArray body = "<Question name=\"Many\" type=\"multiple\" appearance=\""
        + QByteArray(plain ? "list" : "checkbox") + "\">Pick<ChoiceList cols=\"1\" layout=\"0\">";
    for (int i = 1; i <= n; ++i)
        body += "<Choice value=\"" + QByteArray::number(i) + "\"" + (i == 1 ? " exclusive=\"True\"" : "") + ">Choice "
            + QByteArray::number(i) + "</Choice>";
    body += "</ChoiceList></Question>\r\n";
    const std::shared_ptr<Questionnaire> questionnaire = loaded(questionnaireXml(body));
    if (!questionnaire) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    timed(
        state, plain ? "checkBoxesPlain" : "checkBoxes", n > benchSize(8000), [&] { return publish(*questionnaire); });
}
BENCHMARK(BM_PublishCheckBoxes)
    ->Args({ benchSize(8000), 0 })
    ->Args({ benchSize(16000), 0 })
    ->Args({ benchSize(8000), 1 })
    ->Args({ benchSize(16000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Choose-one questions all on one page, or the same questions with a page break after every
// 20th; each page then repeats the fields of the pages before it, so the plain twin is the
// same questions split in two pages of half the questions each.
void BM_PublishOnePage(benchmark::State& state)
{
    setUpOnce();
    const int n = int(state.range(0));
    const bool plain = state.range(1) != 0;
    QByteArray body;
    for (int i = 1; i <= n; ++i) {
        body += "<Question name=\"Q" + QByteArray::number(i)
            + "\" type=\"single\">Pick<ChoiceList cols=\"1\" layout=\"0\"><Choice value=\"1\">Yes</Choice>"
              "<Choice value=\"2\">No</Choice></ChoiceList></Question>\r\n";
        if (plain && i == n / 2)
            body += "<PageBreak/>\r\n";
    }
    const std::shared_ptr<Questionnaire> questionnaire = loaded(questionnaireXml(body));
    if (!questionnaire) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    timed(state, plain ? "onePagePlain" : "onePage", n > benchSize(6000), [&] { return publish(*questionnaire); });
}
BENCHMARK(BM_PublishOnePage)
    ->Args({ benchSize(6000), 0 })
    ->Args({ benchSize(12000), 0 })
    ->Args({ benchSize(6000), 1 })
    ->Args({ benchSize(12000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

QString crlfJoined(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A choose-one question whose default is a setting ("$"), then many choices, each compared with
// the setting's answer; or a default of the same length that is a plain text.
void BM_WizardChoiceLines(benchmark::State& state)
{
    setUpOnce();
    const int n = int(state.range(0));
    const bool plain = state.range(1) != 0;
    QStringList lines { QStringLiteral("N:Shapes"), QStringLiteral("Q:Pick"), QStringLiteral("A:CHOOSEONE"),
        plain ? QStringLiteral("V:xbench") : QStringLiteral("V:$bench") };
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("C:");
    const QString script = crlfJoined(lines);
    timed(state, plain ? "choicesPlain" : "choices", n > benchSize(100000), [&] {
        WizardTable table;
        WizardScript_Parse(script, table);
        return table.at(1).ChoiceSer.size() == n;
    });
}
BENCHMARK(BM_WizardChoiceLines)
    ->Args({ benchSize(100000), 0 })
    ->Args({ benchSize(200000), 0 })
    ->Args({ benchSize(100000), 1 })
    ->Args({ benchSize(200000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A script of many questions and output lines, each output line naming a question's answer
// ("_Q17"), written out; or the same script whose output lines are notes (T lines), which
// write nothing.
void BM_WizardOutputLines(benchmark::State& state)
{
    setUpOnce();
    const int questions = int(state.range(0));
    const int outputs = questions * 3 / 2;
    const bool plain = state.range(1) != 0;
    QStringList lines;
    for (int i = 1; i <= questions; ++i)
        lines << QStringLiteral("Q:Q%1").arg(i) << QStringLiteral("A:TEXT");
    for (int i = 1; i <= outputs; ++i)
        lines << (plain ? QStringLiteral("T:answer=_Q%1").arg(i % questions + 1)
                        : QStringLiteral("W:answer=_Q%1").arg(i % questions + 1));
    const QString script = crlfJoined(lines);
    WizardTable table;
    WizardScript_Parse(script, table);
    for (int i = 1; i <= questions; ++i)
        table.at(i).AnsTxt = QStringLiteral("a");
    timed(state, plain ? "outputsPlain" : "outputs", questions > benchSize(2000), [&] {
        const QString out = WizardOutput_Build(script, table, questions);
        return out.size() == (plain ? 0 : outputs * 10);
    });
}
BENCHMARK(BM_WizardOutputLines)
    ->Args({ benchSize(2000), 0 })
    ->Args({ benchSize(4000), 0 })
    ->Args({ benchSize(2000), 1 })
    ->Args({ benchSize(4000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A typed number of 1 or 2 MB made of number words ("one"), or of digits.
void BM_NumberWords(benchmark::State& state)
{
    setUpOnce();
    const qsizetype size = qsizetype(state.range(0));
    const bool plain = state.range(1) != 0;
    const QString text = (plain ? QStringLiteral("111") : QStringLiteral("one")).repeated(size / 3);
    timed(state, plain ? "wordsPlain" : "words", size > benchSize(1024 * 1024), [&] {
        int32_t value = 0;
        QString message;
        String_ConvertToNumber(text, value, message);
        return true;
    });
}
BENCHMARK(BM_NumberWords)
    ->Args({ benchSize(1024 * 1024), 0 })
    ->Args({ benchSize(2 * 1024 * 1024), 0 })
    ->Args({ benchSize(1024 * 1024), 1 })
    ->Args({ benchSize(2 * 1024 * 1024), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
