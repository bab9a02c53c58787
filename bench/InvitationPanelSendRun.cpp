// Send Now of a master-panel invitation as a program of its own, so that
// bench/invitations-panel-vs-peers.sh can time it beside Python's smtplib sending the same merged
// messages and the `mariadb` client running the same status statements:
//   quorvex_invitation_panel_send <database> <count> prepare <folder>
//     makes the database <database> on the server of scripts/mariadb-server.sh (names in
//     QUORVEX_MARIADB_*) with the panel's tables, <count> active panelists and the survey's tables
//     (made by the invitation window "using ODBC"), and writes for the peers the merged messages
//     (<folder>/merged.jsonl: recipient, subject and body as JSON lines) and the status statements
//     of the mailing (<folder>/statements.sql).
//   quorvex_invitation_panel_send <database> <count> reset
//     empties the survey's statuses and respondent rows.
//   quorvex_invitation_panel_send <database> <count> send
//     empties them, lists every panelist in an offscreen invitation window (Add from Master Panel,
//     all panelists), gives each a password (the survey's first question asks for it) and sends the initial invitation
//     through the mail library (its status window shown) to the SMTP server of scripts/smtp-test-server.sh
//     (QUORVEX_SMTP_*): the first statuses, the mailing checks, the send and the status updates. Prints the seconds
//     SendEmail took; the exit status is 0 when every panelist was mailed and stands at 1 in both tables, with the
//     password in the respondent table.
//   quorvex_invitation_panel_send <database> <count> drop
//     drops the database.
#include "InvitationBenchMessage.h"
#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/MailComponent.h"
#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/DbTransaction.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationManager.h"
#include "invitations/core/InvitationMailing.h"
#include "invitations/panel/PanelSample.h"
#include "invitations/tests/InvitationTestServices.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QFillIn.h"
#include "richtext/RichText.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kTable = QStringLiteral("MPBENCH");
constexpr int kRowsPerInsert = 1000;
// The groups the panel store writes and checks in (PanelConnection).
constexpr int kStatusGroup = 500;
constexpr int kCheckGroup = 800;

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The password of the panelist with the id (its eight hexadecimal digits).
QString password(const QString& id)
{
    return QLatin1String("pw") + id.right(6).toLower();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The ODBC data sources of the server's own database and of the benchmark's, in the folder.
bool writeDataSources(const QString& folder, const QString& database)
{
    QByteArray ini;
    for (const auto& [dsn, db] : { std::pair { QByteArray("PanelBenchAdmin"), qgetenv("QUORVEX_MARIADB_DATABASE") },
             std::pair { QByteArray("PanelBench"), database.toUtf8() } })
        ini += "[" + dsn + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + qgetenv("QUORVEX_MARIADB_PORT")
            + "\nDatabase=" + db + "\n\n";
    if (!writeFile(folder + QLatin1String("/odbcinst.ini"),
            "[MariaDB Unicode]\nDriver=" + qgetenv("QUORVEX_MARIADB_DRIVER") + "\n")
        || !writeFile(folder + QLatin1String("/odbc.ini"), ini))
        return false;
    qputenv("ODBCSYSINI", folder.toLocal8Bit());
    qputenv("ODBCINI", (folder + QLatin1String("/odbc.ini")).toLocal8Bit());
    return true;
}

void openAs(DbConnection& db, const char* dsn)
{
    db.openDataSource(QLatin1String(dsn), env("QUORVEX_MARIADB_USER"), env("QUORVEX_MARIADB_PASSWORD"), DbKind::MySql);
}

// The panel's tables, the survey table manager and `count` active panelists with ids 1 to count.
void makePanel(const QString& database, int count)
{
    {
        DbConnection admin;
        openAs(admin, "PanelBenchAdmin");
        admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + database);
        admin.execute(QLatin1String("CREATE DATABASE ") + database);
    }
    DbConnection db;
    openAs(db, "PanelBench");
    QFile script(QStringLiteral(QUORVEX_PANEL_TABLES));
    if (!script.open(QIODevice::ReadOnly))
        throw AppError(1, QStringLiteral("the panel's table script could not be read"));
    QString text;
    for (const QString& line : QString::fromUtf8(script.readAll()).split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + u'\n';
    }
    for (const QString& statement : text.split(u';')) {
        if (!statement.trimmed().isEmpty())
            db.execute(statement);
    }
    // The survey table manager the window registers the survey's tables in.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SURVEY_TABLE_MANAGER (survey_name VARCHAR(255), num_fields "
                              "INT, next_sequence INT, VLMVLMAppVer VARCHAR(255), VLMVLMAdminEmlAdr VARCHAR(255), "
                              "project_id VARCHAR(255), status VARCHAR(255), is_scanner INT, owner VARCHAR(255))"));
    const QString insert = QStringLiteral(
        "INSERT INTO VLM_MASTER_PANEL (panel_id, email, first_name, last_name, phone) VALUES (?, ?, ?, ?, ?)");
    for (int first = 1; first <= count; first += kRowsPerInsert) {
        std::vector<QVariantList> rows;
        for (int id = first; id < first + kRowsPerInsert && id <= count; ++id)
            rows.push_back(
                { qlonglong(id), QStringLiteral("panelist%1@example.org").arg(id), QStringLiteral("First%1").arg(id),
                    QStringLiteral("Last%1").arg(id), QStringLiteral("555-%1").arg(id) });
        DbTransaction group(db);
        if (!db.executeRows(insert, rows.size(), 5,
                [&](size_t row, int column) -> const QVariant& { return rows[row][size_t(column)]; })) {
            for (const QVariantList& row : rows)
                db.execute(insert, row);
        }
        group.commit();
    }
}

void emptySurvey()
{
    DbConnection db;
    openAs(db, "PanelBench");
    db.execute(QStringLiteral("TRUNCATE TABLE VLM_SURVEY_STATUS"));
    db.execute(QLatin1String("TRUNCATE TABLE ") + kTable + QLatin1String("_RSP"));
}

qlonglong count(const QString& sql)
{
    DbConnection db;
    openAs(db, "PanelBench");
    DbReader rows = db.read(sql);
    return rows.next() ? rows.value(0).toLongLong() : -1;
}

// The statements of the mailing as the panel store runs them, with the values written out: the
// mailing checks, the first statuses with the passwords in groups (each a transaction), the sent
// statuses.
QByteArray statusStatements(int panelists)
{
    QByteArray sql;
    const QByteArray date = QByteArray::number(qlonglong(QDateTime::currentSecsSinceEpoch()));
    const auto ids = [](int first, int last) {
        QByteArray list = "(";
        for (int id = first; id <= last; ++id)
            list += (id > first ? "," : "") + QByteArray::number(id);
        return list + ")";
    };
    for (int first = 1; first <= panelists; first += kCheckGroup)
        sql += "SELECT panel_id FROM VLM_MASTER_PANEL WHERE status IS NULL AND panel_id IN "
            + ids(first, std::min(panelists, first + kCheckGroup - 1)) + ";\n";
    for (int first = 1; first <= panelists; first += kStatusGroup) {
        const int last = std::min(panelists, first + kStatusGroup - 1);
        QByteArray status = "INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status, invite_date) VALUES ";
        QByteArray respondent
            = "INSERT INTO " + kTable.toLatin1() + "_RSP (panel_id, user_key1, invite_status, invite_date) VALUES ";
        for (int id = first; id <= last; ++id) {
            const QByteArray n = QByteArray::number(id);
            status += (id > first ? "," : "") + ("('" + kTable.toLatin1() + "'," + n + ",0," + date + ")");
            const QByteArray key = password(QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'))).toLatin1();
            respondent += (id > first ? "," : "") + ("(" + n + ",'" + key + "',0," + date + ")");
        }
        sql += "START TRANSACTION;\n" + status + ";\n" + respondent + ";\nCOMMIT;\n";
    }
    for (int first = 1; first <= panelists; first += kStatusGroup)
        sql += "UPDATE VLM_SURVEY_STATUS SET invite_status = 1, invite_date = " + date + " WHERE survey_name = '"
            + kTable.toLatin1() + "' AND panel_id IN " + ids(first, std::min(panelists, first + kStatusGroup - 1))
            + ";\n";
    for (int first = 1; first <= panelists; first += kStatusGroup)
        sql += "UPDATE " + kTable.toLatin1() + "_RSP SET invite_status = 1, invite_date = " + date
            + " WHERE panel_id IN " + ids(first, std::min(panelists, first + kStatusGroup - 1)) + ";\n";
    return sql;
}

std::shared_ptr<Questionnaire> panelSurvey()
{
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    // No scanner publishing; the web environments of the user's file, as the program reads them.
    auto environments = std::make_shared<WebEnvironmentManager>();
    environments->ReInit(quiet);
    std::shared_ptr<Questionnaire> q = Questionnaire::New(quiet,
        QuestionnaireServices {
            .scanner = std::make_shared<const ScannerServices>(), .webEnvironments = environments });
    const std::shared_ptr<WebProperties>& web = q->Properties();
    auto environment = std::make_shared<WebEnvironment>();
    environment->Name = QStringLiteral("Panel benchmark");
    web->setEnvironment(environment);
    web->setPublishLocation(QStringLiteral("www.example.org/surveys"));
    web->SurveyType = WebProperties::SurveyMasterPanel;
    web->StoreToTable = true;
    web->setTableName(kTable);
    web->Language = QStringLiteral("English (U.K.)");
    // Its first question asks for the password the invitation gives each panelist.
    auto password = QFillIn::create();
    password->setHeading(QStringLiteral("1"));
    auto field = std::make_shared<TextResponse>();
    field->Label = QStringLiteral("Password");
    auto type = std::make_shared<InputType>();
    type->XMLType = QStringLiteral("password");
    type->Description = QStringLiteral("Password");
    field->setInputType(type);
    auto fields = std::make_shared<CoreCollection>();
    fields->Add(QVariant::fromValue(field));
    password->setTopics(fields);
    q->AddQuestion(password);
    return q;
}

void saveAccount(Prompter& prompter, const QString& port)
{
    const VlmObject object = MailComponent_Create(prompter, VlmMailIds::kVlmMailSettingsClass);
    auto* settings = VlmMail_cast<_VlmMailSettings>(object);
    if (!settings)
        throw AppError(1, QStringLiteral("the mail library did not load"));
    settings->setProvider(PROVIDER_SMTP);
    settings->setSMTPServer(QStringLiteral("127.0.0.1"));
    settings->setSMTPPort(int16_t(port.toInt()));
    settings->setSMTPTimeOut(60);
    settings->setSMTPDisplayName(QStringLiteral("Survey Team"));
    settings->setSMTPEmailAddress(QStringLiteral("surveys@example.com"));
    settings->setSMTPUseAuth(!env("QUORVEX_SMTP_USER").isEmpty());
    settings->setSMTPUserName(env("QUORVEX_SMTP_USER"));
    settings->setSMTPPassword(env("QUORVEX_SMTP_PASSWORD"));
    settings->SaveToRegistry();
}

int run(const QStringList& args, const QString& scratch)
{
    const QString database = args.at(1);
    const int panelists = args.at(2).toInt();
    const QString mode = args.at(3);
    if (!writeDataSources(scratch, database))
        return 2;
    if (mode == QLatin1String("drop")) {
        DbConnection admin;
        openAs(admin, "PanelBenchAdmin");
        admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + database);
        return 0;
    }
    if (mode == QLatin1String("reset")) {
        emptySurvey();
        return 0;
    }
    if (mode == QLatin1String("prepare"))
        makePanel(database, panelists);
    else
        emptySurvey();

    // The window is made with the services its tests make it with; its questions go to their
    // scripted prompter (no user).
    InvitationTest::InvitationTestServices made;
    ScriptedPrompter& prompter = made.prompts;
    appBranding().LoadBrandingXML(prompter);
    appData().Initialize(prompter);
    InvitationServices& services = made.services;
    // The panel's login and the whole panel chosen in the filter dialog.
    services.promptPanelLocation = [] {
        return QLatin1String("PanelBench|") + env("QUORVEX_MARIADB_USER") + u'|' + env("QUORVEX_MARIADB_PASSWORD");
    };
    services.choosePanelists = [](const CoreCollection&) { return std::optional<PanelSample>(PanelSample {}); };
    InvitationManager window(services);
    window.resize(900, 640);
    const auto told = [&](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        for (const PromptMessage& m : prompter.messages())
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return 1;
    };
    if (!window.Af_OpenFile(QString(), panelSurvey()))
        return told("the invitation window did not open");
    window.show();
    prompter.queueChoice(1); // the survey's tables "using ODBC", when they are missing
    if (!window.switchToTab(InvitationManager::ListTab) || window.list().ListSource != SurveyInvite::MasterPanel)
        return told("the list of the master panel did not open");
    window.panelSide().CmdAddFromMasterPanel();
    if (window.list().grid().Rows() != panelists + 1) {
        std::fprintf(stderr, "%d panelists listed of %d\n", window.list().grid().Rows() - 1, panelists);
        return told("not every panelist was listed");
    }
    if (!window.Invitation.UsesPassword || window.list().PasswordColumn != 6)
        return told("the survey asks for no password");
    // Every panelist's password, as Generate Passwords leaves them.
    for (int r = 1; r <= panelists; ++r)
        window.list().grid().setTextMatrix(
            r, window.list().PasswordColumn, password(window.list().grid().TextMatrix(r, 1)));
    window.Invitation.URL = QStringLiteral("http://www.example.com/customer survey.htm?id=%Panel Id%");
    window.message().txtSubject()->setText(kInvitationBenchSubject);
    window.message().TXNormal().setText(QString::fromStdString(invitationBenchBody()));

    if (mode == QLatin1String("prepare")) {
        const QString folder = args.value(4);
        QFile out(folder + QLatin1String("/merged.jsonl"));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        Grid& grid = window.list().grid();
        const InvitationMerge merge(grid.store(), window.Invitation.URL, window.Invitation.AOLMessage);
        const QString text = window.message().TXNormal().Text().replace(u'\n', QLatin1String("\r\n"));
        for (int r = 1; r <= panelists; ++r) {
            const MergedInvitation m = merge.CreateMessage(r, grid.TextMatrix(r, 2), kInvitationBenchSubject, text, r);
            QJsonObject line { { "to", m.address }, { "subject", m.subject }, { "body", m.body } };
            out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
        return writeFile(folder + QLatin1String("/statements.sql"), statusStatements(panelists)) ? 0 : 1;
    }

    saveAccount(prompter, env("QUORVEX_SMTP_PORT"));
    prompter.queueChoice(1); // Initial Invitation
    QElapsedTimer clock;
    clock.start();
    const bool sent = window.mailing().SendEmail(true, 0);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    for (const PromptMessage& m : prompter.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    std::printf("%.6f\n", seconds);
    const bool all = sent && !prompter.messages().isEmpty()
        && prompter.messages().last().text == QString::number(panelists) + QLatin1String(" messages sent. ");
    const qlonglong statuses = count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE invite_status = 1"));
    const qlonglong respondents = count(QLatin1String("SELECT COUNT(*) FROM ") + kTable
        + QLatin1String("_RSP WHERE invite_status = 1 AND user_key1 LIKE 'pw%'"));
    if (statuses != panelists || respondents != panelists) {
        std::fprintf(stderr, "statuses at 1: %lld and %lld of %d\n", statuses, respondents, panelists);
        return 1;
    }
    return all ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QUORVEX_DATA_DIR"))
        qputenv("QUORVEX_DATA_DIR", QUORVEX_SOURCE_DATA);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args.at(3) == QLatin1String("prepare") && args.size() < 5)) {
        std::fputs(
            "usage: quorvex_invitation_panel_send <database> <count> prepare <folder>|reset|send|drop\n", stderr);
        return 2;
    }
    if (env("QUORVEX_MARIADB_PORT").isEmpty() || env("QUORVEX_MARIADB_DRIVER").isEmpty()) {
        std::fputs("no MariaDB server: start one with scripts/mariadb-server.sh\n", stderr);
        return 2;
    }
    try {
        return run(args, root.path());
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
}
