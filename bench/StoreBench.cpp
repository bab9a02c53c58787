// The response grid filled from a wide response database of 100 000 records of 75 whole-number
// fields (two answer tables, read side by side by RecordId), beside the sqlite3 shell writing the
// same records, the two tables joined, as tab-separated text into a file. The shell runs first and
// keeps its time; FillGrid shows its own time as a share of it in the counter "vs_shell" (the goal
// is 2 or less). The shell case is skipped where the sqlite3 shell is not installed, and then
// FillGrid has no such counter.
#include "StoreBench.h"
#include "BenchSize.h"

#include "datastores/DbConnection.h"
#include "datastores/DbTransaction.h"
#include "datastores/JetDataConnection.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const int kRecords = benchSize(100000);
constexpr int kFields = 75;

// The database file, made once: Answers0 with RecordId and 74 fields, Answers1 with the last.
const QString& storeFile()
{
    static const QString file = [] {
        const QString folder = QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT")) + QLatin1String("/store-bench");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1String("/large.mdb");
        QFile::remove(path);
        DbConnection db;
        db.openFile(path, true);
        DbTransaction work(db);
        db.execute(
            QStringLiteral("CREATE TABLE VlmQuestions (Sequence INTEGER PRIMARY KEY AUTOINCREMENT, XmlData TEXT)"));
        QStringList first { QStringLiteral("RecordId INTEGER PRIMARY KEY AUTOINCREMENT") };
        QStringList marks;
        for (int f = 1; f < kFields; ++f) {
            first.append(QStringLiteral("Q1_%1 INTEGER").arg(f));
            marks.append(QStringLiteral("?"));
        }
        db.execute(QLatin1String("CREATE TABLE Answers0 (") + first.join(QLatin1String(", ")) + QLatin1Char(')'));
        db.execute(QStringLiteral("CREATE TABLE Answers1 (RecordId INTEGER PRIMARY KEY, Q1_75 INTEGER)"));
        QStringList names;
        for (int f = 1; f < kFields; ++f)
            names.append(QStringLiteral("Q1_%1").arg(f));
        const QString insert = QLatin1String("INSERT INTO Answers0 (") + names.join(QLatin1String(", "))
            + QLatin1String(") VALUES (") + marks.join(QLatin1String(", ")) + QLatin1Char(')');
        QVariantList values;
        for (int r = 1; r <= kRecords; ++r) {
            values.clear();
            for (int f = 1; f < kFields; ++f)
                values.append((r % 1000) * 100 + f);
            db.execute(insert, values);
            db.execute(QStringLiteral("INSERT INTO Answers1 VALUES (?, ?)"), { r, (r % 1000) * 100 + kFields });
        }
        work.commit();
        return path;
    }();
    return file;
}

double shellSeconds = 0;
int shellRuns = 0;

void Sqlite3ShellWritesTsv(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const QString file = storeFile();
    const QString output = QFileInfo(file).absolutePath() + QLatin1String("/records.tsv");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setStandardOutputFile(output);
        process.start(shell,
            { QStringLiteral("-batch"), QStringLiteral("-readonly"), QStringLiteral("-header"),
                QStringLiteral("-separator"), QStringLiteral("\t"), file,
                QStringLiteral("SELECT * FROM Answers0 JOIN Answers1 USING (RecordId) ORDER BY RecordId") });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the sqlite3 shell failed");
            return;
        }
        shellSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++shellRuns;
    }
}

void FillGridOfTheStore(benchmark::State& state)
{
    ScriptedPrompter quiet; // no user
    JetDataConnection store(quiet);
    if (!store.OpenConnection(storeFile())) {
        state.SkipWithError("the store did not open");
        return;
    }
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const double once = fillGridOfTheStore(store, kRecords);
        if (once < 0)
            state.SkipWithError("the grid lacks records");
        seconds += once;
        ++runs;
    }
    if (shellRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (shellSeconds / shellRuns);
}

} // namespace

double fillGridOfTheStore(IDataConnection& store, int records)
{
    const auto start = std::chrono::steady_clock::now();
    GridStore grid;
    store.FillGrid(grid);
    benchmark::DoNotOptimize(grid.rows());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return grid.rows() == records + 1 ? seconds : -1;
}

BENCHMARK(Sqlite3ShellWritesTsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FillGridOfTheStore)->Unit(benchmark::kMillisecond)->Iterations(3);
