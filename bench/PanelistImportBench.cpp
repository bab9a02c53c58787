// 100 000 new panelists imported from a comma-separated file with three custom fields into an
// empty panel, through the administration dialog's text import (PanelistImport, every record
// through the panel store), beside the `mariadb` client's LOAD DATA LOCAL INFILE of the same rows
// into VLM_MASTER_PANEL and VLM_DEMO_INFO. The two run in turn, the client first; the panel's
// rows are emptied before each run, untimed. The store's time as a share of the client's is the
// counter "vs_load_data" (the goal is 2 or less).
//
// The server is the one scripts/mariadb-server.sh starts (names in QUORVEX_MARIADB_*), reached
// over TCP on loopback by both. Without the server every case skips and says so.
//
//   source scripts/mariadb-server.sh; mariadb_server_start
//   QT_QPA_PLATFORM=offscreen build-bench/bin/quorvex_bench --benchmark_filter='PanelistImport'
#include "BenchSize.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/PanelistImport.h"
#include "invitations/panel/PanelConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Two timed cases load the same generated panelists into one scratch database and compare their
// wall-clock times. The first call of setup() writes the ODBC data sources and import files and
// creates the tables; both cases then read that one result and skip if it carries a message. Each
// run empties the panel with timing paused, loads it under a steady clock, and the row counts are
// checked afterwards. The client case leaves its mean time in clientSeconds, from which the store
// case forms its ratio before it drops the database, so the client case has to come first.
const int kPanelists = benchSize(100000);
const char* const kFields[] = { "Age", "City", "Region" };

// An unset variable comes back as an empty string, which setup() relies on to tell that no server
// was configured.
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// An empty skip means the database and files are ready; otherwise it holds the text that both
// cases hand to SkipWithError.
struct ImportSetup {
    QString database;
    QString folder;
    QString skip;
};

// The data source names are those setup() writes to odbc.ini, so this works once setup() has
// pointed ODBC at that file.
void openAs(DbConnection& db, const char* dsn)
{
    db.openDataSource(QLatin1String(dsn), env("QUORVEX_MARIADB_USER"), env("QUORVEX_MARIADB_PASSWORD"), DbKind::MySql);
}

// A short write counts as failure too, since the number of bytes written must equal the size asked
// for.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The database with the panel's tables and three custom fields, the comma-separated file of the
// import and the two tab-separated files of the client (with the ids the store would choose no
// matter: the client's rows only have to be the same in number and size).
QString prepare(ImportSetup& s)
{
    try {
        {
            // The benchmark's own database does not exist yet, so it is created through the data
            // source that names the server's existing database. The inner block ends this
            // connection before the next one opens.
            DbConnection db;
            openAs(db, "ImportBenchAdmin");
            db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + s.database);
            db.execute(QLatin1String("CREATE DATABASE ") + s.database);
        }
        DbConnection db;
        openAs(db, "ImportBench");
        QFile script(QStringLiteral(QUORVEX_PANEL_TABLES));
        if (!script.open(QIODevice::ReadOnly))
            return QStringLiteral("the panel's table script could not be read");
        QString text;
        // Lines starting with "--" are dropped before the text is split, since a semicolon inside
        // such a comment would cut a statement in two. The split knows nothing of quoting, so the
        // script must keep semicolons out of its literals.
        for (const QString& line : QString::fromUtf8(script.readAll()).split(u'\n')) {
            if (!line.trimmed().startsWith(QLatin1String("--")))
                text += line + u'\n';
        }
        for (const QString& statement : text.split(u';')) {
            if (!statement.trimmed().isEmpty())
                db.execute(statement);
        }
        for (const char* field : kFields)
            db.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name) VALUES (?)"),
                { QString::fromLatin1(field) });
    } catch (const AppError& error) {
        // A database error becomes the skip text; an empty return at the end means success.
        return error.text();
    }
    // The last three headings must be spelled as in kFields, because the import's mapping pairs
    // identical names.
    QByteArray csv = "Email,First Name,Last Name,Phone,Age,City,Region\n";
    QByteArray master;
    QByteArray demo;
    for (int i = 1; i <= kPanelists; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray email = "panelist" + n + "@example.com";
        const QByteArray values[] = { QByteArray::number(18 + i % 60), "City" + QByteArray::number(i % 10),
            "Region" + QByteArray::number(i % 4) };
        csv += email + ",First" + n + ",Last" + n + ",555-" + n + ',' + values[0] + ',' + values[1] + ',' + values[2]
            + '\n';
        // The column order here must match the column list of the client's LOAD DATA statement:
        // id, e-mail, phone, first name, last name.
        master += n + '\t' + email + "\t555-" + n + "\tFirst" + n + "\tLast" + n + '\n';
        // One line per custom field, so this table ends up with three rows for each panelist, the
        // number both cases check.
        for (int f = 0; f < 3; ++f)
            demo += n + '\t' + kFields[f] + '\t' + values[f] + '\n';
    }
    if (!writeFile(s.folder + QLatin1String("/panelists.csv"), csv)
        || !writeFile(s.folder + QLatin1String("/master.tsv"), master)
        || !writeFile(s.folder + QLatin1String("/demo.tsv"), demo))
        return QStringLiteral("the import files could not be written");
    return QString();
}

const ImportSetup& setup()
{
    // A static initialised by a lambda: the preparation runs once, on the first call, and its
    // outcome, including a failure, is kept for the rest of the process.
    static const ImportSetup made = [] {
        ImportSetup s;
        if (env("QUORVEX_MARIADB_PORT").isEmpty() || env("QUORVEX_MARIADB_DRIVER").isEmpty()) {
            s.skip = QStringLiteral("no MariaDB server: start one with scripts/mariadb-server.sh (packages "
                                    "mariadb-server and odbc-mariadb) and export its QUORVEX_MARIADB_* names");
            return s;
        }
        s.folder = env("QUORVEX_ROOT") + QLatin1String("/mariadb-import-bench");
        QDir().mkpath(s.folder);
        // The process id keeps two benchmark processes running at once from sharing a database.
        s.database = QStringLiteral("qximport_%1").arg(QCoreApplication::applicationPid());
        QByteArray ini;
        // The two data sources differ in name and database alone; the driver name in both must
        // match the section heading written to odbcinst.ini below.
        for (const auto& [dsn, db] :
            { std::pair { QByteArray("ImportBenchAdmin"), qgetenv("QUORVEX_MARIADB_DATABASE") },
                std::pair { QByteArray("ImportBench"), s.database.toUtf8() } })
            ini += "[" + dsn + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + qgetenv("QUORVEX_MARIADB_PORT")
                + "\nDatabase=" + db + "\n\n";
        if (!writeFile(s.folder + QLatin1String("/odbcinst.ini"),
                "[MariaDB Unicode]\nDriver=" + qgetenv("QUORVEX_MARIADB_DRIVER") + "\n")
            || !writeFile(s.folder + QLatin1String("/odbc.ini"), ini)) {
            s.skip = QStringLiteral("the ODBC data sources could not be written");
            return s;
        }
        // Both variables must be set before the first connection, hence before prepare(): they
        // tell the ODBC driver manager where to find the two files.
        qputenv("ODBCSYSINI", s.folder.toLocal8Bit());
        qputenv("ODBCINI", (s.folder + QLatin1String("/odbc.ini")).toLocal8Bit());
        s.skip = prepare(s);
        return s;
    }();
    return made;
}

bool emptyThePanel(const ImportSetup& s)
{
    try {
        DbConnection db;
        openAs(db, "ImportBench");
        // Emptied anew rather than row by row, so that neither run shares the server with the
        // clean-up of the rows the run before it deleted.
        db.execute(QStringLiteral("TRUNCATE TABLE VLM_DEMO_INFO"));
        db.execute(QStringLiteral("TRUNCATE TABLE VLM_MASTER_PANEL"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Returns -1 on an error or a missing row, which can never equal an expected count, so the
// callers' comparison fails. The table name is joined into the statement because an identifier
// cannot be bound as a parameter.
qlonglong rowsIn(const char* table)
{
    try {
        DbConnection db;
        openAs(db, "ImportBench");
        DbReader rows = db.read(QLatin1String("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return rows.next() ? rows.value(0).toLongLong() : -1;
    } catch (const AppError&) {
        return -1;
    }
}

// Mean seconds of the client's runs; it stays 0 until one succeeds, and the store case then leaves
// its counter out.
double clientSeconds = 0;

void PanelistImportLoadData(benchmark::State& state)
{
    const ImportSetup& s = setup();
    if (!s.skip.isEmpty()) {
        state.SkipWithError(s.skip.toStdString().c_str());
        return;
    }
    QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    if (client.isEmpty())
        client = QStandardPaths::findExecutable(QStringLiteral("mysql"));
    if (client.isEmpty()) {
        state.SkipWithError("the mariadb client is not installed");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The client reads the password from this variable, which keeps it off the command line.
    environment.insert(QStringLiteral("MYSQL_PWD"), env("QUORVEX_MARIADB_PASSWORD"));
    // The single arg() call fills in both %1 places. No field or line terminators are given
    // because the files use LOAD DATA's defaults, tab and newline.
    const QString sql = QStringLiteral("LOAD DATA LOCAL INFILE '%1/master.tsv' INTO TABLE VLM_MASTER_PANEL "
                                       "(panel_id, email, phone, first_name, last_name); "
                                       "LOAD DATA LOCAL INFILE '%1/demo.tsv' INTO TABLE VLM_DEMO_INFO "
                                       "(panel_id, field_name, field_value);")
                            .arg(s.folder);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!emptyThePanel(s)) {
            state.SkipWithError("the panel could not be emptied");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setProcessEnvironment(environment);
        // --no-defaults has to be the first option for the client to honour it. --local-infile=1
        // allows the client to send local files.
        process.start(client,
            { QStringLiteral("--no-defaults"), QStringLiteral("--local-infile=1"), QStringLiteral("--protocol=TCP"),
                QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=") + env("QUORVEX_MARIADB_PORT"),
                QStringLiteral("--user=") + env("QUORVEX_MARIADB_USER"), QStringLiteral("--database=") + s.database,
                QStringLiteral("--execute=") + sql });
        // The wait is limited to ten minutes; it also returns false when the process could not be
        // started.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError(("the mariadb client failed: " + process.readAllStandardError()).constData());
            break;
        }
        // The measured time includes starting the client and connecting, not just the loading.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    if (runs > 0)
        clientSeconds = seconds / runs;
    if (rowsIn("VLM_MASTER_PANEL") != kPanelists || rowsIn("VLM_DEMO_INFO") != 3 * kPanelists)
        state.SkipWithError("the client did not load every row");
}

void PanelistImportThroughTheStore(benchmark::State& state)
{
    const ImportSetup& s = setup();
    if (!s.skip.isEmpty()) {
        state.SkipWithError(s.skip.toStdString().c_str());
        return;
    }
    ScriptedPrompter quiet;
    PanelConnection store(quiet);
    if (!store.OpenConnection(
            QLatin1String("ImportBench|") + env("QUORVEX_MARIADB_USER") + u'|' + env("QUORVEX_MARIADB_PASSWORD"))) {
        state.SkipWithError("the panel store did not open");
        return;
    }
    QStringList fields = PanelistImport::fixedFields();
    for (const char* field : kFields)
        fields << QString::fromLatin1(field);
    PanelistImportServices services;
    // Answers the mapping question without a user: each target name also found in the source is
    // paired with itself, and the others are left out.
    services.mapFields = [](const QStringList& from, const QStringList& to) {
        FieldMapping all;
        for (const QString& name : to) {
            if (from.contains(name))
                all.append({ name, name });
        }
        return std::optional<FieldMapping>(all);
    };
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!emptyThePanel(s)) {
            state.SkipWithError("the panel could not be emptied");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The importer is built anew inside the timed stretch, while the store's connection was
        // opened before it and is not counted.
        PanelistImport importer(quiet, store, fields, services);
        const PanelistImportResult result
            = importer.AddFileSeperated(s.folder + QLatin1String("/panelists.csv"), false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (result.stored != kPanelists) {
            state.SkipWithError(
                QStringLiteral("the import stored %1 panelists").arg(result.stored).toStdString().c_str());
            break;
        }
    }
    store.CloseConnection();
    if (rowsIn("VLM_DEMO_INFO") != 3 * kPanelists)
        state.SkipWithError("the import did not store every custom value");
    // With 3 s for the store and 2 s for the client the counter is 1.5. It is absent when the
    // client case was filtered out or failed.
    if (runs > 0 && clientSeconds > 0)
        state.counters["vs_load_data"] = (seconds / runs) / clientSeconds;
    try {
        DbConnection db;
        openAs(db, "ImportBenchAdmin");
        // setup() will not build the database again in this process, so nothing that needs it may
        // run after this. An error while dropping it is ignored.
        db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + s.database);
    } catch (const AppError&) {
    }
}

} // namespace

// In turn: the client first, then the store.
BENCHMARK(PanelistImportLoadData)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// Cases run in the order they are registered. Real time is used because much of the work happens
// in the server, outside this process's CPU time.
BENCHMARK(PanelistImportThroughTheStore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
