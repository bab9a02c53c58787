/*
 * Reads whole tables, single columns and query results through a DbConnection and hands them on as
 * grid rows, texts, numbers, field answers, XML or a text file. Statements are put together here,
 * with table and order names quoted by the connection, while select expressions go in as given.
 * The grid load counts the rows, lays out the columns and then appends row by row, so the heading
 * and the cells share one list of shown fields. The column readers try SQLite's own rows first and
 * fall back to Qt's; both ways feed StoredAnswers, which remembers the answer of values it has
 * met.
 */
#include "datastores/DatabaseX.h"

#include "datastores/DbConnection.h"
#include "datastores/DbErrors.h"
#include "datastores/DbReader.h"
#include "datastores/DbValues.h"
#include "datastores/ResponseGrid.h"
#include "files/DelimitedText.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"

#include <QSaveFile>
#include <QStringList>

namespace {

const QString kDatabaseError = QStringLiteral("Database Error");

// A table name, "schema.table" allowed, each part checked and quoted.
QString quoteTable(DbConnection& connection, const QString& table)
{
    // Only the first dot parts the name: "main.data" is quoted as "main" and "data", while in
    // "a.b.c" the second part is "b.c".
    const qsizetype dot = table.indexOf(u'.');
    if (dot < 0)
        return connection.quote(table);
    return connection.quote(table.left(dot)) + QLatin1Char('.') + connection.quote(table.mid(dot + 1));
}

QString selectFrom(DbConnection& connection, const QString& what, const QString& table, const QString& orderBy)
{
    // `what` is placed in the statement unchanged, so names inside it must already be quoted by
    // the caller.
    QString sql = QLatin1String("SELECT ") + what + QLatin1String(" FROM ") + quoteTable(connection, table);
    if (!orderBy.isEmpty())
        sql += QLatin1String(" ORDER BY ") + connection.quote(orderBy);
    return sql;
}

// A stored value as the numeric read gives it: the number when it is one above 0 (a text that
// reads as a number counts), else kNoNumericValue.
double numericValue(const QVariant& v)
{
    if (v.isNull())
        return kNoNumericValue;
    bool isNumber = false;
    double d = 0;
    // Texts and bytes are read by db_NumberFromText instead of QVariant's own conversion, so that
    // one routine decides which texts are numbers.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        if (const std::optional<double> read = db_NumberFromText(v.toString())) {
            d = *read;
            isNumber = true;
        }
    } else {
        d = v.toDouble(&isNumber);
    }
    // A stored 2.5 gives 2.5, while 0, -3 and a text that is no number all give the marker. NaN
    // gives it too, since no comparison with NaN is true.
    return isNumber && d > 0 ? d : kNoNumericValue;
}

} // namespace

void db_ReportError(
    Prompter& prompts, int number, const QString& description, const QString& context, const QString& procedure)
{
    prompts.message({ context + QLatin1String("\r\n\r\n") + description, kDatabaseError, PromptIcon::Critical });
    Debug_Log(number, QString::number(number), context + QLatin1String(" In Method: ") + procedure);
}

QString db_RespondentTableName(const QString& base)
{
    return base + QLatin1String("_RSP");
}

QString db_DictionaryTableName(const QString& base)
{
    // A base of 26 characters stays whole and gives a name of 29. From 27 on the first 27 are
    // kept, which gives 30.
    return (base.size() > 26 ? base.left(27) : base) + QLatin1String("_DD");
}

bool db_TableExists(DbConnection& connection, const QString& table)
{
    try {
        DbReader rows = connection.read(QLatin1String("SELECT COUNT(*) FROM ") + quoteTable(connection, table));
        // The count itself is not looked at: an empty table exists just as a full one does, and
        // only a failure means false.
        rows.next();
        return true;
    } catch (...) {
        return false;
    }
}

QString db_NowLiteral(const QDateTime& now)
{
    const QTime t = now.time();
    return QLatin1Char('\'') + now.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + QString::number(t.hour()) + QLatin1Char(':') + QString::number(t.minute()) + QLatin1Char(':')
        + QString::number(t.second()) + QLatin1Char('\'');
}

bool db_IsHiddenField(const QString& name)
{
    // clang-format off
    static const char* const hidden[] = {
        "VLMPROJECTID", "VLMAPPVER", "QHTTP_USER_AGENT", "QREMOTE_ADDR", "QREMOTE_HOST", "QREMOTE_NAME",
        "QREMOTE_USER", "QEMAIL_DATE_RECEIVED", "QEMAIL_ADDRESS_RECEIVED_FROM", "QTEXT_EMAIL_RESPONSE",
        "QTEXT_EMAIL_VALIDATION_ERRORS",
    };
    // clang-format on
    const QString upper = name.toUpper();
    if (upper == QLatin1String("TIME_SUBMITTED"))
        return false;
    for (const char* h : hidden)
        if (upper == QLatin1String(h))
            return true;
    return false;
}

namespace {

// The reporter of the routines below: the box through the prompter handed in.
struct ReportTo {
    // Held by reference, so the prompter must outlive the reporter. The callers below make one for
    // the length of a single call.
    Prompter& prompts;
    void operator()(int number, const QString& description, const QString& context, const QString& procedure) const
    {
        db_ReportError(prompts, number, description, context, procedure);
    }
};

// GetRecordCount with its failure given to `report` (as db_ReportedTo).
template <typename Report> int64_t recordCount(Report&& report, DbConnection& connection, const QString& table)
{
    int64_t count = 0;
    const QString context = QLatin1String("Error getting the row count for table: ") + table;
    db_ReportedTo(report, context, QStringLiteral("GetRecordCount"), [&] {
        DbReader rows = connection.read(QLatin1String("SELECT COUNT(*) FROM ") + quoteTable(connection, table));
        // A result without a column or a row is made a failure here, so that it is reported and
        // not taken for an empty table.
        if (rows.fieldCount() < 1 || !rows.next())
            throw AppError(kDbErrorNumber, QStringLiteral("The row count gave no value."));
        // Set as the last step, so after any reported failure the count is still 0.
        count = rows.value(0).toLongLong();
    });
    return count;
}

} // namespace

int64_t GetRecordCount(Prompter& prompts, DbConnection& connection, const QString& table)
{
    return recordCount(ReportTo { prompts }, connection, table);
}

std::vector<int> db_SetGridColumns(GridStore& grid, const DbReader& reader)
{
    // For the fields RecordId, VlmAppVer, Q1 this becomes 0 and 2: the grid gets three columns,
    // and Q1, field 2 of the reader, stands in grid column 2. Callers must read the values by
    // these positions to keep them under their headings.
    std::vector<int> shown;
    for (int f = 0; f < reader.fieldCount(); ++f)
        if (!db_IsHiddenField(reader.fieldName(f)))
            shown.push_back(f);
    ResponseGrid g(grid);
    // The names go into row 0, so that row has to be there before the cells are set.
    if (g.Rows() < 1)
        g.setRows(1);
    g.setCols(int(shown.size()) + 1);
    g.setCell(0, 0, QString());
    g.setColKey(0, QString());
    for (size_t k = 0; k < shown.size(); ++k) {
        const QString name = reader.fieldName(shown[k]);
        g.setCell(0, int(k) + 1, name);
        g.setColKey(int(k) + 1, name);
    }
    return shown;
}

QString db_GridCellText(const QVariant& value)
{
    if (db_IsWholeNumber(value))
        return db_ValueText(value); // no tab in it
    QString text = db_ValueText(value);
    if (text.contains(u'\t'))
        text.replace(u'\t', QString(4, u' '));
    return text;
}

bool db_AppendGridRow(GridStore& grid, AppProgress& progress, const QStringList& cells, int64_t done, int64_t total)
{
    // Cancel is looked at before the grid is touched, so a false never leaves a blank or
    // half-filled row behind.
    if (progress.cancelled())
        return false;
    progress.step(done, total);
    // The row count before the insert is the index of the new last row.
    const int row = grid.rows();
    grid.insertRow(row);
    grid.setRowTexts(row, 0, cells);
    return true;
}

namespace {

template <typename Report>
void addTableToGrid(
    Report&& report, GridStore& grid, DbConnection& connection, const QString& table, const QString& orderBy)
{
    ResponseGrid g(grid);
    // Drops the rows of an earlier load and keeps the heading row, which db_SetGridColumns fills
    // again below.
    g.setRows(1);
    AppProgress progress(QStringLiteral("Database"), QStringLiteral("Loading Database"), true);
    const QString context = QLatin1String("Error loading the data table: ") + table;
    try {
        // A count that fails is reported by recordCount itself and gives 0. The load still goes
        // on, because the total serves only the progress window.
        const int64_t total = recordCount(report, connection, table);
        DbReader rows = connection.read(selectFrom(connection, QStringLiteral("*"), table, orderBy));
        const std::vector<int> shown = db_SetGridColumns(grid, rows);
        QStringList cells;
        int64_t done = 0;
        while (rows.next()) {
            cells.clear();
            // The blank cell for column 0 moves the values to column 1 onwards, where
            // db_SetGridColumns put their names.
            cells.append(QString());
            for (int f : shown)
                cells.append(db_GridCellText(rows.value(f)));
            // `done` counts the rows finished before this one, so the first row is shown as 0 of
            // the total.
            if (!db_AppendGridRow(grid, progress, cells, done, total))
                break;
            ++done;
        }
    } catch (const AppError& e) {
        report(e.number(), e.text(), context, QStringLiteral("AddTableToGrid"));
        Debug_Log(e.number(), e.text(), QStringLiteral("AddTableToGrid"));
    } catch (const std::bad_alloc&) {
        report(7, Rt::errorText(7), context, QStringLiteral("AddTableToGrid"));
        Debug_Log(7, Rt::errorText(7), QStringLiteral("AddTableToGrid"));
    }
}

} // namespace

void AddTableToGrid(
    Prompter& prompts, GridStore& grid, DbConnection& connection, const QString& table, const QString& orderBy)
{
    addTableToGrid(ReportTo { prompts }, grid, connection, table, orderBy);
}

namespace {

// The rows of GetFieldData's statement and the position of the column among them; no rows when
// the statement cannot be run (logged).
std::optional<DbReader> fieldRows(DbConnection& connection, const QString& column, const QString& sql)
{
    // A statement that cannot be run is caught here, apart from failures while its rows are read,
    // so that the log names the field concerned.
    try {
        return std::optional<DbReader>(connection.read(sql));
    } catch (...) {
        Debug_Log(0, QLatin1String("Error finding data for the field: ") + column, QStringLiteral("GetFieldData"));
        return std::nullopt;
    }
}

int columnOf(const DbReader& rows, const QString& column)
{
    int field = rows.indexOf(column);
    // A single column is taken whatever its name, since an expression such as COUNT(*) may come
    // back under a name the caller did not ask for. With two or more columns an unknown name is an
    // error, because a guess could read the wrong one.
    if (field < 0 && rows.fieldCount() == 1)
        field = 0;
    if (field < 0)
        throw AppError(kDbErrorNumber, QLatin1String("The rows have no field ") + column + QLatin1Char('.'));
    return field;
}

} // namespace

std::optional<CoreCollection> GetFieldData(DbConnection& connection, const QString& column, const QString& sql)
{
    std::optional<DbReader> rows = fieldRows(connection, column, sql);
    if (!rows)
        return std::nullopt;
    // A failure on a later row gives no value at all, not the texts read up to then, so a caller
    // never takes a part of the column for the whole.
    return guarded(QStringLiteral("GetFieldData"), std::optional<CoreCollection>(), [&] {
        const int field = columnOf(*rows, column);
        CoreCollection values;
        while (rows->next())
            values.Add(QVariant(db_ValueText(rows->value(field))));
        return std::optional<CoreCollection>(std::move(values));
    });
}

StoredAnswers::StoredAnswers(qsizetype limit)
    : mLimit(limit)
    , mSmallWholes(256, -1)
{
}

uint32_t StoredAnswers::answerOf(const QVariant& value)
{
    // Text and number come from the same stored value, so the two readings of an answer cannot
    // drift apart.
    return mAnswers.answer(db_ValueText(value), numericValue(value));
}

void StoredAnswers::append(uint32_t answer)
{
    // The caller has already entered the new answer by the time this runs. With a limit of 2, the
    // third different value makes the count 3 and ends the collecting, while a limit below 0 never
    // does.
    if (mLimit >= 0 && mAnswers.answers() > mLimit) {
        mGivenUp = true;
        mAnswers = FieldAnswers();
        // The maps hold answers of the FieldAnswers just thrown away, so they go with it. The
        // small whole numbers and the null answer may stay, because add returns early once
        // mGivenUp is set.
        mWholes.clear();
        mReals.clear();
        mTexts.clear();
        mBytes.clear();
        return;
    }
    mAnswers.append(answer);
}

void StoredAnswers::add(const DbNativeRow& row, int column)
{
    if (mGivenUp)
        return;
    // Each different value's answer is worked out once, from the value as Qt's driver gives it.
    switch (row.kind(column)) {
    case DbNativeRow::Whole: {
        const int64_t whole = row.whole(column);
        // The value plus 128 is the slot: -128 is slot 0, 5 is slot 133 and 127 is slot 255. Such
        // small codes are found by index, without hashing.
        if (whole >= -128 && whole < 128) {
            // Wider than the answer itself, so that -1 can stand beside every uint32_t value.
            int64_t& known = mSmallWholes[size_t(whole + 128)];
            if (known < 0)
                known = answerOf(row.value(column));
            append(uint32_t(known));
            return;
        }
        auto found = mWholes.find(whole);
        if (found == mWholes.end())
            found = mWholes.emplace(whole, answerOf(row.value(column))).first;
        // The answer is passed by value, which matters because append may clear the very map that
        // `found` points into. The same holds for the other maps below.
        append(found->second);
        return;
    }
    case DbNativeRow::Real: {
        // Keyed by the bits because a NaN is not equal to itself and would never be found again as
        // a double. 0.0 and -0.0 merely take an entry each.
        const auto bits = std::bit_cast<uint64_t>(row.real(column));
        auto found = mReals.find(bits);
        if (found == mReals.end())
            found = mReals.emplace(bits, answerOf(row.value(column))).first;
        append(found->second);
        return;
    }
    case DbNativeRow::Null:
        if (mNull < 0)
            mNull = answerOf(row.value(column));
        append(uint32_t(mNull));
        return;
    case DbNativeRow::Text:
    case DbNativeRow::Bytes:
        // Texts and bytes go on to the QVariant overload, which has the maps for them.
        break;
    }
    add(row.value(column));
}

void StoredAnswers::add(const QVariant& value)
{
    if (mGivenUp)
        return;
    // The type test is what makes the cast below valid: constData points to a QString only when
    // the variant holds one. Reading through the pointer avoids a copy for each row.
    if (value.typeId() == QMetaType::QString && !value.isNull()) {
        const QString& text = *static_cast<const QString*>(value.constData());
        auto found = mTexts.constFind(text);
        if (found == mTexts.cend())
            found = mTexts.insert(text, answerOf(value));
        append(*found);
        return;
    }
    if (value.typeId() == QMetaType::QByteArray && !value.isNull()) {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        auto found = mBytes.constFind(bytes);
        if (found == mBytes.cend())
            found = mBytes.insert(bytes, answerOf(value));
        append(*found);
        return;
    }
    // Nulls and numbers that come as a QVariant are worked out anew each time; only texts and
    // bytes are remembered on this way.
    append(answerOf(value));
}

std::vector<std::optional<FieldAnswers>> db_ColumnsAnswers(DbConnection& connection, const QString& table,
    const QStringList& columns, const std::vector<qsizetype>& limits, const QString& orderBy)
{
    const int count = int(columns.size());
    std::vector<StoredAnswers> read;
    // Makes one empty collector for each column. `take` refers to the vector and not to its
    // elements, so it stays usable after the collectors are made anew.
    const auto start = [&] {
        read.clear();
        read.reserve(size_t(count));
        // A column beyond the end of `limits` gets -1, which is no limit.
        for (int c = 0; c < count; ++c)
            read.emplace_back(c < int(limits.size()) ? limits[size_t(c)] : -1);
    };
    const auto take = [&](const DbNativeRow& row) {
        for (int c = 0; c < count; ++c)
            read[size_t(c)].add(row, c);
    };
    // Inside SQLite where the order is the table's own; else the rows through SQLite's interface,
    // else through Qt.
    start();
    // The visit inside SQLite is tried only when orderBy is the table's rowid column, since it
    // takes no order of its own.
    if (!connection.isRowidColumn(table, orderBy) || !connection.visitRowsNatively(table, columns, take)) {
        // Rows may have been taken before the visit returned false, so the collectors start empty
        // again; otherwise those rows would be counted twice.
        start();
        const QString sql = QLatin1String("SELECT ") + columns.join(QLatin1String(", ")) + QLatin1String(" FROM ")
            + connection.quote(table) + QLatin1String(" ORDER BY ") + connection.quote(orderBy);
        if (!connection.readNatively(sql, {}, take)) {
            DbReader rows = connection.read(sql);
            // Checked once before the loop, which reads positions 0 to count - 1 of every row.
            if (rows.fieldCount() < count)
                throw AppError(kDbErrorNumber, QStringLiteral("The statement gave fewer columns than asked for."));
            while (rows.next())
                for (int c = 0; c < count; ++c)
                    read[size_t(c)].add(rows.value(c));
        }
    }
    std::vector<std::optional<FieldAnswers>> answers;
    answers.reserve(read.size());
    // The answers are moved out, so each collector can be taken only once. One that gave up
    // becomes an empty optional, which keeps the results in step with `columns`.
    for (StoredAnswers& column : read)
        answers.push_back(column.givenUp() ? std::nullopt : std::optional<FieldAnswers>(column.take()));
    return answers;
}

std::optional<FieldAnswers> GetFieldAnswers(DbConnection& connection, const QString& column, const QString& sql)
{
    std::optional<DbReader> rows;
    // Made without a limit, so it never gives up and take always has the whole column.
    StoredAnswers answers;
    try {
        // Straight from SQLite where the connection can; through Qt otherwise.
        if (connection.readNatively(sql, {}, [&](const DbNativeRow& row) { answers.add(row, 0); }))
            return answers.take();
    } catch (...) {
        // Logged with the same words as in fieldRows, so the log reads alike whichever way the
        // statement was run. A failure here ends the call and does not lead to the way through Qt.
        Debug_Log(0, QLatin1String("Error finding data for the field: ") + column, QStringLiteral("GetFieldData"));
        return std::nullopt;
    }
    // Reached only when readNatively returned false. That way reads the statement's first column,
    // while this one looks the column up by name.
    rows = fieldRows(connection, column, sql);
    if (!rows)
        return std::nullopt;
    return guarded(QStringLiteral("GetFieldData"), std::optional<FieldAnswers>(), [&] {
        const int field = columnOf(*rows, column);
        while (rows->next())
            answers.add(rows->value(field));
        return std::optional<FieldAnswers>(answers.take());
    });
}

std::vector<double> GetFieldDataAsDoubleArray(
    DbConnection& connection, const QString& selectExpression, const QString& table, const QString& orderBy)
{
    return guarded(QStringLiteral("GetFieldDataAsDoubleArray"), std::vector<double>(), [&] {
        DbReader rows = connection.read(selectFrom(connection, selectExpression, table, orderBy));
        if (rows.fieldCount() < 1)
            throw AppError(kDbErrorNumber, QStringLiteral("The statement gave no column."));
        std::vector<double> values;
        // A value that is no number above 0 still adds an element; leaving it out would shift
        // every later one away from its record.
        while (rows.next())
            values.push_back(numericValue(rows.value(0)));
        return values;
    });
}

XmlDocument db_QuestionnaireFromRows(DbReader& rows)
{
    // With no rows the result is a document with an empty root, not a failure.
    QString text = QStringLiteral("<?xml version='1.0'?><Questionnaire>");
    while (rows.next()) {
        // Each row is a document of its own: one element, well-formed by itself.
        XmlDocument element;
        // Each row is parsed alone, so "<a>" in one row and "</a>" in the next are refused
        // although they would be well-formed once joined.
        if (!element.loadBytes(db_ValueText(rows.value(0)).toUtf8()) || element.documentElement().isNull())
            throw AppError(
                5, QLatin1String("A stored question element is not well-formed XML: ") + element.parseError().reason);
        // The parsed element is written out again instead of the stored text, so an XML
        // declaration in a row does not end up in the middle of the joined document, where it
        // would not be allowed.
        text += element.documentElement().xml();
    }
    text += QLatin1String("</Questionnaire>");
    XmlDocument document;
    if (!document.loadBytes(text.toUtf8()))
        throw AppError(5, QStringLiteral("The stored questionnaire is not well-formed XML."));
    return document;
}

void db_SaveQueryAsText(DbConnection& connection, const QString& sql, const QString& FileName, const QString& Delimiter)
{
    // Run before the file is opened, so a statement that fails leaves an existing file alone.
    // QSaveFile also replaces that file only at the commit, so a failure among the rows does not
    // harm it either.
    DbReader rows = connection.read(sql);
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(75, QLatin1String("The file ") + FileName + QLatin1String(" cannot be written."));
    // The rows first: a value with two apostrophes in a row gives the names their mark.
    DelimitedWriter lines(Delimiter, DelimitedWriter::Separators::AfterEach);
    // Holds every encoded row until the names are written, because the names come first in the
    // file but depend on the rows. Memory use therefore grows with the size of the result.
    QByteArray data;
    QStringList line;
    while (rows.next()) {
        line.clear();
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const QVariant value = rows.value(f);
            line.append(value.isNull() ? QString() : db_ValueText(value));
        }
        lines.line(line);
        // takeText empties the writer after each row, so only the encoded bytes pile up and not
        // the text as well.
        data += Win1252::encode(lines.takeText());
    }
    line.clear();
    for (int f = 0; f < rows.fieldCount(); ++f)
        line.append(rows.fieldName(f));
    // A second writer, because `lines` has already been used for the rows and its needsMark is
    // final only now that the last of them is done.
    DelimitedWriter names(Delimiter, DelimitedWriter::Separators::AfterEach);
    names.names(line, lines.needsMark());
    file.write(Win1252::encode(names.text()));
    file.write(data);
    // The writes above are not checked one by one: QSaveFile remembers a failed write and then
    // refuses the commit, so a full disk shows up here.
    if (!commitWhole(file))
        throw AppError(75, QLatin1String("The file ") + FileName + QLatin1String(" cannot be written."));
}
