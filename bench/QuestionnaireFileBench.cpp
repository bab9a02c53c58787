// Reading and writing a questionnaire file of 500 questions (choose one, choose many, essay and
// fill-in in turn, with page breaks, rules and triggers), against a bare parse and serialise of
// the same file by the XML library underneath. The questionnaire's cost over the bare one is the
// model: question objects, their answer parts and the windows-1252 text conversion.
#include "GeneratedQuestionnaire.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/Prompter.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sstream>

namespace {

// The file, written once into the benchmark's root, with the classes registered.
const QString& questionnaireFile()
{
    static const QString path = [] {
        ScriptedPrompter quiet; // no user: a refused file's box is answered at once
        appBranding().LoadBrandingXML(quiet);
        appData().Initialize(quiet);
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        // In the benchmark's own root, which the main removes at the end.
        const QString file
            = QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(QStringLiteral("questionnaire-500.que"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(generatedQuestionnaire(500, true));
        return file;
    }();
    return path;
}

// The XML library alone: the file parsed and written back as bytes in the file's 8-bit set.
bool bareParseSerialise(const QByteArray& fileName)
{
    pugi::xml_document doc;
    if (!doc.load_file(fileName.constData()))
        return false;
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_latin1);
    benchmark::DoNotOptimize(out.str().data());
    return true;
}

// The counter "ratio" is the time of a load and save over a bare parse and serialise of the same
// file, the two measured in turn in each iteration.
void BM_QuestionnaireLoadSave(benchmark::State& state)
{
    const QString file = questionnaireFile();
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    const QByteArray fileName = QFile::encodeName(file);
    qsizetype bytes = 0;
    double model = 0;
    double bare = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            // The model, the document and the bytes are released inside the measure, as the
            // bare document is.
            auto q = std::make_shared<Questionnaire>(benchServices());
            if (!q->XmlLoad(quiet, file) || q->Questions()->Count() != 500) {
                state.SkipWithError("the questionnaire did not load");
                return;
            }
            const std::optional<XmlDocument> doc = q->XmlSaveDocument();
            const QByteArray saved = doc ? doc->toBytes() : QByteArray();
            bytes = saved.size();
            benchmark::DoNotOptimize(saved.data());
        }
        model += timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        timer.restart();
        if (!bareParseSerialise(fileName)) {
            state.SkipWithError("the file did not parse");
            return;
        }
        bare += timer.nsecsElapsed() / 1e9;
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["ratio"] = bare > 0 ? model / bare : 0;
}
BENCHMARK(BM_QuestionnaireLoadSave)->Unit(benchmark::kMillisecond);

// The two halves apart: reading into the model, and writing the document with its bytes.
void BM_QuestionnaireLoad(benchmark::State& state)
{
    const QString file = questionnaireFile();
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    for (auto _ : state) {
        auto q = std::make_shared<Questionnaire>(benchServices());
        if (!q->XmlLoad(quiet, file)) {
            state.SkipWithError("the questionnaire did not load");
            return;
        }
        benchmark::DoNotOptimize(q.get());
    }
}
BENCHMARK(BM_QuestionnaireLoad)->Unit(benchmark::kMillisecond);

void BM_QuestionnaireSave(benchmark::State& state)
{
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    auto q = std::make_shared<Questionnaire>(benchServices());
    q->XmlLoad(quiet, questionnaireFile());
    for (auto _ : state) {
        const std::optional<XmlDocument> doc = q->XmlSaveDocument();
        const QByteArray saved = doc ? doc->toBytes() : QByteArray();
        benchmark::DoNotOptimize(saved.data());
    }
}
BENCHMARK(BM_QuestionnaireSave)->Unit(benchmark::kMillisecond);

// The program's XML layer alone (parse, text conversion, byte-stable writing), without the model.
void BM_XmlLayerLoadSave(benchmark::State& state)
{
    const QString file = questionnaireFile();
    for (auto _ : state) {
        XmlDocument doc;
        if (!doc.load(file)) {
            state.SkipWithError("the file did not parse");
            return;
        }
        const QByteArray saved = doc.toBytes();
        benchmark::DoNotOptimize(saved.data());
    }
}
BENCHMARK(BM_XmlLayerLoadSave)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlParseSerialise(benchmark::State& state)
{
    const QByteArray file = QFile::encodeName(questionnaireFile());
    for (auto _ : state) {
        if (!bareParseSerialise(file)) {
            state.SkipWithError("the file did not parse");
            return;
        }
    }
}
BENCHMARK(BM_BarePugixmlParseSerialise)->Unit(benchmark::kMillisecond);

} // namespace
