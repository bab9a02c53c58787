// The questionnaire's Normal view written into the rich-text control (GenTX_Normal) for generated
// questionnaires (choose one, choose many, essay and fill-in in turn, a page break after every
// 20th question) of 250, 1 000 and 4 000 questions. Counter "growth" (on 1 000 and 4 000): its
// time over the time of 250 questions (linear: 4 and 16).
#include "BenchSize.h"
#include "GeneratedQuestionnaire.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "richtext/RichText.h"
#include "webgen/RichTextViews.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>

namespace {

std::shared_ptr<Questionnaire> viewQuestionnaire(int questions)
{
    static std::map<int, std::shared_ptr<Questionnaire>> loaded;
    if (const auto it = loaded.find(questions); it != loaded.end())
        return it->second;
    static const bool registered = [] {
        ScriptedPrompter quiet; // no user: the settings file is neither read nor saved here
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        return true;
    }();
    (void)registered;
    const QString folder = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("views"));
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
    return loaded[questions] = questionnaire;
}

double gNormal250 = 0;

void BM_NormalView(benchmark::State& state)
{
    const int questions = int(state.range(0));
    const std::shared_ptr<Questionnaire> questionnaire = viewQuestionnaire(questions);
    if (!questionnaire) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    RichText control;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        GenTX_Normal(*questionnaire, control);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() == 0)
        return;
    const double mean = total / double(state.iterations());
    if (questions == 250)
        gNormal250 = mean;
    state.counters["characters"] = double(control.TextLength());
    if (questions > 250 && gNormal250 > 0)
        state.counters["growth"] = mean / gNormal250;
}

} // namespace

BENCHMARK(BM_NormalView)
    ->Arg(benchSize(250))
    ->Arg(benchSize(1000))
    ->Arg(benchSize(4000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchMinTime(2.0));
