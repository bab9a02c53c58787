// The wide response store on a database server reached through an ODBC data source: one row per
// respondent in the survey's data table, a respondent table beside it, the data dictionary and
// the survey's row in the survey table manager, which hands out the record numbers.
//
// This class holds the opening and login both SQL stores share (the connection descriptor
// "DSN|user|password|schema", the stored enterprise login, the login prompt, the application
// role), the statements and column types of the survey's tables per database kind, and the
// record-number counter. Statements go through DbConnection: values bound, names checked and
// quoted per kind. Manager statements use SurveyTableManager(), table names QualifiedTableName().
#pragma once

#include "datastores/DbConnection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class Questionnaire;

class SQLDataConnection {
public:
    SQLDataConnection();
    ~SQLDataConnection();
    SQLDataConnection(const SQLDataConnection&) = delete;
    SQLDataConnection& operator=(const SQLDataConnection&) = delete;

    // Opens the data source of the descriptor; when its login is refused, the enterprise
    // settings' stored login, else the login prompt (Cancel: false without a message). A
    // descriptor of no field or more than four ("|" inside a user name, password or schema) is
    // refused with a message. Failures are shown in the "Database Error" box; a failed open
    // leaves the connection closed.
    bool OpenConnection(const QString& ConnectionString);
    // Closes the connection when it is open; a failure is logged.
    void CloseConnection();
    // Uses a connection someone else opened (the panel's); the store cannot reopen it.
    // `Driver` names the database kind as GetDatabaseForDSN does.
    void SetConnection(std::shared_ptr<DbConnection> connection, const QString& Driver);
    bool isOpen() const;

    // Runs the statement with its values bound; the number of rows it changed. Failures reach
    // the caller (AppError).
    int64_t ExecuteCommand(const QString& SqlStatement, const QVariantList& values = {});

    QString DataSource() const { return mDataSource; }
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

    // The survey's tables. Each reports its own failure in the "Database Error" box with the
    // statement and gives false.
    bool CreateDataTable(const QString& TableName, Questionnaire& questionnaire);
    bool CreateRespondentTable(const QString& TableName);
    // False also when a question's row fails; the rows of this call are then taken back.
    bool CreateDataDictionary(const QString& TableName, Questionnaire& questionnaire);
    // Whether the table (schema-qualified or not) exists; false on any failure.
    bool DoesTableExist(const QString& TableName);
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
    // The next record number of the current table: next_sequence raised by one and read back in
    // one transaction, so two writers never get the same number. A lost connection is opened
    // again from the descriptor and the draw repeated, at most three times; any other failure
    // (no manager row among them) is reported once and gives 0.
    int32_t NextRecordNumber();

    // The column types of a database kind ("SQL Use MultiByte" is read for "SQL Server" only).
    static QString DateTimeType(const QString& kind);
    static QString IntegerType(const QString& kind);
    // Double precision on every kind: MySQL's FLOAT is single precision.
    static QString FloatType(const QString& kind);
    static QString ShortTextType(const QString& kind);
    static QString LongTextType(const QString& kind);
    // The statements that create the three tables (the data table's columns from the
    // questionnaire's fields); names checked and quoted for the kind.
    static QString DataTableStatement(const QString& kind, const QString& TableName, Questionnaire& questionnaire);
    static QString RespondentTableStatement(const QString& kind, const QString& TableName);
    static QString DataDictionaryStatement(const QString& kind, const QString& TableName);
    // A table name, "schema.table" allowed, quoted part by part for the kind.
    static QString QuoteTableName(const QString& kind, const QString& TableName);

private:
    bool openWithLogin(const QString& user, const QString& password);
    bool retryAfter(const AppError& error, int& retries);

    std::shared_ptr<DbConnection> mConnection;
    QString mDataSource;
    QString mDbmsKind;
    QString mSchemaName;
    QString mDescriptor;
    QString mTableName;
    bool mOpen = false;
    bool mCanReopen = false;
};

// The database kind of GetDatabaseForDSN's text.
DbKind db_KindOfDbms(const QString& kind);
