// The scanner survey XML of a generated questionnaire at 500 and 5 000 questions (its growth, and
// against the questionnaire file's own save of the same questionnaire), and the check of a UPC list
// file at 10 000 and 100 000 records (its growth, and against the separated-file table loader
// reading the same file), and the List Builder's import of the same 100 000 records into its grid
// against that loader. The two sides of each ratio are measured in turn in each iteration.
#include "BenchSize.h"
#include "GeneratedQuestionnaire.h"
#include "SpssBenchSurvey.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ListBuilderDefinition.h"
#include "handheld/ScannerPublishing.h"
#include "handheld/ScannerValidation.h"
#include "handhelddialogs/ListBuilder.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QuestionClasses.h"
#include "textlib/VlmTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QString benchPath(const QString& name)
{
    return QDir(QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT"))).filePath(name);
}

// A scanner survey of the generated questionnaire with that many questions, made once per size.
std::shared_ptr<Questionnaire> scannerSurvey(int questions)
{
    static std::map<int, std::shared_ptr<Questionnaire>> made;
    auto& q = made[questions];
    if (q)
        return q;
    ScriptedPrompter quiet; // no user: a refused file's box is answered at once
    appBranding().LoadBrandingXML(quiet);
    appData().Initialize(quiet);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    const QString file = benchPath(QStringLiteral("scanner-%1.que").arg(questions));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(generatedQuestionnaire(questions, true));
    out.close();
    q = std::make_shared<Questionnaire>(benchServices(ScannerPublishingServices()));
    if (!q->XmlLoad(quiet, file) || q->Questions()->Count() != questions)
        return nullptr;
    q->setScannerProperties(std::make_shared<ACScannerProperties>());
    return q;
}

double timed(const std::function<bool()>& work, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    ok = work() && ok;
    return timer.nsecsElapsed() / 1e9;
}

// The counter "growth" is the time at 5 000 questions over the time at 500 (linear: about 10).
void BM_ScannerXmlGrowth(benchmark::State& state)
{
    const auto small = scannerSurvey(benchSize(500));
    const auto large = scannerSurvey(benchSize(5000));
    if (!small || !large) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    const QString file = benchPath(QStringLiteral("ac.xml"));
    double smallTime = 0;
    double largeTime = 0;
    bool ok = true;
    for (auto _ : state) {
        smallTime += timed([&] { return AC_SaveXML(*small, file); }, ok);
        largeTime += timed([&] { return AC_SaveXML(*large, file); }, ok);
    }
    if (!ok)
        state.SkipWithError("the scanner XML was not written");
    state.counters["growth"] = smallTime > 0 ? largeTime / smallTime : 0;
}
BENCHMARK(BM_ScannerXmlGrowth)->Unit(benchmark::kMillisecond);

// The counter "ratio" is the scanner XML's time over the questionnaire file's save of the same
// questionnaire of 5 000 questions (document built and written to a file).
void BM_ScannerXmlAgainstFileSave(benchmark::State& state)
{
    const auto q = scannerSurvey(benchSize(5000));
    if (!q) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    const QString scannerFile = benchPath(QStringLiteral("ac.xml"));
    const QString questionnaireFile = benchPath(QStringLiteral("saved.que"));
    double scanner = 0;
    double fileSave = 0;
    bool ok = true;
    for (auto _ : state) {
        scanner += timed([&] { return AC_SaveXML(*q, scannerFile); }, ok);
        fileSave += timed(
            [&] {
                const std::optional<XmlDocument> document = q->XmlSaveDocument();
                if (!document)
                    return false;
                document->save(questionnaireFile);
                return true;
            },
            ok);
    }
    if (!ok)
        state.SkipWithError("a document was not written");
    state.counters["ratio"] = fileSave > 0 ? scanner / fileSave : 0;
}
BENCHMARK(BM_ScannerXmlAgainstFileSave)->Unit(benchmark::kMillisecond);

// What a deployment runs before its database work: the limits file loaded, the survey checked
// against the limits of its type (the text of its problems collected; the window that shows them
// is left out) and the scanner XML written.
bool checkedAndWritten(Questionnaire& questionnaire, const QString& limitsFile, const QString& xmlFile)
{
    ScriptedPrompter quiet;
    ACConfigParams limits;
    if (!limits.XmlLoad(limitsFile, quiet))
        return false;
    const QString problems = ScannerValidationText(questionnaire, limits);
    benchmark::DoNotOptimize(problems);
    return AC_SaveXML(questionnaire, xmlFile);
}

QString limitsFile()
{
    const QString file = benchPath(QStringLiteral("limits.xml"));
    ACConfigParams limits;
    for (const QString& limit : ACConfigParams::LimitNames())
        limits.Parameters.setItem(ACConfigParams::Prefix(0) + limit, QStringLiteral("150"));
    limits.XmlSave(file);
    return file;
}

// The counter "growth" is the time at 5 000 questions over the time at 500 (linear: about 10).
void BM_ScannerValidateAndXmlGrowth(benchmark::State& state)
{
    const auto small = scannerSurvey(benchSize(500));
    const auto large = scannerSurvey(benchSize(5000));
    if (!small || !large) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    const QString limits = limitsFile();
    const QString file = benchPath(QStringLiteral("ac.xml"));
    double smallTime = 0;
    double largeTime = 0;
    bool ok = true;
    for (auto _ : state) {
        smallTime += timed([&] { return checkedAndWritten(*small, limits, file); }, ok);
        largeTime += timed([&] { return checkedAndWritten(*large, limits, file); }, ok);
    }
    if (!ok)
        state.SkipWithError("the survey was not checked and written");
    state.counters["growth"] = smallTime > 0 ? largeTime / smallTime : 0;
}
BENCHMARK(BM_ScannerValidateAndXmlGrowth)->Unit(benchmark::kMillisecond);

// The counter "ratio" is the check and the scanner XML over the questionnaire file's save of the
// same questionnaire of 5 000 questions.
void BM_ScannerValidateAndXmlAgainstFileSave(benchmark::State& state)
{
    const auto q = scannerSurvey(benchSize(5000));
    if (!q) {
        state.SkipWithError("the questionnaire did not load");
        return;
    }
    const QString limits = limitsFile();
    const QString scannerFile = benchPath(QStringLiteral("ac.xml"));
    const QString questionnaireFile = benchPath(QStringLiteral("saved.que"));
    double deployment = 0;
    double fileSave = 0;
    bool ok = true;
    for (auto _ : state) {
        deployment += timed([&] { return checkedAndWritten(*q, limits, scannerFile); }, ok);
        fileSave += timed(
            [&] {
                const std::optional<XmlDocument> document = q->XmlSaveDocument();
                if (!document)
                    return false;
                document->save(questionnaireFile);
                return true;
            },
            ok);
    }
    if (!ok)
        state.SkipWithError("a document was not written");
    state.counters["ratio"] = fileSave > 0 ? deployment / fileSave : 0;
}
BENCHMARK(BM_ScannerValidateAndXmlAgainstFileSave)->Unit(benchmark::kMillisecond);

// A UPC list file of that many records, written once per size.
QString upcList(int records)
{
    const QString file = benchPath(QStringLiteral("upc-%1.txt").arg(records));
    if (QFile::exists(file))
        return file;
    QByteArray text;
    text.reserve(qsizetype(records) * 40);
    for (int i = 0; i < records; ++i)
        text += QByteArray::number(4000000000000LL + i) + ",upc,Product number " + QByteArray::number(i) + "\r\n";
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
    return file;
}

// The counters: "ratio", the check's time over the table loader's on the file of 100 000 records;
// "growth", the check's time at 100 000 records over its time at 10 000 (linear: about 10).
void BM_ValidateUpcList(benchmark::State& state)
{
    const QString small = upcList(benchSize(10000));
    const QString large = upcList(benchSize(100000));
    const auto definition = ACScannerProperties::UPCListDef();
    double smallTime = 0;
    double largeTime = 0;
    double table = 0;
    bool ok = true;
    ScriptedPrompter quiet;
    for (auto _ : state) {
        smallTime += timed([&] { return definition->ValidateFile(small, quiet); }, ok);
        largeTime += timed([&] { return definition->ValidateFile(large, quiet); }, ok);
        table += timed(
            [&] {
                VlmTable loaded;
                loaded.LoadSeperatedFile(large, QStringLiteral(","));
                return loaded.Rows() == benchSize(100000);
            },
            ok);
    }
    if (!ok)
        state.SkipWithError("a list did not read whole");
    state.counters["ratio"] = table > 0 ? largeTime / table : 0;
    state.counters["growth"] = smallTime > 0 ? largeTime / smallTime : 0;
}
BENCHMARK(BM_ValidateUpcList)->Unit(benchmark::kMillisecond);

// The counter "ratio" is the List Builder's import of the file of 100 000 records into its grid
// (read, checked and shown as rows) over the table loader's reading of the same file.
void BM_ListBuilderImport(benchmark::State& state)
{
    const QString large = upcList(benchSize(100000));
    const auto definition = ACScannerProperties::UPCListDef();
    double import = 0;
    double table = 0;
    bool ok = true;
    ScriptedPrompter quiet;
    for (auto _ : state) {
        state.PauseTiming();
        ListBuilder builder(quiet, ListFileDialogs {});
        builder.openList(QString(), *definition);
        state.ResumeTiming();
        import += timed(
            [&] { return builder.AddFileSeperated(large, QStringLiteral(",")) && builder.grid().Rows() == benchSize(100000) + 1;
    },
            ok);
    table += timed(
        [&] {
            VlmTable loaded;
            loaded.LoadSeperatedFile(large, QStringLiteral(","));
            return loaded.Rows() == benchSize(100000);
        },
        ok);
}
if (!ok)
    state.SkipWithError("a list did not read whole");
state.counters["ratio"] = table > 0 ? import / table : 0;
} // namespace
BENCHMARK(BM_ListBuilderImport)->Unit(benchmark::kMillisecond);

} // namespace
