/*
 * Opens or adopts a shared DbConnection, quotes table names for the DBMS in use, and draws record
 * numbers from the survey manager table. OpenConnection or SetConnection has to come first, since
 * both set the DBMS kind and the connection that the statements rely on. OpenConnection also keeps
 * the descriptor, which lets NextRecordNumber reopen a lost connection and try again. The schema
 * found at opening goes into the table names built later.
 */
#include "datastores/SqlResponseStore.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "datastores/DbValues.h"
#include "datastores/SqlOpening.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/Prompter.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace {

// A failure of the connection itself (SQLSTATE class 08), after which opening again may help.
bool isConnectionFailure(const QString& state)
{
    return state.startsWith(QLatin1String("08"));
}

} // namespace

DbKind db_KindOfDbms(const QString& kind)
{
    if (kind == QLatin1String("SQL Server"))
        return DbKind::SqlServer;
    if (kind == QLatin1String("Oracle"))
        return DbKind::Oracle;
    if (kind == QLatin1String("MySQL"))
        return DbKind::MySql;
    if (kind == QLatin1String("DB2"))
        return DbKind::DB2;
    if (kind == QLatin1String("Sybase"))
        return DbKind::Sybase;
    return DbKind::Other;
}

SqlResponseStore::SqlResponseStore(Prompter& prompts, SqlAsk ask, const QString& className)
    : mReports(className)
    , mPrompts(prompts)
    , mAsk(std::move(ask))
    , mConnection(std::make_shared<DbConnection>())
{
}

SqlResponseStore::~SqlResponseStore() = default;

bool SqlResponseStore::isOpen() const
{
    // mOpen records what this store did last, while the connection may have been closed by another
    // holder since, so both must agree.
    return mOpen && mConnection->isOpen();
}

// mOpen is cleared before the descriptor is checked, so a refused one leaves the store reporting
// closed while mDescriptor keeps its former value.
bool SqlResponseStore::OpenConnection(const QString& ConnectionString)
{
    const QString procedure = mReports.procedure("OpenConnection");
    mOpen = false;
    const std::optional<QStringList> parts = db_DescriptorParts(mPrompts, ConnectionString, procedure);
    if (!parts)
        return false;
    mDescriptor = ConnectionString;
    mCanReopen = true;
    if (mConnection.use_count() > 1) // given by SetConnection earlier: open one of our own
        mConnection = std::make_shared<DbConnection>();
    const SqlOpening opening = db_OpenWithLogin(mPrompts, mAsk, *mConnection, *parts, procedure);
    mDataSource = opening.dataSource;
    mDbmsKind = opening.dbmsKind;
    mSchemaName = opening.schema;
    mOpen = opening.opened;
    return mOpen;
}

void SqlResponseStore::CloseConnection()
{
    if (!mOpen)
        return;
    try {
        mConnection->close();
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), mReports.procedure("CloseConnection"));
    }
    closed();
    mOpen = false;
}

// The connection must not be null, as it is dereferenced at once. Without a descriptor there is
// nothing to open again, so mCanReopen goes false and closeLostConnection will refuse.
void SqlResponseStore::SetConnection(std::shared_ptr<DbConnection> connection, const QString& Driver)
{
    mConnection = std::move(connection);
    mDbmsKind = Driver;
    mDataSource = mConnection->databaseName();
    mDescriptor.clear();
    mCanReopen = false;
    mOpen = mConnection->isOpen();
}

int64_t SqlResponseStore::ExecuteCommand(const QString& SqlStatement, const QVariantList& values)
{
    return mConnection->execute(SqlStatement, values);
}

QString SqlResponseStore::QuoteTableName(const QString& kind, const QString& TableName)
{
    const DbKind dbKind = db_KindOfDbms(kind);
    // Oracle and DB2 fold a name written without quotes to capitals; the name is quoted in
    // capitals there, so the table is the one that the questions' dictionary statements and
    // other tools name without quotes.
    const bool folds = dbKind == DbKind::Oracle || dbKind == DbKind::DB2;
    // Each dotted part is quoted by itself, so the dot remains a separator: for Oracle
    // "hr.answers" becomes HR and ANSWERS, each in its own quotes.
    QStringList parts = TableName.split(u'.');
    for (QString& part : parts)
        part = db_QuoteName(dbKind, folds ? part.toUpper() : part);
    return parts.join(u'.');
}

bool SqlResponseStore::DoesTableExist(const QString& TableName)
{
    try {
        QuoteTableName(mDbmsKind, TableName); // a name that breaks the rules is no table
        // "a.b.c" is split into the table "c" and the schema "a.b"; without a dot the schema is
        // empty.
        const QString wanted = TableName.section(u'.', -1);
        const QString schema = TableName.contains(u'.') ? TableName.section(u'.', 0, -2) : QString();
        if (db_KindOfDbms(mDbmsKind) == DbKind::MySql) {
            // NULLIF turns the empty schema into NULL and COALESCE then takes DATABASE(), so an
            // unqualified name is looked up in the current database.
            DbReader rows = mConnection->read(
                QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ? AND "
                               "TABLE_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE())"),
                { wanted, schema });
            return rows.next() && rows.value(0).toLongLong() > 0;
        }
        const QStringList tables = mConnection->tables();
        for (const QString& table : tables)
            if (table.compare(wanted, Qt::CaseInsensitive) == 0 || table.compare(TableName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    } catch (const AppError&) {
        return false;
    }
}

bool SqlResponseStore::DropTable(const QString& TableName)
{
    return mReports.logged("DropTable", false, [&] {
        ExecuteCommand(QLatin1String("DROP TABLE ") + QuoteTableName(mDbmsKind, TableName));
        return true;
    });
}

// True means the statement ran, not that a row was there, because the count of deleted rows is not
// looked at.
bool SqlResponseStore::DeleteManagerRow(const QString& TableName)
{
    try {
        ExecuteCommand(QLatin1String("DELETE FROM ") + QuoteTableName(mDbmsKind, SurveyTableManager())
                + QLatin1String(" WHERE survey_name = ?"),
            { TableName });
        return true;
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), mReports.procedure("DeleteManagerRow"));
        return false;
    }
}

QString SqlResponseStore::QualifiedTableName(const QString& TableName) const
{
    if (mSchemaName.isEmpty() || TableName.startsWith(mSchemaName))
        return TableName;
    return mSchemaName + QLatin1Char('.') + TableName;
}

QString SqlResponseStore::SurveyTableManager() const
{
    const QString name = AppCon_GetStr(QStringLiteral("SURVEY_TBL_MGR"), QStringLiteral("SURVEY_TABLE_MANAGER"));
    return mSchemaName.isEmpty() ? name : mSchemaName + QLatin1Char('.') + name;
}

bool SqlResponseStore::ReopenAfterLostConnection(int& retries)
{
    return closeLostConnection(retries) && OpenConnection(mDescriptor);
}

bool SqlResponseStore::closeLostConnection(int& retries)
{
    // Counter values 0, 1 and 2 pass and 3 is refused, which allows three reopenings per counter.
    // The SQLSTATE is looked at before close() touches the connection.
    if (!mCanReopen || !isConnectionFailure(mConnection->lastSqlState()) || retries >= 3)
        return false;
    ++retries;
    try {
        mConnection->close();
    } catch (const AppError&) {
    }
    return true;
}

// Adds to next_sequence first and reads it back within the same transaction, so on databases that
// lock rows the changed row stays held until commit. With next_sequence at 10 and a count of 5,
// the row becomes 15 and 15 is returned.
int64_t SqlResponseStore::drawRecordNumber(int64_t count)
{
    const QString manager = SurveyTableManager();
    const QString table = QuoteTableName(mDbmsKind, manager);
    DbTransaction draw(*mConnection);
    // The row is keyed as creation wrote it (schema-qualified when the store has a schema); a row
    // the survey processor wrote may carry the other form.
    QString key = mTableName;
    const QString update = QLatin1String("UPDATE ") + table
        + QLatin1String(" SET next_sequence = next_sequence + ? WHERE survey_name = ?");
    const QVariant step(qlonglong(std::max<int64_t>(count, 1)));
    int64_t changed = mConnection->execute(update, { step, key });
    if (changed == 0 && !mSchemaName.isEmpty()) {
        const QString prefix = mSchemaName + QLatin1Char('.');
        // With schema "dbo", the key "dbo.answers" is retried as "answers", and "answers" as
        // "dbo.answers"; whichever matched is used for the read below.
        key = mTableName.startsWith(prefix) ? mTableName.mid(prefix.size()) : prefix + mTableName;
        changed = mConnection->execute(update, { step, key });
    }
    const AppError noRow(3021,
        QLatin1String("The survey ") + mTableName + QLatin1String(" has no row in ") + manager + QLatin1Char('.'));
    if (changed == 0)
        throw noRow;
    if (mNumberDrawnHook)
        mNumberDrawnHook();
    int64_t number = 0;
    {
        // The enclosing block destroys the reader before the commit, so it does not outlive the
        // transaction's work.
        DbReader row = mConnection->read(
            QLatin1String("SELECT next_sequence FROM ") + table + QLatin1String(" WHERE survey_name = ?"), { key });
        if (!row.next())
            throw noRow;
        number = row.value(0).toLongLong();
    }
    draw.commit();
    mReservedKey = key;
    // NextRecordNumber narrows the result to 32 bits, so 2147483647 is the largest number let
    // through. The commit has already happened, so a refused number stays counted in the row.
    if (number < 1 || number > INT32_MAX)
        throw AppError(6, QStringLiteral("The next record number is out of range."));
    return number;
}

// Returns 0 after a reported failure, which cannot be mistaken for a number because
// drawRecordNumber yields 1 or more.
int32_t SqlResponseStore::NextRecordNumber()
{
    int retries = 0;
    // Repeats after a successful reopening, with retries as the limit. The draw's own transaction
    // object is gone once the catch runs, so a depth above 0 there belongs to an outer
    // transaction.
    for (;;) {
        try {
            return int32_t(drawRecordNumber());
        } catch (const AppError& error) {
            // Inside a transaction the caller's work went with the connection: no reconnection
            // here, the caller reports and writes it again.
            if (error.number() == kDbErrorNumber && mConnection->transactionDepth() == 0
                && ReopenAfterLostConnection(retries))
                continue;
            db_ReportError(mPrompts, error.number(), error.text(),
                QLatin1String("Error updating accessing ") + SurveyTableManager(),
                mReports.procedure("NextRecordNumber"));
            return 0;
        }
    }
}

// An empty result covers a failed query, an unset picker and Cancel alike; of these, the failed
// query is reported.
QString SqlResponseStore::pickSurvey(const QString& procedure)
{
    QList<SqlSurvey> surveys;
    try {
        DbReader rows = mConnection->read(QLatin1String("SELECT project_id, survey_name FROM ")
            + QuoteTableName(mDbmsKind, SurveyTableManager()) + QLatin1String(" ORDER BY survey_name"));
        // Of several rows with one name, the first one read supplies the project id that is
        // offered.
        QSet<QString> seen;
        while (rows.next()) {
            const QString name = db_ValueText(rows.value(1));
            if (name.isEmpty() || seen.contains(name))
                continue; // a survey written twice is offered once
            seen.insert(name);
            surveys.append({ name, db_ValueText(rows.value(0)) });
        }
    } catch (const AppError& error) {
        db_ReportError(
            mPrompts, error.number(), error.text(), QStringLiteral("Error accessing the database."), procedure);
        return QString();
    }
    return mAsk.pickTable(surveys);
}

uint64_t SqlResponseStore::WriteMark()
{
    return mConnection ? mConnection->writeMark() : 0;
}
