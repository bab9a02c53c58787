// The SPSS export of 100 000 records of 75 response fields of mixed kinds (choose-one codes,
// choose-many ticks, essays, whole-number, number and text fields), through the questions and
// the SPSS layer, beside PSPP turning the same records from CSV into a .sav file
// (GET DATA /TYPE=TXT, SAVE OUTFILE) on the same machine. The ratio of the two times is the
// figure to watch: PSPP runs first and keeps its time, and the export shows its own time as a
// share of it in the counter "vs_pspp" (below 1: faster than PSPP). The PSPP case is skipped
// where PSPP is not installed, and then the export has no such counter. The records are held in
// memory here, so the process's size says nothing of the export's: bench/spss-vs-pspp.sh
// measures the export's peak memory from outside, beside PSPP's.
#include "BenchSize.h"
#include "SpssBenchSurvey.h"

#include "host/ScriptedPrompter.h"
#include "questions/SpssExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const int kRecords = benchSize(100000);

// The survey, its records in memory and the files for PSPP.
struct SpssData {
    SpssBenchSurvey survey;
    std::vector<QStringList> rows;
    QString folder;
    QString script;
    QString psppSav;
    bool filesWritten = false;
};

SpssData& data()
{
    static SpssData d = [] {
        SpssData s;
        s.rows.resize(kRecords);
        for (QStringList& row : s.rows)
            s.survey.nextRecord(row);
        s.folder = QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT")) + QLatin1String("/spss-bench");
        QDir().mkpath(s.folder);
        s.script = s.folder + QLatin1String("/convert.sps");
        s.psppSav = s.folder + QLatin1String("/pspp.sav");
        s.filesWritten = s.survey.writeFiles(kRecords, s.folder + QLatin1String("/records.csv"), s.script, s.psppSav,
            s.folder + QLatin1String("/expected.csv"));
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
    if (!d.filesWritten) {
        state.SkipWithError("cannot write the records for PSPP");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setWorkingDirectory(d.folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(pspp, { QStringLiteral("-o"), d.folder + QLatin1String("/pspp-output.txt"), d.script });
        if (!process.waitForFinished(600000) || process.exitCode() != 0 || !QFile::exists(d.psppSav))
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
    ScriptedPrompter quiet; // no user: a box of the export goes to nobody
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!SaveRecordsAsSPSS(quiet, d.survey.questionnaire(), path, d.survey.fields(), d.rows))
            state.SkipWithError("the export failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["records"] = kRecords;
    state.counters["fields"] = double(d.survey.fields().size());
    if (psppRuns > 0 && state.iterations() > 0)
        state.counters["vs_pspp"] = (seconds / double(state.iterations())) / (psppSeconds / psppRuns);
}
BENCHMARK(SpssExportRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
