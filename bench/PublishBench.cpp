// Publishing a generated questionnaire with its rules (choose one, choose many, essay and fill-in
// in turn, a page break after every 20th question, a skip rule for every tenth question and an
// e-mail trigger for every 25th) of 500 and of 5 000 questions into a fresh survey folder in the
// program's temporary folder, as the publish command does before it hands the folder over,
// against a floor: copying the same files into another folder, their bytes read and written
// without syncing, as cp -r does. The time shown is the publishing alone. Counters: "ratio", the
// publishing's time over the floor's; "growth" (on 5 000), its time over the time of 500
// questions (linear: 10); "floorGrowth", the same for the floor (the bytes written grow with
// the questions times the pages, each page carrying the fields of those before it).
#include "BenchSize.h"
#include "GeneratedQuestionnaire.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QString benchRoot()
{
    static const QString root = [] {
        ScriptedPrompter quiet; // no user: a refused file's box is answered at once
        appBranding().LoadBrandingXML(quiet);
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        const QString folder
            = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("publish"));
        QDir().mkpath(folder);
        QFile t(folder + QLatin1String("/page.htm"));
        if (t.open(QIODevice::WriteOnly))
            t.write("<html><head>%CHARSET%<title>%TITLE%</title>%STYLE%%SCRIPT%</head>%BODYTAG%%HEADER%%FORM%"
                    "%FOOTER%</body></html>");
        return folder;
    }();
    return root;
}

// The generated questionnaire of that many questions with its rules, loaded once; null when it
// did not load.
std::shared_ptr<Questionnaire> questionnaireOf(int questions)
{
    static std::map<int, std::shared_ptr<Questionnaire>> loaded;
    if (const auto it = loaded.find(questions); it != loaded.end())
        return it->second;
    const QString file = benchRoot() + QLatin1String("/survey-") + QString::number(questions) + QLatin1String(".que");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(generatedQuestionnaire(questions, true));
    out.close();
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    auto questionnaire = std::make_shared<Questionnaire>(benchServices());
    if (questionnaire->XmlLoad(quiet, file))
        questionnaire->Properties()->setTemplatePath(benchRoot() + QLatin1String("/page.htm"));
    else
        questionnaire.reset();
    return loaded[questions] = questionnaire;
}

// Copies the files without syncing them, as cp -r does.
bool copyUnsynced(const QString& from, const QStringList& files, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : files) {
        QFile in(from + QLatin1Char('/') + name);
        QFile out(to + QLatin1Char('/') + name);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size())
            return false;
    }
    return true;
}

// The mean publishing and floor times of 500 questions, for the growth of the larger survey.
double gPublish500 = 0;
double gFloor500 = 0;

void BM_Publish(benchmark::State& state)
{
    ScriptedPrompter prompter;
    const int questions = int(state.range(0));
    const std::shared_ptr<Questionnaire> questionnaire = questionnaireOf(questions);
    if (!questionnaire) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    double publish = 0;
    double floor = 0;
    qint64 bytes = 0;
    qsizetype files = 0;
    for (auto _ : state) {
        const QString folder = appData().RandomFile(QStringLiteral("PUB"));
        QDir().mkpath(folder);
        QElapsedTimer timer;
        timer.start();
        const MultiPageOutput out
            = GenHtml_MultiPage(prompter, *questionnaire, folder + QLatin1String("/survey.htm"), false, false);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        publish += seconds;
        if (!out.Pages || !out.Complete) {
            // The reports of the run are the diagnostics file's last lines.
            QFile diagnostics(appEnv().reservedFile(QStringLiteral("TUNEUP.VLM")));
            const QByteArray reports = diagnostics.open(QIODevice::ReadOnly) ? diagnostics.readAll().right(600) : "";
            state.SkipWithError(("the survey was not published whole: " + reports).constData());
            break;
        }

        const QStringList names = QDir(folder).entryList(QDir::Files);
        const QString copy = appData().RandomFile(QStringLiteral("CPY"));
        timer.restart();
        const bool copied = copyUnsynced(folder, names, copy);
        floor += double(timer.nsecsElapsed()) / 1e9;
        files = names.size();
        bytes = 0;
        for (const QString& name : names)
            bytes += QFileInfo(folder + QLatin1Char('/') + name).size();
        QDir(folder).removeRecursively();
        QDir(copy).removeRecursively();
        if (!copied) {
            state.SkipWithError("the copy failed");
            break;
        }
    }
    if (state.error_occurred() || state.iterations() == 0)
        return;
    const double mean = publish / double(state.iterations());
    const double meanFloor = floor / double(state.iterations());
    if (questions == 500) {
        gPublish500 = mean;
        gFloor500 = meanFloor;
    }
    state.counters["files"] = double(files);
    state.counters["bytes"] = double(bytes);
    state.counters["ratio"] = floor > 0 ? publish / floor : 0;
    if (questions != 500 && gPublish500 > 0)
        state.counters["growth"] = mean / gPublish500;
    // Every page carries the answers of the pages before it as hidden fields, so the bytes grow
    // faster than the questions: the floor's own growth is the least the publishing can show.
    if (questions != 500 && gFloor500 > 0)
        state.counters["floorGrowth"] = meanFloor / gFloor500;
}
BENCHMARK(BM_Publish)->Arg(benchSize(500))->Arg(benchSize(5000))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
