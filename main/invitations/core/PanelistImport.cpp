/*
 * Reads people from a file or an address list into a temporary grid and stores them in the panel's
 * tables, group by group. The files pass through read(), which lets MailingListImport fill the
 * grid, while ImportAddresses() fills it directly; both hand it to store(). Each group has its own
 * transaction, in which storeGroup() writes runs of new addresses in bulk and the other records
 * singly. While a group is being written, the next one may already be prepared. A failure ends the
 * import, but groups committed earlier stay in the panel.
 */
#include "invitations/core/PanelistImport.h"

#include "datastores/DbConnection.h"
#include "datastores/DbErrors.h"
#include "datastores/DbReader.h"
#include "datastores/DbTransaction.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "invitations/panel/PanelConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

const QLatin1String kPanelistImportTitle("Import to Invites");

namespace {

// These are the grid's column indexes and must keep the order of fixedFields(). FixedCount is also
// the index of the first custom field.
enum FixedColumn { EmailColumn, FirstNameColumn, LastNameColumn, PhoneColumn, FixedCount };

QString plural(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

const QStringList& PanelistImport::fixedFields()
{
    static const QStringList names { QStringLiteral("Email"), QStringLiteral("First Name"), QStringLiteral("Last Name"),
        QStringLiteral("Phone") };
    return names;
}

PanelistImport::PanelistImport(
    Prompter& prompts, PanelConnection& panel, QStringList panelFields, PanelistImportServices services)
    : mPrompts(prompts)
    , mPanel(panel)
    , mPanelFields(std::move(panelFields))
    , mServices(std::move(services))
{
}

// Looks only at the fields after the fixed ones and without regard to case, so a custom field
// "phone" clashes with "Phone". An empty result means that there is no clash.
QString PanelistImport::clashingField() const
{
    for (qsizetype i = FixedCount; i < mPanelFields.size(); ++i) {
        for (const QString& fixed : fixedFields()) {
            if (mPanelFields.at(i).compare(fixed, Qt::CaseInsensitive) == 0)
                return mPanelFields.at(i);
        }
    }
    return QString();
}

PanelistImportResult PanelistImport::Import(const QString& file)
{
    // The false means that records are added, not excluded. The reader's own result is not needed,
    // since store() goes by the rows that arrived in the grid.
    return read([&](MailingListImport& reader) { reader.Import(file, false); }, file);
}

PanelistImportResult PanelistImport::AddFileSeperated(const QString& file, bool tabSeparated)
{
    return read([&](MailingListImport& reader) { reader.AddFileSeperated(file, tabSeparated, false); }, file);
}

PanelistImportResult PanelistImport::read(const std::function<void(MailingListImport&)>& readInto, const QString& file)
{
    PanelistImportResult result;
    // Names and order must match exactly, because the grid's first columns are read by the
    // FixedColumn indexes. A list with fewer than four fields fails the comparison too.
    if (mPanelFields.mid(0, FixedCount) != fixedFields()) {
        Debug_Log(kDbErrorNumber, QStringLiteral("The panel's fields do not begin with its fixed fields."),
            QStringLiteral("DatabaseAdminDialog.AddFileSeperated"));
        return result;
    }
    const QString clash = clashingField();
    if (!clash.isEmpty()) {
        mPrompts.message({ QStringLiteral("The custom field \"%1\" bears the name of one of the panel's fixed fields, "
                                          "so its values could not be told apart from them. Rename it under "
                                          "Demographic Fields before importing. Nothing was imported.")
                               .arg(clash),
            kPanelistImportTitle, PromptIcon::Warning });
        return result;
    }

    // The records as the reader gives them: row 0 the panel's fields, every further row a record.
    GridStore records;
    records.resize(1, int(mPanelFields.size()));
    records.setRowTexts(0, 0, mPanelFields);
    records.setFixedRows(1);
    QHash<QString, int> columns;
    for (qsizetype i = 0; i < mPanelFields.size(); ++i)
        columns.insert(mPanelFields.at(i), int(i));

    // The workbook service needs the reader, but the reader is built from the services. The
    // pointer breaks this circle: the lambda captures it by reference, and it is set before
    // readInto() can call the lambda.
    MailingListImport* reader = nullptr;
    MailingListImportServices services;
    // Wraps the caller's dialog to note in the result whether a mapping was given. Without a
    // dialog there is no value, just as after Cancel.
    services.mapFields = [&](const QStringList& from, const QStringList& to) -> std::optional<FieldMapping> {
        std::optional<FieldMapping> mapping;
        if (mServices.mapFields)
            mapping = mServices.mapFields(from, to);
        result.mapped = mapping.has_value();
        return mapping;
    };
    // Set only when the caller has a workbook service, since the reader takes an empty one to mean
    // that workbooks are an unknown file type. The exclude flag is dropped because this import
    // only adds.
    if (mServices.importWorkbook)
        services.importWorkbook = [&](const QString& workbook, bool) { mServices.importWorkbook(workbook, *reader); };
    MailingListImport import(mPrompts, records, columns, services);
    reader = &import;
    readInto(import);
    // When the reader added nothing, the grid holds only its header row and store() returns at
    // once without a message.
    store(records, result, file);
    return result;
}

PanelistImportResult PanelistImport::ImportAddresses(const QStringList& addresses)
{
    PanelistImportResult result;
    // The addresses go straight to the Email column, so there is no mapping that the user could
    // cancel.
    result.mapped = true;
    GridStore records;
    // One row more than the addresses, for the header, and only the fixed columns. Code that reads
    // custom fields must therefore limit itself to the grid's own column count.
    records.resize(int(addresses.size()) + 1, FixedCount);
    records.setRowTexts(0, 0, fixedFields());
    records.setFixedRows(1);
    // Address i goes to row i + 1. One that is blank after trimming leaves an empty cell, which
    // store() counts as a record without an address.
    for (qsizetype i = 0; i < addresses.size(); ++i)
        records.setText(int(i) + 1, EmailColumn, addresses.at(i).trimmed());
    store(records, result, QStringLiteral("the address book"));
    return result;
}

namespace {

// A text to bind as a text: the panel keeps an empty name or phone as an empty text, not NULL.
QVariant boundText(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

// The address as the panel's case-blind comparison sees it (letter case and trailing blanks do
// not count), for addresses of ASCII characters only.
QString addressKey(const QString& email)
{
    qsizetype end = email.size();
    while (end > 0 && email.at(end - 1) == u' ')
        --end;
    return email.left(end).toLower();
}

// Runs the statement once per row: as one row array where the connection binds rows together,
// else row by row.
void writeRows(DbConnection& db, const DbConnection::Rows& rows)
{
    // A true result from executeRows() means that the rows are written; otherwise the loop below
    // binds and runs them one at a time.
    if (rows.count == 0 || db.executeRows(rows.sql, rows.count, rows.width, rows.value))
        return;
    for (size_t row = 0; row < rows.count; ++row) {
        QVariantList values;
        for (int column = 0; column < rows.width; ++column)
            values << rows.value(row, column);
        db.execute(rows.sql, values);
    }
}

} // namespace

// Tells for each row whether it may be inserted in bulk: its address is neither in the panel nor
// earlier in the group. The whole group is looked up with a single query.
std::vector<bool> PanelistImport::newAddresses(const GridStore& records, const std::vector<int>& rows)
{
    // All flags start as false, so every early return below sends the whole group through
    // storeOne(), the slower way that needs no such foreknowledge.
    std::vector<bool> together(rows.size(), false);
    if (rows.empty())
        return together;
    QStringList keys;
    keys.reserve(qsizetype(rows.size()));
    for (const int row : rows) {
        const QString email = records.text(row, EmailColumn);
        // Beyond ASCII the database's comparison of addresses cannot be told for certain here.
        if (!isAscii(email))
            return together;
        keys << addressKey(email);
    }
    QSet<QString> asked;
    QVariantList values;
    QString sql = QStringLiteral("SELECT email FROM VLM_MASTER_PANEL WHERE email IN (");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // An address that occurs several times is asked for once, in its first spelling. The
        // placeholders and the bound values therefore stay equal in number.
        if (asked.contains(keys.at(i)))
            continue;
        asked.insert(keys.at(i));
        sql += values.isEmpty() ? QLatin1String("?") : QLatin1String(", ?");
        values << boundText(records.text(rows[size_t(i)], EmailColumn));
    }
    sql += QLatin1Char(')');
    QSet<QString> stored;
    DbReader found = mPanel.GetConnection()->read(sql, values);
    while (found.next()) {
        const QString email = found.value(0).toString();
        // A stored address the database matched that is none of the group's as seen here: its
        // comparison differs from this one, and every record goes its own way.
        if (!isAscii(email) || !asked.contains(addressKey(email)))
            return together;
        stored.insert(addressKey(email));
    }
    QSet<QString> seen;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // For the keys a, b, a with b already stored, the flags are true, false, false. The second
        // a must wait until the first is in the panel, so it cannot be in the same bulk insert.
        together[size_t(i)] = !stored.contains(keys.at(i)) && !seen.contains(keys.at(i));
        seen.insert(keys.at(i));
    }
    return together;
}

// Lays out a group's values for the bulk statements: four fixed values per record, and a list of
// the custom values that are filled in. Each custom value carries its record's position in `rows`,
// and the list is ascending in it, which the binary search in storeTogether() relies on.
PanelistImport::GroupValues PanelistImport::groupValues(const GridStore& records, const std::vector<int>& rows) const
{
    GroupValues values;
    // The grid made by ImportAddresses() has only the fixed columns, fewer than the panel may have
    // fields.
    const int columns = std::min(records.cols(), int(mPanelFields.size()));
    values.fixed.reserve(rows.size() * 4);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = rows[k];
        // The order is email, phone, first name, last name, that of the INSERT's columns, and not
        // the grid's, where the phone comes last.
        values.fixed.push_back(boundText(records.text(row, EmailColumn)));
        values.fixed.push_back(boundText(records.text(row, PhoneColumn)));
        values.fixed.push_back(boundText(records.text(row, FirstNameColumn)));
        values.fixed.push_back(boundText(records.text(row, LastNameColumn)));
        for (int c = FixedCount; c < columns; ++c) {
            const QString value = records.text(row, c);
            if (!value.isEmpty())
                values.custom.push_back({ k, QVariant(mPanelFields.at(c)), QVariant(value) });
        }
    }
    return values;
}

// Writes the records from `first` up to but not including `end` in a transaction inside the
// group's. False means that none of the run was kept and the records can be tried singly. A lost
// connection is thrown on to the caller instead.
bool PanelistImport::storeTogether(const GridStore& records, const std::vector<int>& rows, size_t first, size_t end,
    const GroupValues* prepared, const std::function<void()>& meanwhile)
{
    DbConnection& db = *mPanel.GetConnection();
    QString state;
    try {
        DbTransaction run(db);
        try {
            // The values of record rows[i] are those of record i - base.
            GroupValues made;
            size_t base = 0;
            // Prepared values are used only when they hold four fixed values for every row of the
            // group; they then count from the group's start. Values made here cover just the run,
            // so base becomes first.
            if (!prepared || prepared->fixed.size() != rows.size() * 4) {
                made = groupValues(records,
                    std::vector<int>(rows.begin() + std::ptrdiff_t(first), rows.begin() + std::ptrdiff_t(end)));
                prepared = &made;
                base = first;
            }
            const size_t count = end - first;
            // The ids come highest first; the first record takes the lowest, so that the rows go
            // to the tables in the order of their keys.
            std::vector<int32_t> chosen = mPanel.NewPanelistIds(count);
            std::vector<QVariant> ids;
            ids.reserve(count);
            // Read from the back: ids 12, 11, 10 become 10, 11, 12, and ids[0] belongs to the
            // run's first record.
            for (auto id = chosen.rbegin(); id != chosen.rend(); ++id)
                ids.emplace_back(qlonglong(*id));
            const auto byRecord = [](const CustomValue& value, size_t record) { return value.record < record; };
            const auto customFirst
                = std::lower_bound(prepared->custom.begin(), prepared->custom.end(), first - base, byRecord);
            // Together with customFirst this cuts out the run's custom values. For records 2 to 4
            // of a group (first 2, end 5, base 0) it spans the values whose record is 2, 3 or 4.
            const auto customEnd = std::lower_bound(customFirst, prepared->custom.end(), end - base, byRecord);
            // The value callbacks return references into ids and the prepared values, so these
            // must stay unchanged until the statements have run.
            std::vector<DbConnection::Rows> statements;
            statements.push_back({ QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, phone, first_name, "
                                                  "last_name) VALUES (?, ?, ?, ?, ?)"),
                count, 5, [&](size_t row, int column) -> const QVariant& {
                    // With first 3 and base 0, row 1 and column 1 give index (3 + 1) * 4 + 0 = 16,
                    // the email of the group's record 4.
                    return column == 0 ? ids[row] : prepared->fixed[(first - base + row) * 4 + size_t(column - 1)];
                } });
            // Without any custom value in the run there is no second statement.
            if (customEnd != customFirst)
                statements.push_back(
                    { QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, ?, ?)"),
                        size_t(customEnd - customFirst), 3, [&](size_t row, int column) -> const QVariant& {
                            const CustomValue& value = customFirst[std::ptrdiff_t(row)];
                            // Turns the record's position back into one within the run: record 4
                            // with base 0 and first 3 takes ids[1], the id its panel row was given
                            // above.
                            return column == 0 ? ids[value.record + base - first]
                                : column == 1  ? value.field
                                               : value.value;
                        } });
            // Where the database runs the rows on its own thread, the next group is made ready
            // meanwhile; the rows are told done (or refused) before anything else is stored.
            if (db.startRows(statements)) {
                if (meanwhile)
                    meanwhile();
                db.finishRows();
            } else {
                for (const DbConnection::Rows& statement : statements)
                    writeRows(db, statement);
            }
            run.commit();
        } catch (const AppError&) {
            // Kept before the savepoint's rollback, a statement of its own, replaces it.
            state = db.lastSqlState();
            // Thrown on so that leaving the outer try destroys `run`, and with it the uncommitted
            // work, before the handler below decides what to do.
            throw;
        }
        return true;
    } catch (const AppError& error) {
        // SQLSTATE class 08 is a connection exception. Trying the records singly would be
        // pointless then, so store() gets the error and ends the import.
        if (state.startsWith(QLatin1String("08")))
            throw;
        Debug_Log(error.number(), error.text(), QStringLiteral("DatabaseAdminDialog.AddPanelistInfo"));
        return false;
    }
}

// Stores one record through the panel itself, which also handles an address that is already there.
// Empty custom values are left out, and without any the panel gets a null pointer. A result of 0
// from AddPanelistInfo() counts as a refusal.
bool PanelistImport::storeOne(const GridStore& records, int row)
{
    const int columns = std::min(records.cols(), int(mPanelFields.size()));
    CoreCollection custom;
    for (int c = FixedCount; c < columns; ++c) {
        const QString value = records.text(row, c);
        if (!value.isEmpty())
            custom.Add(value, mPanelFields.at(c));
    }
    return mPanel.AddPanelistInfo(records.text(row, EmailColumn), records.text(row, FirstNameColumn),
               records.text(row, LastNameColumn), records.text(row, PhoneColumn),
               custom.Count() > 0 ? &custom : nullptr)
        != 0;
}

// Goes through the group in order and adds to `stored` as it proceeds. On a refusal it returns
// false with the address in refusedEmail, and `stored` then counts the records before it.
bool PanelistImport::storeGroup(const GridStore& records, const std::vector<int>& rows, const GroupValues* prepared,
    const std::function<void()>& meanwhile, int& stored, QString& refusedEmail)
{
    const std::vector<bool> together = newAddresses(records, rows);
    size_t i = 0;
    while (i < rows.size()) {
        // Finds the end of the run of new addresses that starts at i. The flags true, true, false,
        // true give a run of two, a single record, then a run of one.
        size_t end = i;
        while (end < rows.size() && together[end])
            ++end;
        if (end > i && storeTogether(records, rows, i, end, prepared, meanwhile)) {
            stored += int(end - i);
            i = end;
            continue;
        }
        // A record that updates a panelist, or a run the database refused: record by record, so
        // that a refusal stops the import at its own record.
        const size_t last = std::max(end, i + 1);
        // When no run starts at i, last is i + 1, so one record is stored and the search for a run
        // begins again. After a refused run, all of its records are tried here.
        for (; i < last; ++i) {
            if (!storeOne(records, rows[i])) {
                refusedEmail = records.text(rows[i], EmailColumn);
                return false;
            }
            ++stored;
        }
    }
    return true;
}

void PanelistImport::store(const GridStore& records, PanelistImportResult& result, const QString& source)
{
    const int total = records.rows() - 1;
    // Without records there is nothing to report, so neither the progress nor a message appears.
    if (total <= 0)
        return;
    // Counted beforehand because takeGroup passes over these records silently, and the closing
    // figures need their number.
    for (int r = 1; r <= total; ++r) {
        if (records.text(r, EmailColumn).isEmpty())
            ++result.withoutEmail;
    }
    std::shared_ptr<DbConnection> connection = mPanel.GetConnection();
    AppProgress progress(QStringLiteral("Importing Panelists"), QStringLiteral("Storing the panelists"));
    // The next kGroupSize records with an address from `row` on.
    int row = 1;
    // Each call continues from where `row` was left. Records without an address move it on but do
    // not count towards kGroupSize.
    const auto takeGroup = [&] {
        std::vector<int> group;
        for (; row <= total && int(group.size()) < kGroupSize; ++row) {
            if (!records.text(row, EmailColumn).isEmpty())
                group.push_back(row);
        }
        return group;
    };
    QString refusedEmail;
    QString groupFailure;
    bool cancelled = false;
    std::vector<int> group = takeGroup();
    // Empty for the first group, for which storeTogether() makes the values itself.
    std::optional<GroupValues> values;
    while (!group.empty() && !result.failed && !cancelled) {
        // takeGroup has moved `row` just past this group. The end is noted now because takeNext
        // moves it further while the group is still being written.
        const int groupEnd = row - 1;
        // The next group and its values, made while this group's rows are being written.
        std::vector<int> next;
        std::optional<GroupValues> nextValues;
        bool nextTaken = false;
        // Called once for each run that the database writes on its own thread, hence possibly
        // several times in a group. Without the check on nextTaken, a second call would replace
        // the group already taken and its records would be lost.
        const auto takeNext = [&] {
            if (nextTaken)
                return;
            nextTaken = true;
            next = takeGroup();
            nextValues = groupValues(records, next);
        };
        int inGroup = 0;
        try {
            DbTransaction transaction(*connection);
            // After a refusal the records before it are kept (the store told why).
            result.failed = !storeGroup(records, group, values ? &*values : nullptr, takeNext, inGroup, refusedEmail);
            transaction.commit();
            // Added only after the commit, so a group that is rolled back does not count as
            // stored.
            result.stored += inGroup;
        } catch (const AppError& error) {
            // The group's work is gone with its transaction (a cut connection, a refused commit).
            Debug_Log(error.number(), error.text(), QStringLiteral("DatabaseAdminDialog.AddPanelistInfo"));
            result.failed = true;
            // The address may have been set before the commit failed. It is cleared because the
            // whole group is gone, not just the records from that one on.
            refusedEmail.clear();
            groupFailure = error.text();
        }
        progress.step(groupEnd, total);
        // Asked only between groups, so a cancelled import keeps the group just committed.
        cancelled = progress.cancelled();
        // Nothing was prepared when no run of the group was written by startRows(). The next group
        // then comes without values.
        if (!nextTaken)
            next = takeGroup();
        group = std::move(next);
        values = std::move(nextValues);
    }
    progress.hide();
    // Every record with an address that is not in the panel now.
    result.notStored = total - result.withoutEmail - result.stored;

    // At most one reason for stopping is given, followed by the counts. Of 10 records with 2
    // lacking an address and 5 stored, 3 are told as not imported.
    QStringList parts;
    if (!groupFailure.isEmpty())
        parts << QStringLiteral("The database lost or refused a group of records: %1").arg(groupFailure);
    else if (!refusedEmail.isEmpty())
        parts
            << QStringLiteral("The import stopped at the record of %1, which the database refused.").arg(refusedEmail);
    else if (cancelled)
        parts << QStringLiteral("The import was cancelled.");
    if (result.notStored > 0)
        parts << QStringLiteral("%1 from %2 are in the panel; %3 not imported.")
                     .arg(plural(result.stored, "record", "records"), QDir::toNativeSeparators(source),
                         plural(result.notStored, "record was", "records were"));
    if (result.withoutEmail > 0)
        parts << QStringLiteral("%1 from %2 had no e-mail address and %3 passed over.")
                     .arg(plural(result.withoutEmail, "record", "records"), QDir::toNativeSeparators(source),
                         QLatin1String(result.withoutEmail == 1 ? "was" : "were"));
    // An import that stored every record shows no message. Cancelling is not a failure, so it is
    // told as information and not as a warning.
    if (!parts.isEmpty())
        mPrompts.message({ parts.join(QLatin1String("\n\n")), kPanelistImportTitle,
            result.failed ? PromptIcon::Warning : PromptIcon::Information });
}
