// What the two response stores on a database server (the wide store SQLDataConnection and the
// one-row-per-answer store DeepSqlConnection) do alike: the opening and login through an ODBC
// data source (the connection descriptor "DSN|user|password|schema", the stored enterprise login,
// the login prompt, the application role), or a connection someone else opened; the survey's
// data table and its schema; the survey table manager and the record numbers it hands out; the
// reopening after a lost connection. Each store makes and reads its own tables and reports its
// failures under its own class name.
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/SqlLogin.h"
#include "datastores/StoreReports.h"
#include "model/IDataConnection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class Prompter;

class SqlResponseStore : public IDataConnection {
public:
    ~SqlResponseStore() override;
    SqlResponseStore(const SqlResponseStore&) = delete;
    SqlResponseStore& operator=(const SqlResponseStore&) = delete;

    // Opens the data source of the descriptor with the suite's login (db_OpenWithLogin,
    // SqlOpening.h): the descriptor's login, the enterprise settings' stored login, else the
    // login prompt (Cancel: false without a message). A descriptor of no field or more than four
    // is refused with a message. Failures are shown in the "Database Error" box; a failed open
    // leaves the connection closed.
    bool OpenConnection(const QString& ConnectionString) override;
    // Closes the connection when it is open; a failure is logged.
    void CloseConnection() override;
    // Uses a connection someone else opened (the panel's); the store cannot reopen it.
    // `Driver` names the database kind as GetDatabaseForDSN does.
    void SetConnection(std::shared_ptr<DbConnection> connection, const QString& Driver);
    bool isOpen() const;

    // Runs the statement with its values bound; the number of rows it changed. Failures reach
    // the caller (AppError).
    int64_t ExecuteCommand(const QString& SqlStatement, const QVariantList& values = {});

    QString DataSource() override { return mDataSource; }
    // "SQL Server", "Oracle", "MySQL", "DB2", "Sybase" or "".
    QString DbmsKind() const { return mDbmsKind; }
    QString SchemaName() const { return mSchemaName; }
    // For a connection given by SetConnection, whose owner knows the schema.
    void setSchemaName(const QString& schema) { mSchemaName = schema; }
    // The survey's data table the record operations work on (schema included when the store has
    // one).
    QString TableName() const { return mTableName; }
    void setTableName(const QString& name) { mTableName = name; }
    DbConnection& connection() { return *mConnection; }
    std::shared_ptr<DbConnection> GetConnection() { return mConnection; }
    // The data source, " - " and the data table.
    QString Label() override { return mDataSource + QLatin1String(" - ") + mTableName; }
    QString LastRecordKey() override { return mLastKey; }
    // The connection's (DbConnection::writeMark): the writes through it, whoever made them.
    uint64_t WriteMark() override;

    // Whether the table (schema-qualified or not) exists; false on any failure.
    bool DoesTableExist(const QString& TableName) override;
    // Drops the table; false (logged, no box) when it cannot. For undoing a creation.
    bool DropTable(const QString& TableName);
    // Removes the survey's manager row; false (logged) when it cannot.
    bool DeleteManagerRow(const QString& TableName);
    // The table name with the schema and "." before it, unless the schema is empty or the name
    // already begins with it.
    QString QualifiedTableName(const QString& TableName) const;
    // The survey table manager: setting "SURVEY_TBL_MGR" (default SURVEY_TABLE_MANAGER) after the
    // schema and ".".
    QString SurveyTableManager() const;
    // A table name, "schema.table" allowed, quoted part by part for the kind.
    static QString QuoteTableName(const QString& kind, const QString& TableName);

    // The next record number of the current table: next_sequence raised by one and read back in
    // one transaction, so two writers never get the same number. Outside a transaction a lost
    // connection is opened again from the descriptor and the draw repeated, at most three times;
    // inside one (the caller's, which went with the connection) it is reported like any other
    // failure (no manager row among them): once, and the result is 0.
    int32_t NextRecordNumber();
    // The same draw inside the caller's transaction, for a caller that writes its record in that
    // transaction: every failure throws, a lost connection too, so the caller can open the
    // connection again (ReopenAfterLostConnection) and write the whole record again in a new
    // transaction; the number the lost transaction drew went back with it.
    int64_t DrawRecordNumber() { return drawRecordNumber(); }
    // After a failure of the connection itself (SQLSTATE class 08): closes it and opens it again
    // from the descriptor, at most three times per `retries` counter; false when the failure was
    // another one, the store cannot open again (a connection given by SetConnection) or the
    // opening failed.
    bool ReopenAfterLostConnection(int& retries);
    // Called inside every draw of record numbers once the counter moved, before it is read back:
    // for tests that cut the connection at that moment. Empty: nothing is called.
    void setNumberDrawnHook(std::function<void()> hook) { mNumberDrawnHook = std::move(hook); }

protected:
    // The store's messages and questions go to `prompts`; it asks for a login and picks the survey
    // through `ask` (SqlLogin.h; empty: nobody to ask, as after Cancel). Its failures are
    // reported under `className`.
    SqlResponseStore(Prompter& prompts, SqlAsk ask, const QString& className);

    // Draws the next record number inside the caller's transaction; failures throw. With a count
    // above 1 the numbers up to the one returned are drawn together (the first is the returned
    // one - count + 1).
    int64_t drawRecordNumber(int64_t count = 1);
    // The first half of ReopenAfterLostConnection: after a failure of the connection itself,
    // with retries left and a descriptor to open again, counts the retry, closes the connection
    // and gives true; false, nothing done, otherwise.
    bool closeLostConnection(int& retries);
    // Lets the user pick a survey of the survey table manager (each name once) through the ask;
    // empty after Cancel, or after a failure shown in the "Database Error" box under `procedure`.
    QString pickSurvey(const QString& procedure);
    // After the connection closed (CloseConnection): forgets what went with it.
    virtual void closed() { }

    const StoreReports mReports;
    Prompter& mPrompts;
    SqlAsk mAsk;
    std::shared_ptr<DbConnection> mConnection;
    QString mDataSource;
    QString mDbmsKind;
    QString mSchemaName;
    QString mDescriptor;
    QString mTableName;
    bool mOpen = false;
    bool mCanReopen = false;
    QString mLastKey;
    QString mReservedKey; // the manager row's survey_name as the last draw found it
    std::function<void()> mNumberDrawnHook;
};

// The database kind of GetDatabaseForDSN's text.
DbKind db_KindOfDbms(const QString& kind);
