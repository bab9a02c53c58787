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

void* DbConnection::odbcConnection()
{
    if (!mOdbc) {
        try {
            mOdbc = &odbc();
        } catch (const AppError& e) {
            throw AppError(kDbErrorNumber, e.text());
        }
    }
    const QVariant handle = mDb.driver()->handle();
    // Qt's driver hands its connection handle as an SQLHANDLE, which its meta type may name as
    // the plain pointer it is.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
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

    if (!odbcConnection())
        return nullptr;
    const OdbcFunctions& f = *mOdbc;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (auto found = mRowStatements.find(sql); found != mRowStatements.end()) {
        statement = static_cast<SQLHSTMT>(found->second);
    } else {
        const SQLHDBC connection = odbcConnection();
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
    ++mWrites;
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
    ++mWrites;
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

// ---- Rows read in blocks -----------------------------------------------------------------------

namespace {

// Statements read in blocks kept per connection between two reads of the same text.
constexpr size_t kKeptBlockStatements = 8;

enum class CellKind { Whole, Real, Text, Bytes };

// A result column bound to its block: `stride` bytes per row and each row's length or
// SQL_NULL_DATA, with the column as the driver described it.
struct BlockColumn {
    CellKind kind = CellKind::Text;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLLEN stride = 0;
    std::vector<char> data;
    std::vector<SQLLEN> lengths;
};

// The kind a column's values are read as; none for the kinds QtSql reads its own way (dates,
// exact decimals, truth values).
std::optional<CellKind> cellKind(SQLSMALLINT type)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return CellKind::Whole;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return CellKind::Real;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return CellKind::Text;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return CellKind::Bytes;
    default:
        return std::nullopt;
    }
}

// Puts the value into its placeholder's buffer, bound as executeRows binds a row's. A
// placeholder bound before (`wasBound`) to a buffer of the same kind with room for the value
// keeps its binding: only the value and its length change.
bool bindValue(const OdbcFunctions& f, SQLHSTMT statement, size_t i, BoundColumn& p, ValueKind kind, const QVariant& v,
    QStringEncoder& utf8, bool wasBound)
{
    const bool sameKind = wasBound && p.kind == kind;
    p.kind = kind;
    p.lengths.resize(1);
    SQLSMALLINT valueType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 1;
    switch (kind) {
    case ValueKind::Whole: {
        const SQLBIGINT whole = v.toLongLong();
        p.data.resize(sizeof whole);
        std::memcpy(p.data.data(), &whole, sizeof whole);
        p.lengths[0] = sizeof whole;
        if (sameKind)
            return true;
        valueType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        size = 0;
        break;
    }
    case ValueKind::Real: {
        const SQLDOUBLE real = v.toDouble();
        p.data.resize(sizeof real);
        std::memcpy(p.data.data(), &real, sizeof real);
        p.lengths[0] = sizeof real;
        if (sameKind)
            return true;
        valueType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        size = 15;
        break;
    }
    case ValueKind::Text: {
        const QString& value = *static_cast<const QString*>(v.constData());
        const size_t room = size_t(std::max<qsizetype>(utf8Room(value), 1));
        const bool fits = sameKind && room <= p.data.size();
        if (!fits)
            p.data.resize(room);
        p.lengths[0] = SQLLEN(utf8.appendToBuffer(p.data.data(), value) - p.data.data());
        if (fits)
            return true;
        size = SQLULEN(p.data.size());
        if (size > 4000)
            sqlType = SQL_LONGVARCHAR;
        break;
    }
    case ValueKind::Bytes: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
        const bool fits = sameKind && size_t(bytes.size()) <= p.data.size();
        if (!fits)
            p.data.resize(std::max<size_t>(size_t(bytes.size()), 1));
        std::copy(bytes.begin(), bytes.end(), p.data.begin());
        p.lengths[0] = SQLLEN(bytes.size());
        if (fits)
            return true;
        valueType = SQL_C_BINARY;
        sqlType = SQL_LONGVARBINARY;
        size = SQLULEN(p.data.size());
        break;
    }
    case ValueKind::Null:
        p.data.resize(1);
        p.lengths[0] = SQL_NULL_DATA;
        if (sameKind)
            return true;
        break;
    }
    p.stride = SQLLEN(p.data.size());
    return SQL_SUCCEEDED(f.SQLBindParameter(statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, valueType, sqlType, size,
        0, p.data.data(), p.stride, p.lengths.data()));
}

} // namespace

// A statement prepared to be read in blocks, with what is bound to it: the values of its
// placeholders, the buffers of its columns and the rows' statuses. The connection keeps it
// between two reads of the same text, so that reading it again with other values (a list of ids
// read group by group) neither prepares nor binds it again.
struct DbBlockStatement {
    DbBlockStatement(const OdbcFunctions& functions, SQLHSTMT handle, size_t rowsPerBlock, size_t bytes)
        : f(functions)
        , statement(handle)
        , askedRows(rowsPerBlock)
        , blockRows(rowsPerBlock)
        , cellBytes(bytes)
        , statuses(rowsPerBlock, SQL_ROW_NOROW)
    {
    }
    ~DbBlockStatement() { f.SQLFreeHandle(SQL_HANDLE_STMT, statement); }
    DbBlockStatement(const DbBlockStatement&) = delete;
    DbBlockStatement& operator=(const DbBlockStatement&) = delete;

    // Sets the cursor and the block's attributes (before the statement first runs); false where
    // the driver has no static cursor to fetch a block again from.
    bool prepareBlocks()
    {
        // A driver may keep its own kind of cursor, and tells which.
        f.SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
        SQLULEN cursor = SQL_CURSOR_FORWARD_ONLY;
        return SQL_SUCCEEDED(f.SQLGetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, &cursor, 0, nullptr))
            && cursor == SQL_CURSOR_STATIC
            && SQL_SUCCEEDED(f.SQLSetStmtAttr(
                statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
            && SQL_SUCCEEDED(
                f.SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0))
            && SQL_SUCCEEDED(f.SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, statuses.data(), 0))
            && SQL_SUCCEEDED(f.SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
    }

    const OdbcFunctions& f;
    SQLHSTMT statement;
    size_t askedRows; // the rows a block the reader asked for
    size_t blockRows; // the rows a block now (fewer once a column's buffers grew large)
    size_t cellBytes;
    std::vector<SQLUSMALLINT> statuses;
    SQLULEN fetched = 0;
    std::vector<BoundColumn> parameters; // bound to the placeholders, kept until the statement ran
    bool parametersBound = false;
    std::vector<BlockColumn> columns; // bound to the result's columns
    QStringList names;
    bool columnsBound = false;
};

// The statements read in blocks that the connection keeps, by their text; a reader gives its
// statement back when it ends, unless the connection forgot them all meanwhile.
struct DbBlockStatements {
    std::map<QString, std::unique_ptr<DbBlockStatement>> kept;

    std::unique_ptr<DbBlockStatement> take(const QString& sql, size_t rowsPerBlock, size_t cellBytes)
    {
        const auto found = kept.find(sql);
        if (found == kept.end())
            return nullptr;
        std::unique_ptr<DbBlockStatement> statement = std::move(found->second);
        kept.erase(found);
        if (statement->askedRows != rowsPerBlock || statement->cellBytes != cellBytes)
            return nullptr;
        return statement;
    }
    void keep(const QString& sql, std::unique_ptr<DbBlockStatement> statement)
    {
        if (kept.size() >= kKeptBlockStatements && !kept.contains(sql))
            kept.clear();
        kept[sql] = std::move(statement);
    }
};

void DbConnection::forgetBlockStatements()
{
    // Readers still open free their statements themselves.
    mBlockStatements.reset();
}

namespace {

// The rows of one statement, fetched a block at a time into the columns' buffers. Texts come as
// UTF-8 (the MySQL-kind connection's texts). A block holding a value longer than its buffer is
// fetched again by its place in the rows (a static cursor), with that column's buffers made wide
// enough, and fewer rows a block where the buffers would grow beyond kMostBlockBytes: no value
// is ever cut. At its end the statement goes back to the connection that keeps it.
class OdbcBlocks final : public DbRowSource {
public:
    OdbcBlocks(std::unique_ptr<DbBlockStatement> statement, std::weak_ptr<DbBlockStatements> keeper, QString sql)
        : mS(std::move(statement))
        , mF(mS->f)
        , mStatement(mS->statement)
        , mKeeper(std::move(keeper))
        , mSql(std::move(sql))
    {
        mS->fetched = 0;
    }
    ~OdbcBlocks() override
    {
        mF.SQLFreeStmt(mStatement, SQL_CLOSE);
        if (mKeep) {
            if (const std::shared_ptr<DbBlockStatements> keeper = mKeeper.lock())
                keeper->keep(mSql, std::move(mS));
        }
    }
    OdbcBlocks(const OdbcBlocks&) = delete;
    OdbcBlocks& operator=(const OdbcBlocks&) = delete;

    // The statement is freed at the end instead of kept.
    void forget() { mKeep = false; }

    // Describes the result's columns and binds each to its buffer; false when a column is of a
    // kind read through QtSql. A statement kept from an earlier read whose columns are described
    // as before keeps their buffers. Throws when the driver fails.
    bool bindColumns()
    {
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(mF.SQLNumResultCols(mStatement, &count)))
            throw dbError(failure("Unable to describe the rows"));
        struct Described {
            QString name;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
        };
        std::vector<Described> described(static_cast<size_t>(count));
        bool same = mS->columnsBound && size_t(count) == mS->columns.size();
        for (SQLSMALLINT c = 0; c < count; ++c) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            Described& d = described[size_t(c)];
            if (!SQL_SUCCEEDED(mF.SQLDescribeColW(mStatement, SQLUSMALLINT(c + 1), name, SQLSMALLINT(std::size(name)),
                    &nameLength, &d.type, &d.size, &digits, &nullable)))
                throw dbError(failure("Unable to describe the rows"));
            d.name = wideText(name, std::min<SQLSMALLINT>(nameLength, SQLSMALLINT(std::size(name) - 1)));
            same = same && mS->columns[size_t(c)].type == d.type && mS->columns[size_t(c)].size == d.size
                && mS->names.at(c) == d.name;
        }
        if (same)
            return true;
        if (mS->columnsBound) {
            mF.SQLFreeStmt(mStatement, SQL_UNBIND);
            mS->columnsBound = false;
        }
        mS->names.clear();
        mS->columns.assign(size_t(count), BlockColumn());
        for (SQLSMALLINT c = 0; c < count; ++c) {
            const Described& d = described[size_t(c)];
            const std::optional<CellKind> kind = cellKind(d.type);
            if (!kind) {
                mKeep = false;
                return false;
            }
            mS->names.append(d.name);
            BlockColumn& column = mS->columns[size_t(c)];
            column.kind = *kind;
            column.type = d.type;
            column.size = d.size;
            SQLLEN stride = 0;
            const SQLULEN size = d.size;
            const size_t cellBytes = mS->cellBytes;
            switch (*kind) {
            case CellKind::Whole:
                column.cType = SQL_C_SBIGINT;
                stride = sizeof(SQLBIGINT);
                break;
            case CellKind::Real:
                column.cType = SQL_C_DOUBLE;
                stride = sizeof(SQLDOUBLE);
                break;
            case CellKind::Text:
                // Up to four bytes a character and the driver's closing zero.
                column.cType = SQL_C_CHAR;
                stride = SQLLEN(size > 0 && size < cellBytes / 4 ? size * 4 + 1 : cellBytes);
                break;
            case CellKind::Bytes:
                column.cType = SQL_C_BINARY;
                stride = SQLLEN(size > 0 && size < cellBytes ? size : cellBytes);
                break;
            }
            bindColumn(size_t(c), stride);
        }
        mS->columnsBound = true;
        return true;
    }

    bool next() override
    {
        if (mRow + 1 < mS->fetched) {
            ++mRow;
            if (mS->statuses[mRow] == SQL_ROW_ERROR)
                throw dbError(mFailure);
            return true;
        }
        if (mDone)
            return false;
        fetch();
        if (mS->fetched == 0)
            return false;
        mRow = 0;
        if (mS->statuses[0] == SQL_ROW_ERROR)
            throw dbError(mFailure);
        return true;
    }

    QVariant value(int field) const override
    {
        const BlockColumn* column = cell(field);
        if (!column)
            return QVariant();
        const SQLLEN length = column->lengths[mRow];
        const char* at = column->data.data() + size_t(column->stride) * mRow;
        switch (column->kind) {
        case CellKind::Whole: {
            SQLBIGINT whole = 0;
            std::memcpy(&whole, at, sizeof whole);
            return QVariant(qlonglong(whole));
        }
        case CellKind::Real: {
            SQLDOUBLE real = 0;
            std::memcpy(&real, at, sizeof real);
            return QVariant(double(real));
        }
        case CellKind::Text:
            // Never past the buffer, whatever length a driver tells (the fetch widened the buffers
            // of longer values).
            return QString::fromUtf8(at, qsizetype(std::min(length, column->stride - 1)));
        case CellKind::Bytes:
            break;
        }
        return QByteArray(at, qsizetype(std::min(length, column->stride)));
    }

    bool isNull(int field) const override
    {
        if (field < 0 || size_t(field) >= mS->columns.size() || mS->fetched == 0)
            return true;
        return mS->columns[size_t(field)].lengths[mRow] == SQL_NULL_DATA;
    }

    std::optional<qlonglong> whole(int field) const override
    {
        const BlockColumn* column = cell(field);
        if (!column || column->kind != CellKind::Whole)
            return DbRowSource::whole(field);
        SQLBIGINT whole = 0;
        std::memcpy(&whole, column->data.data() + size_t(column->stride) * mRow, sizeof whole);
        return qlonglong(whole);
    }

    bool utf8(int field, QByteArrayView& text) const override
    {
        const BlockColumn* column = cell(field);
        if (!column || column->kind != CellKind::Text)
            return false;
        text = QByteArrayView(column->data.data() + size_t(column->stride) * mRow,
            qsizetype(std::min(column->lengths[mRow], column->stride - 1)));
        return true;
    }

    QMetaType type(int field) const override
    {
        if (field < 0 || size_t(field) >= mS->columns.size())
            return QMetaType();
        switch (mS->columns[size_t(field)].kind) {
        case CellKind::Whole:
            return QMetaType::fromType<qlonglong>();
        case CellKind::Real:
            return QMetaType::fromType<double>();
        case CellKind::Text:
            return QMetaType::fromType<QString>();
        case CellKind::Bytes:
            break;
        }
        return QMetaType::fromType<QByteArray>();
    }

    const QStringList& names() const override { return mS->names; }

private:
    // The most bytes the buffers of one column take for a block (a longer value takes one row).
    static constexpr size_t kMostBlockBytes = size_t(32) << 20;

    // The field's column in the current row, null where the field is null or there is no row.
    const BlockColumn* cell(int field) const
    {
        if (field < 0 || size_t(field) >= mS->columns.size() || mS->fetched == 0)
            return nullptr;
        const BlockColumn& column = mS->columns[size_t(field)];
        return column.lengths[mRow] == SQL_NULL_DATA ? nullptr : &column;
    }

    QSqlError failure(const char* what) const
    {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        QString text;
        QString code;
        if (SQL_SUCCEEDED(mF.SQLGetDiagRecW(
                SQL_HANDLE_STMT, mStatement, 1, state, &native, message, SQLSMALLINT(std::size(message)), &length))) {
            text = wideText(message, std::min<SQLSMALLINT>(length, SQLSMALLINT(std::size(message) - 1)));
            code = native != 0 ? QString::number(native) : wideText(state, 5);
        }
        return QSqlError(QString::fromLatin1(what), text, QSqlError::StatementError, code);
    }

    void bindColumn(size_t c, SQLLEN stride)
    {
        BlockColumn& column = mS->columns[c];
        column.stride = stride;
        column.data.assign(size_t(stride) * mS->statuses.size(), '\0');
        column.lengths.assign(mS->statuses.size(), SQL_NULL_DATA);
        if (!SQL_SUCCEEDED(mF.SQLBindCol(mStatement, SQLUSMALLINT(c + 1), column.cType, column.data.data(),
                column.stride, column.lengths.data()))) {
            mKeep = false;
            throw dbError(failure("Unable to bind the rows"));
        }
    }

    // The room a value of the column's cell needs, more than the buffer holds; 0 when it fits.
    static SQLLEN roomNeeded(const BlockColumn& column, SQLLEN length)
    {
        if (length == SQL_NULL_DATA || column.kind == CellKind::Whole || column.kind == CellKind::Real)
            return 0;
        if (length == SQL_NO_TOTAL)
            return column.stride * 2;
        const SQLLEN room = column.kind == CellKind::Text ? length + 1 : length;
        return room > column.stride ? room : 0;
    }

    // The next block; a row the driver could not read fails when it is reached, after the rows
    // before it.
    void fetch()
    {
        std::vector<BlockColumn>& columns = mS->columns;
        SQLULEN& fetchedRows = mS->fetched;
        bool again = false; // the same block once more, with wider buffers
        for (;;) {
            fetchedRows = 0;
            const SQLRETURN fetched = again ? mF.SQLFetchScroll(mStatement, SQL_FETCH_ABSOLUTE, SQLLEN(mBefore + 1))
                                            : mF.SQLFetch(mStatement);
            if (fetched == SQL_NO_DATA) {
                mDone = true;
                fetchedRows = 0;
                return;
            }
            if (!SQL_SUCCEEDED(fetched)) {
                mDone = true;
                mKeep = false;
                throw dbError(failure("Unable to fetch row"));
            }
            SQLULEN readable = fetchedRows; // the rows before the first the driver could not read
            for (SQLULEN r = 0; r < fetchedRows; ++r)
                if (mS->statuses[r] == SQL_ROW_ERROR) {
                    mFailure = failure("Unable to fetch row");
                    mKeep = false;
                    readable = r;
                    break;
                }
            std::vector<SQLLEN> wider(columns.size(), 0);
            bool cut = false;
            for (size_t c = 0; c < columns.size(); ++c) {
                const BlockColumn& column = columns[c];
                if (column.kind == CellKind::Whole || column.kind == CellKind::Real)
                    continue;
                for (SQLULEN r = 0; r < readable; ++r) {
                    const SQLLEN room = roomNeeded(column, column.lengths[r]);
                    if (room > 0) {
                        wider[c] = std::max(wider[c], room);
                        cut = true;
                    }
                }
            }
            if (!cut) {
                if (readable < fetchedRows) {
                    fetchedRows = readable + 1; // the failing row is the block's last
                    mDone = true;
                } else if (fetchedRows < mS->blockRows) {
                    mDone = true; // a short block is the last one
                }
                mBefore += fetchedRows;
                return;
            }
            // Fewer rows a block where a column's buffers would grow too large.
            size_t rows = mS->blockRows;
            for (const SQLLEN stride : wider)
                if (stride > 0)
                    rows = std::min(rows, std::max<size_t>(1, kMostBlockBytes / size_t(stride)));
            if (rows != mS->blockRows) {
                mS->blockRows = rows;
                if (!SQL_SUCCEEDED(mF.SQLSetStmtAttr(
                        mStatement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(mS->blockRows), 0))) {
                    mKeep = false;
                    throw dbError(failure("Unable to fetch row"));
                }
            }
            for (size_t c = 0; c < columns.size(); ++c)
                if (wider[c] > 0)
                    bindColumn(c, wider[c]);
            again = true;
        }
    }

    std::unique_ptr<DbBlockStatement> mS;
    const OdbcFunctions& mF;
    SQLHSTMT mStatement;
    std::weak_ptr<DbBlockStatements> mKeeper;
    QString mSql;
    bool mKeep = true;
    SQLULEN mRow = 0;
    SQLULEN mBefore = 0; // the rows of the blocks before the current one
    bool mDone = false;
    QSqlError mFailure; // of the block's row the driver could not read
};

} // namespace

DbReader DbConnection::readBlocks(const QString& sql, const QVariantList& values, size_t rowsPerBlock, size_t cellBytes)
{
    waitRows();
    mLastSqlState.clear();
    if (!bindsRows() || mKind != DbKind::MySql || rowsPerBlock == 0 || cellBytes < 2)
        return read(sql, values);
    std::vector<ValueKind> kinds;
    kinds.reserve(size_t(values.size()));
    for (const QVariant& value : values) {
        bool known = false;
        kinds.push_back(kindOf(value, known));
        if (!known)
            return read(sql, values);
    }
    const SQLHDBC connection = odbcConnection();
    if (!connection)
        return read(sql, values);
    const OdbcFunctions& f = *mOdbc;
    if (!mBlockStatements)
        mBlockStatements = std::make_shared<DbBlockStatements>();
    // The statement kept from the last read of the text, or a new one.
    std::unique_ptr<DbBlockStatement> s = mBlockStatements->take(sql, rowsPerBlock, cellBytes);
    if (s && s->parameters.size() != size_t(values.size()))
        s.reset();
    const bool kept = s != nullptr;
    if (!s) {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(f.SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)))
            return read(sql, values);
        s = std::make_unique<DbBlockStatement>(f, statement, rowsPerBlock, cellBytes);
        const std::u16string text(reinterpret_cast<const char16_t*>(sql.utf16()), size_t(sql.size()));
        if (!SQL_SUCCEEDED(f.SQLPrepareW(
                statement, reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text.data())), SQLINTEGER(text.size()))))
            throw failedWith(odbcFailure(statement, "Unable to prepare statement"));
        if (!s->prepareBlocks())
            return read(sql, values);
        s->parameters.resize(size_t(values.size()));
    }
    // Each value bound as executeRows binds a row's.
    QStringEncoder utf8(QStringEncoder::Utf8);
    bool bound = true;
    for (size_t i = 0; bound && i < s->parameters.size(); ++i)
        bound = bindValue(
            f, s->statement, i, s->parameters[i], kinds[i], values.at(qsizetype(i)), utf8, s->parametersBound);
    s->parametersBound = bound;
    if (!bound)
        throw failedWith(odbcFailure(s->statement, "Unable to bind values"));
    const SQLRETURN ran = f.SQLExecute(s->statement);
    if (!SQL_SUCCEEDED(ran) && ran != SQL_NO_DATA) {
        // A kept statement may no longer fit its table (another connection changed its columns):
        // the text is prepared afresh.
        if (kept) {
            s.reset();
            return readBlocks(sql, values, rowsPerBlock, cellBytes);
        }
        throw failedWith(odbcFailure(s->statement, "Unable to execute statement"));
    }
    auto blocks = std::make_unique<OdbcBlocks>(std::move(s), mBlockStatements, sql);
    if (!blocks->bindColumns()) {
        blocks.reset();
        return read(sql, values);
    }
    return DbReader(std::move(blocks));
}
