// Test records: 10 000 records with the test answers of the 75-field questionnaire of the SPSS
// benchmarks, made in a new wide response database the way the response data window makes them
// (AddTestRecords: blank records, then each question's answers, one write per answer, in the
// store's batch), beside the sqlite3 shell running the same inserts and updates (one statement
// per answer, in one transaction) on a copy of the same new database. The statements are those
// the store was asked for in a first run, recorded before either is timed. The shell runs first
// and keeps its time; the window's way shows its own as a share of it in the counter "vs_shell"
// (the goal is 2 or less). The shell case is skipped where the sqlite3 shell is not installed.
#include "BenchSize.h"
#include "SpssBenchSurvey.h"

#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/JetDataConnection.h"
#include "dataview/TestRecords.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const int kRecords = benchSize(10000);

SpssBenchSurvey& survey()
{
    static SpssBenchSurvey s;
    return s;
}

// The store, writing down as SQL every record and answer it is asked for.
class RecordingStore : public JetDataConnection {
public:
    using JetDataConnection::JetDataConnection;
    QHash<QString, QString> tableOf; // field name -> answer table
    QStringList tables;
    QString sql;

    QString AddBlankRecord() override
    {
        const QString key = JetDataConnection::AddBlankRecord();
        if (!key.isEmpty())
            for (const QString& table : tables)
                sql += QLatin1String("INSERT INTO ") + table + QLatin1String(" (RecordId) VALUES (") + key
                    + QLatin1String(");\n");
        return key;
    }
    bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) override
    {
        QString value = QStringLiteral("NULL");
        if (!NewValue.isEmpty())
            value = u'\'' + QString(NewValue).replace(u'\'', QLatin1String("''")) + u'\'';
        sql += QLatin1String("UPDATE ") + tableOf.value(QstHeading) + QLatin1String(" SET \"") + QstHeading
            + QLatin1String("\" = ") + value + QLatin1String(" WHERE RecordId = ") + Key + QLatin1String(";\n");
        return JetDataConnection::UpdateField(Key, QstHeading, NewValue);
    }
};

struct Files {
    QString folder;
    QString emptyStore; // a new wide response database of the survey, copied for every run
    QString script; // the shell's statements
};

const Files& files()
{
    static const Files made = [] {
        Files f;
        f.folder = QString::fromLocal8Bit(qgetenv("QUORVEX_ROOT")) + QLatin1String("/test-records-bench");
        QDir().mkpath(f.folder);
        f.emptyStore = f.folder + QLatin1String("/empty.mdb");
        QFile::remove(f.emptyStore);
        ScriptedPrompter quiet; // no user: the finishing message goes nowhere
        {
            JetDataConnection store(quiet);
            store.CreateDatabase(survey().questionnaire(), f.emptyStore);
            store.CloseConnection();
        }
        const QString recorded = f.folder + QLatin1String("/recorded.mdb");
        QFile::remove(recorded);
        QFile::copy(f.emptyStore, recorded);
        RecordingStore store(quiet);
        {
            DbConnection db;
            db.openFile(f.emptyStore, false);
            for (const QString& table : { QStringLiteral("Answers0"), QStringLiteral("Answers1") }) {
                DbReader columns = db.read(QStringLiteral("SELECT name FROM pragma_table_info(?)"), { table });
                bool any = false;
                while (columns.next()) {
                    any = true;
                    store.tableOf.insert(columns.value(0).toString(), table);
                }
                if (any)
                    store.tables.append(table);
            }
        }
        if (!store.OpenConnection(recorded))
            return f;
        TestRecordChoice choice;
        choice.count = kRecords;
        AddTestRecords(quiet, store, survey().questionnaire(), choice);
        store.CloseConnection();
        f.script = f.folder + QLatin1String("/updates.sql");
        QFile out(f.script);
        if (out.open(QIODevice::WriteOnly))
            out.write((QLatin1String("BEGIN;\n") + store.sql + QLatin1String("COMMIT;\n")).toUtf8());
        return f;
    }();
    return made;
}

double shellSeconds = 0;
int shellRuns = 0;

void Sqlite3ShellRunsTheTestRecordUpdates(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const Files& f = files();
    const QString database = f.folder + QLatin1String("/shell.mdb");
    for (auto _ : state) {
        QFile::remove(database);
        QFile::copy(f.emptyStore, database);
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.start(shell, { QStringLiteral("-batch"), database, QLatin1String(".read '") + f.script + u'\'' });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the sqlite3 shell failed");
            return;
        }
        shellSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++shellRuns;
    }
}

void TestRecordsIntoTheStore(benchmark::State& state)
{
    const Files& f = files();
    const QString database = f.folder + QLatin1String("/store.mdb");
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        QFile::remove(database);
        QFile::copy(f.emptyStore, database);
        const auto start = std::chrono::steady_clock::now();
        ScriptedPrompter quiet; // no user: the finishing message goes nowhere
        JetDataConnection store(quiet);
        if (!store.OpenConnection(database)) {
            state.SkipWithError("the store did not open");
            return;
        }
        TestRecordChoice choice;
        choice.count = kRecords;
        const int made = AddTestRecords(quiet, store, survey().questionnaire(), choice);
        store.CloseConnection();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (made != kRecords)
            state.SkipWithError("the store lacks records");
    }
    if (shellRuns > 0 && runs > 0)
        state.counters["vs_shell"] = (seconds / runs) / (shellSeconds / shellRuns);
}

} // namespace

BENCHMARK(Sqlite3ShellRunsTheTestRecordUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TestRecordsIntoTheStore)->Unit(benchmark::kMillisecond)->Iterations(3);
