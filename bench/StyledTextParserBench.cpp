// The designer's Normal view read back into a questionnaire (ParseTx) for generated questionnaires
// (choose one, choose many, essay and fill-in in turn, a page break after every 20th question) of
// 250 and of 1 000 questions, the previous questionnaire passed as the designer does. Counters:
// "perWrite", the parse's time over the time of writing the same view (GenTX_Normal, its peer:
// the designer does both for every change of view); "growth" (on 1 000), its time over the time
// of 250 questions (linear: 4).
//
// BM_ParseTypedHeadings parses a questionnaire typed as plain text (choose one, choose many,
// fill-in and essay in turn) of 3 300 and 33 000 paragraphs, once with distinct headings
// ("Q. Q1", "Q. Q2", ...) and once with every question headed "Q. Same", which the parse
// renames "DuplicateHeading1", "DuplicateHeading2" and so on. Counters: "growth" on 33 000, its
// time over the time of 3 300 paragraphs of the same headings (linear: 10; the goal is 12 or
// less); "vs_distinct" on the shared headings, its time over the distinct headings' of the same
// size (the goal is 1.5 or less).
#include "BenchSize.h"
#include "GeneratedQuestionnaire.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "richtext/RichText.h"
#include "styledtext/StyledTextParser.h"
#include "webgen/RichTextViews.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <utility>

namespace {

void registerOnce()
{
    static const bool registered = [] {
        ScriptedPrompter quiet; // no user: the settings file is neither read nor saved here
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        return true;
    }();
    (void)registered;
}

std::shared_ptr<Questionnaire> loadGenerated(int questions)
{
    registerOnce();
    const QString folder = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("parse"));
    QDir().mkpath(folder);
    const QString file = folder + QLatin1String("/survey-") + QString::number(questions) + QLatin1String(".que");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(generatedQuestionnaire(questions, false));
    out.close();
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    auto questionnaire = std::make_shared<Questionnaire>(benchServices());
    if (!questionnaire->XmlLoad(quiet, file))
        questionnaire.reset();
    return questionnaire;
}

double gParse250 = 0;

void BM_ParseTx(benchmark::State& state)
{
    const int questions = int(state.range(0));
    const std::shared_ptr<Questionnaire> questionnaire = loadGenerated(questions);
    if (!questionnaire) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    RichText control;
    QElapsedTimer writing;
    writing.start();
    GenTX_Normal(*questionnaire, control);
    const double write = double(writing.nsecsElapsed()) / 1e9;
    double total = 0;
    int read = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const StyledTextParse parse = ParseTx(control, questionnaire->services(), questionnaire.get());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        read = parse.questionnaire ? parse.questionnaire->Questions()->Count() : 0;
    }
    if (state.iterations() == 0)
        return;
    if (read != questions) {
        state.SkipWithError("the parse did not read every question back");
        return;
    }
    const double mean = total / double(state.iterations());
    if (questions == 250)
        gParse250 = mean;
    state.counters["characters"] = double(control.TextLength());
    if (write > 0)
        state.counters["perWrite"] = mean / write;
    if (questions == 1000 && gParse250 > 0)
        state.counters["growth"] = mean / gParse250;
}

// The mean times of BM_ParseTypedHeadings by paragraphs and shared headings.
std::map<std::pair<int, bool>, double>& typedMeans()
{
    static std::map<std::pair<int, bool>, double> means;
    return means;
}

void BM_ParseTypedHeadings(benchmark::State& state)
{
    registerOnce();
    const int paragraphs = int(state.range(0));
    const bool shared = state.range(1) != 0;
    RichText control;
    control.setText(Win1252::decode(plainTextQuestionnaire(paragraphs, shared)));
    // Once untimed, so the first size measured does not carry what any first parse of the
    // program does once (expressions compiled, fonts looked up).
    ParseTx(control, benchServices(), nullptr);
    double total = 0;
    int read = 0;
    QString last;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const StyledTextParse parse = ParseTx(control, benchServices(), nullptr);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        read = parse.questionnaire ? parse.questionnaire->Questions()->Count() : 0;
        last = read > 0 ? parse.questionnaire->Questions()->Item(read)->Heading() : QString();
    }
    if (state.iterations() == 0)
        return;
    const int expected = (paragraphs + 6) / 7;
    if (read < expected - 1 || (shared && last != QLatin1String("DuplicateHeading") + QString::number(read - 1))) {
        state.SkipWithError("the parse did not read every question back");
        return;
    }
    const double mean = total / double(state.iterations());
    typedMeans()[{ paragraphs, shared }] = mean;
    state.counters["questions"] = read;
    if (paragraphs == 33000 && typedMeans().count({ 3300, shared }))
        state.counters["growth"] = mean / typedMeans()[{ 3300, shared }];
    if (shared && typedMeans().count({ paragraphs, false }))
        state.counters["vs_distinct"] = mean / typedMeans()[{ paragraphs, false }];
}

} // namespace

BENCHMARK(BM_ParseTx)
    ->Arg(benchSize(250))
    ->Arg(benchSize(1000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchMinTime(2.0));
BENCHMARK(BM_ParseTypedHeadings)
    ->Args({ benchSize(3300), 0 })
    ->Args({ benchSize(33000), 0 })
    ->Args({ benchSize(3300), 1 })
    ->Args({ benchSize(33000), 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
