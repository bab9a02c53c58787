// The record import of a tab-separated file of 100 000 records of 75 fields of mixed kinds (the
// survey of the SPSS benchmarks) into a new wide response database through DBImport, beside the
// sqlite3 shell's ".import" of the same file into a table of the same columns and types. The shell
// runs first and keeps its time; the import shows its own time as a share of it in the counter
// "vs_shell" (the goal is 1.5 or less). The shell case is skipped where the sqlite3 shell is not
// installed, and then the import has no such counter.
#include "SpssBenchSurvey.h"

#include "datastores/DBImport.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "model/Questionnaire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kRecords = 100000;

struct ImportFiles {
    QString folder;
    QString tsv; // the records
    QString emptyStore; // a new wide response database of the survey, copied for every run
    QString columns; // the shell table's column definitions
};

SpssBenchSurvey& survey()
{
    static SpssBenchSurvey s;
    return s;
}

const ImportFiles& files()
{
    static const ImportFiles made = [] {
        ImportFiles f;
        f.folder = QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT")) + QLatin1String("/import-bench");
        QDir().mkpath(f.folder);
        f.tsv = f.folder + QLatin1String("/records.tsv");
        if (!survey().writeTsv(kRecords, f.tsv))
            return f;

        f.emptyStore = f.folder + QLatin1String("/empty.mdb");
        QFile::remove(f.emptyStore);
        JetDataConnection store;
        store.CreateDatabase(survey().questionnaire(), f.emptyStore);
        // The same columns and declared types, in one table.
        DbConnection db;
        db.openFile(f.emptyStore, false);
        QStringList definitions;
        for (const QString& table : { QStringLiteral("Answers0"), QStringLiteral("Answers1") }) {
            DbReader columns = db.read(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), { table });
            while (columns.next()) {
                const QString name = columns.value(0).toString();
                if (name != QLatin1String("RecordId"))
                    definitions.append(u'"' + name + QLatin1String("\" ") + columns.value(1).toString());
            }
        }
        f.columns = definitions.join(QLatin1String(", "));
        return f;
    }();
    return made;
}

double shellSeconds = 0;
int shellRuns = 0;

void Sqlite3ShellImportsTsv(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const ImportFiles& f = files();
    const QString database = f.folder + QLatin1String("/shell.db");
    for (auto _ : state) {
        QFile::remove(database);
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.start(shell, { QStringLiteral("-batch"), database });
        process.write((QLatin1String("CREATE TABLE Answers (") + f.columns + QLatin1String(");\n.mode tabs\n")
            + QLatin1String(".import --skip 1 '") + f.tsv + QLatin1String("' Answers\n"))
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

void ImportTsvIntoTheStore(benchmark::State& state)
{
    const ImportFiles& f = files();
    const QString database = f.folder + QLatin1String("/import.mdb");
    // The questionnaire belongs to the benchmark's survey; the survey object only borrows it.
    std::shared_ptr<Questionnaire> questionnaire(&survey().questionnaire(), [](Questionnaire*) {});
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        QFile::remove(database);
        QFile::copy(f.emptyStore, database);
        const auto start = std::chrono::steady_clock::now();
        auto store = std::make_shared<JetDataConnection>();
        if (!store->OpenConnection(database)) {
            state.SkipWithError("the store did not open");
            return;
        }
        VlmSurvey target;
        target.SetQuestionnaire(questionnaire);
        target.SetDataConnection(store);
        DBImport import;
        import.Survey = &target;
        import.AddFileSeperated(f.tsv, true);
        store->CloseConnection();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (import.RecordsAdded() != kRecords)
            state.SkipWithError("the store lacks records");
    }
    if (shellRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (shellSeconds / shellRuns);
}

} // namespace

BENCHMARK(Sqlite3ShellImportsTsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportTsvIntoTheStore)->Unit(benchmark::kMillisecond)->Iterations(3);
