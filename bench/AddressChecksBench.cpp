// The mailing list's checks on large lists, each beside the sqlite3 shell doing the same on the
// same rows in a table: Find Duplicates over 100 000 addresses (a GROUP BY on the lower-cased
// column with HAVING count(*) > 1) and the bounce step marking the rows of 10 000 harvested
// addresses (an UPDATE … WHERE lower(email) IN a table of the addresses). The shell runs first
// and keeps its time; each check shows its own time as a share of it in the counter "vs_shell"
// (the goal is 2 or less). The shell cases are skipped where the sqlite3 shell is not installed.
#include "BenchSize.h"
#include "host/GridStore.h"
#include "invitations/core/AddressChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Times two address checks on a generated grid and the sqlite3 shell on the same addresses in a
// database file. One address generator feeds both the grid and the CSV files that the shell
// imports, so both sides work on equal input. The shell benchmarks add their seconds and run
// counts to shared totals. The in-process benchmarks that follow divide their own mean by the
// shell's mean, so a ratio appears only when the matching shell case has already run in the same
// process.
const int kRows = benchSize(100000);
const int kBounced = benchSize(10000);
const int kDistinct = benchSize(60000);

// Row i's address: 60 000 distinct ones, repeated in other letter cases.
QString address(int i)
{
    const int n = i % kDistinct;
    QString a = QStringLiteral("person%1@example.org").arg(n);
    if (i >= kDistinct)
        a[0] = u'P';
    return a;
}

QString folder()
{
    const QString path = qEnvironmentVariable("QUORVEX_ROOT") + QLatin1String("/address-checks-bench");
    QDir().mkpath(path);
    return path;
}

// The list's rows in a table List(status, email) and the bounced addresses in Bounced(email).
QString database()
{
    // The static runs the build once and keeps its result for both shell benchmarks; a failure is
    // kept too, as an empty path, and is not tried again.
    static const QString path = []() -> QString {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            return QString();
        const QString db = folder() + QLatin1String("/list.db");
        const QString csv = folder() + QLatin1String("/list.csv");
        const QString bounced = folder() + QLatin1String("/bounced.csv");
        // A database left from before would make CREATE TABLE fail and .import append to the old
        // rows.
        QFile::remove(db);
        QByteArray rows;
        for (int i = 0; i < kRows; ++i)
            rows += "1," + address(i).toUtf8() + '\n';
        QByteArray addresses;
        for (int i = 0; i < kBounced; ++i)
            addresses += address(i * 7).toLower().toUtf8() + '\n';
        QFile a(csv);
        QFile b(bounced);
        if (!a.open(QIODevice::WriteOnly) || a.write(rows) != rows.size() || !b.open(QIODevice::WriteOnly)
            || b.write(addresses) != addresses.size())
            return QString();
        // Closing flushes the buffered rows to disk before the shell reads the files.
        a.close();
        b.close();
        QProcess process;
        process.start(shell, { QStringLiteral("-batch"), db });
        // The tables are created before the import because the CSV files have no heading line: for
        // a table that does not exist, .import would take the first row as column names.
        process.write((QLatin1String("CREATE TABLE List (status TEXT, email TEXT);\n.import --csv '") + csv
            + QLatin1String("' List\nCREATE TABLE Bounced (email TEXT);\n.import --csv '") + bounced
            + QLatin1String("' Bounced\n"))
                          .toUtf8());
        // The end of input is what makes the shell finish; without it the wait would last its full
        // ten minutes.
        process.closeWriteChannel();
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            return QString();
        return db;
    }();
    return path;
}

GridStore makeList()
{
    GridStore list;
    list.resize(kRows + 1, 3);
    list.setFixedRows(1);
    list.setRowTexts(0, 0, { "Invite Status", "User Id", "Email" });
    // Row 0 holds the headings, so address i stands in grid row i + 1.
    for (int i = 0; i < kRows; ++i)
        list.setRowTexts(i + 1, 0, { "1", QString::number(i), address(i) });
    return list;
}

// Leaves out the heading row, so position i in the result is grid row i + 1.
QStringList column(const GridStore& list, int col)
{
    QStringList values;
    values.reserve(list.rows() - 1);
    for (int r = 1; r < list.rows(); ++r)
        values << list.text(r, col);
    return values;
}

double shellDuplicates = 0;
int shellDuplicateRuns = 0;
double shellBounces = 0;
int shellBounceRuns = 0;

bool runShell(benchmark::State& state, const QString& sql, double& seconds, int& runs)
{
    // The database is fetched before the clock starts, so building it on the first call is not
    // counted.
    const QString db = database();
    if (db.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed or failed");
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), { QStringLiteral("-batch"), db });
    process.write(sql.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        state.SkipWithError("the sqlite3 shell failed");
        return false;
    }
    // Only a successful run is added, so the seconds and the run count stay in step for the mean.
    // The time includes starting the shell and opening the database.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
    return true;
}

void Sqlite3ShellFindsTheDuplicates(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runShell(state,
                QStringLiteral("SELECT lower(email), count(*) FROM List GROUP BY lower(email) HAVING count(*) > 1;\n"),
                shellDuplicates, shellDuplicateRuns))
            return;
    }
}

void FindDuplicatesInTheList(benchmark::State& state)
{
    const GridStore list = makeList();
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Copying the column out of the grid is part of the measured time.
        const std::vector<int> repeats = AddressChecks::repeats(column(list, 2));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // Every row from kDistinct on repeats an earlier one, so 100 000 rows must give 40 000
        // repeats.
        if (repeats.size() != size_t(kRows - kDistinct))
            state.SkipWithError("the repeats were not found");
    }
    // The shell's total is still zero when its benchmark was filtered out or skipped; the counter
    // is then left out.
    if (shellDuplicateRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (shellDuplicates / shellDuplicateRuns);
}

void Sqlite3ShellMarksTheBounces(benchmark::State& state)
{
    for (auto _ : state) {
        // The rollback restores the statuses, so each iteration updates the same unmarked rows.
        if (!runShell(state,
                QStringLiteral("BEGIN; UPDATE List SET status = '51' WHERE lower(email) IN (SELECT email FROM "
                               "Bounced); ROLLBACK;\n"),
                shellBounces, shellBounceRuns))
            return;
    }
}

void MarkTheBouncesInTheList(benchmark::State& state)
{
    QStringList addresses;
    for (int i = 0; i < kBounced; ++i)
        addresses << address(i * 7).toLower();
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Marking changes the list, so each iteration gets a new one, built outside both the
        // benchmark's timing and the clock below.
        GridStore list = makeList();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int marked = 0;
        for (const int i : AddressChecks::firstPositions(column(list, 2), addresses)) {
            // A negative position stands for no matching row and is not marked.
            if (i >= 0) {
                list.setText(i + 1, 0, QStringLiteral("51"));
                ++marked;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // The bounced addresses are distinct and all occur in the list, so each must yield one
        // mark.
        if (marked != kBounced)
            state.SkipWithError("the bounces were not marked");
    }
    if (shellBounceRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (shellBounces / shellBounceRuns);
}

} // namespace

// Benchmarks run in the order they are registered, so each shell case must stay ahead of the check
// that divides by its time.
BENCHMARK(Sqlite3ShellFindsTheDuplicates)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FindDuplicatesInTheList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Sqlite3ShellMarksTheBounces)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MarkTheBouncesInTheList)->Unit(benchmark::kMillisecond)->Iterations(5);
