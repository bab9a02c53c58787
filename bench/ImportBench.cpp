// The record import of a tab-separated file of 100 000 records of 75 fields of mixed kinds (the
// survey of the SPSS benchmarks) into a new wide response database through DBImport, beside the
// sqlite3 shell's ".import" of the same file into a table of the same columns and types. The shell
// runs first and keeps its time; the import shows its own time as a share of it in the counter
// "vs_shell" (the goal is 1.5 or less). The shell case is skipped where the sqlite3 shell is not
// installed, and then the import has no such counter.
//
// The same file into a new one-row-per-answer response database (DeepJetConnection), beside the
// sqlite3 shell's ".import" of the answer rows that import writes (read back from a first import
// before either is timed) into the answer table of a copy of the same new database, with its
// index; counter "vs_shell" as above.
#include "BenchSize.h"
#include "SpssBenchSurvey.h"

#include "datastores/DBImport.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/ScriptedPrompter.h"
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

const int kRecords = benchSize(100000);

struct ImportFiles {
    QString folder;
    QString tsv; // the records
    QString emptyStore; // a new wide response database of the survey, copied for every run
    QString columns; // the shell table's column definitions
    QString emptyAnswerStore; // a new one-row-per-answer response database of the survey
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
        ScriptedPrompter quiet; // no user
        JetDataConnection store(quiet);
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

        f.emptyAnswerStore = f.folder + QLatin1String("/empty-answers.mdb");
        QFile::remove(f.emptyAnswerStore);
        DeepJetConnection answers(quiet, survey().questionnaire().services());
        answers.CreateDatabase(survey().questionnaire(), f.emptyAnswerStore);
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
        ScriptedPrompter quiet;
        auto store = std::make_shared<JetDataConnection>(quiet);
        if (!store->OpenConnection(database)) {
            state.SkipWithError("the store did not open");
            return;
        }
        VlmSurvey target(quiet, benchOpening());
        target.SetQuestionnaire(questionnaire);
        target.SetDataConnection(store);
        DBImport import(quiet);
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

// Imports the records file into a copy of the new one-row-per-answer database at the path; the
// records added.
int64_t importIntoAnswerStore(const QString& database)
{
    const ImportFiles& f = files();
    std::shared_ptr<Questionnaire> questionnaire(&survey().questionnaire(), [](Questionnaire*) {});
    QFile::remove(database);
    QFile::copy(f.emptyAnswerStore, database);
    ScriptedPrompter quiet;
    auto store = std::make_shared<DeepJetConnection>(quiet, survey().questionnaire().services());
    if (!store->OpenConnection(database))
        return -1;
    VlmSurvey target(quiet, benchOpening());
    target.SetQuestionnaire(questionnaire);
    target.SetDataConnection(store);
    DBImport import(quiet);
    import.Survey = &target;
    import.AddFileSeperated(f.tsv, true);
    store->CloseConnection();
    return import.RecordsAdded();
}

// The answer rows an import of the records file writes, as tab-separated text under a row of the
// answer table's column names; empty when they could not be had.
const QString& answerRows()
{
    static const QString made = [] {
        const ImportFiles& f = files();
        const QString database = f.folder + QLatin1String("/answers-once.mdb");
        if (importIntoAnswerStore(database) != kRecords)
            return QString();
        const QString path = f.folder + QLatin1String("/answer-rows.tsv");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write("response_id\tquestion_name\tnumber_value\ttext_value\n");
        DbConnection db;
        db.openFile(database, false);
        DbReader rows = db.read(QStringLiteral(
            "SELECT response_id, question_name, number_value, text_value FROM VlmResponseData ORDER BY rowid"));
        QByteArray line;
        while (rows.next()) {
            line.clear();
            for (int c = 0; c < 4; ++c) {
                if (c > 0)
                    line += '\t';
                if (!rows.value(c).isNull())
                    line += rows.value(c).toString().toUtf8();
            }
            line += '\n';
            out.write(line);
        }
        return path;
    }();
    return made;
}

double answerShellSeconds = 0;
int answerShellRuns = 0;

void Sqlite3ShellImportsAnswerRows(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const ImportFiles& f = files();
    const QString& rows = answerRows();
    if (rows.isEmpty()) {
        state.SkipWithError("the answer rows could not be had");
        return;
    }
    const QString database = f.folder + QLatin1String("/shell-answers.db");
    for (auto _ : state) {
        QFile::remove(database);
        QFile::copy(f.emptyAnswerStore, database);
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.start(shell, { QStringLiteral("-batch"), database });
        process.write(
            (QLatin1String(".mode tabs\n.import --skip 1 '") + rows + QLatin1String("' VlmResponseData\n")).toUtf8());
        process.closeWriteChannel();
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the sqlite3 shell failed");
            return;
        }
        answerShellSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++answerShellRuns;
    }
}

void ImportTsvIntoTheAnswerStore(benchmark::State& state)
{
    const ImportFiles& f = files();
    const QString database = f.folder + QLatin1String("/import-answers.mdb");
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t added = importIntoAnswerStore(database);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (added != kRecords)
            state.SkipWithError("the store lacks records");
    }
    if (answerShellRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (answerShellSeconds / answerShellRuns);
}

} // namespace

BENCHMARK(Sqlite3ShellImportsTsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportTsvIntoTheStore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3ShellImportsAnswerRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportTsvIntoTheAnswerStore)->Unit(benchmark::kMillisecond)->Iterations(3);
