// The record import of a tab-separated file of 100 000 records of 75 fields of mixed kinds (the
// survey of the SPSS benchmarks) through DBImport into a wide SQL store on MariaDB, beside the
// `mariadb` client's LOAD DATA LOCAL INFILE of the same file into the same table. The client runs
// first and keeps its time; the import shows its own time as a share of it in the counter
// "vs_load_data" (the goal is 1.5 or less).
//
// The server is the one scripts/mariadb-server.sh starts (names in QUORVEX_MARIADB_*), reached
// over TCP on loopback by both: the store through unixODBC and the MariaDB ODBC driver (a data
// source written under the benchmark's root), the client with --local-infile. Without the server
// both cases skip and say so. Each run gets a fresh database made as the program makes it
// (survey table manager, then db_CreateTablesWithConnection); that is not timed. The client
// loads the data table only, numbering RecordId from 2 as the store does and reading an empty
// value as NULL as the store writes it; the store also writes each record's respondent row.
//
//   eval "$(bash scripts/mariadb-server.sh start)"     # prints its folder on stderr
//   build-bench/bin/quorvex_bench --benchmark_filter='MariaDb|LoadData'
//   bash scripts/mariadb-server.sh stop <folder>
#include "BenchSize.h"
#include "SpssBenchSurvey.h"

#include "datastores/DBImport.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "datastores/VlmSurvey.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>

namespace {

const int kRecords = benchSize(100000);

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Skips the case with the reason given (the library keeps a copy of the text).
void skip(benchmark::State& state, const QString& why)
{
    state.SkipWithError(why.toStdString().c_str());
}

struct Server {
    QString database; // the benchmark's own database, made afresh for each run
    QString tsv; // the records
    QString fields; // the survey's field names, quoted, for the client's column list
    QStringList fieldNames;
    QString skip; // why there is no server; empty when there is one
};

SpssBenchSurvey& survey()
{
    static SpssBenchSurvey s;
    return s;
}

QString quoted(const QString& name)
{
    QString q = name;
    q.replace(u'`', QLatin1String("``"));
    return u'`' + q + u'`';
}

const Server& server()
{
    static const Server made = [] {
        Server s;
        if (env("QUORVEX_MARIADB_PORT").isEmpty() || env("QUORVEX_MARIADB_DRIVER").isEmpty()) {
            s.skip = QStringLiteral("no MariaDB server: start one with scripts/mariadb-server.sh (packages "
                                    "mariadb-server and odbc-mariadb) and export its QUORVEX_MARIADB_* names");
            return s;
        }
        const QString folder = env("QUORVEX_ROOT") + QLatin1String("/mariadb-import-bench");
        QDir().mkpath(folder);
        s.database = QStringLiteral("qxbench_%1").arg(QCoreApplication::applicationPid());
        // The data sources, as the program's users define them: the admin one on the server's own
        // database, "BenchSales" on the benchmark's.
        QFile inst(folder + QLatin1String("/odbcinst.ini"));
        QFile ini(folder + QLatin1String("/odbc.ini"));
        if (!inst.open(QIODevice::WriteOnly) || !ini.open(QIODevice::WriteOnly)) {
            s.skip = QStringLiteral("the ODBC data sources could not be written");
            return s;
        }
        inst.write("[MariaDB Unicode]\nDriver=" + qgetenv("QUORVEX_MARIADB_DRIVER") + "\n");
        for (const auto& [dsn, db] : { std::pair { QByteArray("BenchAdmin"), qgetenv("QUORVEX_MARIADB_DATABASE") },
                 std::pair { QByteArray("BenchSales"), s.database.toUtf8() } })
            ini.write("[" + dsn + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + qgetenv("QUORVEX_MARIADB_PORT")
                + "\nDatabase=" + db + "\n\n");
        inst.close();
        ini.close();
        qputenv("ODBCSYSINI", folder.toLocal8Bit());
        qputenv("ODBCINI", (folder + QLatin1String("/odbc.ini")).toLocal8Bit());

        s.tsv = folder + QLatin1String("/records.tsv");
        if (!survey().writeTsv(kRecords, s.tsv)) {
            s.skip = QStringLiteral("the records could not be written");
            return s;
        }
        s.fieldNames = survey().fields();
        survey().questionnaire().Properties()->setTableName(QStringLiteral("Survey1"));
        survey().questionnaire().Properties()->ProjectID = QStringLiteral("P1");
        return s;
    }();
    return made;
}

// A connection to the server's own database, for making and dropping the benchmark's.
void admin(DbConnection& db)
{
    db.openDataSource(
        QStringLiteral("BenchAdmin"), env("QUORVEX_MARIADB_USER"), env("QUORVEX_MARIADB_PASSWORD"), DbKind::MySql);
}

QString descriptor()
{
    return QLatin1String("BenchSales|") + env("QUORVEX_MARIADB_USER") + u'|' + env("QUORVEX_MARIADB_PASSWORD");
}

// A fresh database with the survey's tables, made as the program makes them. The text of the
// failure, empty when it worked.
QString freshTables()
{
    const Server& s = server();
    try {
        DbConnection db;
        admin(db);
        db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + s.database);
        db.execute(QLatin1String("CREATE DATABASE ") + s.database);
        db.execute(QLatin1String("CREATE TABLE ") + s.database
            + QLatin1String(".SURVEY_TABLE_MANAGER (survey_name VARCHAR(255), num_fields INT, next_sequence INT, "
                            "VLMVLMAppVer VARCHAR(255), VLMVLMAdminEmlAdr VARCHAR(255), project_id VARCHAR(255), "
                            "status VARCHAR(255), is_scanner INT, owner VARCHAR(255))"));
    } catch (const AppError& error) {
        return error.text();
    }
    ScriptedPrompter quiet;
    SQLDataConnection maker(quiet);
    if (!maker.OpenConnection(descriptor()))
        return QStringLiteral("the store did not open");
    survey().questionnaire().Properties()->TablesCreated = false;
    const bool made = db_CreateTablesWithConnection(quiet, survey().questionnaire(), maker);
    maker.CloseConnection();
    return made ? QString() : QStringLiteral("the tables were not created");
}

int64_t rowsInTheTable()
{
    DbConnection db;
    admin(db);
    DbReader reader = db.read(QLatin1String("SELECT COUNT(*) FROM ") + server().database + QLatin1String(".Survey1"));
    return reader.next() ? reader.value(0).toLongLong() : -1;
}

void dropTheDatabase()
{
    try {
        DbConnection db;
        admin(db);
        db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + server().database);
    } catch (const AppError&) {
    }
}

double loadDataSeconds = 0;
int loadDataRuns = 0;

void MariaDbClientLoadsTsv(benchmark::State& state)
{
    const Server& s = server();
    if (!s.skip.isEmpty()) {
        skip(state, s.skip);
        return;
    }
    QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    if (client.isEmpty())
        client = QStandardPaths::findExecutable(QStringLiteral("mysql"));
    if (client.isEmpty()) {
        state.SkipWithError("the mariadb client is not installed");
        return;
    }
    // Every value through a variable, so that an empty one becomes NULL as the store writes it.
    QStringList variables;
    QStringList assignments { QStringLiteral("RecordId = (@n := @n + 1)") };
    for (int i = 0; i < s.fieldNames.size(); ++i) {
        variables << QStringLiteral("@v%1").arg(i);
        assignments << quoted(s.fieldNames.at(i)) + QStringLiteral(" = NULLIF(@v%1, '')").arg(i);
    }
    QString path = s.tsv;
    path.replace(u'\'', QLatin1String("''"));
    const QString sql = QLatin1String("SET @n := 1; LOAD DATA LOCAL INFILE '") + path
        + QLatin1String("' INTO TABLE Survey1 CHARACTER SET utf8mb4 FIELDS TERMINATED BY '\\t' ESCAPED BY '' "
                        "LINES TERMINATED BY '\\n' IGNORE 1 LINES (")
        + variables.join(QLatin1String(", ")) + QLatin1String(") SET ") + assignments.join(QLatin1String(", ")) + u';';
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), env("QUORVEX_MARIADB_PASSWORD"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString failure = freshTables();
        state.ResumeTiming();
        if (!failure.isEmpty()) {
            skip(state, failure);
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(client,
            { QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("--host=127.0.0.1"),
                QStringLiteral("--port=") + env("QUORVEX_MARIADB_PORT"),
                QStringLiteral("--user=") + env("QUORVEX_MARIADB_USER"), QStringLiteral("--local-infile=1"),
                QStringLiteral("--database=") + s.database, QStringLiteral("--execute=") + sql });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            skip(state,
                QLatin1String("the mariadb client failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
            break;
        }
        loadDataSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++loadDataRuns;
        state.PauseTiming();
        const bool whole = rowsInTheTable() == kRecords;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the table lacks records");
            break;
        }
    }
    dropTheDatabase();
}

void ImportTsvIntoMariaDbStore(benchmark::State& state)
{
    const Server& s = server();
    if (!s.skip.isEmpty()) {
        skip(state, s.skip);
        return;
    }
    // The questionnaire belongs to the benchmark's survey; the survey object only borrows it.
    std::shared_ptr<Questionnaire> questionnaire(&survey().questionnaire(), [](Questionnaire*) {});
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString failure = freshTables();
        state.ResumeTiming();
        if (!failure.isEmpty()) {
            skip(state, failure);
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        ScriptedPrompter quiet;
        auto store = std::make_shared<SQLDataConnection>(quiet);
        if (!store->OpenConnection(descriptor()) || !store->SetTableName(survey().questionnaire())) {
            state.SkipWithError("the store did not open");
            break;
        }
        VlmSurvey target(quiet, benchOpening());
        target.SetQuestionnaire(questionnaire);
        target.SetDataConnection(store);
        DBImport import(quiet);
        import.Survey = &target;
        import.AddFileSeperated(s.tsv, true);
        store->CloseConnection();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        const bool whole = import.RecordsAdded() == kRecords && rowsInTheTable() == kRecords;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the store lacks records");
            break;
        }
    }
    dropTheDatabase();
    if (loadDataRuns > 0 && runs > 0)
        state.counters["vs_load_data"] = (seconds / runs) / (loadDataSeconds / loadDataRuns);
}

} // namespace

BENCHMARK(MariaDbClientLoadsTsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ImportTsvIntoMariaDbStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
