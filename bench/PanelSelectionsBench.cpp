// The panel selections over a panel of 100 000 active panelists with five custom fields each,
// into a panel grid's data, beside the `mariadb` client running the same SELECT statements (the
// values written in) with --batch --quick into /dev/null. Three cases, each client first, then
// the panel store: the whole panel with its custom values (LoadAll), the panelists matching a
// filter of two criteria (ViewFiltered), and a saved list of 10 000 ids with their statuses
// (ViewSelected). Each store case shows its time as a share of the client's in the counter
// "vs_client" (the goal is 2 or less).
//
// The server is the one scripts/mariadb-server.sh starts (names in QUORVEX_MARIADB_*), reached
// over TCP on loopback by both: the store through unixODBC and the MariaDB ODBC driver (a data
// source written under the benchmark's root). Without the server every case skips and says so.
// The panel is made once, not timed, in a database of the benchmark's own, dropped at the end.
//
//   eval "$(bash scripts/mariadb-server.sh start)"     # prints its folder on stderr
//   build-bench/bin/quorvex_bench --benchmark_filter='Panel'
//   bash scripts/mariadb-server.sh stop <folder>
#include "BenchSize.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/DbTransaction.h"
#include "datastores/SQLDataConnection.h"
#include "host/AppError.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "invitations/panel/PanelConnection.h"
#include "model/Branch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

const int kPanelists = benchSize(100000);
// Saved ids are multiples of ten up to kSaved * 10, so kPanelists has to be at least ten times
// kSaved: 10 000 saved ids reach panelist 100 000.
const int kSaved = benchSize(10000);
// The position counts: valueOf chooses by it, and makePanel pairs name and value with a loop to 5,
// so a new field needs a change in all three places.
const char* const kFields[] = { "Gender", "City", "Age", "Region", "Segment" };

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Only marks the case as failed; the caller still has to return, or break out of the timing loop.
void skip(benchmark::State& state, const QString& why)
{
    state.SkipWithError(why.toStdString().c_str());
}

// Values follow from the id alone, so the row count of a filter can be worked out beforehand:
// panelist 13 is Female, City3, aged 31, Region1, segment D.
QString valueOf(int field, int id)
{
    switch (field) {
    case 0:
        return id % 2 ? QStringLiteral("Female") : QStringLiteral("Male");
    case 1:
        return QStringLiteral("City%1").arg(id % 10);
    case 2:
        return QString::number(18 + id % 60);
    case 3:
        return QStringLiteral("Region%1").arg(id % 4);
    default:
        return QString(QChar(u'A' + id % 5));
    }
}

struct Panel {
    QString database;
    QString skip; // why there is no panel; empty when there is one
};

void admin(DbConnection& db)
{
    db.openDataSource(
        QStringLiteral("PanelBenchAdmin"), env("QUORVEX_MARIADB_USER"), env("QUORVEX_MARIADB_PASSWORD"), DbKind::MySql);
}

// Data source, user and password joined by bars, for PanelConnection; the source name has to match
// the section panel() writes into odbc.ini.
QString descriptor()
{
    return QLatin1String("PanelBench|") + env("QUORVEX_MARIADB_USER") + u'|' + env("QUORVEX_MARIADB_PASSWORD");
}

// Runs the rows of the statement through the connection, bound together where it can.
void writeRows(DbConnection& db, const QString& sql, const std::vector<QVariantList>& rows)
{
    // The first row sets the width for all, so rows must not be empty and each needs as many
    // values as the statement has placeholders.
    const int width = int(rows.front().size());
    // A false result leads to sending the rows one at a time, so it must mean that none were
    // written, or they would go in twice.
    if (!db.executeRows(
            sql, rows.size(), width, [&](size_t row, int column) -> const QVariant& { return rows[row][column]; })) {
        for (const QVariantList& row : rows)
            db.execute(sql, row);
    }
}

// Builds the database from nothing and returns the failure's text, or an empty string on success,
// which panel() stores as its reason to skip.
QString makePanel(const QString& database)
{
    try {
        {
            // This connection closes with its block; the PanelBench source names the new database,
            // so it can be opened only after the CREATE.
            DbConnection db;
            admin(db);
            db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + database);
            db.execute(QLatin1String("CREATE DATABASE ") + database);
        }
        DbConnection db;
        db.openDataSource(
            QStringLiteral("PanelBench"), env("QUORVEX_MARIADB_USER"), env("QUORVEX_MARIADB_PASSWORD"), DbKind::MySql);
        QFile script(QStringLiteral(QUORVEX_PANEL_TABLES));
        if (!script.open(QIODevice::ReadOnly))
            return QStringLiteral("the panel's table script could not be read");
        // Whole-line comments go first, because the text is then cut at every semicolon and one
        // inside a comment would break a statement in two.
        QString text;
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
        db.execute(SQLDataConnection::RespondentTableStatement(QStringLiteral("MySQL"), QStringLiteral("Bench_RSP")));
        // Rows are written and committed 5000 panelists at a time: a full group holds 5000 panel
        // rows, 25 000 custom values and 500 respondents, which bounds the memory held here.
        constexpr int kGroup = 5000;
        for (int first = 1; first <= kPanelists; first += kGroup) {
            std::vector<QVariantList> master, demo, respondents;
            for (int id = first; id < first + kGroup && id <= kPanelists; ++id) {
                master.push_back(
                    { qlonglong(id), QStringLiteral("panelist%1@example.com").arg(id), QStringLiteral("555-%1").arg(id),
                        QStringLiteral("First%1").arg(id), QStringLiteral("Last%1").arg(id) });
                for (int f = 0; f < 5; ++f)
                    demo.push_back({ qlonglong(id), QString::fromLatin1(kFields[f]), valueOf(f, id) });
                // Every tenth panelist gets a respondent row, the same ids the saved list uses; 10
                // and 30 stop at Page 2, 20 and 40 are Completed.
                if (id % 10 == 0)
                    respondents.push_back({ qlonglong(id), QStringLiteral("pw%1").arg(id), qlonglong(1),
                        id % 20 ? QStringLiteral("Page 2") : QStringLiteral("Completed") });
            }
            DbTransaction group(db);
            writeRows(db,
                QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, phone, first_name, last_name) VALUES "
                               "(?, ?, ?, ?, ?)"),
                master);
            writeRows(db,
                QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, ?, ?)"), demo);
            // A short last group may hold no multiple of ten, and writeRows reads the first row.
            // With 5003 panelists the second group is 5001 to 5003.
            if (!respondents.empty())
                writeRows(db,
                    QStringLiteral(
                        "INSERT INTO Bench_RSP (panel_id, user_key1, invite_status, last_page) VALUES (?, ?, ?, ?)"),
                    respondents);
            group.commit();
        }
    } catch (const AppError& error) {
        return error.text();
    }
    return QString();
}

const Panel& panel()
{
    // Made on the first call and kept for the process, failure included, so a case that follows
    // neither rebuilds the panel nor tries the server again.
    static const Panel made = [] {
        Panel p;
        if (env("QUORVEX_MARIADB_PORT").isEmpty() || env("QUORVEX_MARIADB_DRIVER").isEmpty()) {
            p.skip = QStringLiteral("no MariaDB server: start one with scripts/mariadb-server.sh (packages "
                                    "mariadb-server and odbc-mariadb) and export its QUORVEX_MARIADB_* names");
            return p;
        }
        const QString folder = env("QUORVEX_ROOT") + QLatin1String("/mariadb-panel-bench");
        QDir().mkpath(folder);
        // The process id keeps two runs on one server from dropping each other's database.
        p.database = QStringLiteral("qxpanel_%1").arg(QCoreApplication::applicationPid());
        QFile inst(folder + QLatin1String("/odbcinst.ini"));
        QFile ini(folder + QLatin1String("/odbc.ini"));
        if (!inst.open(QIODevice::WriteOnly) || !ini.open(QIODevice::WriteOnly)) {
            p.skip = QStringLiteral("the ODBC data sources could not be written");
            return p;
        }
        inst.write("[MariaDB Unicode]\nDriver=" + qgetenv("QUORVEX_MARIADB_DRIVER") + "\n");
        for (const auto& [dsn, db] : { std::pair { QByteArray("PanelBenchAdmin"), qgetenv("QUORVEX_MARIADB_DATABASE") },
                 std::pair { QByteArray("PanelBench"), p.database.toUtf8() } })
            ini.write("[" + dsn + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + qgetenv("QUORVEX_MARIADB_PORT")
                + "\nDatabase=" + db + "\n\n");
        // Both files must be closed, and so flushed, and the two variables set before makePanel
        // opens a data source: unixODBC finds odbcinst.ini in the ODBCSYSINI folder and the
        // sources in the file ODBCINI names.
        inst.close();
        ini.close();
        qputenv("ODBCSYSINI", folder.toLocal8Bit());
        qputenv("ODBCINI", (folder + QLatin1String("/odbc.ini")).toLocal8Bit());
        p.skip = makePanel(p.database);
        return p;
    }();
    return made;
}

void dropThePanel()
{
    try {
        DbConnection db;
        admin(db);
        db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + panel().database);
    } catch (const AppError&) {
    }
}

// The case's statements with their values written in, as the store runs them.
QString savedGroups(const std::function<QString(const QString& group)>& statements)
{
    QString sql;
    // Groups of 800 ids; 10 000 make twelve full groups and one of 400. The ids are 10, 20, 30 and
    // so on, the same as the store's saved list.
    for (int first = 0; first < kSaved; first += 800) {
        QStringList ids;
        for (int i = first; i < std::min(first + 800, kSaved); ++i)
            ids << QString::number((i + 1) * 10);
        sql += statements(u'(' + ids.join(QLatin1String(", ")) + u')');
    }
    return sql;
}

// Keeps odd ids except those ending in 3: 1, 5, 7, 9 and 11 stay, 3 and 13 go. clientStatements
// searches this text for its panel_id clauses, so their wording and spacing must stay in step with
// the replacements there.
const QString kFilter = QStringLiteral(
    "VLM_MASTER_PANEL.panel_id IN (SELECT VLM_DEMO_INFO.panel_id FROM VLM_DEMO_INFO WHERE "
    "VLM_DEMO_INFO.field_name='Gender' AND VLM_DEMO_INFO.field_value='Female')\r\n AND VLM_MASTER_PANEL.panel_id NOT "
    "IN (SELECT VLM_DEMO_INFO.panel_id FROM VLM_DEMO_INFO WHERE VLM_DEMO_INFO.field_name='City' AND "
    "VLM_DEMO_INFO.field_value='City3')\r\n");

QString clientStatements(int which)
{
    switch (which) {
    case 0:
        return QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL; SELECT COUNT(*) FROM VLM_DEMO_INFO; "
                              "SELECT * FROM VLM_MASTER_PANEL WHERE status IS NULL; SELECT * FROM VLM_DEMO_INFO;");
    case 1: {
        // The same conditions, moved to the outer VLM_DEMO_INFO, fetch the custom values of the
        // matching panelists. IN and NOT IN need a replacement each, as the first pattern does not
        // match NOT IN.
        QString demo = kFilter;
        demo.replace(QLatin1String("VLM_MASTER_PANEL.panel_id IN ("), QLatin1String("VLM_DEMO_INFO.panel_id IN ("));
        demo.replace(
            QLatin1String("VLM_MASTER_PANEL.panel_id NOT IN ("), QLatin1String("VLM_DEMO_INFO.panel_id NOT IN ("));
        return QLatin1String("SELECT * FROM VLM_MASTER_PANEL WHERE status IS NULL AND (") + kFilter
            + QLatin1String("); SELECT COUNT(*) FROM VLM_CUSTOM_FIELDS; SELECT * FROM VLM_DEMO_INFO WHERE (") + demo
            + QLatin1String(");");
    }
    default:
        return QStringLiteral("SELECT COUNT(*) FROM VLM_CUSTOM_FIELDS; ") + savedGroups([](const QString& group) {
            return QLatin1String("SELECT * FROM VLM_MASTER_PANEL WHERE status IS NULL AND panel_id IN ") + group
                + QLatin1String("; SELECT * FROM VLM_DEMO_INFO WHERE panel_id IN ") + group + QLatin1String("; ");
        }) + QStringLiteral("SELECT * FROM `Bench_RSP`;");
    }
}

// The client's seconds per case, kept for the store's case that follows it.
std::map<int, double> clientSeconds;

void PanelClientSelects(benchmark::State& state)
{
    const int which = int(state.range(0));
    const Panel& p = panel();
    if (!p.skip.isEmpty()) {
        skip(state, p.skip);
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
    // The client reads its password from this variable, which keeps it off the command line.
    environment.insert(QStringLiteral("MYSQL_PWD"), env("QUORVEX_MARIADB_PASSWORD"));
    const QString sql = clientStatements(which);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        // The client accepts --no-defaults only as its first option. With --quick it prints rows
        // as they arrive and does not hold the whole result in memory.
        process.start(client,
            { QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("--host=127.0.0.1"),
                QStringLiteral("--port=") + env("QUORVEX_MARIADB_PORT"),
                QStringLiteral("--user=") + env("QUORVEX_MARIADB_USER"), QStringLiteral("--batch"),
                QStringLiteral("--quick"), QStringLiteral("--database=") + p.database });
        // The statements on the client's input: a list of 10 000 ids is longer than one
        // argument of a program may be.
        process.write(sql.toUtf8());
        // End of input makes the client exit after the last statement; without it the wait below
        // would last its full ten minutes.
        process.closeWriteChannel();
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            skip(state,
                QLatin1String("the mariadb client failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    if (runs > 0)
        clientSeconds[which] = seconds / runs;
}

void PanelStoreSelects(benchmark::State& state)
{
    const int which = int(state.range(0));
    const Panel& p = panel();
    if (!p.skip.isEmpty()) {
        skip(state, p.skip);
        return;
    }
    ScriptedPrompter quiet;
    PanelConnection store(quiet);
    if (!store.OpenConnection(descriptor())) {
        state.SkipWithError("the panel store did not open");
        return;
    }
    // The same selection as kFilter, given as criteria; a change to one needs the same change in
    // the other and in expectedRows.
    auto filter = std::make_shared<Branch>();
    for (const auto& [field, expression, value, rule] :
        { std::tuple { "Gender", 0, "Female", 1 }, std::tuple { "City", 1, "City3", 0 } }) {
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->Heading = QString::fromLatin1(field);
        criterion->Expression = expression;
        criterion->value = QString::fromLatin1(value);
        criterion->Rule = rule;
        filter->Criteria().Add(criterion);
    }
    QStringList saved;
    // Saved ids are written as eight upper-case hexadecimal digits: panelist 10 is 0000000A and
    // panelist 100 000 is 000186A0.
    for (int i = 1; i <= kSaved; ++i)
        saved << QStringLiteral("%1").arg(uint32_t(i * 10), 8, 16, QLatin1Char('0')).toUpper();
    const CoreCollection savedIds = CoreCollection::fromStringList(saved);
    // By case number. For the filter, half the panelists are Female and a tenth live in City3, all
    // of these with odd ids and so Female: 50 000 - 10 000 = 40 000.
    const int expectedRows[] = { kPanelists, kPanelists / 2 - kPanelists / 10, kSaved };
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new grid per run, so rows from the run before cannot satisfy the check below; making
        // it and its headings stays outside both clocks.
        GridStore grid;
        store.SetColHeadings(grid, true, false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        switch (which) {
        case 0:
            store.LoadAll(grid, true, true);
            break;
        case 1:
            store.ViewFiltered(grid, *filter);
            break;
        default:
            store.ViewSelected(grid, savedIds, QStringLiteral("Bench"), 0);
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // One grid row is the heading. The text in column 6 of the first panelist shows that
        // custom values were filled in, which the row count alone would not.
        if (grid.rows() - 1 != expectedRows[which] || grid.text(1, 6).isEmpty()) {
            skip(state,
                QStringLiteral("the grid lists %1 panelists, not %2, or lacks their custom values")
                    .arg(grid.rows() - 1)
                    .arg(expectedRows[which]));
            break;
        }
    }
    store.CloseConnection();
    // contains comes first because operator[] would add a zero for a case whose client never
    // finished, and the share would divide by it.
    if (runs > 0 && clientSeconds.contains(which))
        state.counters["vs_client"] = (seconds / runs) / clientSeconds[which];
    if (which == 2)
        dropThePanel();
}

} // namespace

// Run in turn: the client's case, then the store's, for the whole panel (0), the filter (1) and
// the saved list (2).
BENCHMARK(PanelClientSelects)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PanelStoreSelects)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PanelClientSelects)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PanelStoreSelects)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PanelClientSelects)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Has to stay last: it drops the database, and panel() does not build it again for a case that
// follows.
BENCHMARK(PanelStoreSelects)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
