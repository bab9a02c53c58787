// A mailing list of 100 000 respondents in a comma-separated file of eight columns (quoted fields
// holding commas, accented names in UTF-8) read into the grid's data of an invitation's list
// through the mailing-list import with every column mapped, beside the sqlite3 shell's
// ".import --csv" of the same file into a table of the same columns. The shell runs first and
// keeps its time; the import shows its own time as a share of it in the counter "vs_shell" (the
// goal is 1.5 or less). The shell case is skipped where the sqlite3 shell is not installed.
#include "BenchSize.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/MailingListImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const int kRespondents = benchSize(100000);
const QStringList kColumns = { "Email", "First Name", "Last Name", "Company", "City", "Phone", "User Id", "Note" };

QString listFile()
{
    static const QString path = [] {
        const QString folder = qEnvironmentVariable("QUORVEX_ROOT") + QLatin1String("/mailing-list-bench");
        QDir().mkpath(folder);
        const QString file = folder + QLatin1String("/list.csv");
        const char* first[] = { "Ren\xC3\xA9", "Zo\xC3\xAB", "Jos\xC3\xA9", "Ann", "Bj\xC3\xB6rn", "Chlo\xC3\xA9" };
        const char* last[] = { "M\xC3\xBCller",
            "Garc\xC3\xAD"
            "a",
            "Lee", "\xC3\x85str\xC3\xB6m", "Dubois" };
        QByteArray bytes = kColumns.join(u',').toUtf8() + "\r\n";
        for (int i = 0; i < kRespondents; ++i) {
            const QByteArray n = QByteArray::number(i);
            bytes += "person" + n + "@example.org," + first[i % 6] + ',' + last[i % 5] + ",\"Acme " + n
                + ", Inc.\",\"Lyon, France\",+33 4 " + QByteArray::number(1000000 + i) + ',' + n
                + ",\"said yes, twice\"\r\n";
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return QString();
        return file;
    }();
    return path;
}

double shellSeconds = 0;
int shellRuns = 0;

void Sqlite3ShellImportsTheList(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const QString file = listFile();
    const QString database = QFileInfo(file).absolutePath() + QLatin1String("/shell.db");
    QStringList columns;
    for (const QString& c : kColumns)
        columns << u'"' + c + QLatin1String("\" TEXT");
    for (auto _ : state) {
        QFile::remove(database);
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.start(shell, { QStringLiteral("-batch"), database });
        process.write((QLatin1String("CREATE TABLE List (") + columns.join(QLatin1String(", "))
            + QLatin1String(");\n.import --csv --skip 1 '") + file + QLatin1String("' List\n"))
                          .toUtf8());
        process.closeWriteChannel();
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the sqlite3 shell failed");
            return;
        }
        shellSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++shellRuns;
    }
}

void ImportTheListIntoTheGrid(benchmark::State& state)
{
    const QString file = listFile();
    ScriptedPrompter quiet;
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        GridStore list;
        list.resize(1, int(kColumns.size()));
        list.setFixedRows(1);
        list.setRowTexts(0, 0, kColumns);
        QHash<QString, int> columns;
        FieldMapping mapping;
        for (int c = 0; c < kColumns.size(); ++c) {
            columns.insert(kColumns.at(c), c);
            mapping.append({ kColumns.at(c), kColumns.at(c) });
        }
        MailingListImportServices services;
        services.mapFields = [&](const QStringList&, const QStringList&) { return std::optional(mapping); };
        const auto start = std::chrono::steady_clock::now();
        MailingListImport import(quiet, list, columns, services);
        import.AddFileSeperated(file, false, false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (list.rows() != kRespondents + 1 || list.text(kRespondents, 7) != QLatin1String("said yes, twice"))
            state.SkipWithError("the list lacks respondents");
    }
    if (shellRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (shellSeconds / shellRuns);
}

} // namespace

BENCHMARK(Sqlite3ShellImportsTheList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ImportTheListIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
