// The handheld survey file of a generated questionnaire (choose one, choose many, essay and
// fill-in in turn, skip rules, a picture in every tenth question) at 500 and 5 000 questions.
// The counter "growth" is the larger file's time over the smaller's (10 is linear); "ratio" is
// the handheld file of 5 000 questions over the questionnaire file's own save of the same
// questionnaire, the two measured in turn.
#include "BenchSize.h"
#include "GeneratedQuestionnaire.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "handheld/Fieldtally.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

QString benchRoot()
{
    return QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"));
}

// The questionnaire of the size, read from its generated file, with a picture in every tenth
// question; null when it does not load.
std::shared_ptr<Questionnaire> handheldQuestionnaire(int questions)
{
    static const bool ready = [] {
        ScriptedPrompter quiet; // no user: a refused file's box is answered at once
        appBranding().LoadBrandingXML(quiet);
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        QFile picture(QDir(benchRoot()).filePath(QStringLiteral("chart.gif")));
        if (picture.open(QIODevice::WriteOnly))
            picture.write(QByteArray(2048, 'g'));
        return true;
    }();
    (void)ready;
    const QString file = QDir(benchRoot()).filePath(QStringLiteral("handheld-%1.que").arg(questions));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return nullptr;
    out.write(generatedQuestionnaire(questions, true));
    out.close();
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    auto q = std::make_shared<Questionnaire>(benchServices());
    if (!q->XmlLoad(quiet, file) || q->Questions()->Count() != questions)
        return nullptr;
    q->Properties()->ProjectID = QStringLiteral("BENCH");
    const QString tag = QStringLiteral("<img src=\"file://%1\" alt=\"\">")
                            .arg(QDir(benchRoot()).filePath(QStringLiteral("chart.gif")));
    for (int i = 10; i <= questions; i += 10) {
        const std::shared_ptr<IQuestion>& question = q->Questions()->Item(i);
        question->setBody(question->Body() + tag);
    }
    return q;
}

double secondsOf(const std::function<bool()>& run, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    ok = run() && ok;
    return timer.nsecsElapsed() / 1e9;
}

void BM_HandheldFile(benchmark::State& state)
{
    const std::shared_ptr<Questionnaire> small = handheldQuestionnaire(benchSize(500));
    const std::shared_ptr<Questionnaire> large = handheldQuestionnaire(benchSize(5000));
    if (!small || !large) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    const QDir root(benchRoot());
    const QString smallFile = root.filePath(QStringLiteral("small.pml"));
    const QString largeFile = root.filePath(QStringLiteral("large.pml"));
    const QString saved = root.filePath(QStringLiteral("saved.que"));
    double smallTime = 0;
    double largeTime = 0;
    double saveTime = 0;
    bool ok = true;
    ScriptedPrompter quiet;
    for (auto _ : state) {
        smallTime += secondsOf([&] { return GenFieldtally(*small, smallFile, quiet); }, ok);
        largeTime += secondsOf([&] { return GenFieldtally(*large, largeFile, quiet); }, ok);
        state.PauseTiming();
        saveTime += secondsOf([&] { return large->XmlSave(quiet, saved, true); }, ok);
        state.ResumeTiming();
    }
    if (!ok) {
        state.SkipWithError("a file was not written");
        return;
    }
    state.counters["growth"] = smallTime > 0 ? largeTime / smallTime : 0;
    state.counters["ratio"] = saveTime > 0 ? largeTime / saveTime : 0;
}
BENCHMARK(BM_HandheldFile)->Unit(benchmark::kMillisecond);

} // namespace
