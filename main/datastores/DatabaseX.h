// The routines the response stores share: the database error box, the names of a survey's side
// tables, the table test, the current time as an SQL literal, the row count, loading a whole
// table into the response grid, and reading one column as texts or as numbers. Those that read
// the database catch their own failures and give a neutral result; the small conversions pass a
// failure on to their caller. Table and column names are checked and quoted by the connection
// (DbNames.h); record fingerprints and duplicates are in RecordFingerprint.h.
#pragma once

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"
#include "model/IDataConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <bit>
#include <cstdint>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class AppProgress;
class DbConnection;
class DbNativeRow;
class DbReader;
class GridStore;
class Prompter;

// The questionnaire a store keeps as one question element per row (the first column of `rows`):
// the elements joined in the rows' order under a root "Questionnaire". AppError 5 when a row or
// the whole is not well-formed XML.
XmlDocument db_QuestionnaireFromRows(DbReader& rows);

// The missing-value marker of the numeric field arrays: the double just below the largest one
// (high word 0x7FEFFFFF, low word 0xFFFFFFB0), which the statistics leave out and show as "NA".
inline constexpr double kNoNumericValue = std::bit_cast<double>(uint64_t(0x7FEFFFFFFFFFFFB0ULL));

// Shows the "Database Error" box (context, a blank line, the description) through the prompter
// and reports the failure as context + " In Method: " + procedure, with the error number as its
// text.
void db_ReportError(
    Prompter& prompts, int number, const QString& description, const QString& context, const QString& procedure);

// Runs `work`; a failure is given to `report` (number, description, context, procedure) and
// gives false (an exhausted memory as error 7).
template <typename Report, typename F>
bool db_ReportedTo(Report&& report, const QString& context, const QString& procedure, F&& work)
{
    try {
        work();
        return true;
    } catch (const AppError& e) {
        report(e.number(), e.text(), context, procedure);
    } catch (const std::bad_alloc&) {
        report(7, Rt::errorText(7), context, procedure);
    }
    return false;
}

// Runs `work`; a failure shows the "Database Error" box with the context through the prompter,
// reported under the procedure, and gives false (an exhausted memory as error 7).
template <typename F> bool db_Reported(Prompter& prompts, const QString& context, const QString& procedure, F&& work)
{
    return db_ReportedTo([&](int number, const QString& description, const QString& where,
                             const QString& name) { db_ReportError(prompts, number, description, where, name); },
        context, procedure, std::forward<F>(work));
}

// The respondent table of a survey's data table: base + "_RSP", the base never shortened.
QString db_RespondentTableName(const QString& base);
// The data dictionary table: base + "_DD", the base cut to its first 27 characters when longer
// than 26, so the name has at most 30.
QString db_DictionaryTableName(const QString& base);
// Whether the table can be read; any failure, a bad name too, is false. Reports nothing.
bool db_TableExists(DbConnection& connection, const QString& table);
// The local time as a quoted SQL text: '2009-03-07 9:5:3' (the date with its zeros, the time
// without).
QString db_NowLiteral(const QDateTime& now = QDateTime::currentDateTime());
// Whether the column is one of the eleven that the server and the mail import add to a response
// table (VlmProjectID, VlmAppVer, QHTTP_USER_AGENT, QREMOTE_ADDR, QREMOTE_HOST, QREMOTE_NAME,
// QREMOTE_USER, QEMAIL_DATE_RECEIVED, QEMAIL_ADDRESS_RECEIVED_FROM, QTEXT_EMAIL_RESPONSE,
// QTEXT_EMAIL_VALIDATION_ERRORS; compared without regard to case): never shown in the grid nor
// given as record data. TIME_SUBMITTED and RecordId are not among them.
bool db_IsHiddenField(const QString& name);

// Writes the rows the query gives to the text file atomically (Windows-1252, CRLF line ends): a
// row of column names, then each row, every value followed by the delimiter. Values are written
// by RFC 4180 as Delimited_Field writes them (files/DelimitedText.h), the names marked when a
// value holds two apostrophes in a row, so the record import reads every value back as it was.
// A file that cannot be written is AppError 75.
void db_SaveQueryAsText(
    DbConnection& connection, const QString& sql, const QString& FileName, const QString& Delimiter);

// The number of rows of the table; 0 after a failure, which shows "Error getting the row count
// for table: " and the table in the "Database Error" box through the prompter.
int64_t GetRecordCount(Prompter& prompts, DbConnection& connection, const QString& table);

// Replaces the grid's rows with the table's, under the progress window ("Database", "Loading
// Database", Cancel allowed): the heading row keeps only the columns (db_SetGridColumns), then
// one row per table row in the order of the column `orderBy` (the database's order when empty),
// column 0 blank and the values, as text, from column 1 on; a tab inside a value arrives as four
// blanks. Cancel keeps the rows loaded so far. A failure shows "Error loading the data table: "
// and the table ("Database Error", through the prompter) and keeps the rows loaded before it.
void AddTableToGrid(Prompter& prompts, GridStore& grid, DbConnection& connection, const QString& table,
    const QString& orderBy = QString());
// Lays out the grid's columns for the rows of the reader: column 0 blank, then every field that
// is not a metadata column (db_IsHiddenField) from column 1 on, its name as heading text (row 0)
// and column key; the grid gets exactly those columns. The positions of the fields shown, in
// order.
std::vector<int> db_SetGridColumns(GridStore& grid, const DbReader& reader);
// A value as a grid cell shows it: its text, a tab inside it as four blanks.
QString db_GridCellText(const QVariant& value);
// Appends the row of texts at the grid's end, under the progress window at `done` rows of
// `total`; false, nothing appended, once Cancel was pressed.
bool db_AppendGridRow(GridStore& grid, AppProgress& progress, const QStringList& cells, int64_t done, int64_t total);

// The values of the column in the rows of the statement, as texts (null as the empty text); no
// value when the statement cannot be run ("Error finding data for the field: " and the column,
// reported as an assertion) or a row cannot be read (reported).
std::optional<CoreCollection> GetFieldData(DbConnection& connection, const QString& column, const QString& sql);
// One element per row of the table, in the order of the column `orderBy` (the database's order
// when empty): the value of the select expression (SQL, names quoted by the caller) when it is a
// number above 0 (a text that reads as a number counts), else kNoNumericValue. Empty after a
// failure (reported). Element i belongs to the table's row i + 1, so a statistic over the array
// can be filtered by record.
std::vector<double> GetFieldDataAsDoubleArray(DbConnection& connection, const QString& selectExpression,
    const QString& table, const QString& orderBy = QString());
// A column's values turned into field answers (model/FieldAnswers.h) as the rows are read: each
// value's text as GetFieldData gives it and its number as GetFieldDataAsDoubleArray does, both
// worked out once for each different stored value. With a limit it gives up once the column
// holds more different answers than that, and then keeps nothing.
class StoredAnswers {
public:
    explicit StoredAnswers(qsizetype limit = -1);
    StoredAnswers(StoredAnswers&&) noexcept = default;
    StoredAnswers& operator=(StoredAnswers&&) noexcept = default;

    // The next row's value, as SQLite holds it or as Qt's driver gives it.
    void add(const DbNativeRow& row, int column);
    void add(const QVariant& value);
    bool givenUp() const { return mGivenUp; }
    FieldAnswers take() { return std::move(mAnswers); }

private:
    uint32_t answerOf(const QVariant& value);
    void append(uint32_t answer);

    qsizetype mLimit;
    bool mGivenUp = false;
    FieldAnswers mAnswers { true };
    int64_t mNull = -1; // the answer of null, once met
    std::vector<int64_t> mSmallWholes; // the answers of the whole numbers -128 to 127, -1 while not met
    std::unordered_map<int64_t, uint32_t> mWholes;
    std::unordered_map<uint64_t, uint32_t> mReals; // by their bits
    QHash<QString, uint32_t> mTexts;
    QHash<QByteArray, uint32_t> mBytes;
};
// GetFieldData and the numbers GetFieldDataAsDoubleArray gives for the same rows, from one run of
// the statement (the column's texts and, from the same values, its numbers); no value as
// GetFieldData.
std::optional<FieldAnswers> GetFieldAnswers(DbConnection& connection, const QString& column, const QString& sql);
// The same for several columns of a table in the order of the column `orderBy`, from one pass
// over its rows: for each column (quoted by the caller), in order, its answers, or none where it
// holds more different answers than its limit (`limits`, one per column; -1 for none). Throws
// when the rows cannot be read.
std::vector<std::optional<FieldAnswers>> db_ColumnsAnswers(DbConnection& connection, const QString& table,
    const QStringList& columns, const std::vector<qsizetype>& limits, const QString& orderBy);
