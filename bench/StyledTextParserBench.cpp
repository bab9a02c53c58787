// The designer's Normal view read back into a questionnaire (ParseTx) for generated questionnaires
// (choose one, choose many, essay and fill-in in turn, a page break after every 20th question) of
// 250 and of 1 000 questions, the previous questionnaire passed as the designer does. Counters:
// "perWrite", the parse's time over the time of writing the same view (GenTX_Normal, its peer:
// the designer does both for every change of view); "growth" (on 1 000), its time over the time
// of 250 questions (linear: 4).
#include "GeneratedQuestionnaire.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationData.h"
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

namespace {

std::shared_ptr<Questionnaire> loadGenerated(int questions)
{
    static const bool registered = [] {
        appData().Initialize();
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        return true;
    }();
    (void)registered;
    const QString folder = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("parse"));
    QDir().mkpath(folder);
    const QString file = folder + QLatin1String("/survey-") + QString::number(questions) + QLatin1String(".que");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(generatedQuestionnaire(questions, false));
    out.close();
    auto questionnaire = std::make_shared<Questionnaire>();
    if (!questionnaire->XmlLoad(file))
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
        const StyledTextParse parse = ParseTx(control, questionnaire.get());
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

} // namespace

BENCHMARK(BM_ParseTx)->Arg(250)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
