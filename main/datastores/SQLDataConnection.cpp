/*
 * Builds and runs the CREATE TABLE statements for a survey's data, respondent, data dictionary and
 * manager tables in the dialect of each database kind. The static functions turn a kind into
 * column types and quoted names, and the statement builders join these into SQL text without
 * touching a connection. The creating methods run that text for mDbmsKind, turn an AppError into
 * an error box and false, and keep the statement outside the try so that the box can show it. The
 * manager table has to exist before CreateDataTable runs, because that method inserts the survey's
 * row there.
 */
#include "datastores/SQLDataConnection.h"

#include "appenv/ApplicationData.h"
#include "appenv/DataSources.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "datastores/SqlLogin.h"
#include "datastores/SqlOpening.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IDataView.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QDateTime>

#include <algorithm>

namespace {

bool multiByte(const QString& kind)
{
    return kind == QLatin1String("SQL Server") && AppCon_IsYes(QStringLiteral("SQL Use MultiByte"));
}

} // namespace

SQLDataConnection::SQLDataConnection(Prompter& prompts, SqlAsk ask)
    : SqlResponseStore(prompts, std::move(ask), QStringLiteral("SQLDataConnection"))
{
}

SQLDataConnection::~SQLDataConnection() = default;

void SQLDataConnection::closed()
{
    mInFlight.reset(); // its savepoint went with the connection's transaction
}

// ---- Types and statements ------------------------------------------------------------------

QString SQLDataConnection::DateTimeType(const QString& kind)
{
    if (kind == QLatin1String("Oracle"))
        return QStringLiteral("DATE");
    if (kind == QLatin1String("DB2"))
        return QStringLiteral("TIMESTAMP");
    return QStringLiteral("DATETIME");
}

QString SQLDataConnection::IntegerType(const QString&)
{
    return QStringLiteral("INT");
}

QString SQLDataConnection::FloatType(const QString& kind)
{
    // FLOAT is double precision on Oracle (126 bits), DB2 and SQL Server (53 bits); MySQL and
    // MariaDB make it single precision (123456789 reads back as 123457000), so every other kind
    // gets the standard double type.
    if (kind == QLatin1String("Oracle") || kind == QLatin1String("DB2") || kind == QLatin1String("SQL Server"))
        return QStringLiteral("FLOAT");
    if (kind == QLatin1String("MySQL"))
        return QStringLiteral("DOUBLE");
    return QStringLiteral("DOUBLE PRECISION");
}

QString SQLDataConnection::ShortTextType(const QString& kind)
{
    if (kind == QLatin1String("Oracle"))
        return QStringLiteral("VARCHAR2(255)");
    if (kind == QLatin1String("DB2"))
        return QStringLiteral("VARCHAR(255)");
    // multiByte gives false for every kind but SQL Server, so only there can the national type
    // appear. LongTextType branches on the same test; the two have to agree, or one survey would
    // mix national and plain text columns.
    return multiByte(kind) ? QStringLiteral("NVARCHAR(255)") : QStringLiteral("VARCHAR(255)");
}

QString SQLDataConnection::LongTextType(const QString& kind)
{
    if (kind == QLatin1String("Oracle"))
        return QStringLiteral("CLOB");
    if (kind == QLatin1String("DB2"))
        return QStringLiteral("LONG VARCHAR");
    return multiByte(kind) ? QStringLiteral("NTEXT") : QStringLiteral("TEXT");
}

QString SQLDataConnection::QuoteColumn(const QString& kind, const QString& name)
{
    const DbKind dbKind = db_KindOfDbms(kind);
    // A quoted name keeps its letter case on Oracle and DB2, while an unquoted one is read as
    // upper case. Folding before quoting lets both spellings reach the same column: time_submitted
    // becomes TIME_SUBMITTED on those two and stays as written elsewhere.
    const bool folds = dbKind == DbKind::Oracle || dbKind == DbKind::DB2;
    return db_QuoteName(dbKind, folds ? name.toUpper() : name);
}

namespace {

QString column(const QString& kind, const QString& name)
{
    return SQLDataConnection::QuoteColumn(kind, name);
}

} // namespace

QString SQLDataConnection::DataTableStatement(
    const QString& kind, const QString& TableName, Questionnaire& questionnaire)
{
    // RecordId is the only column that refuses NULL, so a row can be inserted with its number
    // alone, as AddBlankRecord does.
    QString sql = QLatin1String("CREATE TABLE ") + QuoteTableName(kind, TableName) + QLatin1String(" (")
        + column(kind, QStringLiteral("RecordId")) + QLatin1Char(' ') + IntegerType(kind) + QLatin1String(" NOT NULL, ")
        + column(kind, QStringLiteral("time_submitted")) + QLatin1Char(' ') + DateTimeType(kind);
    const std::shared_ptr<FieldCatalogue> fields = questionnaire.FieldData();
    if (!fields)
        throw AppError(5, QStringLiteral("The questionnaire's response fields cannot be listed."));
    // The catalogue counts from 1, and its order becomes the order of the table's columns after
    // the two fixed ones.
    for (int n = 1; n <= fields->Count(); ++n) {
        const QString code = fields->Item(n)->FieldType();
        // For example, a field of type F becomes DOUBLE on MySQL and FLOAT on Oracle. An unknown
        // code throws before any SQL is run, so no table is made with a column left out.
        QString type;
        if (code == QLatin1String("N"))
            type = IntegerType(kind);
        else if (code == QLatin1String("F"))
            type = FloatType(kind);
        else if (code == QLatin1String("T"))
            type = ShortTextType(kind);
        else if (code == QLatin1String("M"))
            type = LongTextType(kind);
        else
            throw AppError(5,
                QLatin1String("The field ") + fields->key(n) + QLatin1String(" has the type \"") + code
                    + QLatin1String("\", which no column can take."));
        sql += QLatin1String(", ") + column(kind, fields->key(n)) + QLatin1Char(' ') + type;
    }
    return sql + QLatin1Char(')');
}

QString SQLDataConnection::RespondentTableStatement(const QString& kind, const QString& TableName)
{
    const QString i = IntegerType(kind), s = ShortTextType(kind);
    // The three user_key columns set the limit that AddRespondentInfo enforces, and update_date is
    // an integer because that method stores TimeSinceEpoch() in it. A column renamed here has to
    // be renamed in the inserts of the record methods too.
    const std::pair<const char*, QString> columns[]
        = { { "RecordId", i }, { "panel_id", i }, { "user_key1", s }, { "user_key2", s }, { "user_key3", s },
              { "invite_status", i }, { "invite_date", i }, { "last_page", s }, { "update_date", i },
              { "http_referer", s }, { "http_user_agent", s }, { "remote_addr", s }, { "remote_host", s } };
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts.append(column(kind, QLatin1String(name)) + QLatin1Char(' ') + type);
    return QLatin1String("CREATE TABLE ") + QuoteTableName(kind, TableName) + QLatin1String(" (")
        + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString SQLDataConnection::DataDictionaryStatement(const QString& kind, const QString& TableName)
{
    const QString i = IntegerType(kind), s = ShortTextType(kind), l = LongTextType(kind);
    // Each pair is a column name and its type for this kind; the names pass through column()
    // below, so they are folded and quoted like those of the data table.
    const std::pair<const char*, QString> columns[] = { { "sequence", i }, { "question_type", s }, { "heading", s },
        { "body", l }, { "choices", l }, { "choice_values", l }, { "topics", l }, { "column_types", s },
        { "heading_alias", s }, { "choice_aliases", l }, { "topic_aliases", l }, { "column_aliases", l } };
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts.append(column(kind, QLatin1String(name)) + QLatin1Char(' ') + type);
    return QLatin1String("CREATE TABLE ") + QuoteTableName(kind, TableName) + QLatin1String(" (")
        + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString SQLDataConnection::ManagerTableStatement(const QString& kind, const QString& ManagerName)
{
    const QString s = ShortTextType(kind), d = DateTimeType(kind), i = IntegerType(kind);
    // next_sequence is the counter that releaseReservedNumbers sets back after a batch, and
    // num_fields is the figure CheckTableSize compares with 250 to tell a wide table.
    const std::pair<const char*, QString> columns[]
        = { { "survey_name", s }, { "date_created", d }, { "num_fields", i }, { "next_sequence", i },
              { "VLMVLMAppVer", s }, { "VLMVLMAdminEmlAdr", s }, { "filename", s }, { "status", s },
              { "max_responses", i }, { "project_id", s }, { "last_updated", d }, { "tsv_file", s } };
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts.append(column(kind, QLatin1String(name)) + QLatin1Char(' ') + type);
    return QLatin1String("CREATE TABLE ") + QuoteTableName(kind, ManagerName) + QLatin1String(" (")
        + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

// ---- Creation ----------------------------------------------------------------------------------

bool SQLDataConnection::CreateDataTable(const QString& TableName, Questionnaire& questionnaire)
{
    QString statement;
    try {
        // Built inside the try, so a missing catalogue or an unknown field type is reported in the
        // same box; the statement shown is then still empty.
        statement = DataTableStatement(mDbmsKind, TableName, questionnaire);
        // The table comes before its manager row: when the CREATE is refused, no row is left that
        // names a table which was never made.
        ExecuteCommand(statement);
        const std::shared_ptr<FieldCatalogue> fields = questionnaire.FieldData();
        const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
        const QString manager = QuoteTableName(mDbmsKind, SurveyTableManager());
        // Columns and values are paired by position, so an entry added to one list needs its
        // partner at the same index in the other.
        QStringList columns { QStringLiteral("survey_name"), QStringLiteral("num_fields"),
            QStringLiteral("next_sequence"), QStringLiteral("VLMVLMAppVer"), QStringLiteral("VLMVLMAdminEmlAdr"),
            QStringLiteral("project_id"), QStringLiteral("status") };
        QVariantList values { TableName, fields ? fields->Count() : 0, 1, appData().FormattedVersion(),
            properties ? properties->AdminEmail : QString(), properties ? properties->ProjectID : QString(),
            QStringLiteral("OPEN") };
        // The moment of creation, to the second in local time as administrators read it, where the
        // manager keeps it (a manager made by hand may lack the column).
        if (HasColumn(manager, QStringLiteral("date_created"))) {
            const QDateTime now = QDateTime::currentDateTime();
            // Both lists take the new entry at index 1, right after survey_name, which keeps them
            // paired. The question marks are counted from the columns afterwards, so they follow
            // by themselves.
            columns.insert(1, QStringLiteral("date_created"));
            // Subtracting the millisecond part cuts to the whole second: 14:05:09.730 less 730 ms
            // is stored as 14:05:09.000.
            values.insert(1, now.addMSecs(-now.time().msec()));
        }
        statement = QLatin1String("INSERT INTO ") + manager + QLatin1String(" (") + columns.join(QLatin1String(", "))
            + QLatin1String(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", "))
            + u')';
        ExecuteCommand(statement, values);
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QLatin1String("Error creating the data table.\r\n") + statement, mReports.procedure("CreateDataTable"));
        return false;
    }
}

bool SQLDataConnection::HasColumn(const QString& QuotedTable, const QString& Column)
{
    // The condition matches no row, yet the server still describes the result's columns, so the
    // test costs no data. A failed read throws to the caller.
    DbReader columns = mConnection->read(QLatin1String("SELECT * FROM ") + QuotedTable + QLatin1String(" WHERE 1 = 0"));
    for (int f = 0; f < columns.fieldCount(); ++f) {
        if (columns.fieldName(f).compare(Column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SQLDataConnection::CreateRespondentTable(const QString& TableName)
{
    QString statement;
    try {
        statement = RespondentTableStatement(mDbmsKind, TableName);
        ExecuteCommand(statement);
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QLatin1String("Error creating the respondent table.\r\n") + statement,
            mReports.procedure("CreateRespondentTable"));
        return false;
    }
}

bool SQLDataConnection::CreateDataDictionary(const QString& TableName, Questionnaire& questionnaire)
{
    QString statement;
    try {
        statement = DataDictionaryStatement(mDbmsKind, TableName);
        ExecuteCommand(statement);
        // The questions only put their INSERT texts into this collection; the loop below sends
        // them, once the transaction is open.
        CoreCollection statements;
        int sequence = 1;
        for (const auto& entry : *questionnaire.Questions())
            entry.item->AddDataDictionaryCmd(TableName, statements, sequence);
        // The rows go in together: a failed row leaves none (MySQL-kind servers commit the
        // CREATE at once, so the caller drops the table).
        DbTransaction rows(*mConnection);
        for (const QVariant& insert : statements) {
            // Copied into the outer variable so that a refused row is reported with its own INSERT
            // and not with the CREATE TABLE.
            statement = insert.toString();
            ExecuteCommand(statement);
        }
        // An exception before this point leaves the transaction uncommitted and takes the rows
        // back. The CREATE TABLE ran before the transaction was opened, so it is not part of it.
        rows.commit();
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QLatin1String("Error creating the data dictionary.\r\n") + statement,
            mReports.procedure("CreateDataDictionary"));
        return false;
    }
}

bool SQLDataConnection::OfferManagerTable(const QString& ManagerName)
{
    // With the table in place the user is asked nothing.
    if (DoesTableExist(ManagerName))
        return true;
    // The wait cursor of the running work is taken away before the question waits for an answer.
    App_RestoreCursor();
    if (mPrompts.message({ QStringLiteral("Missing one or more admin tables.\r\nDo you wish to have them created?"),
            QStringLiteral("Database Admin"), PromptIcon::None, PromptButtons::OkCancel })
        != PromptAnswer::Ok)
        return false;
    QString statement;
    try {
        // Run only after OK; Cancel has returned false above without an error box, so a caller
        // sees the same false for a refusal by the user and by the server.
        statement = ManagerTableStatement(mDbmsKind, ManagerName);
        ExecuteCommand(statement);
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QLatin1String("Error creating the admin tables.\r\n") + statement, mReports.procedure("OfferManagerTable"));
        return false;
    }
}

// ---- Record numbers ----------------------------------------------------------------------------
