/*
 * Keeps a survey panel in a SQL database: the panelists and their custom values, the custom
 * fields, the invitation statuses and the list of survey tables. Statements run on the one shared
 * connection that db() makes on demand, and inTransaction() opens a lost connection again from the
 * remembered descriptor and repeats the work from its start. Ids for new panelists are searched
 * downwards from the clock, helped by a cache of taken ids that lasts across calls.
 * AddPanelistInfo() tells a database error to the user and returns 0, while NewPanelistIds() lets
 * it pass to its caller.
 */
#include "invitations/panel/PanelConnection.h"

#include "appenv/ApplicationData.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/DbNames.h"
#include "datastores/DbReader.h"
#include "datastores/DbTransaction.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlOpening.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "textlib/MiscHelpers.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

// Ids per statement of the updates over lists of panel ids.
constexpr size_t kIdsPerGroup = 500;
// Panelists per transaction when they are added to a survey: two rows each, bound together.
constexpr size_t kPanelistsPerGroup = 500;
// How many ids below a candidate one read of the taken ids covers.
constexpr int64_t kIdWindow = 4096;

const QString kCrLf = QStringLiteral("\r\n");

// A text to bind as a text: a null QString would be bound as NULL, and the panel keeps an empty
// name, phone or password as an empty text.
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The name under which an operation stands in the log and in error reports, such as
// "PanelConnection.OpenConnection".
QString procedure(const char* operation)
{
    return QLatin1String("PanelConnection.") + QLatin1String(operation);
}

// SQLSTATE class 08 is the class of connection errors: 08S01 counts as one, 42S02 (no such table)
// does not.
bool isConnectionFailure(const QString& state)
{
    return state.startsWith(QLatin1String("08"));
}

// A unique key refused the row (SQLSTATE 23000; MariaDB's duplicate entry is its error 1062).
bool isDuplicateKey(const QString& state)
{
    return state == QLatin1String("23000");
}

// Three values give "(?, ?, ?)". A count of 0 would give "()", which is no valid IN list; the
// loops that lead here pass at least one id.
QString placeholders(size_t count)
{
    QString text;
    text.reserve(qsizetype(count) * 3 + 2);
    text += QLatin1Char('(');
    for (size_t i = 0; i < count; ++i)
        text += i ? QLatin1String(", ?") : QLatin1String("?");
    text += QLatin1Char(')');
    return text;
}

// The new row is the last one, so callers fill it through rows() - 1.
void addRow(GridStore& grid)
{
    grid.resize(grid.rows() + 1, grid.cols());
}

// Row 0 holds the headings, so the grid gets at least that row. The column starts from a fresh
// GridColumn, so no earlier setting such as `hidden` stays on it. `key` is what
// ColHeadingVisibility() later finds the column by.
void appendColumn(GridStore& grid, const QString& heading, const QString& key, int dataType = 0)
{
    const int col = grid.cols();
    grid.resize(std::max(grid.rows(), 1), col + 1);
    GridColumn& column = grid.column(col);
    column = GridColumn();
    column.key = key;
    column.dataType = dataType;
    grid.setText(0, col, heading);
}

// Reads every row of the custom fields' table, handing each field's name and default values to
// `each`; a failure is told to the user under `where`. False after a failure.
bool readCustomFields(Prompter& prompts, DbConnection& db, const QString& where,
    const std::function<void(const QVariant& name, const QVariant& defaults)>& each)
{
    return db_Reported(prompts, QStringLiteral("Error accessing the custom field in the panel."), where, [&] {
        DbReader rows = db.read(QStringLiteral("SELECT * FROM VLM_CUSTOM_FIELDS"));
        // The columns are found by name, since SELECT * promises no order. The error thrown when
        // one is missing is reported to the user in the same way as a failed statement.
        const int name = rows.indexOf(QStringLiteral("field_name"));
        const int values = rows.indexOf(QStringLiteral("default_values"));
        if (name < 0 || values < 0)
            throw AppError(kDbErrorNumber,
                QStringLiteral("The table VLM_CUSTOM_FIELDS has no column field_name or default_values."));
        while (rows.next())
            each(rows.value(name), rows.value(values));
    });
}

// A cell of the survey table manager as the grid shows it: a moment as date and time to the
// second, NULL as an empty cell.
QString managerCellText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    // The two date types need their own format, because QVariant's own text for a moment has a "T"
    // between date and time.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

} // namespace

PanelConnection::PanelConnection(Prompter& prompts, SqlAsk ask)
    : mPrompts(prompts)
    , mAsk(std::move(ask))
{
}

PanelConnection::~PanelConnection() = default;

// The object made here is not open yet; OpenConnection() opens it. CloseConnection() lets go of
// it, so do not keep the reference beyond that call.
DbConnection& PanelConnection::db()
{
    if (!Connection_mo)
        Connection_mo = std::make_shared<DbConnection>();
    return *Connection_mo;
}

// Quotes a name for use inside a statement, where it cannot be bound as a value. A name that is
// refused throws AppError; UpdateSurveyStatus() and DropFromManagerTable() use this to check names
// before they write.
QString PanelConnection::table(const QString& name)
{
    return db().quote(name);
}

// ---- The connection ----------------------------------------------------------------------------

std::shared_ptr<DbConnection> PanelConnection::GetConnection()
{
    // Makes the object if there is none, so the caller never gets a null pointer, though perhaps a
    // connection that is not open.
    db();
    return Connection_mo;
}

// Takes the connection as connected without asking it. The descriptor stays as it was, so if
// OpenConnection() never stored one, reconnectAfter() cannot open a lost connection again.
void PanelConnection::SetConnection(std::shared_ptr<DbConnection> Connection)
{
    Connection_mo = std::move(Connection);
    Connected_mb = true;
}

// Closes the connection for everyone who shares it. A failure to close is only logged, and the
// object is let go of in either case.
void PanelConnection::CloseConnection()
{
    if (!Connected_mb)
        return;
    try {
        if (Connection_mo)
            Connection_mo->close();
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure("CloseConnection"));
    }
    Connection_mo.reset();
    Connected_mb = false;
}

// Keeps the object, unlike CloseConnection(), so that OpenConnection() opens the same one again
// and others who share it go on with it. Errors are dropped because the connection is already
// known to be broken.
void PanelConnection::CloseQuietly()
{
    try {
        if (Connection_mo)
            Connection_mo->close();
    } catch (...) {
    }
}

bool PanelConnection::OpenConnection(const QString& Descriptor)
{
    static const QString name = procedure("OpenConnection");
    // Cleared first, so that each early return below leaves the store unconnected.
    Connected_mb = false;
    if (!appData().IsMdacInstalled(mPrompts))
        return false;
    const std::optional<QStringList> parts = db_DescriptorParts(mPrompts, Descriptor, name);
    if (!parts)
        return false;
    // Remembered before the attempt, so reconnectAfter() has a descriptor to try again with even
    // when this opening fails.
    Dsn_ms = parts->at(0);
    Descriptor_ms = Descriptor;
    const SqlOpening opening = db_OpenWithLogin(mPrompts, mAsk, db(), *parts, name);
    DriverType_ms = opening.dbmsKind;
    Schema_ms = opening.schema;
    Connected_mb = opening.opened;
    return Connected_mb;
}

// Decides whether failed work may run again; true means that another try is due. It takes a
// connection error, a known descriptor and fewer than three earlier tries. The count belongs to
// the caller, so it can cover a whole operation, as in addToSurvey(), where all groups share one.
bool PanelConnection::reconnectAfter(int& retries, const QString& state)
{
    if (!isConnectionFailure(state) || retries >= 3 || Descriptor_ms.isEmpty())
        return false;
    ++retries;
    CloseQuietly();
    // Its outcome shows in the next attempt: a connection that did not open fails it again.
    OpenConnection(Descriptor_ms);
    return true;
}

// `work` may run more than once, so it has to set its own results back at its start, as
// AddPanelistInfo() does with `id`. The connection is passed as a function and so can be looked up
// anew for each try.
void PanelConnection::inTransaction(int& retries, const std::function<void()>& work)
{
    db_RetriedTransaction([this]() -> DbConnection& { return db(); },
        [this, &retries](const QString& state) { return reconnectAfter(retries, state); }, work);
}

// Asks Connection_mo directly rather than through db(), so the question alone does not create a
// connection. Without an open one the answer is false, the same as for a missing table.
bool PanelConnection::DoesTableExist(const QString& TableName)
{
    if (!Connection_mo || !Connection_mo->isOpen())
        return false;
    return db_TableExists(*Connection_mo, TableName);
}

// ---- Statements over lists of ids --------------------------------------------------------------

std::optional<std::vector<int32_t>> PanelConnection::hexIds(const CoreCollection& Ids)
{
    // One text that is no id voids the whole list, so no caller acts on a part of it. An empty
    // collection gives an empty list, not nullopt.
    std::vector<int32_t> ids;
    ids.reserve(size_t(Ids.Count()));
    for (int i = 1; i <= Ids.Count(); ++i) {
        const QString text = Ids.Item(i).toString();
        // Eight hexadecimal digits fill the 32 bits of an id. The upper half of that range becomes
        // negative: "0000000A" gives 10 and "FFFFFFFF" gives -1.
        bool valid = !text.isEmpty() && text.size() <= 8;
        // The check for ASCII comes first because std::isxdigit is defined only for values that
        // fit an unsigned char.
        for (const QChar c : text)
            valid = valid && c.unicode() < 128 && std::isxdigit(c.unicode());
        if (!valid)
            return std::nullopt;
        ids.push_back(int32_t(text.toUInt(nullptr, 16)));
    }
    return ids;
}

void PanelConnection::executeGroup(
    const QString& prefix, const QVariantList& prefixValues, const int32_t* ids, size_t count)
{
    // The question marks of the prefix stand before those of the id list, so its values have to be
    // bound first.
    QVariantList values = prefixValues;
    values.reserve(values.size() + qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        values.append(qlonglong(ids[i]));
    db().execute(prefix + placeholders(count), values);
}

// Runs the statement in groups: 1200 ids go out as 500, 500 and 200. The first group that fails
// ends it, and the groups before it stay changed unless the caller holds a transaction around the
// call, as changePanelists() does. An empty list runs nothing and returns true.
bool PanelConnection::ExecutePanelUpdate(
    const QString& Prefix, const QVariantList& PrefixValues, const std::vector<int32_t>& Ids)
{
    try {
        for (size_t first = 0; first < Ids.size(); first += kIdsPerGroup)
            executeGroup(Prefix, PrefixValues, Ids.data() + first, std::min(kIdsPerGroup, Ids.size() - first));
        return true;
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure("ExecutePanelUpdate"));
        return false;
    }
}

// ---- Panelists ---------------------------------------------------------------------------------

int32_t PanelConnection::NewPanelistId()
{
    return NewPanelistIdBelow(TimeSinceEpoch());
}

// Returns the highest free id that is not above `candidate`. mTaken holds the taken ids between
// mTakenLow and mTakenHigh, and mRunLow to mRunHigh is a stretch known to be taken throughout.
// Each turn of the loop either steps down, reads more ids from the table or returns. With 10000 as
// candidate and nothing cached, it reads 5905 to 10000; if only 10000 is taken, 9999 is returned.
int32_t PanelConnection::NewPanelistIdBelow(int64_t candidate)
{
    // Adds to the cache the taken ids from `low` to `high`, both included. The caller then moves
    // the window's bounds to match; outside them an id missing from mTaken proves nothing.
    const auto readTaken = [&](int64_t low, int64_t high) {
        DbReader rows
            = db().read(QStringLiteral("SELECT panel_id FROM VLM_MASTER_PANEL WHERE panel_id BETWEEN ? AND ?"),
                { qlonglong(low), qlonglong(high) });
        while (rows.next())
            mTaken.insert(int32_t(rows.value(0).toLongLong()));
    };
    const int64_t start = candidate;
    bool throughRun = false;
    for (;;) {
        // Ids are stored as 32-bit values, so the search ends at the lowest of them instead of
        // wrapping round.
        if (candidate < INT32_MIN)
            throw AppError(kDbErrorNumber, QStringLiteral("No panel id is free below the current time."));
        // A run of ids known to be taken is passed over at once, so that a long import does not
        // walk down every id it chose before.
        if (mRunLow <= mRunHigh && candidate >= mRunLow && candidate <= mRunHigh) {
            // With a run from 900 to 1000, a candidate of 950 goes on at 899.
            candidate = mRunLow - 1;
            throughRun = true;
            continue;
        }
        const bool known = mTakenLow <= mTakenHigh;
        if (known && candidate >= mTakenLow && candidate <= mTakenHigh) {
            if (!mTaken.contains(int32_t(candidate))) {
                // Every id from this one to the start is taken once the caller stores it.
                mRunHigh = throughRun ? std::max(start, mRunHigh) : start;
                mRunLow = candidate;
                return int32_t(candidate);
            }
            --candidate;
        } else if (known && candidate > mTakenHigh && candidate - mTakenHigh <= kIdWindow) {
            // The clock has moved on since the last search, so only the ids above the window are
            // read: 10001 to 10003 when it ended at 10000 and the candidate is 10003. The next
            // turn of the loop then tests the candidate.
            readTaken(mTakenHigh + 1, candidate);
            mTakenHigh = candidate;
        } else if (known && candidate < mTakenLow && mTakenLow - candidate <= kIdWindow) {
            // The search has left the window at its lower end. A whole further window is read at
            // once, so that a long run of taken ids does not cost one query for each id.
            const int64_t low = std::max<int64_t>(mTakenLow - kIdWindow, INT32_MIN);
            readTaken(low, mTakenLow - 1);
            mTakenLow = low;
        } else {
            // There is no window yet, or the candidate is too far from it to fill the gap, so the
            // cache starts again with a window that ends at the candidate.
            mTaken.clear();
            const int64_t low = std::max<int64_t>(candidate - kIdWindow + 1, INT32_MIN);
            readTaken(low, candidate);
            mTakenLow = low;
            mTakenHigh = candidate;
        }
    }
}

// Runs inside the caller's transaction. `Replace` is for a panelist who may already have values; a
// new one has none to delete.
void PanelConnection::AddCustomData(int32_t PanelId, const CoreCollection& CustomData, bool Replace)
{
    for (int i = 1; i <= CustomData.Count(); ++i) {
        const QVariant item = CustomData.Item(i);
        // An empty value is skipped before the DELETE, so a stored value survives an empty one
        // even with `Replace`.
        if (item.isNull() || item.toString().isEmpty())
            continue;
        const QString field = CustomData.key(i);
        // Deleting and inserting also works when the panelist has no row for this field yet, where
        // an UPDATE would change nothing.
        if (Replace)
            db().execute(QStringLiteral("DELETE FROM VLM_DEMO_INFO WHERE panel_id = ? AND field_name = ?"),
                { qlonglong(PanelId), text(field) });
        db().execute(QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, ?, ?)"),
            { qlonglong(PanelId), text(field), text(item.toString()) });
    }
}

// Adds the panelist, or updates the one who already has this address, and returns the id. 0 means
// that it failed and the user has been told.
int32_t PanelConnection::AddPanelistInfo(const QString& Email, const QString& FirstName, const QString& LastName,
    const QString& Phone, const CoreCollection* CustomData)
{
    // Both texts change as the work moves on, so that the report at the end names the step that
    // failed.
    QString context = QStringLiteral("Error adding a new panelist to the database.");
    QString where = procedure("AddPanelistInfo");
    try {
        int32_t id = 0;
        int retries = 0;
        inTransaction(retries, [&] {
            std::optional<int32_t> existing;
            QString status;
            {
                // The block around the reader ends it before further statements run on the same
                // connection.
                DbReader rows
                    = db().read(QStringLiteral("SELECT panel_id, email, status FROM VLM_MASTER_PANEL WHERE email = ?"),
                        { text(Email) });
                if (rows.next()) {
                    existing = int32_t(rows.value(0).toLongLong());
                    status = rows.value(2).toString();
                }
            }
            // The work can run again after a lost connection, so the id of an earlier try is
            // cleared.
            id = 0;
            if (!existing) {
                // Repeats until an id is accepted. Each refused id goes into mTaken, so the next
                // search passes over it and the loop moves downwards.
                for (;;) {
                    context = QStringLiteral("Error finding a unique panelist id.");
                    where = procedure("NewPanelistId");
                    id = NewPanelistId();
                    context = QStringLiteral("Error adding a new panelist to the database.");
                    where = procedure("AddPanelistInfo");
                    if (mIdChosenHook)
                        mIdChosenHook(id);
                    try {
                        // A refused INSERT leaves this block without commit(), so only this try is
                        // given up and the outer work can go on with the next id.
                        DbTransaction attempt(db());
                        db().execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, phone, "
                                                    "first_name, last_name) VALUES (?, ?, ?, ?, ?)"),
                            { qlonglong(id), text(Email), text(Phone), text(FirstName), text(LastName) });
                        attempt.commit();
                        mTaken.insert(id);
                        break;
                    } catch (const AppError&) {
                        // Another administrator drew the same id at the same moment: the unique key
                        // refused the second row, and the next lower id is tried.
                        if (!isDuplicateKey(db().lastSqlState()))
                            throw;
                        mTaken.insert(id);
                    }
                }
            } else {
                id = *existing;
                QStringList sets;
                QVariantList values;
                // Empty values are left out, so an update does not erase what the panel already
                // knows. With only a phone given, the statement sets just `phone`, and the values
                // are the phone and then the id.
                const auto set = [&](const char* column, const QString& value) {
                    if (value.isEmpty())
                        return;
                    sets << QLatin1String(column) + QLatin1String(" = ?");
                    values << text(value);
                };
                set("phone", Phone);
                set("first_name", FirstName);
                set("last_name", LastName);
                // Adding an address that DeletePanelists() marked brings the panelist back.
                if (status == QLatin1String("DELETED"))
                    sets << QStringLiteral("status = NULL");
                // An UPDATE with nothing to set would be a syntax error. The id is appended last
                // because its question mark stands in the WHERE clause, behind the others.
                if (!sets.isEmpty()) {
                    values << qlonglong(id);
                    db().execute(QLatin1String("UPDATE VLM_MASTER_PANEL SET ") + sets.join(QLatin1String(", "))
                            + QLatin1String(" WHERE panel_id = ?"),
                        values);
                }
            }
            if (CustomData) {
                context = QStringLiteral("Error adding panelist data.");
                where = procedure("AddCustomData");
                // Only a panelist who was already there can have values to replace.
                AddCustomData(id, *CustomData, existing.has_value());
            }
        });
        return id;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(), context, where);
    }
    return 0;
}

// Chooses ids for rows the caller has yet to write, all of them different. With a clock of 1000
// and nothing taken, three ids are 1000, 999 and 998. Nothing is reserved in the database, so
// another connection can still store one of them first.
std::vector<int32_t> PanelConnection::NewPanelistIds(size_t count)
{
    std::vector<int32_t> ids;
    ids.reserve(count);
    // One reading of the clock for the whole batch: its ids are searched down from the same time.
    const int64_t now = count > 0 ? TimeSinceEpoch() : 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t id = NewPanelistIdBelow(now);
        if (mIdChosenHook)
            mIdChosenHook(id);
        // Taken from now on, so that the next search passes over it before the row exists.
        mTaken.insert(id);
        ids.push_back(id);
    }
    return ids;
}

// Removes the rows for good. Both statements run in one transaction, so no custom values are left
// without their panelist.
void PanelConnection::RemovePanelists(const CoreCollection& Ids)
{
    changePanelists(Ids,
        { QStringLiteral("DELETE FROM VLM_MASTER_PANEL WHERE panel_id IN "),
            QStringLiteral("DELETE FROM VLM_DEMO_INFO WHERE panel_id IN ") },
        QStringLiteral("The database refused the deletion; nothing was removed."),
        QStringLiteral("nothing was removed."), QStringLiteral("Error removing panelists."), "RemovePanelists");
}

// Only marks the panelists; their rows and custom values stay, and AddPanelistInfo() lifts the
// mark when the address is added again.
void PanelConnection::DeletePanelists(const CoreCollection& Ids)
{
    changePanelists(Ids, { QStringLiteral("UPDATE VLM_MASTER_PANEL SET status = 'DELETED' WHERE panel_id IN ") },
        QStringLiteral("The database refused the change; no panelist was marked deleted."),
        QStringLiteral("no panelist was marked deleted."), QStringLiteral("Error deleting panelists."),
        "DeletePanelists");
}

// Shared by removing and marking: runs each statement over all ids in one transaction, so either
// the whole change holds or none of it. `refused` and `untouched` give the caller's wording for
// the two ways it can fail.
void PanelConnection::changePanelists(const CoreCollection& Ids, const QStringList& statements, const QString& refused,
    const QString& untouched, const QString& context, const char* operation)
{
    const std::optional<std::vector<int32_t>> ids = hexIds(Ids);
    // False from the start when an id could not be read, so no statement runs and the report below
    // tells that reason instead of a refusal by the database.
    bool done = ids.has_value();
    try {
        if (done) {
            int retries = 0;
            inTransaction(retries, [&] {
                for (const QString& statement : statements) {
                    // The statement's failure was logged; the connection still tells what it was,
                    // so a lost connection is opened again and the whole change run again.
                    if (!ExecutePanelUpdate(statement, {}, *ids))
                        throw AppError(kDbErrorNumber, refused);
                }
            });
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure(operation));
        done = false;
    }
    if (!done)
        db_ReportError(mPrompts, kDbErrorNumber,
            ids ? refused : QStringLiteral("A panel id is not an id of eight hexadecimal digits; ") + untouched,
            context, procedure(operation));
}

// ---- Custom fields -----------------------------------------------------------------------------

bool PanelConnection::AddCustomField(const QString& FieldName, const QString& DefaultValues)
{
    return db_Reported(
        mPrompts, QStringLiteral("Error adding a new custom field to the database."), procedure("AddCustomField"), [&] {
            // Without default values the column is left out of the statement, whereas
            // UpdateCustomField() writes an empty text.
            if (DefaultValues.isEmpty())
                db().execute(
                    QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name) VALUES (?)"), { text(FieldName) });
            else
                db().execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name, default_values) VALUES (?, ?)"),
                    { text(FieldName), text(DefaultValues) });
        });
}

bool PanelConnection::UpdateCustomField(const QString& FieldName, const QString& DefaultValues)
{
    return db_Reported(mPrompts, QStringLiteral("Error editing a custom field."), procedure("UpdateCustomField"), [&] {
        // An empty text, never NULL: the field keeps an (empty) list of offered values.
        db().execute(QStringLiteral("UPDATE VLM_CUSTOM_FIELDS SET default_values = ? WHERE field_name = ?"),
            { text(DefaultValues), text(FieldName) });
    });
}

void PanelConnection::RemoveCustomField(const QString& FieldName)
{
    db_Reported(mPrompts, QStringLiteral("Error removing custom field."), procedure("RemoveCustomField"), [&] {
        int retries = 0;
        // The field and the values stored under its name go together; otherwise a field added
        // later under the same name would find the old values again.
        inTransaction(retries, [&] {
            db().execute(QStringLiteral("DELETE FROM VLM_CUSTOM_FIELDS WHERE field_name = ?"), { text(FieldName) });
            db().execute(QStringLiteral("DELETE FROM VLM_DEMO_INFO WHERE field_name = ?"), { text(FieldName) });
        });
    });
}

// Collects the default values under the field's name as key. A null item means that the table
// holds NULL, as opposed to an empty text. An empty collection means there are no custom fields;
// nullopt means they could not be read and the user has been told.
std::optional<CoreCollection> PanelConnection::CustomFields()
{
    CoreCollection fields;
    const bool read = readCustomFields(
        mPrompts, db(), procedure("CustomFields"), [&](const QVariant& name, const QVariant& defaults) {
            fields.Add(defaults.isNull() ? QVariant() : QVariant(defaults.toString()), name.toString());
        });
    if (!read)
        return std::nullopt;
    return fields;
}

// Lays out the columns in a fixed order: the six of the panel table, the password if wanted, one
// for each custom field and, with `ShowStatus`, the completion mark at the end.
void PanelConnection::SetColHeadings(GridStore& Grid, bool ShowStatus, bool ShowPassword)
{
    // The two arrays belong together by position, and the six columns below count on their length.
    static const char* const headings[] = { "Invite Status", "Panel Id", "Email", "First Name", "Last Name", "Phone" };
    static const char* const keys[] = { "status", "panel_id", "email", "first_name", "last_name", "phone" };
    try {
        // Cuts the grid back to six columns, so that calling this again does not pile up the
        // appended ones. The rows stay.
        Grid.resize(std::max(Grid.rows(), 1), 6);
        for (int col = 0; col < 6; ++col) {
            GridColumn& column = Grid.column(col);
            column = GridColumn();
            column.key = QLatin1String(keys[col]);
            Grid.setText(0, col, QLatin1String(headings[col]));
        }
        Grid.column(1).dataType = GridColumn::DataTypeString;
        // Hidden rather than left out, so the other columns keep their numbers whether or not the
        // status is shown.
        Grid.column(0).hidden = !ShowStatus;
        if (ShowPassword)
            appendColumn(Grid, QStringLiteral("Password"), QStringLiteral("Password"));
        const std::optional<CoreCollection> fields = CustomFields();
        // CustomFields() has already told the user. The throw only leads to the log entry below,
        // and the columns set so far stay.
        if (!fields)
            throw AppError(kDbErrorNumber, QStringLiteral("The custom fields could not be read."));
        for (int i = 1; i <= fields->Count(); ++i)
            appendColumn(Grid, fields->key(i), fields->key(i));
        if (ShowStatus)
            appendColumn(Grid, QStringLiteral("Survey Completed"), QString(), GridColumn::DataTypeBoolean);
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("SetColHeadings"));
    }
}

// Shows or hides the columns of the custom fields, found by the keys that SetColHeadings() gave
// them. Fields without a column are passed over, and if the fields cannot be read the grid stays
// as it is.
void PanelConnection::ColHeadingVisibility(GridStore& Grid, bool Visible)
{
    const std::optional<CoreCollection> fields = CustomFields();
    if (!fields) {
        Debug_Log(kDbErrorNumber, QStringLiteral("The custom fields could not be read."),
            QStringLiteral("ColHeadingVisibility"));
        return;
    }
    for (int i = 1; i <= fields->Count(); ++i) {
        for (int col = 0; col < Grid.cols(); ++col) {
            if (Grid.column(col).key == fields->key(i)) {
                Grid.column(col).hidden = !Visible;
                break;
            }
        }
    }
}

void PanelConnection::FillCustomGrid(GridStore& Grid)
{
    // Leaves only row 0, so the grid ends up without fields when the table is missing, and no
    // error is told.
    Grid.resize(1, 2);
    if (!DoesTableExist(QStringLiteral("VLM_CUSTOM_FIELDS")))
        return;
    readCustomFields(mPrompts, db(), procedure("FillCustomGrid"), [&](const QVariant& name, const QVariant& defaults) {
        addRow(Grid);
        Grid.setText(Grid.rows() - 1, 0, name.toString());
        Grid.setText(Grid.rows() - 1, 1, defaults.toString());
    });
}

// ---- Invitation statuses -----------------------------------------------------------------------

std::optional<CoreCollection> PanelConnection::ReminderPanelists(const QString& SurveyName, int16_t Status)
{
    CoreCollection ids;
    const bool read = db_Reported(
        mPrompts, QStringLiteral("Error reading the panelists of the survey."), procedure("ReminderPanelists"), [&] {
            DbReader rows = db().read(
                QStringLiteral("SELECT panel_id FROM VLM_SURVEY_STATUS WHERE survey_name = ? AND invite_status = ?"),
                { text(SurveyName), qlonglong(Status) });
            while (rows.next())
                ids.Add(rows.value(0).toLongLong());
        });
    // nullopt stands for a failed read, an empty collection for a survey without panelists in this
    // status. A caller that mixes them up would take an error for nothing to do.
    if (!read)
        return std::nullopt;
    return ids;
}

// Checks the ids, the number of passwords and the survey's name before anything is written, then
// adds or updates. False means that it failed and the user has been told.
bool PanelConnection::UpdateSurveyStatus(const CoreCollection& Ids, const QString& SurveyName, int16_t NewStatus,
    int32_t InviteDate, const CoreCollection* Passwords)
{
    static const QString name = procedure("UpdateSurveyStatus");
    static const QString context = QStringLiteral("Error updating survey status.");
    mLastStatusFailure.clear();
    const std::optional<std::vector<int32_t>> ids = hexIds(Ids);
    if (!ids) {
        mLastStatusFailure = QStringLiteral("A panel id is not an id of eight hexadecimal digits.");
        db_ReportError(mPrompts, kDbErrorNumber, QStringLiteral("A panel id is not an id of eight hexadecimal digits."),
            context, name);
        return false;
    }
    // Passwords are matched to panelists by position, so there must be at least one for each. An
    // empty collection counts as no passwords, and surplus ones are not used.
    if (Passwords && Passwords->Count() > 0 && Passwords->Count() < int(ids->size())) {
        db_ReportError(mPrompts, kDbErrorNumber,
            QStringLiteral("There are %1 but only %2.")
                .arg(CountedText(qint64(ids->size()), u"panelist", u"panelists"),
                    CountedText(Passwords->Count(), u"password", u"passwords")),
            context, name);
        return false;
    }
    try {
        // The respondent table's name is made from the survey's, so it is checked first.
        table(db_RespondentTableName(SurveyName));
    } catch (const AppError& error) {
        mLastStatusFailure = error.text();
        db_ReportError(mPrompts, error.number(), error.text(), context, name);
        return false;
    }
    // Status 0 inserts the panelists into the survey; with any other status the rows are updated.
    return NewStatus == 0 ? addToSurvey(*ids, SurveyName, NewStatus, InviteDate, Passwords)
                          : changeStatus(*ids, SurveyName, NewStatus, InviteDate);
}

// Writes each panelist to VLM_SURVEY_STATUS and to the survey's respondent table. Every group of
// 500 has a transaction of its own, so both tables agree for a group, but after a failure the
// groups before it stay stored.
bool PanelConnection::addToSurvey(const std::vector<int32_t>& ids, const QString& surveyName, int16_t status,
    int32_t date, const CoreCollection* passwords)
{
    AppProgress progress(
        QStringLiteral("Survey Invitations"), QStringLiteral("Adding Panelists to Respondent Table"), false);
    const bool withPasswords = passwords && passwords->Count() > 0;
    const QString statusInsert = QStringLiteral(
        "INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status, invite_date) VALUES (?, ?, ?, ?)");
    // Counts over all groups: the whole operation gets three reconnections, not each group.
    int retries = 0;
    for (size_t first = 0; first < ids.size(); first += kPanelistsPerGroup) {
        const size_t count = std::min(kPanelistsPerGroup, ids.size() - first);
        std::vector<QVariantList> statusRows;
        std::vector<QVariantList> respondentRows;
        statusRows.reserve(count);
        respondentRows.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const qlonglong id = ids[first + i];
            statusRows.push_back({ text(surveyName), id, qlonglong(status), qlonglong(date) });
            // Passwords count from 1 over the whole list, not within the group: the first panelist
            // of the second group takes item 501. The order of the values has to match the column
            // list of respondentInsert below.
            if (withPasswords)
                respondentRows.push_back(
                    { id, text(passwords->Item(int(first + i) + 1).toString()), qlonglong(status), qlonglong(date) });
            else
                respondentRows.push_back({ id, qlonglong(status), qlonglong(date) });
        }
        try {
            const QString respondentInsert = QLatin1String("INSERT INTO ") + table(db_RespondentTableName(surveyName))
                + (withPasswords
                        ? QLatin1String("(panel_id, user_key1, invite_status, invite_date) VALUES (?, ?, ?, ?)")
                        : QLatin1String("(panel_id, invite_status, invite_date) VALUES (?, ?, ?)"));
            // Tries to send the rows as one bound array; when executeRows() returns false, they
            // are inserted one by one. A group has at least one row, so front() is valid.
            const auto writeRows = [&](const QString& sql, const std::vector<QVariantList>& rows) {
                const int width = int(rows.front().size());
                if (!db().executeRows(sql, rows.size(), width,
                        [&](size_t row, int column) -> const QVariant& { return rows[row][column]; })) {
                    for (const QVariantList& row : rows)
                        db().execute(sql, row);
                }
            };
            // A group cut off went with its transaction: it is written again whole.
            inTransaction(retries, [&] {
                writeRows(statusInsert, statusRows);
                // Runs between the two inserts, while the transaction holds only the first half of
                // the group.
                if (mGroupHook)
                    mGroupHook();
                writeRows(respondentInsert, respondentRows);
            });
        } catch (const AppError& error) {
            mLastStatusFailure = error.text();
            db_ReportError(mPrompts, error.number(), error.text(), QStringLiteral("Error updating survey status."),
                procedure("UpdateSurveyStatus"));
            return false;
        }
        progress.step(int64_t(first + count), int64_t(ids.size()));
    }
    return true;
}

// Updates the status table for all ids first and the respondent table in a second pass. There is
// no transaction around it: each group stands by itself, and those done before a failure stay
// changed.
bool PanelConnection::changeStatus(
    const std::vector<int32_t>& ids, const QString& surveyName, int16_t status, int32_t date)
{
    AppProgress progress(QStringLiteral("Survey Invitations"), QStringLiteral("Updating Panelists Status"), false);
    const QString statusPrefix = QStringLiteral(
        "UPDATE VLM_SURVEY_STATUS SET invite_status = ?, invite_date = ? WHERE survey_name = ? AND panel_id IN ");
    const QVariantList statusValues { qlonglong(status), qlonglong(date), text(surveyName) };
    const QVariantList respondentValues { qlonglong(status), qlonglong(date) };
    // Rounded up, so that a last part group counts too: 1200 ids give 1699 / 500 = 3 groups.
    const size_t groups = (ids.size() + kIdsPerGroup - 1) / kIdsPerGroup;
    int retries = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t first = 0; first < ids.size(); first += kIdsPerGroup) {
            const size_t count = std::min(kIdsPerGroup, ids.size() - first);
            // After a lost connection the same group is sent again. That does no harm even if the
            // first try had reached the server, since the update sets fixed values.
            for (;;) {
                try {
                    if (mGroupHook)
                        mGroupHook();
                    if (pass == 0)
                        executeGroup(statusPrefix, statusValues, ids.data() + first, count);
                    else
                        executeGroup(QLatin1String("UPDATE ") + table(db_RespondentTableName(surveyName))
                                + QLatin1String(" SET invite_status = ?, invite_date = ? WHERE panel_id IN "),
                            respondentValues, ids.data() + first, count);
                    break;
                } catch (const AppError& error) {
                    Debug_Log(error.number(), error.text(), procedure("ExecutePanelUpdate"));
                    // The state is read from the connection, since the error object is used here
                    // only for its number and text.
                    if (reconnectAfter(retries, db().lastSqlState()))
                        continue;
                    mLastStatusFailure = error.text();
                    db_ReportError(mPrompts, error.number(), error.text(),
                        QStringLiteral("Error updating survey status."), procedure("UpdateSurveyStatus"));
                    return false;
                }
            }
            // Both passes share one scale: with three groups, the second group of the second pass
            // is step 1 * 3 + 1 + 1 = 5 of 6.
            progress.step(int64_t(pass * groups + first / kIdsPerGroup + 1), int64_t(2 * groups));
        }
    }
    return true;
}

// ---- The survey table manager ------------------------------------------------------------------

QString PanelConnection::QuestionTableName(const QString& TableName)
{
    return db_DictionaryTableName(TableName);
}

// Fills the grid with one row for each listed survey. Column 0 tells whether the survey has a
// dictionary table, and field f of the manager's table stands in column f + 1.
bool PanelConnection::FillManagerTable(GridStore& Grid)
{
    return db_Reported(
        mPrompts, QStringLiteral("Error opening the administration table."), procedure("FillManagerTable"), [&] {
            // Keeps row 0, so that headings the caller has set are still there.
            Grid.resize(1, std::max(Grid.cols(), 1));
            {
                DbReader rows = db().read(QStringLiteral("SELECT * FROM SURVEY_TABLE_MANAGER ORDER BY survey_name"));
                // Only ever widens the grid; further columns of the caller stay.
                if (Grid.cols() < rows.fieldCount() + 1)
                    Grid.resize(Grid.rows(), rows.fieldCount() + 1);
                // A column the caller gave no heading is headed by its name in the table.
                for (int f = 0; f < rows.fieldCount(); ++f) {
                    if (Grid.text(0, f + 1).isEmpty())
                        Grid.setText(0, f + 1, rows.fieldName(f));
                }
                while (rows.next()) {
                    addRow(Grid);
                    const int row = Grid.rows() - 1;
                    for (int f = 0; f < rows.fieldCount(); ++f)
                        Grid.setText(row, f + 1, managerCellText(rows.value(f)));
                }
            }
            // The names as the server spells them: a server that tells letter case apart (MariaDB and
            // MySQL on Linux) has no table "survey1" when the manager names "Survey1".
            const QStringList listed = db().tables();
            const std::set<QString> tables(listed.begin(), listed.end());
            for (int row = 1; row < Grid.rows(); ++row) {
                // Column 1 is the first field of the manager's table, so survey_name has to come
                // first there.
                const QString survey = Grid.text(row, 1);
                if (!tables.contains(survey)) {
                    // Colours the whole row of a survey that is listed although its table is not
                    // there.
                    for (int col = 0; col < Grid.cols(); ++col) {
                        GridCellFormat& format = Grid.editFormat(row, col);
                        format.has |= GridCellFormat::ForeColor;
                        format.foreColor = 255;
                    }
                }
                Grid.setText(row, 0,
                    tables.contains(QuestionTableName(survey)) ? QStringLiteral("True") : QStringLiteral("False"));
            }
            App_RestoreCursor();
        });
}

// Drops the survey's table, its respondent and dictionary tables, its entry in the manager and its
// statuses. The result is false only when a name is refused or the entry cannot be removed; other
// failures are told or logged and the rest still runs.
bool PanelConnection::DropFromManagerTable(const QString& TableName)
{
    static const QString name = procedure("DropFromManagerTable");
    const auto deletingTable = [](const QString& table) {
        return QLatin1String("Error deleting the table: ") + table + kCrLf
            + QLatin1String("Verify that you have permission to delete tables.");
    };
    const QString respondent = db_RespondentTableName(TableName);
    const QString dictionary = QuestionTableName(TableName);
    QString survey, respondentQuoted, dictionaryQuoted;
    try {
        // Every name is checked before the first statement.
        survey = table(TableName);
        respondentQuoted = table(respondent);
        dictionaryQuoted = table(dictionary);
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(), deletingTable(TableName), name);
        return false;
    }
    // The result is not looked at, so an entry whose table is already gone can still be cleared
    // from the manager.
    db_Reported(mPrompts, deletingTable(TableName), name, [&] { db().execute(QLatin1String("DROP Table ") + survey); });
    // Not every survey has these two tables, so each is looked for first; otherwise the user would
    // be told of an error where nothing was wrong.
    if (DoesTableExist(respondent))
        db_Reported(mPrompts, deletingTable(respondent), name,
            [&] { db().execute(QLatin1String("DROP Table ") + respondentQuoted); });
    if (DoesTableExist(dictionary)) {
        try {
            db().execute(QLatin1String("DROP Table ") + dictionaryQuoted);
        } catch (const AppError& error) {
            // A dictionary left behind is harmless; the survey itself is gone.
            Debug_Log(error.number(), error.text(), name);
        }
    }
    if (!RemoveSurveyEntry(TableName))
        return false;
    // Clears the survey's invitation statuses, so that a later survey of the same name does not
    // start with them. A failure is told but does not change the result.
    db_Reported(mPrompts,
        QLatin1String("Error deleting panelists from the table: VLM_SURVEY_STATUS") + kCrLf
            + QLatin1String("Verify that you have permission to delete records."),
        name, [&] {
            db().execute(QStringLiteral("DELETE FROM VLM_SURVEY_STATUS WHERE survey_name = ?"), { text(TableName) });
        });
    return true;
}

bool PanelConnection::OfferManagerTable()
{
    // The store's own question and statement, on this connection; the panel store names the
    // manager without a schema.
    SQLDataConnection store(mPrompts, mAsk);
    // Lends this store's connection and driver kind, so that no second login is needed.
    store.SetConnection(GetConnection(), DriverType_ms);
    return store.OfferManagerTable(QStringLiteral("SURVEY_TABLE_MANAGER"));
}

// Deletes only the entry in the list; the survey's tables are left to DropFromManagerTable().
bool PanelConnection::RemoveSurveyEntry(const QString& TableName)
{
    return db_Reported(mPrompts,
        QLatin1String("Error removing the entry: ") + TableName + QLatin1String(" from the Survey Table Manager.")
            + kCrLf + QLatin1String("Verify that you have permission to delete rows."),
        procedure("RemoveSurveyEntry"), [&] {
            db().execute(QStringLiteral("DELETE FROM SURVEY_TABLE_MANAGER WHERE survey_name = ?"), { text(TableName) });
        });
}
