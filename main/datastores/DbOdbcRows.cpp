// Rows of one statement handed to an ODBC driver in one execution: each placeholder bound to the
// column of its values (column-wise array binding), on a statement of the connection Qt's ODBC
// driver opened, so that the rows run in the connection's transaction and savepoints.
#include "appenv/OdbcLibrary.h"
#include "datastores/DbConnection.h"
#include "datastores/DbErrors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QStringEncoder>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// Statements of row groups kept per connection (a store uses one or two texts over and over).
constexpr size_t kKeptRowStatements = 8;
// The most bytes one placeholder's values take together (each row takes the widest one's room):
// beyond it the rows go through Qt's binding.
constexpr size_t kMostColumnBytes = size_t(32) << 20;

enum class ValueKind { Null, Whole, Real, Text, Bytes };

ValueKind kindOf(const QVariant& value, bool& known)
{
    known = true;
    if (!value.isValid() || value.isNull())
        return ValueKind::Null;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return ValueKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Real;
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull() ? ValueKind::Null : ValueKind::Text;
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull() ? ValueKind::Null : ValueKind::Bytes;
    default:
        known = false; // dates, truth values and the like go through Qt's binding
        return ValueKind::Null;
    }
}

// One placeholder's values: the contiguous buffer of `stride` bytes per row and each row's
// length or SQL_NULL_DATA.
struct BoundColumn {
    ValueKind kind = ValueKind::Null;
    SQLLEN stride = 0;
    std::vector<char> data;
    std::vector<SQLLEN> lengths;
};

// The room the text takes as UTF-8 (a character beyond the basic plane is counted as 6 bytes
// instead of 4).
qsizetype utf8Room(const QString& text)
{
    qsizetype room = text.size();
    for (const QChar c : text)
        room += (c.unicode() >= 0x80) + (c.unicode() >= 0x800);
    return room;
}

QString wideText(const SQLWCHAR* text, SQLSMALLINT length)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16");
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

} // namespace

struct DbConnection::OdbcFailure {
    QString state;
    QSqlError error;
};

// Rows bound to their statement: the values' buffers, which stay until the driver ran them.
struct DbConnection::RowsRun {
    std::vector<BoundColumn> columns;
    std::vector<SQLUSMALLINT> statuses;
    SQLULEN processed = 0;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    size_t count = 0;
    SQLRETURN result = SQL_ERROR;
    bool ran = false;

    // Runs the rows (on whichever thread); false when the driver refused them.
    bool run(const OdbcFunctions& f)
    {
        ran = true;
        result = f.SQLExecute(statement);
        if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA)
            return false;
        for (size_t r = 0; r < std::min<size_t>(processed, count); ++r)
            if (statuses[r] == SQL_PARAM_ERROR)
                return false;
        return true;
    }
};

// Rows of statements run in order on the second thread.
struct DbConnection::RowsFlight {
    std::vector<std::shared_ptr<RowsRun>> runs;
    std::thread worker;
};

void DbConnection::forgetRowStatements()
{
    waitRows();
    for (auto& kept : mRowStatements)
        mOdbc->SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(kept.second));
    mRowStatements.clear();
}

bool DbConnection::bindsRows() const
{
    return mDriver == QLatin1String("QODBC") && isOpen();
}

std::shared_ptr<DbConnection::RowsRun> DbConnection::bindRows(
    const QString& sql, size_t count, int width, const RowValue& value)
{
    mLastSqlState.clear();
    if (!bindsRows() || count == 0 || width <= 0)
        return nullptr;
    auto run = std::make_shared<RowsRun>();
    // Each placeholder's kind from its values; a column that mixes kinds, or holds values of
    // other kinds, goes through Qt's binding row by row.
    std::vector<BoundColumn>& columns = run->columns;
    columns.resize(static_cast<size_t>(width));
    // Texts go to a MySQL-kind server as the UTF-8 its connection reads (its driver would
    // otherwise convert every UTF-16 value on its own, which cost more than the server's work);
    // to other servers as UTF-16, which every ODBC driver converts to what its server needs.
    const bool utf8Texts = mKind == DbKind::MySql;
    QStringEncoder utf8(QStringEncoder::Utf8);
    // The column's values as the first look found them, null where the row has none.
    std::vector<const QVariant*> cells(count);
    for (int c = 0; c < width; ++c) {
        BoundColumn& column = columns[size_t(c)];
        qsizetype widest = 0;
        for (size_t r = 0; r < count; ++r) {
            const QVariant& v = value(r, c);
            bool known = false;
            const ValueKind kind = kindOf(v, known);
            if (!known)
                return nullptr;
            cells[r] = kind == ValueKind::Null ? nullptr : &v;
            if (kind == ValueKind::Null)
                continue;
            if (column.kind != ValueKind::Null && column.kind != kind)
                return nullptr;
            column.kind = kind;
            if (kind == ValueKind::Text) {
                const QString& text = *static_cast<const QString*>(v.constData());
                widest = std::max(widest, utf8Texts ? utf8Room(text) : text.size());
            } else if (kind == ValueKind::Bytes)
                widest = std::max(widest, static_cast<const QByteArray*>(v.constData())->size());
        }
        switch (column.kind) {
        case ValueKind::Whole:
            column.stride = sizeof(SQLBIGINT);
            break;
        case ValueKind::Real:
            column.stride = sizeof(SQLDOUBLE);
            break;
        case ValueKind::Text:
        case ValueKind::Null: // nulls alone: bound as texts
            column.stride = SQLLEN(std::max<qsizetype>(widest, 1) * (utf8Texts ? 1 : qsizetype(sizeof(SQLWCHAR))));
            break;
        case ValueKind::Bytes:
            column.stride = SQLLEN(std::max<qsizetype>(widest, 1));
            break;
        }
        if (size_t(column.stride) > kMostColumnBytes / count)
            return nullptr;
        column.data.resize(size_t(column.stride) * count);
        column.lengths.resize(count);
        char* cell = column.data.data();
        for (size_t r = 0; r < count; ++r, cell += column.stride) {
            if (!cells[r]) {
                column.lengths[r] = SQL_NULL_DATA;
                continue;
            }
            const QVariant& v = *cells[r];
            switch (column.kind) {
            case ValueKind::Whole: {
                const SQLBIGINT whole = v.toLongLong();
                std::memcpy(cell, &whole, sizeof whole);
                column.lengths[r] = sizeof whole;
                break;
            }
            case ValueKind::Real: {
                const SQLDOUBLE real = v.toDouble();
                std::memcpy(cell, &real, sizeof real);
                column.lengths[r] = sizeof real;
                break;
            }
            case ValueKind::Text: {
                const QString& text = *static_cast<const QString*>(v.constData());
                if (utf8Texts) {
                    column.lengths[r] = SQLLEN(utf8.appendToBuffer(cell, text) - cell);
                } else {
                    const size_t bytes = size_t(text.size()) * sizeof(SQLWCHAR);
                    std::memcpy(cell, text.utf16(), bytes);
                    column.lengths[r] = SQLLEN(bytes);
                }
                break;
            }
            case ValueKind::Bytes: {
                const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
                std::memcpy(cell, bytes.constData(), size_t(bytes.size()));
                column.lengths[r] = SQLLEN(bytes.size());
                break;
            }
            case ValueKind::Null:
                break;
            }
        }
    }

    if (!mOdbc) {
        try {
            mOdbc = &odbc();
        } catch (const AppError& e) {
            throw AppError(kDbErrorNumber, e.text());
        }
    }
    const OdbcFunctions& f = *mOdbc;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (auto found = mRowStatements.find(sql); found != mRowStatements.end()) {
        statement = static_cast<SQLHSTMT>(found->second);
    } else {
        const QVariant handle = mDb.driver()->handle();
        // Qt's driver hands its connection handle as an SQLHANDLE, which its meta type may name
        // as the plain pointer it is.
        if (!handle.isValid()
            || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
            return nullptr;
        const SQLHDBC connection = *static_cast<const SQLHANDLE*>(handle.constData());
        if (!connection || !SQL_SUCCEEDED(f.SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)))
            return nullptr;
        const std::u16string text(reinterpret_cast<const char16_t*>(sql.utf16()), size_t(sql.size()));
        const SQLRETURN prepared = f.SQLPrepareW(
            statement, reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text.data())), SQLINTEGER(text.size()));
        if (!SQL_SUCCEEDED(prepared)) {
            const OdbcFailure failure = odbcFailure(statement, "Unable to prepare statement");
            f.SQLFreeHandle(SQL_HANDLE_STMT, statement);
            throw failedWith(failure);
        }
        if (mRowStatements.size() >= kKeptRowStatements)
            forgetRowStatements();
        mRowStatements.emplace(sql, statement);
    }

    run->statement = statement;
    run->count = count;
    run->statuses.assign(count, SQL_PARAM_UNUSED);
    f.SQLFreeStmt(statement, SQL_RESET_PARAMS);
    bool bound = SQL_SUCCEEDED(f.SQLSetStmtAttr(
                     statement, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0))
        && SQL_SUCCEEDED(f.SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(count), 0))
        && SQL_SUCCEEDED(f.SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, run->statuses.data(), 0))
        && SQL_SUCCEEDED(f.SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &run->processed, 0));
    for (int c = 0; bound && c < width; ++c) {
        BoundColumn& column = columns[size_t(c)];
        SQLSMALLINT valueType = utf8Texts ? SQL_C_CHAR : SQL_C_WCHAR;
        SQLSMALLINT sqlType = utf8Texts ? SQL_VARCHAR : SQL_WVARCHAR;
        SQLULEN size = SQLULEN(column.stride / (utf8Texts ? 1 : SQLLEN(sizeof(SQLWCHAR))));
        switch (column.kind) {
        case ValueKind::Whole:
            valueType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            size = 0;
            break;
        case ValueKind::Real:
            valueType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            size = 15;
            break;
        case ValueKind::Bytes:
            valueType = SQL_C_BINARY;
            sqlType = SQL_LONGVARBINARY;
            size = SQLULEN(column.stride);
            break;
        case ValueKind::Text:
        case ValueKind::Null:
            if (size > 4000)
                sqlType = utf8Texts ? SQL_LONGVARCHAR : SQL_WLONGVARCHAR;
            break;
        }
        bound = SQL_SUCCEEDED(f.SQLBindParameter(statement, SQLUSMALLINT(c + 1), SQL_PARAM_INPUT, valueType, sqlType,
            size, 0, column.data.data(), column.stride, column.lengths.data()));
    }
    if (!bound) {
        const OdbcFailure failure = odbcFailure(statement, "Unable to bind values");
        forgetRowStatements();
        throw failedWith(failure);
    }
    return run;
}

std::shared_ptr<DbConnection::OdbcFailure> DbConnection::endRows(RowsRun& run)
{
    const OdbcFunctions& f = *mOdbc;
    // A driver that goes on after a refused row tells of it in the row's status alone.
    bool refused = run.ran && !SQL_SUCCEEDED(run.result) && run.result != SQL_NO_DATA;
    for (size_t r = 0; run.ran && !refused && r < std::min<size_t>(run.processed, run.count); ++r)
        refused = run.statuses[r] == SQL_PARAM_ERROR;
    std::shared_ptr<OdbcFailure> failure;
    if (refused)
        failure = std::make_shared<OdbcFailure>(odbcFailure(run.statement, "Unable to execute statement"));
    f.SQLFreeStmt(run.statement, SQL_CLOSE);
    f.SQLFreeStmt(run.statement, SQL_RESET_PARAMS);
    // The status pointers go with this run's buffers.
    f.SQLSetStmtAttr(run.statement, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
    f.SQLSetStmtAttr(run.statement, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    mLastInsertId = -1;
    return failure;
}

bool DbConnection::executeRows(const QString& sql, size_t count, int width, const RowValue& value)
{
    waitRows();
    const std::shared_ptr<RowsRun> run = bindRows(sql, count, width, value);
    if (!run)
        return false;
    run->run(*mOdbc);
    if (const std::shared_ptr<OdbcFailure> failure = endRows(*run)) {
        forgetRowStatements(); // after a lost connection the statement is of no further use
        throw failedWith(*failure);
    }
    return true;
}

bool DbConnection::startRows(const std::vector<Rows>& statements)
{
    waitRows();
    mRowsFailure.reset();
    // Each statement of its own handle, all kept while they run.
    if (mRowStatements.size() + statements.size() > kKeptRowStatements)
        forgetRowStatements();
    auto flight = std::make_shared<RowsFlight>();
    for (const Rows& rows : statements) {
        std::shared_ptr<RowsRun> run = bindRows(rows.sql, rows.count, rows.width, rows.value);
        if (!run) {
            for (const std::shared_ptr<RowsRun>& bound : flight->runs)
                endRows(*bound);
            return false;
        }
        flight->runs.push_back(std::move(run));
    }
    if (flight->runs.empty())
        return false;
    // The second thread makes the calls that run the rows; everything else on the connection
    // waits for it (waitRows).
    const OdbcFunctions* f = mOdbc;
    RowsFlight* flying = flight.get();
    flight->worker = std::thread([f, flying] {
        for (const std::shared_ptr<RowsRun>& run : flying->runs)
            if (!run->run(*f))
                break;
    });
    mRowsFlight = std::move(flight);
    return true;
}

void DbConnection::waitRows()
{
    if (!mRowsFlight)
        return;
    const std::shared_ptr<RowsFlight> flight = std::move(mRowsFlight);
    mRowsFlight.reset();
    flight->worker.join();
    for (const std::shared_ptr<RowsRun>& run : flight->runs) {
        std::shared_ptr<OdbcFailure> failure = endRows(*run);
        if (failure && !mRowsFailure)
            mRowsFailure = std::move(failure);
    }
    if (mRowsFailure)
        forgetRowStatements(); // after a lost connection the statements are of no further use
}

void DbConnection::finishRows()
{
    waitRows();
    if (const std::shared_ptr<OdbcFailure> failure = std::move(mRowsFailure)) {
        mRowsFailure.reset();
        mLastSqlState.clear();
        throw failedWith(*failure);
    }
}

DbConnection::OdbcFailure DbConnection::odbcFailure(void* statement, const char* what)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    OdbcFailure failure;
    const SQLRETURN got = mOdbc->SQLGetDiagRecW(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(statement), 1, state, &native,
        message, SQLSMALLINT(std::size(message)), &length);
    QString text;
    if (SQL_SUCCEEDED(got)) {
        failure.state = wideText(state, 5);
        text = wideText(message, std::min<SQLSMALLINT>(length, SQLSMALLINT(std::size(message) - 1)));
    }
    failure.error = QSqlError(QString::fromLatin1(what), text, QSqlError::StatementError,
        native != 0 ? QString::number(native) : failure.state);
    return failure;
}

AppError DbConnection::failedWith(const OdbcFailure& failure)
{
    // The driver's SQLSTATE, unless it is the general "HY000" and the server's error number tells
    // more (a lost connection is often reported that way).
    const AppError error = failed(failure.error);
    const bool lostByNumber = mLastSqlState.startsWith(QLatin1String("08"));
    if (!lostByNumber && !failure.state.isEmpty() && failure.state != QLatin1String("HY000"))
        mLastSqlState = failure.state;
    else if (mLastSqlState.isEmpty())
        mLastSqlState = failure.state;
    return error;
}
