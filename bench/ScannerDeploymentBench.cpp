// The scanner panel's Send Survey of a new survey to 10 000 panelists on MariaDB (the checks of
// the survey and its panelist file, the counts of active surveys, the response tables and the
// panel rows in one transaction), beside the `mariadb` client's LOAD DATA LOCAL INFILE of the same
// 10 000 panel rows into the same table. The two are measured in turn in each iteration, each on a
// fresh database made as the program's administration makes it (not timed); the counter
// "vs_load_data" is the Send's time as a share of the client's (the goal is 5 or less).
//
// The server is the one scripts/mariadb-server.sh starts (names in QUORVEX_MARIADB_*), reached
// over TCP on loopback by both. Without the server or the client the case skips and says so.
//
//   eval "$(bash scripts/mariadb-server.sh start)"     # prints its folder on stderr
//   build-bench/bin/quorvex_bench --benchmark_filter='ScannerSend'
//   bash scripts/mariadb-server.sh stop <folder>
#include "BenchSize.h"
#include "SpssBenchSurvey.h"
#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/DeepSqlConnection.h"
#include "files/AppProperties.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ListBuilderItem.h"
#include "handheld/ScannerPublishing.h"
#include "handhelddialogs/ScannerTransfer.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QuestionClasses.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Both sides must leave exactly this many active rows in the panel table, or the case stops with
// an error.
const int kPanelists = benchSize(10000);

// An unset variable reads as an empty string, which is what setup() tests for.
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// What the case needs, made once by setup(). When skip is not empty the making stopped early, and
// later fields, such as survey, may be unfilled, so skip must be looked at before anything else.
struct Setup {
    QString skip; // why the case cannot run; empty when it can
    QString folder;
    QString database;
    QString panelFile; // the List Builder's panelist file
    QString rowsFile; // the same panelists as panel rows, tab-separated, for the client
    QString client;
    std::shared_ptr<Questionnaire> survey;
};

// Data source, user and password joined by bars. The source name must match the BenchPanel section
// that setup() writes to odbc.ini, which leads to the benchmark's own database.
QString descriptor(const Setup& s)
{
    return QLatin1String("BenchPanel|") + env("QUORVEX_MARIADB_USER") + u'|' + env("QUORVEX_MARIADB_PASSWORD");
}

// Connects through the source whose default is the server's existing database, so it works while
// the benchmark's own database is dropped or not yet made. Statements sent over it must therefore
// name that database themselves.
void admin(DbConnection& db)
{
    db.openDataSource(
        QStringLiteral("BenchPanelAdmin"), env("QUORVEX_MARIADB_USER"), env("QUORVEX_MARIADB_PASSWORD"), DbKind::MySql);
}

// The static is filled on the first call and the same object is returned afterwards, a failure's
// reason included: a failed setup is not tried again in this process.
const Setup& setup()
{
    static const Setup made = [] {
        Setup s;
        if (env("QUORVEX_MARIADB_PORT").isEmpty() || env("QUORVEX_MARIADB_DRIVER").isEmpty()) {
            s.skip = QStringLiteral("no MariaDB server: start one with scripts/mariadb-server.sh (packages "
                                    "mariadb-server and odbc-mariadb) and export its QUORVEX_MARIADB_* names");
            return s;
        }
        s.client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
        if (s.client.isEmpty()) {
            s.skip = QStringLiteral("the mariadb client is not installed");
            return s;
        }
        s.folder = env("QUORVEX_ROOT") + QLatin1String("/scanner-deploy-bench");
        QDir().mkpath(s.folder);
        // The process id keeps two runs on one server from dropping each other's database.
        s.database = QStringLiteral("qxpanel_%1").arg(QCoreApplication::applicationPid());
        QFile inst(s.folder + QLatin1String("/odbcinst.ini"));
        QFile ini(s.folder + QLatin1String("/odbc.ini"));
        if (!inst.open(QIODevice::WriteOnly) || !ini.open(QIODevice::WriteOnly)) {
            s.skip = QStringLiteral("the ODBC data sources could not be written");
            return s;
        }
        inst.write("[MariaDB Unicode]\nDriver=" + qgetenv("QUORVEX_MARIADB_DRIVER") + "\n");
        // Two sources on the same server that differ in their database: the administration one
        // opens what the server script made, the other the database that freshDatabase() creates
        // later. Both name the driver by the section written to odbcinst.ini just before.
        for (const auto& [dsn, db] : { std::pair { QByteArray("BenchPanelAdmin"), qgetenv("QUORVEX_MARIADB_DATABASE") },
                 std::pair { QByteArray("BenchPanel"), s.database.toUtf8() } })
            ini.write("[" + dsn + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + qgetenv("QUORVEX_MARIADB_PORT")
                + "\nDatabase=" + db + "\n\n");
        // Closing flushes the files, which must be complete before the first connection reads
        // them.
        inst.close();
        ini.close();
        // The ODBC manager takes ODBCSYSINI as the folder of odbcinst.ini and ODBCINI as the path
        // of odbc.ini itself. They have to be set before the first connection of this process.
        qputenv("ODBCSYSINI", s.folder.toLocal8Bit());
        qputenv("ODBCINI", (s.folder + QLatin1String("/odbc.ini")).toLocal8Bit());

        ScriptedPrompter quiet; // no user: a refused file's box is answered at once
        appBranding().LoadBrandingXML(quiet);
        appData().Initialize(quiet);
        appData().IsDOZedorid = true;
        registerAnswerClasses();
        registerQuestionClasses();
        registerMatrixClasses();
        // No grant on the response tables: the test account may not give rights to others.
        appProperties().Initialize(s.folder + QLatin1String("/enterprise.ini"));
        appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());

        // The panelists, as the List Builder writes them and as panel rows.
        s.panelFile = s.folder + QLatin1String("/panel.txt");
        s.rowsFile = s.folder + QLatin1String("/rows.tsv");
        QFile panel(s.panelFile);
        QFile rows(s.rowsFile);
        if (!panel.open(QIODevice::WriteOnly) || !rows.open(QIODevice::WriteOnly)) {
            s.skip = QStringLiteral("the panelist files could not be written");
            return s;
        }
        // Each panelist's id is an eight-digit number followed by its check digit: n = 7 gives
        // 30000007 and then the digit. The numbers differ, so the ids do too. Both files get the
        // same id, so the two sides load the same panelists.
        for (int n = 0; n < kPanelists; ++n) {
            const QString first = QString::number(30000000 + n);
            const QByteArray id = (first + QString::number(PanelistCheckDigit(first))).toLatin1();
            panel.write(id + ",panelist\r\n");
            // The fields follow the column list of the LOAD DATA statement: id, survey 123456,
            // language en, del_status 0, survey type 1. A change of order here needs the same
            // change there.
            rows.write(id + "\t123456\ten\t0\t1\n");
        }
        panel.close();
        rows.close();

        ACConfigParams limits;
        for (const QString& name : ACConfigParams::LimitNames())
            limits.Parameters.Add(QLatin1String("Esurv") + name, QStringLiteral("500"));
        const QString limitsFile = s.folder + QLatin1String("/limits.xml");
        if (!limits.XmlSave(limitsFile)) {
            s.skip = QStringLiteral("the limits could not be written");
            return s;
        }
        AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), limitsFile);

        const QString que = s.folder + QLatin1String("/survey.que");
        QFile file(que);
        if (!file.open(QIODevice::WriteOnly)) {
            s.skip = QStringLiteral("the survey could not be written");
            return s;
        }
        // One question with two choices keeps the survey itself small beside the 10 000 panelists.
        // It is read once, outside the measured time, and each Send uses the same object.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Questionnaire version=\"6\"><Question name=\"Q1\" "
                   "type=\"single\">Coffee today?<ChoiceList><Choice value=\"1\">Yes</Choice><Choice "
                   "value=\"2\">No</Choice></ChoiceList></Question></Questionnaire>");
        file.close();
        s.survey = std::make_shared<Questionnaire>(benchServices(ScannerPublishingServices()));
        if (!s.survey->XmlLoad(quiet, que)) {
            s.skip = QStringLiteral("the survey could not be read");
            return s;
        }
        auto settings = std::make_shared<ACScannerProperties>();
        // The survey's id and type repeat the 123456 and 1 in the client's rows file, so change
        // them together.
        settings->SurveyID = QStringLiteral("123456");
        settings->SurveyType = 1;
        settings->PanelType = 1;
        settings->PanelistFile = s.panelFile;
        settings->Title = QStringLiteral("Coffee");
        s.survey->setScannerProperties(settings);
        s.survey->Properties()->setTableName(QStringLiteral("T123456"));
        return s;
    }();
    return made;
}

// A fresh database with the three administration tables, made as the administration makes them.
QString freshDatabase(const Setup& s)
{
    // Returns an empty string on success and the reason otherwise. The connection closes at the
    // end of this block, before the store opens its own, which needs the database created here
    // because its source names it as the default.
    try {
        DbConnection db;
        admin(db);
        db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + s.database);
        db.execute(QLatin1String("CREATE DATABASE ") + s.database);
    } catch (const AppError& error) {
        return error.text();
    }
    ScriptedPrompter answers;
    // Queued before the calls below, so that a prompt they raise has an answer without a user.
    answers.queueAnswer(PromptAnswer::Ok);
    DeepSqlConnection store(answers);
    if (!store.OpenConnection(descriptor(s)) || !store.AC_CheckAdminTables())
        return QStringLiteral("the administration tables were not made");
    return QString();
}

int64_t panelRows(const Setup& s)
{
    DbConnection db;
    admin(db);
    // Counts active rows only; the client's file writes del_status 0, so all of its rows qualify.
    // Without a result row the answer is -1, which can never equal kPanelists.
    DbReader reader = db.read(
        QLatin1String("SELECT COUNT(*) FROM ") + s.database + QLatin1String(".ac_panelist_info WHERE del_status = 0"));
    return reader.next() ? reader.value(0).toLongLong() : -1;
}

// Each iteration runs fresh database, client, count, fresh database, Send, count. The second fresh
// database removes the client's rows, so the last count sees only what the Send wrote.
void ScannerSendVsLoadData(benchmark::State& state)
{
    const Setup& s = setup();
    if (!s.skip.isEmpty()) {
        state.SkipWithError(s.skip.toStdString().c_str());
        return;
    }
    // The path stands in single quotes in the SQL text, so a quote in it is doubled: it's.tsv
    // becomes it''s.tsv.
    QString path = s.rowsFile;
    path.replace(u'\'', QLatin1String("''"));
    const QString sql = QLatin1String("LOAD DATA LOCAL INFILE '") + path
        + QLatin1String("' INTO TABLE ac_panelist_info CHARACTER SET utf8mb4 FIELDS TERMINATED BY '\\t' "
                        "LINES TERMINATED BY '\\n' (panelist_id, survey_id, lang_id, del_status, survey_type);");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The client reads the password from this variable, which keeps it off the command line. It
    // goes into a copy, not into this process's own environment.
    environment.insert(QStringLiteral("MYSQL_PWD"), env("QUORVEX_MARIADB_PASSWORD"));
    const ScannerTransferServices services {
        .login = [&s] { return descriptor(s); }, .options = {}, .dialogOwner = {}, .sqlAsk = {}
    };
    double sendSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        // The client.
        state.PauseTiming();
        QString failure = freshDatabase(s);
        // Timing resumes before the check, so that leaving the loop on a failure does not leave
        // the timer paused. SkipWithError does not end the loop by itself, hence the break.
        state.ResumeTiming();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            break;
        }
        // The clock starts before the process does, so the client's start and connection count as
        // part of its time.
        auto start = std::chrono::steady_clock::now();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(s.client,
            { QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("--host=127.0.0.1"),
                QStringLiteral("--port=") + env("QUORVEX_MARIADB_PORT"),
                QStringLiteral("--user=") + env("QUORVEX_MARIADB_USER"), QStringLiteral("--local-infile=1"),
                QStringLiteral("--database=") + s.database, QStringLiteral("--execute=") + sql });
        // Waits up to ten minutes. A client that could not start or did not finish in time also
        // ends here, as waitForFinished then returns false.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError(("the mariadb client failed: " + process.readAllStandardError()).constData());
            break;
        }
        // The library's own time covers both sides of an iteration together, so each side is
        // summed apart for the counters.
        loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const bool loaded = panelRows(s) == kPanelists;
        failure = freshDatabase(s);
        state.ResumeTiming();
        if (!loaded || !failure.isEmpty()) {
            state.SkipWithError(loaded ? failure.toStdString().c_str() : "the client left rows out");
            break;
        }

        // The Send.
        start = std::chrono::steady_clock::now();
        {
            // A new prompter for each Send, so the messages checked below belong to that Send
            // alone.
            ScriptedPrompter quiet;
            AC_TransferToScanner(quiet, *s.survey, QStringLiteral("Send"), services);
            // The Send reports its outcome through the prompter. Exactly one message with this
            // text counts as success; a second message, even beside it, is a failure, and all that
            // was told goes into the error.
            if (quiet.messages().size() != 1
                || quiet.messages().at(0).text != QLatin1String("Survey Successfully Transferred")) {
                QStringList told;
                for (const PromptMessage& m : quiet.messages())
                    told << m.title + QLatin1String(": ") + m.text;
                for (const PromptText& t : quiet.texts())
                    told << t.title + QLatin1String(": ") + t.text;
                state.SkipWithError(
                    ("the Send did not go through: " + told.join(QLatin1String(" / "))).toStdString().c_str());
                break;
            }
        }
        sendSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const bool sent = panelRows(s) == kPanelists;
        state.ResumeTiming();
        if (!sent) {
            state.SkipWithError("the Send left rows out");
            break;
        }
    }
    // Reached after a break as well, so a failed run also tries to drop its database. An error
    // here is ignored, since the measuring is already over.
    try {
        DbConnection db;
        admin(db);
        db.execute(QLatin1String("DROP DATABASE IF EXISTS ") + s.database);
    } catch (const AppError&) {
    }
    // If the first iteration stopped before the client finished, there is no load time to divide
    // by and the counter is left out. Sends of 1.2 s in total over loads of 0.3 s give 4, within
    // the goal.
    if (loadSeconds > 0)
        state.counters["vs_load_data"] = sendSeconds / loadSeconds;
    // Mean milliseconds per iteration: 6 s of Sends over 3 iterations give 2000. The lower bound
    // of 1 avoids a division by zero.
    state.counters["send_ms"] = 1000 * sendSeconds / std::max<int64_t>(1, state.iterations());
    state.counters["load_data_ms"] = 1000 * loadSeconds / std::max<int64_t>(1, state.iterations());
}

} // namespace

// The count is fixed at three because an iteration makes the database twice. Real time is used
// because the work of the client and the server happens in other processes, which this process's
// CPU time would not show.
BENCHMARK(ScannerSendVsLoadData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
