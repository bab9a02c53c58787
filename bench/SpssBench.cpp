// The SPSS export of 100 000 records of 75 response fields of mixed kinds (choose-one codes,
// choose-many ticks, essays, whole-number, number and text fields), through the questions and
// the SPSS layer, beside PSPP turning the same records from CSV into a .sav file
// (GET DATA /TYPE=TXT, SAVE OUTFILE) on the same machine. The ratio of the two times is the
// figure to watch: PSPP runs first and keeps its time, and the export shows its own time as a
// share of it in the counter "vs_pspp" (below 1: faster than PSPP). The PSPP case is skipped
// where PSPP is not installed, and then the export has no such counter.
#include "answers/ChoiceList.h"
#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "model/Questionnaire.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/SpssExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

constexpr int kRecords = 100000;

// The questionnaire, its field names with their SPSS formats for PSPP, and the records.
struct SpssData {
    std::shared_ptr<Questionnaire> questionnaire = std::make_shared<Questionnaire>();
    QStringList fields;
    QStringList psppFormats;
    std::vector<QStringList> rows;
    QString folder;
    QString csvPath;
};

SpssData& data()
{
    static SpssData d = [] {
        SpssData s;
        auto numberType = std::make_shared<InputType>();
        numberType->XMLType = QStringLiteral("int");
        numberType->FieldCode = QStringLiteral("N");
        auto floatType = std::make_shared<InputType>();
        floatType->XMLType = QStringLiteral("float");
        floatType->FieldCode = QStringLiteral("F");

        // 10 choose-one (10 fields), 5 choose-many of 5 choices (25), 5 essays (5), 7 fill-ins of
        // 5 fields (35): 75 fields.
        enum Kind { Code, Tick, Essay, Whole, Number, Text };
        std::vector<Kind> kinds;
        int heading = 0;
        for (int i = 0; i < 10; ++i) {
            auto q = QChooseOne::create();
            q->setHeading(QString::number(++heading));
            q->setBody(QStringLiteral("Choose <b>one</b> of these, question ") + QString::number(heading));
            for (int c = 1; c <= 5; ++c)
                q->ChoiceList()->AddChoice(QStringLiteral("Choice ") + QString::number(c), int16_t(c));
            s.questionnaire->AddQuestion(q);
            s.fields << q->XmlHeading();
            s.psppFormats << QStringLiteral("F8.0");
            kinds.push_back(Code);
        }
        for (int i = 0; i < 5; ++i) {
            auto q = QChooseMany::create();
            q->setHeading(QString::number(++heading));
            q->setBody(QStringLiteral("Choose any"));
            for (int c = 1; c <= 5; ++c) {
                q->ChoiceList()->AddChoice(QStringLiteral("Option ") + QString::number(c), int16_t(c));
                s.fields << q->XmlHeading() + u'_' + QString::number(c);
                s.psppFormats << QStringLiteral("F8.0");
                kinds.push_back(Tick);
            }
            s.questionnaire->AddQuestion(q);
        }
        for (int i = 0; i < 5; ++i) {
            auto q = QEssay::create();
            q->setHeading(QString::number(++heading));
            q->setBody(QStringLiteral("Tell us more"));
            s.questionnaire->AddQuestion(q);
            s.fields << q->XmlHeading();
            s.psppFormats << QStringLiteral("A255");
            kinds.push_back(Essay);
        }
        for (int i = 0; i < 7; ++i) {
            auto q = QFillIn::create();
            q->setHeading(QString::number(++heading));
            q->setBody(QStringLiteral("About you"));
            auto topics = std::make_shared<CoreCollection>();
            for (int f = 1; f <= 5; ++f) {
                auto field = std::make_shared<TextResponse>();
                field->Label = QStringLiteral("Field ") + QString::number(f);
                const Kind kind = f <= 2 ? Whole : f == 3 ? Number : Text;
                if (kind == Whole)
                    field->setInputType(numberType);
                else if (kind == Number)
                    field->setInputType(floatType);
                topics->Add(QVariant::fromValue(field));
                s.fields << q->XmlHeading() + u'_' + QString::number(f);
                s.psppFormats << (kind == Text ? QStringLiteral("A255") : QStringLiteral("F12.2"));
                kinds.push_back(kind);
            }
            q->setTopics(topics);
            s.questionnaire->AddQuestion(q);
        }

        // Values from small pools, shared by the rows (Qt's implicit sharing keeps the memory
        // of 7.5 million cells to their list entries).
        const QStringList codes = { "1", "2", "3", "4", "5", "" };
        const QStringList ticks = { "0", "1", "" };
        const QStringList essays = { "", "Fine, thanks.", QStringLiteral("It was \"great\", really; I'd come again."),
            QString(120, u'x'), QStringLiteral("Gut — danke schön") };
        const QStringList wholes = { "", "0", "17", "250", "-3", "100000" };
        const QStringList numbers = { "", "1.5", "1250.75", "-0.25", "99" };
        const QStringList texts = { "", "Smith", "London", "n/a", "Ünïcode ✓" };
        std::mt19937 random(36);
        const auto pick = [&](const QStringList& pool) { return pool.at(int(random() % uint32_t(pool.size()))); };
        s.rows.reserve(kRecords);
        for (int r = 0; r < kRecords; ++r) {
            QStringList row;
            row.reserve(qsizetype(kinds.size()));
            for (Kind kind : kinds) {
                switch (kind) {
                case Code:
                    row << pick(codes);
                    break;
                case Tick:
                    row << pick(ticks);
                    break;
                case Essay:
                    row << pick(essays);
                    break;
                case Whole:
                    row << pick(wholes);
                    break;
                case Number:
                    row << pick(numbers);
                    break;
                case Text:
                    row << pick(texts);
                    break;
                }
            }
            s.rows.push_back(std::move(row));
        }

        s.folder = QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT")) + QLatin1String("/spss-bench");
        QDir().mkpath(s.folder);
        s.csvPath = s.folder + QLatin1String("/records.csv");
        QFile csv(s.csvPath);
        if (csv.open(QIODevice::WriteOnly)) {
            const auto quoted = [](QString v) { return u'"' + v.replace(u'"', QLatin1String("\"\"")) + u'"'; };
            csv.write(s.fields.join(u',').toUtf8() + '\n');
            for (const QStringList& row : s.rows) {
                QStringList cells;
                for (const QString& v : row)
                    cells << quoted(v);
                csv.write(cells.join(u',').toUtf8() + '\n');
            }
        }
        return s;
    }();
    return d;
}

// PSPP's conversions so far and their time, for the export's ratio (their mean, over every
// repetition).
int psppRuns = 0;
double psppSeconds = 0;

void PsppCsvToSav(benchmark::State& state)
{
    const QString pspp = QStandardPaths::findExecutable(QStringLiteral("pspp"));
    if (pspp.isEmpty()) {
        state.SkipWithError("pspp is not installed");
        return;
    }
    SpssData& d = data();
    QStringList variables;
    for (int i = 0; i < d.fields.size(); ++i)
        variables << d.fields.at(i) + u' ' + d.psppFormats.at(i);
    const QString syntax = QStringLiteral("GET DATA /TYPE=TXT /FILE='%1' /ENCODING='UTF-8' /ARRANGEMENT=DELIMITED "
                                          "/FIRSTCASE=2 /DELIMITERS=\",\" /QUALIFIER='\"'\n /VARIABLES=%2.\n"
                                          "SAVE OUTFILE='%3'.\n")
                               .arg(d.csvPath, variables.join(u' '), d.folder + QLatin1String("/pspp.sav"));
    const QString script = d.folder + QLatin1String("/convert.sps");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(syntax.toUtf8()) < 0) {
        state.SkipWithError("cannot write the syntax file");
        return;
    }
    file.close();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setWorkingDirectory(d.folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(pspp, { QStringLiteral("-o"), d.folder + QLatin1String("/pspp-output.txt"), script });
        if (!process.waitForFinished(600000) || process.exitCode() != 0 || !QFile::exists(d.folder + "/pspp.sav"))
            state.SkipWithError(("pspp failed: " + process.readAll()).constData());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!state.error_occurred()) {
        psppRuns += int(state.iterations());
        psppSeconds += seconds;
    }
}
BENCHMARK(PsppCsvToSav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void SpssExportRecords(benchmark::State& state)
{
    SpssData& d = data();
    const QString path = d.folder + QLatin1String("/export.sav");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!SaveRecordsAsSPSS(*d.questionnaire, path, d.fields, d.rows))
            state.SkipWithError("the export failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["records"] = kRecords;
    state.counters["fields"] = double(d.fields.size());
    if (psppRuns > 0 && state.iterations() > 0)
        state.counters["vs_pspp"] = (seconds / double(state.iterations())) / (psppSeconds / psppRuns);
}
BENCHMARK(SpssExportRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
