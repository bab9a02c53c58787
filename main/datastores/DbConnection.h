// One store's connection to its database, over QtSql: a named connection of its own (made with
// the object, removed with it), statements with their values bound, forward-only reads, the list
// of tables, the columns of a table with their type codes, rows written with their values
// converted by the columns' types, and transactions (DbTransaction). Embedded response databases
// are SQLite files; ODBC data sources come with the SQL stores.
//
// On SQLite files, statements that give no rows (execute) are prepared once per text and bound
// and run through SQLite's own interface on the driver's connection, with the values bound, the
// results and the error texts as Qt's driver gives them: Qt's binding names every value anew,
// which cost more than the database's work when records are added by the thousand. That needs
// Qt's driver to run on the same SQLite library as this program; where it does not, every
// statement goes through Qt. SQLite's library (libsqlite3.so.0) is loaded when the first
// database is opened and unixODBC's (libodbc.so.2, appenv/OdbcLibrary.h) when rows are first
// bound together, never at start-up; a library that cannot be loaded fails the opening or the
// rows with kDbErrorNumber and a text naming it, before anything is written.
//
// Every failure throws AppError: the database's failures with kDbErrorNumber and the database's
// text (DbErrors.h), a name that breaks the naming rules with 3125 (DbNames.h), a value a column
// cannot take with 13 or 6 (DbValues.h), a missing file with 53.
#pragma once

#include "datastores/DbNames.h"
#include "datastores/DbReader.h"
#include "host/AppError.h"
#include "model/TableDefinition.h"

#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;
struct OdbcFunctions;
struct DbBlockStatements;
struct SqliteFunctions;

// The name SQLite's library is loaded by (as QLibrary takes it, with major version 0: "sqlite3");
// tests name a missing library through it and put the name back. The next database opened loads
// the library of the name.
QString db_SqliteLibraryName();
void db_SetSqliteLibraryName(const QString& name);

// The current row of a statement read through SQLite's own interface (DbConnection::readNatively,
// visitRowsNatively): each value as SQLite holds it, valid until the next row.
class DbNativeRow {
public:
    // SQLite's kinds of value.
    enum Kind { Whole = 1, Real = 2, Text = 3, Bytes = 4, Null = 5 };
    int columns() const;
    Kind kind(int column) const;
    int64_t whole(int column) const;
    double real(int column) const;
    // A text as UTF-16, as Qt's driver reads it, and as SQLite keeps it, in UTF-8 (the cheaper
    // one to compare).
    QStringView text(int column) const;
    QByteArrayView utf8(int column) const;
    QByteArrayView bytes(int column) const;
    // The value as DbReader::value gives it through Qt's driver: a whole number as a 64-bit
    // number, a real as a double, a text as a text, bytes as bytes, null as a null text.
    QVariant value(int column) const;

private:
    friend class DbConnection;
    // The row of a statement's result, or the values SQLite hands a function of ours.
    DbNativeRow(const SqliteFunctions& f, sqlite3_stmt* statement)
        : mF(f)
        , mStatement(statement)
    {
    }
    DbNativeRow(const SqliteFunctions& f, sqlite3_value** values, int count)
        : mF(f)
        , mValues(values)
        , mCount(count)
    {
    }
    const SqliteFunctions& mF;
    sqlite3_stmt* mStatement = nullptr;
    sqlite3_value** mValues = nullptr;
    int mCount = 0;
};

// A column of a table: its name as the table spells it and its type code (AdoType).
struct DbColumn {
    QString name;
    int type = 0;
};

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens the SQLite database file; with `create` false a missing file is refused (53) instead
    // of made. An open connection is closed first.
    void openFile(const QString& path, bool create = false);
    // A database in memory, gone when closed (for work that needs no file).
    void openMemory();
    // Opens the ODBC data source (through unixODBC and Qt's QODBC driver) with the login given
    // apart from its name; nothing else goes into the connection string. A name that would make
    // the driver manager read more than a data source name (";", "{", "}", "=", a ".dsn" file)
    // or a login it cannot carry ("}") is refused (3125). On a MySQL-kind source the session
    // reads backslashes in string literals as written (NO_BACKSLASH_ESCAPES), so statements
    // whose texts have their quotes doubled mean what they say.
    void openDataSource(const QString& dsn, const QString& user, const QString& password, DbKind kind);
    // The SQLSTATE of the last failure of this connection ("" when there was none or the driver
    // gave none): "08..." when the connection itself failed.
    const QString& lastSqlState() const { return mLastSqlState; }
    bool isOpen() const;
    // Closes the connection; what is not committed is rolled back. Harmless when not open.
    void close();
    DbKind kind() const { return mKind; }
    // The file or data source the connection was opened on.
    QString databaseName() const;

    // The name, checked and quoted for this database (DbNames.h).
    QString quote(const QString& name) const { return db_QuoteName(mKind, name); }

    // Runs a statement that gives no rows, the values bound in order to its "?" placeholders;
    // the number of rows it changed (-1 when the database cannot tell). A statement that
    // creates, alters or drops a table makes the columns be read again.
    int64_t execute(const QString& sql, const QVariantList& values = {});
    // Runs a statement that gives rows, to be read once, forward only.
    DbReader read(const QString& sql, const QVariantList& values = {});
    // As read, but on a MySQL-kind ODBC data source the rows come straight from the driver,
    // `rowsPerBlock` at a time, each value into a buffer bound to its column (texts of up to
    // `cellBytes` bytes; a block with a longer value is fetched again with wider buffers, so no
    // value is cut): no row passes through QtSql. Whole numbers come as 64-bit numbers, floating
    // decimals as doubles, texts as texts and bytes as bytes; a statement giving values of another
    // kind (dates, exact decimals), values to bind of another kind (dates, truth values) or a
    // driver without a static cursor go through read. The connection must stay open while the
    // rows are read. The statement stays prepared, with its values' and columns' buffers bound,
    // for the next read of the same text (until the connection closes or a statement changes a
    // table's columns): a list read group by group is prepared and bound once.
    DbReader readBlocks(
        const QString& sql, const QVariantList& values = {}, size_t rowsPerBlock = 512, size_t cellBytes = 512);
    // As read, on an SQLite file whose driver runs on this program's SQLite library, but each row
    // goes straight from SQLite to `row`, without Qt (no variant per value): for reads of a whole
    // table. False, with nothing run, where the rows can only come through Qt (read them with
    // read then). Throws as read does; a throw from `row` ends the read and goes on up.
    bool readNatively(
        const QString& sql, const QVariantList& values, const std::function<void(const DbNativeRow& row)>& row);
    // Hands `row` the values of the named columns (quoted by the caller) of every row of the
    // table in the table's order (rowid order, as ORDER BY rowid), from inside SQLite as it
    // visits them: a function of ours that SQLite calls on each row, so no row goes out through
    // a statement's result, which for reads of every row of a large table costs more than the
    // reading. False where rows cannot be read natively (as readNatively), and false after
    // handing over rows too should SQLite visit them in another order: the caller then drops
    // what it was handed and reads with readNatively. Throws as read does; a throw from `row`
    // ends the read and goes on up.
    bool visitRowsNatively(
        const QString& table, const QStringList& columns, const std::function<void(const DbNativeRow& row)>& row);
    // Whether the column is the table's rowid under a name of its own (its INTEGER PRIMARY KEY),
    // so that the table's order is the column's order: false on a connection that is no SQLite
    // file's.
    bool isRowidColumn(const QString& table, const QString& column);
    // The same, the rows split by rowid into up to `mostParts` consecutive runs of about
    // `rowsPerPart` rows or more, visited at the same time, each on a read-only connection of its
    // own in a thread of its own (the first on this connection and thread); `start` is told the
    // number of parts before any row is handed over, and `row` is called from the part's thread
    // with the part's number (the rows of one part in rowid order, those of part p before those
    // of part p + 1 in the table's order). One part only where the parts could read something
    // else than this connection: inside a transaction, on a file in WAL mode or in memory; this
    // connection holds a read transaction of its own meanwhile, so no other can commit.
    bool visitRowsInParts(const QString& table, const QStringList& columns, int64_t rowsPerPart, int mostParts,
        const std::function<void(int parts)>& start, const std::function<void(int part, const DbNativeRow& row)>& row);
    // A mark that changes with every statement this connection runs that may write (execute, the
    // rows of executeRows and startRows, transactions), with its opening and closing, and on an
    // SQLite file with every change another connection makes to the file: what was read before
    // is still what the database holds while the mark stays the same.
    uint64_t writeMark();
    // The id of the row the last INSERT added (its autoincrement column); -1 when it gave none.
    int64_t lastInsertId() const { return mLastInsertId; }

    // Runs the statement that gives no rows once for each of `count` rows, value(row, i) bound to
    // its i-th "?" placeholder (`width` of them). Over ODBC the rows go to the driver in one
    // execution, each placeholder bound to the column of its values: whole numbers as 64-bit
    // numbers, decimals as doubles, texts as UTF-8 (MySQL kind) or UTF-16, bytes as they are,
    // nulls as nulls. A failure throws as execute does, with the driver's SQLSTATE in
    // lastSqlState; rows before the refused one may have been written, so run it inside a
    // transaction or savepoint. False,
    // with nothing run, where the connection does not bind rows together (not ODBC), or where a
    // placeholder's values are of another kind (dates, truth values) or of mixed kinds: the
    // caller then runs the rows its own way.
    using RowValue = std::function<const QVariant&(size_t row, int column)>;
    bool executeRows(const QString& sql, size_t count, int width, const RowValue& value);
    // Whether executeRows hands rows to the database together (an open ODBC connection).
    bool bindsRows() const;
    // The rows of one statement, as executeRows takes them.
    struct Rows {
        QString sql;
        size_t count = 0;
        int width = 0;
        RowValue value;
    };
    // As executeRows for each statement's rows in turn, but the values are taken (copied) before
    // it returns and the database runs them on a second thread meanwhile, stopping at the first
    // refused; finishRows tells how that went. Any other use of the connection first waits for
    // the rows to be run. False, with nothing run, where executeRows would give false for any.
    bool startRows(const std::vector<Rows>& statements);
    // Waits for the rows startRows handed over and throws as executeRows would when the database
    // refused them; nothing when no rows are waiting to be told.
    void finishRows();

    // The tables, in the database's order, without the database's own.
    QStringList tables();
    // The columns of the table in their order; an unknown table throws. Read once and kept: the
    // list stays valid until a statement creates, alters or drops a table, or the connection
    // closes.
    const std::vector<DbColumn>& columns(const QString& table);
    // The column of that name (without regard to case), null when the table has none.
    const DbColumn* column(const QString& table, const QString& name);

    // Creates the table with its columns in order. On SQLite the types are declared so that the
    // columns read back with the same codes: whole numbers INTEGER, decimals REAL, exact decimals
    // NUMERIC, text of a defined size VARCHAR(size) (VARCHAR without one), long text TEXT, bytes
    // BLOB, dates DATETIME. The column `autoIncrementKey`, when given, becomes the table's
    // autoincrement key (its numbers never reused, also after the last row was deleted).
    void createTable(const TableDefinition& table, const QString& autoIncrementKey = QString());

    // Adds a row: each named column gets its value converted by the column's type (a column the
    // table lacks throws 3265). The id of the new row (lastInsertId).
    int64_t insertRow(const QString& table, const QStringList& names, const QVariantList& values);
    // Sets the named columns, their values converted alike, of the rows whose column keyColumn
    // equals key; the number of rows changed.
    int64_t updateRows(const QString& table, const QStringList& names, const QVariantList& values,
        const QString& keyColumn, const QVariant& key);

    // How deep the transactions are nested (0: none running); DbTransaction keeps it.
    int transactionDepth() const { return mDepth; }

private:
    friend class DbTransaction;
    struct TableColumns {
        std::vector<DbColumn> list;
        QHash<QString, int> index; // case-folded name -> position in list
    };

    void begin();
    void commit();
    void rollback();

    void openWith(const QString& name, DbKind kind);
    AppError failed(const QSqlError& error);
    const TableColumns& tableColumns(const QString& table);
    QSqlQuery& prepared(const QString& sql);
    sqlite3_stmt* nativePrepared(const QString& sql);
    int64_t executeNative(const QString& sql, const QVariantList& values);
    // The function SQLite calls on each row of visitRowsNatively.
    static void visitRow(sqlite3_context* context, int count, sqlite3_value** values);
    void forgetStatements();
    void forgetRowStatements();
    // Frees the statements readBlocks kept (DbOdbcRows.cpp).
    void forgetBlockStatements();
    struct OdbcFailure;
    struct RowsRun;
    struct RowsFlight;
    std::shared_ptr<RowsRun> bindRows(const QString& sql, size_t count, int width, const RowValue& value);
    // Ends the run of the rows after the database ran them: their failure, null when none.
    std::shared_ptr<OdbcFailure> endRows(RowsRun& run);
    // Waits for the rows on the second thread, keeping their failure for finishRows.
    void waitRows();
    OdbcFailure odbcFailure(void* statement, const char* what);
    // The driver's connection handle (null where there is none), unixODBC loaded.
    void* odbcConnection();
    AppError failedWith(const OdbcFailure& failure);
    QStringList quotedNames(const QString& table, const QStringList& names, QVariantList& values);

    QString mConnectionName;
    QString mDriver; // the Qt driver the named connection was made with
    QString mLastSqlState;
    QSqlDatabase mDb;
    DbKind mKind = DbKind::SQLite;
    int64_t mLastInsertId = -1;
    int mDepth = 0;
    uint64_t mWrites = 0; // statements that may have written, openings and closings
    std::map<QString, TableColumns> mColumns; // by table name, case-folded
    std::map<QString, QSqlQuery> mStatements; // prepared statements by their text
    const SqliteFunctions* mSqliteFunctions = nullptr; // SQLite's interface, loaded when opened
    sqlite3* mSqlite = nullptr; // the driver's SQLite connection, when statements may use it
    std::map<QString, sqlite3_stmt*> mNativeStatements; // prepared on mSqlite, by their text
    std::map<QString, void*> mRowStatements; // ODBC statements of executeRows, by their text
    const OdbcFunctions* mOdbc = nullptr; // unixODBC's interface, once rows were bound
    std::shared_ptr<DbBlockStatements> mBlockStatements; // statements readBlocks read before, by their text
    std::shared_ptr<RowsFlight> mRowsFlight; // rows startRows handed to the second thread
    std::shared_ptr<OdbcFailure> mRowsFailure; // their failure, until finishRows tells it
};
