// Publishing a generated questionnaire of 500 questions (choose one, choose many, essay and
// fill-in in turn, a page break after every 20th) into a fresh survey folder, against copying the
// same output bytes into a folder: the generator's cost over the file system's. The counter
// "ratio" of BM_PublishMultiPage is its time over the copy's.
#include "GeneratedQuestionnaire.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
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

namespace {

struct PublishSetup {
    std::shared_ptr<Questionnaire> questionnaire;
    QString root;
};

PublishSetup& setup()
{
    static PublishSetup s = [] {
        PublishSetup p;
        appBranding().LoadBrandingXML();
        appData().Initialize();
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        p.root = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("publish"));
        QDir().mkpath(p.root);
        const QString file = p.root + QLatin1String("/survey.que");
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(generatedQuestionnaire(500, false));
        out.close();
        const QString pageTemplate = p.root + QLatin1String("/page.htm");
        QFile t(pageTemplate);
        if (t.open(QIODevice::WriteOnly))
            t.write("<html><head>%CHARSET%<title>%TITLE%</title>%STYLE%%SCRIPT%</head>%BODYTAG%%HEADER%%FORM%"
                    "%FOOTER%</body></html>");
        t.close();
        p.questionnaire = std::make_shared<Questionnaire>();
        if (p.questionnaire->XmlLoad(file))
            p.questionnaire->Properties()->setTemplatePath(pageTemplate);
        else
            p.questionnaire.reset();
        return p;
    }();
    return s;
}

// Writes the survey into a fresh folder; the folder's file list.
QStringList publishOnce(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const MultiPageOutput out
        = GenHtml_MultiPage(*setup().questionnaire, folder + QLatin1String("/survey.htm"), false, false);
    return out.Pages ? QDir(folder).entryList(QDir::Files) : QStringList();
}

double copySeconds(const QString& from, const QStringList& files, const QString& to)
{
    QElapsedTimer timer;
    timer.start();
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : files)
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    return timer.nsecsElapsed() / 1e9;
}

void BM_PublishMultiPage(benchmark::State& state)
{
    ScriptedPrompter prompter;
    if (!setup().questionnaire) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    const QString folder = setup().root + QLatin1String("/out");
    double generate = 0;
    double copy = 0;
    qint64 bytes = 0;
    QStringList files;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        files = publishOnce(folder);
        generate += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        copy += copySeconds(folder, files, setup().root + QLatin1String("/copy"));
        state.ResumeTiming();
    }
    for (const QString& name : files)
        bytes += QFileInfo(folder + QLatin1Char('/') + name).size();
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
    state.counters["ratio"] = copy > 0 ? generate / copy : 0;
}
BENCHMARK(BM_PublishMultiPage)->Unit(benchmark::kMillisecond);

} // namespace
