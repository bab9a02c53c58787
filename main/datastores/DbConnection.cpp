/*
 * Opens and runs statements on one database, either a SQLite file or memory database or a data
 * source reached over ODBC, and reports failures as AppError. Qt's driver owns the connection.
 * When that driver turns out to run on the same SQLite library this program loaded, statements go
 * straight to SQLite through a table of function pointers, and otherwise through QSqlQuery. The
 * object keeps prepared statements, column descriptions, the transaction depth and a count of
 * writes, and the methods must drop or raise these in step with what they run. Row visits let
 * SQLite call back once for each row of a scan, if possible on several read-only connections and
 * threads at once.
 */
#include "datastores/DbConnection.h"

#include "datastores/DbErrors.h"
#include "datastores/DbValues.h"
#include "host/AppError.h"
#include "host/LibraryOnFirstUse.h"
#include "host/Runtime.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <utility>

// SQLite's functions the statements run through, taken from its library when the first database
// is opened.
struct SqliteFunctions {
    // Each decltype takes the exact type from sqlite3.h without needing the function at link time.
    // A newly used function needs a member here and a matching line in fillSqlite, or its pointer
    // stays null.
    decltype(&::sqlite3_bind_blob) sqlite3_bind_blob = nullptr;
    decltype(&::sqlite3_bind_double) sqlite3_bind_double = nullptr;
    decltype(&::sqlite3_bind_int) sqlite3_bind_int = nullptr;
    decltype(&::sqlite3_bind_int64) sqlite3_bind_int64 = nullptr;
    decltype(&::sqlite3_bind_null) sqlite3_bind_null = nullptr;
    decltype(&::sqlite3_bind_parameter_count) sqlite3_bind_parameter_count = nullptr;
    decltype(&::sqlite3_bind_text16) sqlite3_bind_text16 = nullptr;
    decltype(&::sqlite3_changes) sqlite3_changes = nullptr;
    decltype(&::sqlite3_clear_bindings) sqlite3_clear_bindings = nullptr;
    decltype(&::sqlite3_column_blob) sqlite3_column_blob = nullptr;
    decltype(&::sqlite3_column_bytes) sqlite3_column_bytes = nullptr;
    decltype(&::sqlite3_column_bytes16) sqlite3_column_bytes16 = nullptr;
    decltype(&::sqlite3_column_count) sqlite3_column_count = nullptr;
    decltype(&::sqlite3_column_double) sqlite3_column_double = nullptr;
    decltype(&::sqlite3_column_int64) sqlite3_column_int64 = nullptr;
    decltype(&::sqlite3_column_text) sqlite3_column_text = nullptr;
    decltype(&::sqlite3_column_text16) sqlite3_column_text16 = nullptr;
    decltype(&::sqlite3_column_type) sqlite3_column_type = nullptr;
    decltype(&::sqlite3_busy_timeout) sqlite3_busy_timeout = nullptr;
    decltype(&::sqlite3_close_v2) sqlite3_close_v2 = nullptr;
    decltype(&::sqlite3_create_function_v2) sqlite3_create_function_v2 = nullptr;
    decltype(&::sqlite3_get_autocommit) sqlite3_get_autocommit = nullptr;
    decltype(&::sqlite3_open_v2) sqlite3_open_v2 = nullptr;
    decltype(&::sqlite3_result_error) sqlite3_result_error = nullptr;
    decltype(&::sqlite3_result_int) sqlite3_result_int = nullptr;
    decltype(&::sqlite3_value_blob) sqlite3_value_blob = nullptr;
    decltype(&::sqlite3_value_bytes) sqlite3_value_bytes = nullptr;
    decltype(&::sqlite3_value_bytes16) sqlite3_value_bytes16 = nullptr;
    decltype(&::sqlite3_value_double) sqlite3_value_double = nullptr;
    decltype(&::sqlite3_value_int64) sqlite3_value_int64 = nullptr;
    decltype(&::sqlite3_value_text) sqlite3_value_text = nullptr;
    decltype(&::sqlite3_value_text16) sqlite3_value_text16 = nullptr;
    decltype(&::sqlite3_value_type) sqlite3_value_type = nullptr;
    decltype(&::sqlite3_errmsg16) sqlite3_errmsg16 = nullptr;
    decltype(&::sqlite3_finalize) sqlite3_finalize = nullptr;
    decltype(&::sqlite3_last_insert_rowid) sqlite3_last_insert_rowid = nullptr;
    decltype(&::sqlite3_prepare16_v2) sqlite3_prepare16_v2 = nullptr;
    decltype(&::sqlite3_reset) sqlite3_reset = nullptr;
    decltype(&::sqlite3_sourceid) sqlite3_sourceid = nullptr;
    decltype(&::sqlite3_step) sqlite3_step = nullptr;
};

namespace {

// Fills the table once the library is loaded. sqliteLibrary hands this function over as the
// callback that does the filling.
void fillSqlite(SqliteFunctions& f, LibraryResolver& from)
{
// One name serves as both the member and the symbol text, so the pointer's type and the symbol
// looked up cannot drift apart.
#define QUORVEX_TAKE(name) from.take(f.name, #name)
    QUORVEX_TAKE(sqlite3_bind_blob);
    QUORVEX_TAKE(sqlite3_bind_double);
    QUORVEX_TAKE(sqlite3_bind_int);
    QUORVEX_TAKE(sqlite3_bind_int64);
    QUORVEX_TAKE(sqlite3_bind_null);
    QUORVEX_TAKE(sqlite3_bind_parameter_count);
    QUORVEX_TAKE(sqlite3_bind_text16);
    QUORVEX_TAKE(sqlite3_changes);
    QUORVEX_TAKE(sqlite3_clear_bindings);
    QUORVEX_TAKE(sqlite3_column_blob);
    QUORVEX_TAKE(sqlite3_column_bytes);
    QUORVEX_TAKE(sqlite3_column_bytes16);
    QUORVEX_TAKE(sqlite3_column_count);
    QUORVEX_TAKE(sqlite3_column_double);
    QUORVEX_TAKE(sqlite3_column_int64);
    QUORVEX_TAKE(sqlite3_column_text);
    QUORVEX_TAKE(sqlite3_column_text16);
    QUORVEX_TAKE(sqlite3_column_type);
    QUORVEX_TAKE(sqlite3_busy_timeout);
    QUORVEX_TAKE(sqlite3_close_v2);
    QUORVEX_TAKE(sqlite3_create_function_v2);
    QUORVEX_TAKE(sqlite3_get_autocommit);
    QUORVEX_TAKE(sqlite3_open_v2);
    QUORVEX_TAKE(sqlite3_result_error);
    QUORVEX_TAKE(sqlite3_result_int);
    QUORVEX_TAKE(sqlite3_value_blob);
    QUORVEX_TAKE(sqlite3_value_bytes);
    QUORVEX_TAKE(sqlite3_value_bytes16);
    QUORVEX_TAKE(sqlite3_value_double);
    QUORVEX_TAKE(sqlite3_value_int64);
    QUORVEX_TAKE(sqlite3_value_text);
    QUORVEX_TAKE(sqlite3_value_text16);
    QUORVEX_TAKE(sqlite3_value_type);
    QUORVEX_TAKE(sqlite3_errmsg16);
    QUORVEX_TAKE(sqlite3_finalize);
    QUORVEX_TAKE(sqlite3_last_insert_rowid);
    QUORVEX_TAKE(sqlite3_prepare16_v2);
    QUORVEX_TAKE(sqlite3_reset);
    QUORVEX_TAKE(sqlite3_sourceid);
    QUORVEX_TAKE(sqlite3_step);
#undef QUORVEX_TAKE
}

// The single library object of the program, made on the first call because it is a local static.
// Opening a database and reading or setting the library's name therefore work on the same object.
LibraryOnFirstUse<SqliteFunctions>& sqliteLibrary()
{
    static LibraryOnFirstUse<SqliteFunctions> library(
        QStringLiteral("sqlite3"), 0, QStringLiteral("SQLite library"), fillSqlite);
    return library;
}

// The functions, or the failure to load them as a database error naming the library.
const SqliteFunctions& sqliteFunctions()
{
    try {
        return sqliteLibrary().functions();
    } catch (const AppError& e) {
        // Callers of a connection meet one error number for database trouble, so the loader's own
        // number is replaced and its text kept.
        throw AppError(kDbErrorNumber, e.text());
    }
}

// Prepared statements kept per connection; a store uses a handful over and over.
constexpr size_t kKeptStatements = 64;

// Qt registers connections by name for the whole program, and adding a second one under a used
// name would replace the first. The atomic counter gives quorvex-store-1, quorvex-store-2 and so
// on, even when objects are made on several threads.
QString newConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("quorvex-store-") + QString::number(++counter);
}

// Whether the statement changes the tables' columns: its first word is CREATE, ALTER or DROP.
// Only the first word is looked at (statements that add rows are long and come by the thousand).
bool changesColumns(const QString& sql)
{
    qsizetype start = 0;
    while (start < sql.size() && sql.at(start).isSpace())
        ++start;
    qsizetype end = start;
    // Takes at most seven characters, one more than CREATE has. A word such as CREATED is thus cut
    // to seven letters and does not match, and a long INSERT is left after its sixth letter.
    while (end < sql.size() && sql.at(end) != u' ' && end - start <= 6)
        ++end;
    const QStringView first = QStringView(sql).mid(start, end - start);
    return first.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0
        || first.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0
        || first.compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0;
}

// Qt 6.4's ODBC driver hands a text to the MariaDB driver with its terminating zero counted, so
// the server got "S1" as three characters and no comparison matched. Over ODBC a text is bound
// as its UTF-8 bytes instead, which every MySQL-kind server reads as the text it is.
void bindAll(QSqlQuery& query, const QVariantList& values, bool textAsBytes)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        // Null texts skip the conversion and are bound as the variant they came in. Positions
        // count from 0 here, while SQLite's own binding functions count from 1.
        if (textAsBytes && value.typeId() == QMetaType::QString && !value.isNull())
            query.bindValue(i, value.toString().toUtf8());
        else
            query.bindValue(i, value);
    }
}

// The failure as Qt's SQLite driver reports it: its description, the database's text and code.
QSqlError sqliteError(
    const SqliteFunctions& f, sqlite3* db, const char* description, QSqlError::ErrorType type, int code)
{
    // The text belongs to the connection's latest failure, so it must be fetched before another
    // call on that connection replaces it.
    return QSqlError(QString::fromLatin1(description), QString(reinterpret_cast<const QChar*>(f.sqlite3_errmsg16(db))),
        type, QString::number(code));
}

// Whether the value is bound as null: as Qt's drivers tell, also a null text, bytes or date.
bool isNullValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    // In Qt 6 a QVariant holding a null QString is itself not null, so the contained value has to
    // be asked. Without this a null text would be stored as an empty one.
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    default:
        return false;
    }
}

// The length is given in bytes, two for each UTF-16 unit: "S1" gives 4. With `kept` SQLite holds
// only the pointer, so the text must stay unchanged until the binding is cleared. Otherwise SQLite
// copies it, which a temporary string needs.
int bindText(const SqliteFunctions& f, sqlite3_stmt* statement, int position, const QString& text, bool kept)
{
    return f.sqlite3_bind_text16(
        statement, position, text.utf16(), int(text.size() * sizeof(QChar)), kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
}

// Binds the value as Qt's SQLite driver does: whole numbers, doubles and bytes as they are,
// dates and times as ISO texts, everything else as its text. Texts of the values list are bound
// without a copy: the list outlives the statement's run.
int bindValue(const SqliteFunctions& f, sqlite3_stmt* statement, int position, const QVariant& value)
{
    if (isNullValue(value))
        return f.sqlite3_bind_null(statement, position);
    switch (value.typeId()) {
    case QMetaType::QString:
        return bindText(f, statement, position, *static_cast<const QString*>(value.constData()), true);
    case QMetaType::QByteArray: {
        const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
        // The blob is bound without a copy too, so it depends on the values list in the same way
        // as a text.
        return f.sqlite3_bind_blob(statement, position, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return f.sqlite3_bind_int(statement, position, value.toInt());
    case QMetaType::Double:
        return f.sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // An unsigned int goes through 64 bits because a value such as 3000000000 does not fit
        // SQLite's 32-bit binding.
        return f.sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::QDateTime:
        // The text made here is gone when the function returns, so SQLite must take its own copy.
        // The same holds for the two cases below.
        return bindText(f, statement, position, value.toDateTime().toString(Qt::ISODateWithMs), false);
    case QMetaType::QTime:
        return bindText(f, statement, position, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), false);
    default:
        return bindText(f, statement, position, value.toString(), false);
    }
}

// The driver's SQLite connection, when the driver runs on the SQLite library this program
// loaded (the same source id); null otherwise, and statements then go through Qt alone.
sqlite3* sharedSqliteHandle(const SqliteFunctions& f, QSqlDatabase& db)
{
    // A handle may only be passed to the library that made it, since its layout is private to that
    // build. The type name is checked before the cast, and then the driver's own library is asked
    // for its source id by SQL and compared with the loaded one.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    QSqlQuery probe(db);
    if (!connection || !probe.exec(QStringLiteral("SELECT sqlite_source_id()")) || !probe.next()
        || probe.value(0).toString() != QLatin1String(f.sqlite3_sourceid()))
        return nullptr;
    return connection;
}

} // namespace

QString db_SqliteLibraryName()
{
    return sqliteLibrary().name();
}

void db_SetSqliteLibraryName(const QString& name)
{
    sqliteLibrary().setName(name);
}

DbConnection::DbConnection()
    : mConnectionName(newConnectionName())
{
}

// The order matters: close() finalizes the statements, then mDb gives up its reference, and only
// then is the name removed. Qt warns that the connection is still in use when a QSqlDatabase copy
// is alive at removal.
DbConnection::~DbConnection()
{
    close();
    mDb = QSqlDatabase();
    if (QSqlDatabase::contains(mConnectionName))
        QSqlDatabase::removeDatabase(mConnectionName);
}

// Builds the exception but leaves throwing to the caller, hence the `throw failed(...)` lines. It
// also stores the SQL state, which stays readable until a later call such as execute or read
// clears it.
AppError DbConnection::failed(const QSqlError& error)
{
    mLastSqlState = db_SqlState(error);
    return dbError(error);
}

// Shared by files and memory databases. After it, mSqlite is set when statements can go directly
// to SQLite and null when they must go through Qt.
void DbConnection::openWith(const QString& name, DbKind kind)
{
    close();
    // Another database may stand behind the object now, so a mark taken earlier by writeMark must
    // no longer match.
    ++mWrites;
    // A registered connection is bound to its driver type. It is reused when it was SQLite already
    // and is taken down and registered anew when it was ODBC. The handle is released first, for
    // the same reason as in the destructor.
    if (mDriver != QLatin1String("QSQLITE") && QSqlDatabase::contains(mConnectionName)) {
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(mConnectionName);
    }
    if (!QSqlDatabase::contains(mConnectionName)) {
        mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnectionName);
        mDriver = QStringLiteral("QSQLITE");
    }
    if (!mDb.isValid())
        throw AppError(kDbErrorNumber, QStringLiteral("The SQLite database driver of Qt (QSQLITE) is not installed."));
    // SQLite's library before the database: a library that cannot be loaded leaves no file made.
    mSqliteFunctions = &sqliteFunctions();
    mKind = kind;
    mDb.setDatabaseName(name);
    // Another connection's lock is waited for up to 5000 milliseconds before a statement fails as
    // busy. The part connections of visitRowsInParts use the same time.
    mDb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!mDb.open())
        throw failed(mDb.lastError());
    mSqlite = sharedSqliteHandle(*mSqliteFunctions, mDb);
}

void DbConnection::openFile(const QString& path, bool create)
{
    // SQLite would make a new empty database for a missing path, so a wrong path is refused here
    // unless the caller asked for creation.
    if (!create && !QFileInfo(path).isFile())
        throw AppError(
            Rt::ErrFileNotFound, QLatin1String("The database file ") + path + QLatin1String(" does not exist."));
    openWith(path, DbKind::SQLite);
}

namespace {

// A login value as the connection string carries it: in braces when it holds ";" or blanks
// at its ends, which would otherwise end or change it.
QString loginValue(const QString& value)
{
    // For example a;b becomes {a;b}. A value that begins with a brace is wrapped as well, as it
    // would otherwise be read as a quoted one. Values with a closing brace do not get here,
    // because openDataSource refuses them.
    if (value.contains(u';') || value.trimmed() != value || value.startsWith(u'{'))
        return QLatin1Char('{') + value + QLatin1Char('}');
    return value;
}

} // namespace

// The old connection is closed before the arguments are looked at, so a refused name leaves the
// object closed. mSqlite stays null after this, which sends every execute through Qt's ODBC
// driver.
void DbConnection::openDataSource(const QString& dsn, const QString& user, const QString& password, DbKind kind)
{
    close();
    ++mWrites;
    static const QRegularExpression notAName(QStringLiteral("[;{}=\\[\\]]"));
    // The name becomes part of a connection string, where these characters would start further
    // settings. Qt's driver takes a name containing .dsn for a data source file instead of a
    // registered name, so that is refused too.
    if (dsn.trimmed().isEmpty() || dsn.contains(notAName) || dsn.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        throw AppError(3125,
            QLatin1String("\"") + dsn
                + QLatin1String("\" is not the name of an ODBC data source: a name may not be empty and may not "
                                "contain \";\", \"=\", brackets or braces."));
    // A closing brace would end the quoting that loginValue puts around a value.
    if (user.contains(u'}') || password.contains(u'}'))
        throw AppError(3125, QStringLiteral("A user name or password with \"}\" cannot be passed to the data source."));
    mLastSqlState.clear();
    if (mDriver != QLatin1String("QODBC") && QSqlDatabase::contains(mConnectionName)) {
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(mConnectionName);
    }
    if (!QSqlDatabase::contains(mConnectionName)) {
        mDb = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mConnectionName);
        mDriver = QStringLiteral("QODBC");
    }
    if (!mDb.isValid())
        throw AppError(kDbErrorNumber,
            QStringLiteral("The ODBC database driver of Qt (QODBC, package libqt6sql6-odbc) is not installed."));
    mKind = kind;
    // The driver makes "DSN=" + name, then appends ";UID=" and ";PWD=" for a login given.
    mDb.setDatabaseName(dsn);
    mDb.setUserName(user.isEmpty() ? QString() : loginValue(user));
    mDb.setPassword(password.isEmpty() ? QString() : loginValue(password));
    if (!mDb.open()) {
        // The error is copied before close(), which may touch the driver's state.
        const QSqlError error = mDb.lastError();
        mDb.close();
        throw failed(error);
    }
    // The server then reads a backslash in a text literal as an ordinary character, as SQLite
    // does. CONCAT keeps the modes the session already has, and the change ends with the session.
    if (kind == DbKind::MySql)
        execute(QStringLiteral("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES')"));
}

void DbConnection::openMemory()
{
    openWith(QStringLiteral(":memory:"), DbKind::SQLite);
}

bool DbConnection::isOpen() const
{
    return mDb.isValid() && mDb.isOpen();
}

// Any statement pointer or query reference obtained before this call is invalid afterwards. On an
// object that never opened SQLite the function table may be null, but then the native map is empty
// and the loop does not reach it.
void DbConnection::forgetStatements()
{
    mStatements.clear();
    forgetRowStatements();
    forgetBlockStatements();
    for (auto& kept : mNativeStatements)
        mSqliteFunctions->sqlite3_finalize(kept.second);
    mNativeStatements.clear();
}

// May be called on a closed object, and both opening paths and the destructor do so. Uncommitted
// work is rolled back, whatever the nesting depth.
void DbConnection::close()
{
    waitRows();
    ++mWrites;
    mRowsFailure.reset();
    // The driver closes its SQLite connection only once no statement of ours is left on it.
    forgetStatements();
    // The handle belongs to Qt's driver and is gone after mDb.close(), so the borrowed pointer is
    // dropped beforehand.
    mSqlite = nullptr;
    mColumns.clear();
    if (isOpen()) {
        // One rollback of the outer transaction also ends the savepoints inside it, so the depth
        // can simply go to 0 below.
        if (mDepth > 0)
            mDb.rollback();
        mDb.close();
    }
    mDepth = 0;
    mLastInsertId = -1;
}

// Gives the file's path, ":memory:" or the data source's name, depending on how the object was
// opened. visitRowsInParts relies on this to decide whether there is a file that further
// connections can open.
QString DbConnection::databaseName() const
{
    return mDb.isValid() ? mDb.databaseName() : QString();
}

// The exact SQL text is the key, so statements profit only when their values come as parameters.
// The returned reference lasts until the kept statements are dropped.
QSqlQuery& DbConnection::prepared(const QString& sql)
{
    auto found = mStatements.find(sql);
    if (found != mStatements.end())
        return found->second;
    // At 64 entries the whole map is emptied rather than one entry picked. The statement asked for
    // is then prepared into the empty map, so the size stays within the limit.
    if (mStatements.size() >= kKeptStatements)
        mStatements.clear();
    QSqlQuery query(mDb);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failed(query.lastError());
    return mStatements.emplace(sql, std::move(query)).first->second;
}

// Runs one statement that may write and returns the number of rows changed. The new row's id is
// left in mLastInsertId, with -1 for none or unknown. Reading methods do not raise mWrites, so a
// statement that writes belongs here and not in read().
int64_t DbConnection::execute(const QString& sql, const QVariantList& values)
{
    waitRows();
    ++mWrites; // before the statement runs: it may write before it fails
    mLastSqlState.clear();
    if (!isOpen())
        throw AppError(kDbErrorNumber, QStringLiteral("The database is not open."));
    // Column descriptions and kept statements were made for the old table layout. They go before
    // the statement runs, so nothing stale is left even if it fails halfway, and an open statement
    // cannot block a DROP.
    if (changesColumns(sql)) {
        mColumns.clear();
        forgetStatements();
    }
    if (mSqlite)
        return executeNative(sql, values);
    QSqlQuery& query = prepared(sql);
    bindAll(query, values, mKind == DbKind::MySql && mDriver == QLatin1String("QODBC"));
    if (!query.exec()) {
        // finish() makes the kept query ready for its next use and can reset its error, so the
        // error is copied first.
        const QSqlError error = query.lastError();
        query.finish();
        throw failed(error);
    }
    const int64_t changed = query.numRowsAffected();
    // Only SQLite's driver can tell the new row's id (Qt's ODBC driver warns that it cannot).
    const QVariant id = mDriver == QLatin1String("QSQLITE") ? query.lastInsertId() : QVariant();
    mLastInsertId = id.isValid() && !id.isNull() ? id.toLongLong() : -1;
    query.finish();
    return changed;
}

// Gives the kept statement for the text, or compiles it. A text of blanks or comments alone
// compiles to a null statement without an error, so callers must test the result.
sqlite3_stmt* DbConnection::nativePrepared(const QString& sql)
{
    auto found = mNativeStatements.find(sql);
    if (found != mNativeStatements.end())
        return found->second;
    // The statements are finalized together when the limit is reached, so a pointer from an
    // earlier call must not be used after this one.
    if (mNativeStatements.size() >= kKeptStatements)
        forgetStatements();
    const SqliteFunctions& f = *mSqliteFunctions;
    sqlite3_stmt* statement = nullptr;
    const void* tail = nullptr;
    const int result
        = f.sqlite3_prepare16_v2(mSqlite, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &statement, &tail);
    if (result != SQLITE_OK) {
        f.sqlite3_finalize(statement);
        throw failed(sqliteError(f, mSqlite, "Unable to execute statement", QSqlError::StatementError, result));
    }
    // SQLite compiles up to the end of the first statement and points `tail` at the rest. "DELETE
    // FROM a; " leaves only a blank and passes, while "DELETE FROM a; DELETE FROM b" is refused
    // instead of having its second half silently dropped.
    if (tail && !QString(reinterpret_cast<const QChar*>(tail)).trimmed().isEmpty()) {
        f.sqlite3_finalize(statement);
        throw failed(sqliteError(
            f, mSqlite, "Unable to execute multiple statements at a time", QSqlError::StatementError, SQLITE_MISUSE));
    }
    return mNativeStatements.emplace(sql, statement).first->second;
}

// Runs a kept statement with a single step. That carries out a writing statement in full, and any
// rows a query would give are not handed on.
int64_t DbConnection::executeNative(const QString& sql, const QVariantList& values)
{
    const SqliteFunctions& f = *mSqliteFunctions;
    sqlite3_stmt* statement = nativePrepared(sql);
    if (!statement) // a text without a statement
        throw failed(sqliteError(f, mSqlite, "Unable to fetch row", QSqlError::ConnectionError, SQLITE_MISUSE));
    // SQLite would treat a missing value as null, so a difference in the counts is caught before
    // anything runs.
    if (f.sqlite3_bind_parameter_count(statement) != values.size())
        throw failed(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
    // Whatever happens, the statement is left reset and holding no value of this call.
    struct Reset {
        const SqliteFunctions& f;
        sqlite3_stmt* statement;
        ~Reset()
        {
            // Bound texts and blobs may point into the caller's list, which can be gone after this
            // call while the statement lives on in the map. An exception thrown below is already
            // built when this runs, so it still carries the right error text.
            f.sqlite3_reset(statement);
            f.sqlite3_clear_bindings(statement);
        }
    } reset { f, statement };
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers its parameters from 1, so the value at index 0 goes to position 1.
        const int bound = bindValue(f, statement, i + 1, values.at(i));
        if (bound != SQLITE_OK)
            throw failed(sqliteError(f, mSqlite, "Unable to bind parameters", QSqlError::StatementError, bound));
    }
    int result = f.sqlite3_step(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        // A general error or a broken constraint tells its own code when the statement is reset.
        if (result == SQLITE_ERROR || result == SQLITE_CONSTRAINT)
            result = f.sqlite3_reset(statement);
        throw failed(sqliteError(f, mSqlite, "Unable to fetch row", QSqlError::ConnectionError, result));
    }
    // SQLite keeps this id for the connection and reports 0 before the first insert, which becomes
    // -1 here. The count of changed rows is likewise kept by the connection and refers to the
    // latest INSERT, UPDATE or DELETE.
    const int64_t id = f.sqlite3_last_insert_rowid(mSqlite);
    mLastInsertId = id != 0 ? id : -1;
    return f.sqlite3_changes(mSqlite);
}

// Prepares a query of its own, not a kept one, because the reader takes it over and may live on
// while other statements run. It goes through Qt even when the native handle is there, and it does
// not raise mWrites.
DbReader DbConnection::read(const QString& sql, const QVariantList& values)
{
    waitRows();
    mLastSqlState.clear();
    if (!isOpen())
        throw AppError(kDbErrorNumber, QStringLiteral("The database is not open."));
    QSqlQuery query(mDb);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failed(query.lastError());
    bindAll(query, values, mKind == DbKind::MySql && mDriver == QLatin1String("QODBC"));
    if (!query.exec())
        throw failed(query.lastError());
    return DbReader(std::move(query));
}

// A row has one of two sources: the current row of a stepped statement, as in readNatively, or the
// arguments SQLite passed to a function, as in visitRow. The accessors choose by whether
// mStatement is set.
int DbNativeRow::columns() const
{
    return mStatement ? mF.sqlite3_column_count(mStatement) : mCount;
}

// The cast relies on the values of Kind being SQLite's own type codes. Ask for the kind before
// reading the value as another type, since SQLite may convert a value in place and its type is
// then no longer reliable.
DbNativeRow::Kind DbNativeRow::kind(int column) const
{
    return Kind(mStatement ? mF.sqlite3_column_type(mStatement, column) : mF.sqlite3_value_type(mValues[column]));
}

int64_t DbNativeRow::whole(int column) const
{
    return mStatement ? mF.sqlite3_column_int64(mStatement, column) : mF.sqlite3_value_int64(mValues[column]);
}

double DbNativeRow::real(int column) const
{
    return mStatement ? mF.sqlite3_column_double(mStatement, column) : mF.sqlite3_value_double(mValues[column]);
}

// The view points into SQLite's memory and ends with the current row at the latest, so a handler
// that wants to keep the text must copy it. SQL null gives a null view.
QStringView DbNativeRow::text(int column) const
{
    const void* data = nullptr;
    int bytes = 0;
    if (mStatement) {
        // The text is fetched before its size because this call does any conversion to UTF-16, and
        // the size then describes the converted text. The other order could measure a different
        // form.
        data = mF.sqlite3_column_text16(mStatement, column);
        bytes = mF.sqlite3_column_bytes16(mStatement, column);
    } else {
        data = mF.sqlite3_value_text16(mValues[column]);
        bytes = mF.sqlite3_value_bytes16(mValues[column]);
    }
    // SQLite counts bytes and the view counts UTF-16 units, so 4 bytes make a view of 2.
    return data ? QStringView(static_cast<const char16_t*>(data), bytes / qsizetype(sizeof(char16_t))) : QStringView();
}

QByteArrayView DbNativeRow::utf8(int column) const
{
    const unsigned char* data = nullptr;
    int size = 0;
    if (mStatement) {
        data = mF.sqlite3_column_text(mStatement, column);
        size = mF.sqlite3_column_bytes(mStatement, column);
    } else {
        data = mF.sqlite3_value_text(mValues[column]);
        size = mF.sqlite3_value_bytes(mValues[column]);
    }
    return data ? QByteArrayView(reinterpret_cast<const char*>(data), size) : QByteArrayView();
}

// SQLite gives no pointer for a blob of length zero, so an empty blob and a null both come out as
// a null view. kind() tells them apart.
QByteArrayView DbNativeRow::bytes(int column) const
{
    const void* data = nullptr;
    int size = 0;
    if (mStatement) {
        data = mF.sqlite3_column_blob(mStatement, column);
        size = mF.sqlite3_column_bytes(mStatement, column);
    } else {
        data = mF.sqlite3_value_blob(mValues[column]);
        size = mF.sqlite3_value_bytes(mValues[column]);
    }
    return data ? QByteArrayView(static_cast<const char*>(data), size) : QByteArrayView();
}

// Copies the value out, so unlike the views it may outlive the row. A null comes back as a null
// variant of text type.
QVariant DbNativeRow::value(int column) const
{
    switch (kind(column)) {
    case Whole:
        return QVariant(qlonglong(whole(column)));
    case Real:
        return QVariant(real(column));
    case Text:
        return QVariant(text(column).toString());
    case Bytes:
        return QVariant(bytes(column).toByteArray());
    case Null:
        break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

// Returns false before any row is handed over when there is no direct SQLite handle, so the caller
// can fall back on read(). Otherwise `row` runs once for each row on this thread, and an exception
// it throws passes through after the statement is finalized.
bool DbConnection::readNatively(
    const QString& sql, const QVariantList& values, const std::function<void(const DbNativeRow& row)>& row)
{
    waitRows();
    mLastSqlState.clear();
    if (!isOpen())
        throw AppError(kDbErrorNumber, QStringLiteral("The database is not open."));
    if (!mSqlite)
        return false;
    const SqliteFunctions& f = *mSqliteFunctions;
    // A statement of its own, finalized at the end whatever happens: `row` may run others.
    sqlite3_stmt* statement = nullptr;
    const void* tail = nullptr;
    const int prepared
        = f.sqlite3_prepare16_v2(mSqlite, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &statement, &tail);
    struct Finalize {
        const SqliteFunctions& f;
        // Held by reference, so the destructor sees the pointer whatever the prepare call left in
        // it. Finalizing a null pointer does nothing.
        sqlite3_stmt*& statement;
        ~Finalize() { f.sqlite3_finalize(statement); }
    } finalize { f, statement };
    if (prepared != SQLITE_OK)
        throw failed(sqliteError(f, mSqlite, "Unable to execute statement", QSqlError::StatementError, prepared));
    if (!statement)
        throw failed(sqliteError(f, mSqlite, "Unable to fetch row", QSqlError::ConnectionError, SQLITE_MISUSE));
    if (f.sqlite3_bind_parameter_count(statement) != values.size())
        throw failed(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
    for (int i = 0; i < values.size(); ++i) {
        const int bound = bindValue(f, statement, i + 1, values.at(i));
        if (bound != SQLITE_OK)
            throw failed(sqliteError(f, mSqlite, "Unable to bind parameters", QSqlError::StatementError, bound));
    }
    // The same object is handed over for every row and shows whichever row the statement stands
    // on, so the handler must not keep it.
    const DbNativeRow current(f, statement);
    for (;;) {
        const int result = f.sqlite3_step(statement);
        if (result == SQLITE_DONE)
            return true;
        // Resetting after a general error yields the more exact code. The statement is not stepped
        // again, so nothing is lost by it.
        if (result != SQLITE_ROW)
            throw failed(sqliteError(f, mSqlite, "Unable to fetch row", QSqlError::ConnectionError,
                result == SQLITE_ERROR ? f.sqlite3_reset(statement) : result));
        row(current);
    }
}

namespace {

// What a visit of a table's rows hands SQLite's function: the row handler and how the visit went.
struct RowVisit {
    RowVisit(const SqliteFunctions& functions, std::function<void(const DbNativeRow& row)> handler)
        : f(functions)
        , row(std::move(handler))
    {
    }
    const SqliteFunctions& f;
    std::function<void(const DbNativeRow& row)> row;
    // Rowids may be negative or 0, so no value of lastRowid could mean that no row has come yet.
    bool started = false;
    int64_t lastRowid = 0;
    bool outOfOrder = false;
    // Carries the handler's exception past SQLite's C code, and from a part's thread to the
    // calling one, where it is thrown again.
    std::exception_ptr failure;
};

// The name is used both for registering the function and in the statement's text, and the two must
// agree.
const char* const kVisitFunction = "quorvex_visit_row";

// The visit SQLite is running on this thread, for the function it calls on each row (which
// reaches SQLite's interface only through the visit's own table of its functions); set by
// visitOn for as long as it runs.
thread_local RowVisit* tVisit = nullptr;

// A statement that gives no row, run on the connection: SQLite's result.
int runOn(const SqliteFunctions& f, sqlite3* db, const char16_t* sql)
{
    sqlite3_stmt* statement = nullptr;
    int result = f.sqlite3_prepare16_v2(db, sql, -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        result = f.sqlite3_step(statement);
        // A row counts as success too, and its content is ignored.
        if (result == SQLITE_DONE || result == SQLITE_ROW)
            result = SQLITE_OK;
    }
    f.sqlite3_finalize(statement);
    return result;
}

// The statement of a visit: a count of no rows whose condition calls the function on each row
// of a scan of the table itself (no index), in rowid order; with a range, the rows whose rowid
// is from ?1 to ?2.
QString visitStatement(const QString& quotedTable, const QStringList& columns, bool range)
{
    // With a range, table t and column a this gives: SELECT count(*) FROM t NOT INDEXED WHERE
    // rowid BETWEEN ?1 AND ?2 AND quorvex_visit_row(rowid, a). The columns go in as SQL text, so a
    // name that needs quotes must come quoted.
    QString sql = QLatin1String("SELECT count(*) FROM ") + quotedTable + QLatin1String(" NOT INDEXED WHERE ");
    if (range)
        sql += QLatin1String("rowid BETWEEN ?1 AND ?2 AND ");
    sql += QLatin1String(kVisitFunction) + QLatin1String("(rowid");
    for (const QString& column : columns)
        sql += QLatin1String(", ") + column;
    return sql + QLatin1Char(')');
}

// A visit on the connection, its rows handed from the thread that calls it: SQLITE_OK, or the
// failing code with the database's text in `error` (the visit tells a refused row and rows out
// of order itself).
int visitOn(const SqliteFunctions& f, sqlite3* db, const QString& sql, const std::pair<int64_t, int64_t>* range,
    RowVisit& visit, void (*function)(sqlite3_context*, int, sqlite3_value**), QString& error)
{
    const auto text = [&] { error = QString(reinterpret_cast<const QChar*>(f.sqlite3_errmsg16(db))); };
    struct Current {
        RowVisit* before;
        explicit Current(RowVisit* visit)
            : before(std::exchange(tVisit, visit))
        {
        }
        // Puts back the earlier pointer instead of null, so a visit started from inside a handler
        // leaves the outer one's pointer intact.
        ~Current() { tVisit = before; }
    } current(&visit);
    // The -1 allows any number of arguments, as tables differ in their columns. SQLITE_DIRECTONLY
    // keeps views and triggers stored in the database from calling the function.
    int result = f.sqlite3_create_function_v2(
        db, kVisitFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &visit, function, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        text();
        return result;
    }
    sqlite3_stmt* statement = nullptr;
    result = f.sqlite3_prepare16_v2(db, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &statement, nullptr);
    // The text holds ?1 and ?2 only when a range was asked for, so the caller must pass a range
    // exactly when the statement was built with one.
    if (result == SQLITE_OK && range) {
        f.sqlite3_bind_int64(statement, 1, range->first);
        f.sqlite3_bind_int64(statement, 2, range->second);
    }
    if (result == SQLITE_OK) {
        // The handler calls happen inside the first step, because the count can be given only
        // after the whole scan. The one row that follows holds the count and is ignored.
        while ((result = f.sqlite3_step(statement)) == SQLITE_ROW) { }
        if (result == SQLITE_DONE)
            result = SQLITE_OK;
        else
            result = f.sqlite3_reset(statement);
    }
    if (result != SQLITE_OK)
        text();
    f.sqlite3_finalize(statement);
    // Takes the function off the connection again, as it was registered with a pointer to a visit
    // that is about to end. The statement is finalized first, because SQLite refuses to change a
    // function while statements are running.
    f.sqlite3_create_function_v2(
        db, kVisitFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr, nullptr, nullptr, nullptr);
    return result;
}

// A connection of a part of a visit, closed with the object.
struct PartConnection {
    const SqliteFunctions& f;
    sqlite3* db = nullptr;
    ~PartConnection()
    {
        // SQLite usually hands out a handle even when opening fails, and that one must be closed
        // as well. For this reason the pointer is tested and not the result of the opening.
        if (db)
            f.sqlite3_close_v2(db);
    }
};

} // namespace

// The rowid first, then the columns' values.
void DbConnection::visitRow(sqlite3_context* context, int count, sqlite3_value** values)
{
    RowVisit* const visit = tVisit;
    const SqliteFunctions& f = visit->f;
    const int64_t rowid = f.sqlite3_value_int64(values[0]);
    // Rowids must rise strictly: after 5, both 5 and 3 end the visit. This can happen when a table
    // has an ordinary column named rowid, whose values come in any order.
    if (visit->started && rowid <= visit->lastRowid) {
        visit->outOfOrder = true;
        f.sqlite3_result_error(context, "rows out of order", -1);
        return;
    }
    visit->started = true;
    visit->lastRowid = rowid;
    // A C++ exception must not travel through SQLite's C frames. It is stored instead, and the SQL
    // error set below makes SQLite stop the scan.
    try {
        visit->row(DbNativeRow(f, values + 1, count - 1));
    } catch (...) {
        visit->failure = std::current_exception();
        f.sqlite3_result_error(context, "the row was refused", -1);
        return;
    }
    // Zero makes the condition false, so the row is not counted and SQLite goes on to the next
    // one.
    f.sqlite3_result_int(context, 0);
}

// The whole table as one part on the calling thread: a limit of one part keeps the other method
// from trying to split, so the 0 rows per part is never divided by. Its false result has the same
// two meanings as there.
bool DbConnection::visitRowsNatively(
    const QString& table, const QStringList& columns, const std::function<void(const DbNativeRow& row)>& row)
{
    return visitRowsInParts(
        table, columns, 0, 1, [](int) {}, [&](int, const DbNativeRow& values) { row(values); });
}

// Calls `start` once with the number of parts, then `row` for the rows. Part 0 runs on the calling
// thread and the others on threads of their own, so `row` must bear parallel calls for different
// parts. Rowids rise within a part and from part to part. False means either no native handle,
// with nothing handed over, or rows out of order, in which case rows already received must be
// discarded.
bool DbConnection::visitRowsInParts(const QString& table, const QStringList& columns, int64_t rowsPerPart,
    int mostParts, const std::function<void(int parts)>& start,
    const std::function<void(int part, const DbNativeRow& row)>& row)
{
    waitRows();
    mLastSqlState.clear();
    if (!isOpen())
        throw AppError(kDbErrorNumber, QStringLiteral("The database is not open."));
    if (!mSqlite)
        return false;
    const SqliteFunctions& f = *mSqliteFunctions;
    const QString quoted = quote(table);

    // Parts only on a file that no transaction of this connection is writing and whose other
    // connections cannot commit meanwhile (not in WAL mode): the parts' connections then read
    // what this one reads, and this one holds the file's shared lock from the first part's
    // start to the last one's end (a read transaction of its own).
    int parts = 1;
    // An empty range from 0 to -1, which stands when there is a single part and no range is used.
    std::pair<int64_t, int64_t> bounds { 0, -1 };
    bool reading = false;
    const QString path = databaseName();
    if (mostParts > 1 && rowsPerPart > 0 && f.sqlite3_get_autocommit(mSqlite) && path != QLatin1String(":memory:")
        && QFileInfo(path).isFile()) {
        sqlite3_stmt* mode = nullptr;
        // Taken as WAL until the answer says otherwise, so a mode that cannot be read leads to one
        // part.
        bool wal = true;
        if (f.sqlite3_prepare16_v2(mSqlite, u"PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK
            && f.sqlite3_step(mode) == SQLITE_ROW)
            wal = QString(reinterpret_cast<const QChar*>(f.sqlite3_column_text16(mode, 0)))
                      .compare(QLatin1String("wal"), Qt::CaseInsensitive)
                == 0;
        f.sqlite3_finalize(mode);
        // A plain BEGIN takes no lock yet. The query for the smallest rowid below is the first
        // read and takes the shared lock, which then stays until the COMMIT.
        if (!wal && runOn(f, mSqlite, u"BEGIN") == SQLITE_OK) {
            reading = true;
            // Each end by a query of its own: SQLite finds one end at once, both only by a scan.
            const auto end = [&](const char* which) -> std::optional<int64_t> {
                const QString sql
                    = QLatin1String("SELECT ") + QLatin1String(which) + QLatin1String("(rowid) FROM ") + quoted;
                sqlite3_stmt* statement = nullptr;
                std::optional<int64_t> value;
                // An empty table gives one row holding null, which is left as no value and so
                // keeps the visit in one part.
                if (f.sqlite3_prepare16_v2(mSqlite, sql.utf16(), -1, &statement, nullptr) == SQLITE_OK
                    && f.sqlite3_step(statement) == SQLITE_ROW && f.sqlite3_column_type(statement, 0) != SQLITE_NULL)
                    value = f.sqlite3_column_int64(statement, 0);
                f.sqlite3_finalize(statement);
                return value;
            };
            const std::optional<int64_t> low = end("min");
            const std::optional<int64_t> high = end("max");
            if (low && high) {
                bounds = { *low, *high };
                // Gaps between rowids count as rows, so this is an upper estimate. Rowids 1 to
                // 1000 with 300 rows per part give 1000 / 300 = 3 parts, and 1 to 150 give 0,
                // which is raised to 1.
                const int64_t rows = bounds.second - bounds.first + 1;
                parts = int(std::clamp<int64_t>(rows / rowsPerPart, 1, mostParts));
            }
        }
    }
    struct EndReading {
        const SqliteFunctions& f;
        sqlite3* db;
        bool& reading;
        // Runs on return and on exceptions alike. The part connections are declared later and so
        // are closed before this COMMIT gives up the lock that protects them from changes.
        ~EndReading()
        {
            if (reading)
                runOn(f, db, u"COMMIT");
        }
    } endReading { f, mSqlite, reading };

    // The parts' connections, opened before any row is handed over: one that cannot be opened
    // leaves one part.
    std::vector<std::unique_ptr<PartConnection>> connections;
    const QByteArray file = path.toUtf8();
    for (int p = 1; p < parts; ++p) {
        // The temporary is copied while its db is still null, so its destructor closes nothing.
        auto c = std::make_unique<PartConnection>(PartConnection { f });
        // SQLite's own locking for the connection is left off because only one thread uses it
        // while rows are read.
        if (f.sqlite3_open_v2(file.constData(), &c->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK) {
            // A failed opening drops the connections made so far. The visit then runs over the
            // whole table on this connection alone.
            connections.clear();
            parts = 1;
            break;
        }
        f.sqlite3_busy_timeout(c->db, 5000);
        runOn(f, c->db, u"PRAGMA cache_size = -256"); // a scan reads each page once
        connections.push_back(std::move(c));
    }

    // The number of parts is final here, so the caller can set up its storage for each part before
    // the first row arrives.
    start(parts);
    const QString sql = visitStatement(quoted, columns, parts > 1);
    std::vector<std::pair<int64_t, int64_t>> ranges;
    const int64_t span = bounds.second - bounds.first + 1;
    // Each range ends one before the next begins, so no rowid is missed or read twice. Bounds 1 to
    // 1000 in 3 parts give 1 to 333, 334 to 666 and 667 to 1000.
    for (int p = 0; p < parts; ++p)
        ranges.emplace_back(bounds.first + span * p / parts, bounds.first + span * (p + 1) / parts - 1);
    std::vector<std::unique_ptr<RowVisit>> visits;
    // Both lists get their full size before the threads start, so each thread writes to its own
    // element and nothing is moved in memory meanwhile.
    std::vector<int> results(static_cast<size_t>(parts), SQLITE_OK);
    std::vector<QString> errors(static_cast<size_t>(parts));
    for (int p = 0; p < parts; ++p)
        visits.push_back(std::make_unique<RowVisit>(f, [&row, p](const DbNativeRow& values) { row(p, values); }));
    {
        std::vector<std::thread> threads;
        for (int p = 1; p < parts; ++p)
            threads.emplace_back([&, p] {
                results[size_t(p)] = visitOn(f, connections[size_t(p - 1)]->db, sql, &ranges[size_t(p)],
                    *visits[size_t(p)], visitRow, errors[size_t(p)]);
            });
        // This part runs on the calling thread and the object's own connection. A handler's
        // exception is stored by visitRow and not thrown here, so the joins below are still
        // reached.
        results[0] = visitOn(f, mSqlite, sql, parts > 1 ? &ranges[0] : nullptr, *visits[0], visitRow, errors[0]);
        for (std::thread& t : threads)
            t.join();
    }
    // The handlers' exceptions are looked at first, across the parts. A refused row also leaves a
    // failing SQLite code, and reporting that would hide the real cause.
    for (int p = 0; p < parts; ++p) {
        const RowVisit& visit = *visits[size_t(p)];
        if (visit.failure)
            std::rethrow_exception(visit.failure);
    }
    for (int p = 0; p < parts; ++p) {
        // Tested before the result because rows out of order end the statement with an error code
        // as well, and this case is meant as an answer and not as a failure.
        if (visits[size_t(p)]->outOfOrder)
            return false;
        if (results[size_t(p)] != SQLITE_OK)
            throw failed(QSqlError(QStringLiteral("Unable to read the rows"), errors[size_t(p)],
                QSqlError::StatementError, QString::number(results[size_t(p)])));
    }
    return true;
}

// In SQLite a column declared INTEGER that alone forms the primary key is another name for the
// rowid. A key of two columns or one declared INT is not.
bool DbConnection::isRowidColumn(const QString& table, const QString& column)
{
    if (mKind != DbKind::SQLite)
        return false;
    DbReader rows = read(QLatin1String("PRAGMA table_info(") + quote(table) + QLatin1Char(')'));
    int keys = 0;
    bool named = false;
    while (rows.next()) {
        // Field 5 is the column's place in the primary key, with 0 for columns outside it. Fields
        // 1 and 2 are the name and the declared type.
        if (rows.value(5).toInt() <= 0)
            continue;
        ++keys;
        // Overwritten by each key column, so it means something only when exactly one was counted,
        // which the return checks.
        named = rows.value(1).toString().compare(column, Qt::CaseInsensitive) == 0
            && rows.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return keys == 1 && named;
}

// Gives a number that callers can compare: an equal mark means no change was noticed since the
// earlier one. It joins this connection's own count of writes with SQLite's count of foreign
// commits. For a data source the second part stays 0, so only this object's writes move the mark.
uint64_t DbConnection::writeMark()
{
    uint64_t version = 0;
    if (isOpen() && mKind == DbKind::SQLite) {
        // SQLite's count of the changes other connections made to the file, read without a
        // statement that would count as a write.
        try {
            const QString sql = QStringLiteral("PRAGMA data_version");
            if (mSqlite) {
                const SqliteFunctions& f = *mSqliteFunctions;
                // Uses the kept statement directly, since execute would raise mWrites and change
                // the mark by asking for it.
                sqlite3_stmt* statement = nativePrepared(sql);
                const int result = statement ? f.sqlite3_step(statement) : SQLITE_MISUSE;
                if (result == SQLITE_ROW)
                    version = uint64_t(f.sqlite3_column_int64(statement, 0));
                // A statement left on its row would keep a read lock on the file, so it is reset
                // before its result is judged.
                if (statement)
                    f.sqlite3_reset(statement);
                if (result != SQLITE_ROW)
                    throw AppError(kDbErrorNumber, QStringLiteral("The database's version cannot be read."));
            } else {
                DbReader rows = read(sql);
                if (rows.next())
                    version = uint64_t(rows.value(0).toLongLong());
            }
        } catch (const AppError&) {
            version = ~uint64_t(0); // unknown: nothing read before is to be trusted
            // Raising the count makes this mark differ from the earlier ones, and the next failing
            // call will differ again.
            ++mWrites;
        }
    }
    // The low 24 bits hold the version and the rest the writes: 3 writes and version 5 give 3 *
    // 16777216 + 5 = 50331653.
    return (mWrites << 24) + (version & 0xFFFFFF);
}

QStringList DbConnection::tables()
{
    waitRows();
    if (!isOpen())
        throw AppError(kDbErrorNumber, QStringLiteral("The database is not open."));
    QStringList names;
    if (mKind == DbKind::SQLite) {
        // In the order they were made, which is the order the stores made them in.
        DbReader rows = read(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        while (rows.next()) {
            const QString name = rows.value(0).toString();
            // SQLite keeps tables of its own under this prefix, such as sqlite_sequence for
            // AUTOINCREMENT keys, and they are not the stores' tables.
            if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                names.append(name);
        }
        return names;
    }
    names = mDb.tables(QSql::Tables);
    // A failed listing can come back as an empty list, so the driver's error is what tells it from
    // a database without tables.
    if (mDb.lastError().isValid())
        throw failed(mDb.lastError());
    return names;
}

// Reads a table's columns once and keeps them under the case-folded name, so Users and USERS share
// one entry. The reference lasts until the descriptions are cleared, by close() or by a CREATE,
// ALTER or DROP run through execute.
const DbConnection::TableColumns& DbConnection::tableColumns(const QString& table)
{
    const QString key = table.toCaseFolded();
    if (auto found = mColumns.find(key); found != mColumns.end())
        return found->second;
    TableColumns columns;
    if (mKind == DbKind::SQLite) {
        DbReader rows = read(QLatin1String("PRAGMA table_info(") + quote(table) + QLatin1Char(')'));
        while (rows.next())
            columns.list.push_back({ rows.value(1).toString(), db_AdoTypeOfDeclared(rows.value(2).toString()) });
    } else {
        // The columns of a query that gives no row: the driver describes them as it describes
        // every result (the ODBC catalogue call of QSqlDatabase::record fails on some drivers).
        DbReader rows = read(QLatin1String("SELECT * FROM ") + quote(table) + QLatin1String(" WHERE 1 = 0"));
        for (int i = 0; i < rows.fieldCount(); ++i)
            columns.list.push_back({ rows.fieldName(i), db_AdoTypeOfField(rows.field(i), mKind) });
    }
    // SQLite answers table_info for an unknown table with no rows and no error, so an empty list
    // is how a missing table shows. Nothing is kept in that case, and a table made later will be
    // found.
    if (columns.list.empty())
        throw AppError(kDbErrorNumber, QLatin1String("The database has no table ") + table + QLatin1Char('.'));
    for (int i = int(columns.list.size()) - 1; i >= 0; --i) // the first of two equal names wins
        columns.index.insert(columns.list[size_t(i)].name.toCaseFolded(), i);
    return mColumns.emplace(key, std::move(columns)).first->second;
}

const std::vector<DbColumn>& DbConnection::columns(const QString& table)
{
    return tableColumns(table).list;
}

// Gives null for an unknown column, while an unknown table throws. The pointer leads into the kept
// descriptions and lasts as long as they do.
const DbColumn* DbConnection::column(const QString& table, const QString& name)
{
    const TableColumns& columns = tableColumns(table);
    const int position = columns.index.value(name.toCaseFolded(), -1);
    return position < 0 ? nullptr : &columns.list[size_t(position)];
}

// Besides quoting the names it replaces each value by one converted for its column's type. A
// failure midway leaves the list half converted, which is why callers pass a copy. Names come out
// in the database's own spelling, not the caller's.
QStringList DbConnection::quotedNames(const QString& table, const QStringList& names, QVariantList& values)
{
    if (names.size() != values.size())
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("Each field needs one value."));
    QStringList quoted;
    quoted.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        const DbColumn* c = column(table, names.at(i));
        if (!c)
            throw AppError(3265,
                QLatin1String("The table ") + table + QLatin1String(" has no field ") + names.at(i) + QLatin1Char('.'));
        values[i] = db_ColumnValue(c->type, values.at(i), c->name);
        quoted.append(quote(c->name));
    }
    return quoted;
}

// Returns the id that execute stored for the new row, or -1 when the driver cannot tell it, as
// over ODBC. Two fields a and b give, quotes aside: INSERT INTO t (a, b) VALUES (?, ?).
int64_t DbConnection::insertRow(const QString& table, const QStringList& names, const QVariantList& values)
{
    QVariantList bound = values;
    const QStringList quoted = quotedNames(table, names, bound);
    QString sql = QLatin1String("INSERT INTO ") + quote(table);
    // An empty pair of brackets is not valid everywhere, so a row without given fields asks for
    // the columns' defaults.
    if (quoted.isEmpty()) {
        sql += QLatin1String(" DEFAULT VALUES");
    } else {
        sql += QLatin1String(" (") + quoted.join(QLatin1String(", ")) + QLatin1String(") VALUES (");
        for (int i = 0; i < quoted.size(); ++i)
            sql += i == 0 ? QLatin1String("?") : QLatin1String(", ?");
        sql += QLatin1Char(')');
    }
    execute(sql, bound);
    return mLastInsertId;
}

// Returns the number of rows changed. With no fields to set it returns 0 without running anything,
// since an UPDATE needs at least one assignment.
int64_t DbConnection::updateRows(const QString& table, const QStringList& names, const QVariantList& values,
    const QString& keyColumn, const QVariant& key)
{
    QVariantList bound = values;
    const QStringList quoted = quotedNames(table, names, bound);
    if (quoted.isEmpty())
        return 0;
    QStringList keyName { keyColumn };
    QVariantList keyValue { key };
    // The key takes the same path as the fields, so it is checked against the table and converted
    // to its column's type before it is compared.
    const QString quotedKey = quotedNames(table, keyName, keyValue).constFirst();
    QString sql = QLatin1String("UPDATE ") + quote(table) + QLatin1String(" SET ");
    for (int i = 0; i < quoted.size(); ++i)
        sql += (i == 0 ? QString() : QStringLiteral(", ")) + quoted.at(i) + QLatin1String(" = ?");
    sql += QLatin1String(" WHERE ") + quotedKey + QLatin1String(" = ?");
    // The key's question mark is the last in the text, so its value must come last in the list.
    bound.append(keyValue.constFirst());
    return execute(sql, bound);
}

// Builds one CREATE TABLE text in SQLite's types and runs it through execute, which also drops the
// kept column descriptions and statements.
void DbConnection::createTable(const TableDefinition& table, const QString& autoIncrementKey)
{
    if (table.Columns.isEmpty())
        throw AppError(Rt::ErrInvalidCall, QLatin1String("The table ") + table.Name + QLatin1String(" has no column."));
    QStringList columns;
    for (const ColumnDefinition& c : table.Columns) {
        QString type;
        // tableColumns later derives a column's type from the word declared here, by
        // db_AdoTypeOfDeclared, so a change to these words has to be matched there.
        switch (c.Type) {
        case AdoType::SmallInt:
        case AdoType::Integer:
        case AdoType::Boolean:
        case AdoType::BigInt:
            type = QStringLiteral("INTEGER");
            break;
        case AdoType::Single:
        case AdoType::Double:
            type = QStringLiteral("REAL");
            break;
        case AdoType::Numeric:
            type = QStringLiteral("NUMERIC");
            break;
        case AdoType::LongVarWChar:
            type = QStringLiteral("TEXT");
            break;
        case AdoType::LongVarBinary:
            type = QStringLiteral("BLOB");
            break;
        case AdoType::Date:
        case AdoType::DBTimeStamp:
            type = QStringLiteral("DATETIME");
            break;
        default:
            type = c.DefinedSize ? QLatin1String("VARCHAR(") + QString::number(*c.DefinedSize) + QLatin1Char(')')
                                 : QStringLiteral("VARCHAR");
            break;
        }
        QString column = quote(c.Name) + QLatin1Char(' ') + type;
        if (!autoIncrementKey.isEmpty() && c.Name.compare(autoIncrementKey, Qt::CaseInsensitive) == 0) {
            // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY.
            // Its integers hold 64 bits, so a BigInt key fits as well.
            if (c.Type != AdoType::Integer && c.Type != AdoType::BigInt)
                throw AppError(
                    Rt::ErrInvalidCall, QLatin1String("The key ") + c.Name + QLatin1String(" is no whole number."));
            // Replaces the text built above, and NOT NULL is left off because such a key gets a
            // number when none is given.
            column = quote(c.Name) + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else if (!c.Nullable) {
            column += QLatin1String(" NOT NULL");
        }
        columns.append(column);
    }
    execute(QLatin1String("CREATE TABLE ") + quote(table.Name) + QLatin1String(" (") + columns.join(QLatin1String(", "))
        + QLatin1Char(')'));
}

// The first level is a real transaction and deeper ones are savepoints named by the depth before
// the call. Three calls in a row give a transaction, then quorvex_1, then quorvex_2. The depth
// rises only after success, so a failed begin needs no rollback.
void DbConnection::begin()
{
    waitRows();
    mLastSqlState.clear();
    if (!isOpen())
        throw AppError(kDbErrorNumber, QStringLiteral("The database is not open."));
    if (mDepth == 0) {
        if (!mDb.transaction())
            throw failed(mDb.lastError());
    } else {
        execute(QLatin1String("SAVEPOINT quorvex_") + QString::number(mDepth));
    }
    ++mDepth;
}

// Ends the innermost level. At depth 2 it releases quorvex_1, the savepoint begin made at depth 1,
// and the data reaches the file only when depth 1 is committed. On failure the depth is unchanged,
// so the caller can still roll back.
void DbConnection::commit()
{
    waitRows();
    ++mWrites;
    if (mDepth == 1) {
        if (!mDb.commit())
            throw failed(mDb.lastError());
    } else {
        execute(QLatin1String("RELEASE SAVEPOINT quorvex_") + QString::number(mDepth - 1));
    }
    --mDepth;
}

// Undoes the innermost level only: at depth 3 it goes back to quorvex_2 and leaves the work of the
// two outer levels in place.
void DbConnection::rollback()
{
    waitRows();
    // Data read inside the level may no longer exist, so a rollback counts as a write for
    // writeMark.
    ++mWrites;
    // The level ends whether or not the database accepts the rollback.
    const int level = mDepth--;
    if (level == 1) {
        forgetStatements(); // no statement of the transaction stays pending
        if (!mDb.rollback())
            throw failed(mDb.lastError());
    } else {
        const QString name = QLatin1String("quorvex_") + QString::number(level - 1);
        ++mDepth; // execute runs inside the level still
        try {
            execute(QLatin1String("ROLLBACK TO SAVEPOINT ") + name);
            // Rolling back to a savepoint undoes its changes but keeps the savepoint itself open,
            // so it has to be released as well.
            execute(QLatin1String("RELEASE SAVEPOINT ") + name);
        } catch (...) {
            // Restores the lowered depth when either statement fails, so the count matches the
            // rule above for failures too.
            --mDepth;
            throw;
        }
        --mDepth;
    }
}
