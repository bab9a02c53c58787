// The wide SQL store's table choice and checks, its record writes, reads, grid and exports. Every
// value is bound; table and column names are checked and quoted for the database kind; every
// write of more than one statement runs in one transaction.
#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "datastores/DbValues.h"
#include "datastores/GridExports.h"
#include "datastores/RecordFingerprint.h"
#include "datastores/ResponseGrid.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "files/DelimitedText.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "model/IDataView.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "textlib/MiscHelpers.h"
#include "webgen/SurveyConfig.h"
#include "websettings/WebProperties.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

const QString kRecordId = QStringLiteral("RecordId");
const QString kCrLf = QStringLiteral("\r\n");
const QString kNotAnswered = QStringLiteral("[Not Answered]");

// The comparison ignores letter case because Oracle and DB2 hold the column as RECORDID, the
// folded form QuoteColumn gives it.
bool isRecordId(const QString& name)
{
    return name.compare(kRecordId, Qt::CaseInsensitive) == 0;
}

// A failure of the connection itself (SQLSTATE class 08), after which opening again may help.
bool isConnectionFailure(const QString& state)
{
    // Callers must ask for the state right after the failure, since it is the connection's last
    // one. A state such as 08S01 starts with the class and matches; 23000, a broken constraint,
    // does not.
    return state.startsWith(QLatin1String("08"));
}

// Records per commit of a batch: what a lost connection makes the store write again.
constexpr size_t kBatchChunk = 500;
// Records of a group written with their values bound by column, and per commit of a batch of
// such groups.
constexpr size_t kRowsBoundTogether = 1000;
// Five full groups of 1000. The count is tested before a group is written, so it is a threshold
// and not a cap: with 4500 records pending, another 1000 still go in before the next commit.
constexpr size_t kBoundBatchChunk = 5000;

} // namespace

QString SQLDataConnection::respondentTable() const
{
    // Derived from mTableName at each call, so it follows SetTableName and ForceTableName without
    // a cached copy to renew.
    return QuoteTableName(mDbmsKind, db_RespondentTableName(mTableName));
}

int64_t SQLDataConnection::recordKey(const QString& Key) const
{
    bool ok = false;
    // Blanks around the number are allowed, so " 42 " gives 42, while an empty key or "12a" throws
    // error 13. Callers therefore never bind a key that was not a whole number.
    const int64_t id = Key.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(13, QLatin1String("The record key ") + Key + QLatin1String(" is no record number."));
    return id;
}

// ---- table choice and checks -------------------------------------------------------------------

bool SQLDataConnection::GetQuestionnaire(Questionnaire&)
{
    // The wide tables hold no questionnaire: the survey object lets the user choose its file in
    // the recent-files dialog and names the table after it (VlmSurvey::OpenSqlConnection).
    return false;
}

// The name comes from the questionnaire or the picker; existence, the RecordId column and the
// table's size are then checked in that order, each needing the one before. Every path that
// returns false closes the connection first, so a caller must open it again before another try.
bool SQLDataConnection::SetTableName(Questionnaire& questionnaire)
{
    try {
        const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
        QString table = properties ? properties->TableName() : QString();
        if (table.isEmpty()) {
            table = pickSurvey(QStringLiteral("PromptTableName"));
            if (table.isEmpty()) {
                CloseConnection();
                return false;
            }
        }
        // Qualified once: a name that already carries the schema keeps it.
        mTableName = QualifiedTableName(table);
        // The cached columns and INSERT belong to the table chosen before. An empty
        // mInsertStatement is the sign that makes the next write call BuildFieldMapping for the
        // new table.
        mFieldMapping.clear();
        mInsertStatement.clear();
        if (!DoesTableExist(mTableName)) {
            mPrompts.message({ QLatin1String("The table named ''") + mTableName
                    + QLatin1String("'' does not exist in this database."),
                QStringLiteral("Table Missing"), PromptIcon::Warning });
            CloseConnection();
            return false;
        }
        if (!HasRecordIdColumn(mTableName)) {
            mPrompts.message({ QLatin1String("This appears to be a Quorvex table from a previous version.") + kCrLf
                    + kCrLf + QLatin1String("Please use that version of Quorvex to analyze and view the data ") + kCrLf
                    + QLatin1String("or contact tech support for strategies on converting your data."),
                QStringLiteral("Previous Version"), PromptIcon::Warning });
            CloseConnection();
            return false;
        }
        // A manager row that cannot be read does not refuse the table: CheckTableSize reports it
        // and marks the table wide, and the choice still succeeds.
        CheckTableSize(mTableName);
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QStringLiteral("The following error occurred while connecting to a table: "),
            mReports.procedure("SetTableName"));
        CloseConnection();
        return false;
    }
}

bool SQLDataConnection::HasRecordIdColumn(const QString& TableName)
{
    try {
        // Selecting the one column from no rows makes the server check the name without sending
        // data; a refusal arrives as an AppError and is read as no.
        mConnection->read(QLatin1String("SELECT ") + col(kRecordId) + QLatin1String(" FROM ")
            + QuoteTableName(mDbmsKind, TableName) + QLatin1String(" WHERE 1 = 0"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

void SQLDataConnection::CheckTableSize(const QString& TableName)
{
    const QString manager = SurveyTableManager();
    try {
        // The row as creation wrote it (the qualified name), else a server's (the bare name).
        const QString bare = TableName.contains(u'.') ? TableName.section(u'.', 1) : TableName;
        // Both spellings are tried, the given one first. "dbo.Survey1" gives dbo.Survey1 and then
        // Survey1; a bare "Survey1" with the schema dbo gives Survey1 and then dbo.Survey1.
        QStringList keys { TableName };
        if (bare != TableName)
            keys.append(bare);
        else if (!mSchemaName.isEmpty())
            keys.append(mSchemaName + QLatin1Char('.') + TableName);
        for (const QString& key : keys) {
            DbReader row = mConnection->read(QLatin1String("SELECT num_fields FROM ")
                    + QuoteTableName(mDbmsKind, manager) + QLatin1String(" WHERE survey_name = ?"),
                { key });
            if (row.next()) {
                // The first key with a row decides and ends the search. A survey of 250 fields is
                // not wide, one of 251 is.
                mWideTable = row.value(0).toLongLong() > 250;
                return;
            }
        }
        throw AppError(3021, QLatin1String("The survey ") + TableName + QLatin1String(" has no row in ") + manager);
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(), QLatin1String("Error accessing the table: ") + manager,
            mReports.procedure("CheckTableSize"));
        // When the size is unknown the table counts as wide, so on SQL Server the whole-row
        // operations are refused instead of tried.
        mWideTable = true;
    }
}

bool SQLDataConnection::IsWideSqlServerTable() const
{
    return mDbmsKind == QLatin1String("SQL Server") && mWideTable;
}

void SQLDataConnection::ShowWideTableLimit()
{
    mPrompts.message({ QStringLiteral("Cannot perform this function on tables with more than 255 fields"),
        QStringLiteral("SQL Server Limitation"), PromptIcon::Warning });
}

// Decides which columns BuildFieldMapping puts into the INSERT. time_submitted passes the test, so
// its value is taken from the record like an answer; RecordId is left out because the mapping adds
// it by itself in front.
bool SQLDataConnection::IsDataField(const QString& name)
{
    return !isRecordId(name) && name.compare(QLatin1String("VlmProjectID"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("VlmAppVer"), Qt::CaseInsensitive) != 0;
}

bool SQLDataConnection::DoesQuestionnaireMatchTable(Questionnaire& questionnaire, const QString& TableName)
{
    return mReports.logged("DoesQuestionnaireMatchTable", false, [&] {
        const std::shared_ptr<FieldCatalogue> fields = questionnaire.FieldData();
        if (!fields)
            throw AppError(5, QStringLiteral("The questionnaire's response fields cannot be listed."));
        // Both sides are upper-cased before they are compared, since the server may return names
        // in another letter case than the questionnaire's.
        QSet<QString> wanted; // upper-cased field names
        for (int n = 1; n <= fields->Count(); ++n)
            wanted.insert(fields->key(n).toUpper());
        DbReader rows = mConnection->read(
            QLatin1String("SELECT * FROM ") + QuoteTableName(mDbmsKind, TableName) + QLatin1String(" WHERE 1 = 0"));
        QString extra;
        // Filled before the fixed columns are skipped, so that it lists everything the table has;
        // the second check looks the questionnaire's fields up in it.
        QSet<QString> present;
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const QString name = rows.fieldName(f).toUpper();
            present.insert(name);
            if (name == QLatin1String("RECORDID") || name == QLatin1String("TIME_SUBMITTED")
                || name == QLatin1String("VLMPROJECTID") || name == QLatin1String("VLMAPPVER"))
                continue;
            if (!wanted.contains(name))
                extra += name + kCrLf;
        }
        // Surplus columns end the check at once, so the missing fields are only told for a table
        // that has none too many.
        if (!extra.isEmpty()) {
            mPrompts.message({ QLatin1String("The table named ") + TableName
                    + QLatin1String(" does not match the questionnaire.") + kCrLf
                    + QLatin1String("The following fields were present in the table but missing from the "
                                    "questionnaire: ")
                    + kCrLf + kCrLf + extra,
                QStringLiteral("Incorrect Questionnaire"), PromptIcon::Warning });
            return false;
        }
        QString missing;
        for (int n = 1; n <= fields->Count(); ++n)
            if (!present.contains(fields->key(n).toUpper()))
                missing += fields->key(n) + kCrLf;
        if (!missing.isEmpty()) {
            mPrompts.message({ QLatin1String("The questionnaire does not match the table named ") + TableName
                    + QLatin1String(".") + kCrLf
                    + QLatin1String("The following fields were present in the questionnaire but missing from the "
                                    "table: ")
                    + kCrLf + kCrLf + missing,
                QStringLiteral("Incorrect Questionnaire"), PromptIcon::Warning });
            return false;
        }
        return true;
    });
}

bool SQLDataConnection::DropDDTable(const QString& TableName)
{
    // The statement is built inside the callback, so a table name that cannot be quoted is
    // reported in the same way as a refused DROP.
    return mReports.reported(mPrompts,
        QLatin1String("Error deleting the table: ") + TableName + kCrLf
            + QLatin1String("Verify that you have permission to delete tables."),
        "DropDDTable", [&] { ExecuteCommand(QLatin1String("DROP TABLE ") + QuoteTableName(mDbmsKind, TableName)); });
}

// Takes the name without adding a schema, testing that the table exists or closing the connection.
// The caller vouches for the name; the caches are dropped as in SetTableName.
void SQLDataConnection::ForceTableName(const QString& TableName)
{
    mTableName = TableName;
    mFieldMapping.clear();
    mInsertStatement.clear();
    CheckTableSize(TableName);
}

std::optional<QStringList> SQLDataConnection::FieldNames()
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return std::nullopt;
    }
    return mReports.logged("FieldNames", std::optional<QStringList>(), [&] {
        // No rows are needed, since the names come from the description of the result.
        DbReader rows
            = mConnection->read(QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" WHERE 1 = 0"));
        QStringList names;
        for (int f = 0; f < rows.fieldCount(); ++f)
            names.append(rows.fieldName(f));
        return std::optional<QStringList>(names);
    });
}

// ---- writing records -----------------------------------------------------------------------------

void SQLDataConnection::BuildFieldMapping()
{
    // The columns are collected in a local list and moved into the member at the end, so a failed
    // catalogue read leaves the cache as it was and the next write tries again.
    std::vector<DbColumn> mapping;
    try {
        // The catalogue is asked for the name behind the first dot: dbo.Survey1 is looked up as
        // Survey1.
        const QString bare = mTableName.contains(u'.') ? mTableName.section(u'.', 1) : mTableName;
        for (const DbColumn& column : mConnection->columns(bare))
            if (IsDataField(column.name))
                mapping.push_back(column);
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), mReports.procedure("BuildFieldMapping"));
        throw;
    }
    // Column names and question marks grow together, with RecordId at place 0 and field n of the
    // mapping at place n + 1. addRecordOnce builds its values in the same order, so neither may
    // change alone.
    QStringList names { col(kRecordId) };
    QStringList marks { QStringLiteral("?") };
    for (const DbColumn& column : mapping) {
        names.append(col(column.name));
        marks.append(QStringLiteral("?"));
    }
    mFieldMapping = std::move(mapping);
    // Set last because a filled statement tells the other methods that mFieldMapping is ready as
    // well.
    mInsertStatement = QLatin1String("INSERT INTO ") + dataTable() + QLatin1String(" (")
        + names.join(QLatin1String(", ")) + QLatin1String(") VALUES (") + marks.join(QLatin1String(", "))
        + QLatin1Char(')');
}

QString SQLDataConnection::AddBlankRecord()
{
    try {
        // The draw and the insert share one transaction, so a refused insert gives the number back
        // to the counter.
        DbTransaction transaction(*mConnection);
        const int64_t number = drawRecordNumber();
        ExecuteCommand(QLatin1String("INSERT INTO ") + dataTable() + QLatin1String(" (") + col(kRecordId)
                + QLatin1String(") VALUES (?)"),
            { QVariant(qlonglong(number)) });
        transaction.commit();
        return QString::number(number);
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QStringLiteral("Error adding a blank record to the database."), mReports.procedure("AddBlankRecord"));
        // An empty text stands for failure; a stored record returns its number.
        return QString();
    }
}

// Writes the respondent row that goes with a data row, inside the transaction addRecordOnce has
// opened. For surveys of list members the user keys found in the record are looked up first, and a
// repeat lets the user skip the record or stop. Columns and values are gathered in step, so the
// INSERT at the end fits however many keys there were.
int SQLDataConnection::AddRespondentInfo(
    const FieldDictionary& RecordTable, Questionnaire& questionnaire, int64_t number)
{
    QStringList columns { col(kRecordId) };
    QVariantList values { QVariant(qlonglong(number)) };
    const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
    if (properties && properties->SurveyType == WebProperties::SurveyListMember) {
        const QStringList keyFields = ZazareziKeys(questionnaire).split(u';', Qt::SkipEmptyParts);
        QStringList conditions;
        QVariantList keyValues;
        QStringList shown;
        int keyNumber = 1;
        for (const QString& field : keyFields) {
            // A key field the record does not have is passed over without using up a number, so
            // the second key found goes to user_key2 even if it is the third in the list.
            const int found = RecordTable.IndexOf(field);
            if (found < 0)
                continue;
            // The table has user_key1 to user_key3 only. A fourth key present in the record stops
            // the loading before anything is written for this record.
            if (keyNumber > 3) {
                mPrompts.message({ QLatin1String("There can only be three unique keys per record.") + kCrLf + field
                        + QLatin1String(" exceeds that limit."),
                    QStringLiteral("Database Error"), PromptIcon::Warning });
                return 0;
            }
            const QString keyColumn = col(QLatin1String("user_key") + QString::number(keyNumber));
            const QString value = RecordTable.Items().at(found);
            conditions.append(keyColumn + QLatin1String(" = ?"));
            keyValues.append(value);
            shown.append(u'\'' + value + u'\'');
            columns.append(keyColumn);
            values.append(value);
            ++keyNumber;
            DbReader existing = mConnection->read(QLatin1String("SELECT ") + col(kRecordId) + QLatin1String(" FROM ")
                    + respondentTable() + QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND ")),
                keyValues);
            if (existing.next()) {
                const PromptAnswer answer = mPrompts.message({ QLatin1String("The user key [")
                        + shown.join(QLatin1String(", ")) + QLatin1String("] already exists in the database.") + kCrLf
                        + QLatin1String("Click OK to continue or Cancel to stop loading records."),
                    QStringLiteral("Database Error"), PromptIcon::Warning, PromptButtons::OkCancel });
                // OK gives 2, which AddRecord turns into true so that loading goes on without this
                // record; Cancel gives 0 and ends it. In both cases the INSERT below is not
                // reached.
                return answer == PromptAnswer::Ok ? 2 : 0;
            }
        }
    }
    // These two columns are written for every kind of survey; writeRows fills the same ones for
    // records given by position, so a change here belongs there as well.
    columns.append(col(QStringLiteral("update_date")));
    values.append(QVariant(qlonglong(TimeSinceEpoch())));
    columns.append(col(QStringLiteral("http_user_agent")));
    values.append(QStringLiteral("Quorvex6"));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    ExecuteCommand(QLatin1String("INSERT INTO ") + respondentTable() + QLatin1String(" (")
            + columns.join(QLatin1String(", ")) + QLatin1String(") VALUES (") + marks.join(QLatin1String(", "))
            + QLatin1Char(')'),
        values);
    return 1;
}

// Converts the values, settles the record number, then writes the respondent row and the data row
// in one transaction or savepoint. It adds nothing to mPending and does not retry: AddRecord does
// both, which lets reconnectForRetry call this method while it walks through mPending.
int SQLDataConnection::addRecordOnce(
    const FieldDictionary& RecordTable, const QString& Key, Questionnaire* questionnaire)
{
    if (mInsertStatement.isEmpty())
        BuildFieldMapping();
    // The values first: a value a column cannot take refuses the record before any SQL.
    QVariantList values;
    values.reserve(qsizetype(mFieldMapping.size()) + 1);
    // Holds the place of RecordId, whose number is not known until the values have been converted.
    values.append(QVariant());
    for (const DbColumn& column : mFieldMapping) {
        // A field goes into the column of exactly its name: one named like a column in another
        // letter case is no answer to it.
        int found = RecordTable.IndexOf(column.name);
        // IndexOf may find a key that differs in letter case, depending on how the dictionary
        // compares, so the spelling is checked again here.
        if (found >= 0 && RecordTable.Keys().at(found) != column.name)
            found = -1;
        const QString value = found < 0 ? QString() : RecordTable.Items().at(found);
        // A field the record lacks is converted from the empty text, so the list keeps one value
        // for each column of the INSERT.
        values.append(db_ColumnValue(column.type, value, column.name));
    }
    int64_t number = 0;
    // A given key is kept when it is free. If key 17 is already in the table, number goes back to
    // 0 and a new one is drawn below; a key that is no number throws.
    if (!Key.isEmpty()) {
        number = recordKey(Key);
        // A key a record holds already (a restored record whose key was taken) gets a new number.
        if (mConnection
                ->read(QLatin1String("SELECT ") + col(kRecordId) + QLatin1String(" FROM ") + dataTable()
                        + QLatin1String(" WHERE ") + col(kRecordId) + QLatin1String(" = ?"),
                    { QVariant(qlonglong(number)) })
                .next())
            number = 0;
    }
    // Alone, the number is drawn inside the record's transaction, so a record not written gives
    // it back. In a batch it comes from the numbers the batch drew before the record's own
    // savepoint: a refused record gives back its rows, never the batch's draw.
    std::optional<DbTransaction> transaction;
    // Exactly one of the two emplace calls runs. Outside a batch the transaction opens before the
    // draw, inside one the savepoint opens after it.
    if (!mBatch)
        transaction.emplace(*mConnection);
    if (number == 0)
        number = newRecordNumber();
    if (mBatch)
        transaction.emplace(*mConnection);
    if (questionnaire) {
        const int go = AddRespondentInfo(RecordTable, *questionnaire, number);
        // Returning without a commit gives up the transaction or savepoint, so a skipped or
        // stopped record leaves no row behind. In a batch the number it took stays used.
        if (go != 1)
            return go;
    }
    values[0] = QVariant(qlonglong(number));
    mConnection->execute(mInsertStatement, values);
    // In a batch this ends the savepoint only; the rows become lasting when the batch itself
    // commits.
    transaction->commit();
    // Set after the commit, so the last key names a record that was really written.
    mLastKey = QString::number(number);
    return 1;
}

// Has to run inside the batch's transaction, before its commit. With 501 to 1000 drawn and 620 the
// last one used, mReservedNext is 621 and the counter goes from 1000 back to 620. The condition on
// next_sequence makes the statement change nothing if the counter holds another value.
void SQLDataConnection::releaseReservedNumbers()
{
    // The batch's transaction holds the manager row since it drew, so the counter still reads
    // the last number drawn: it goes back to the last number used.
    if (mReservedNext <= mReservedLast && !mReservedKey.isEmpty())
        mConnection->execute(QLatin1String("UPDATE ") + QuoteTableName(mDbmsKind, SurveyTableManager())
                + QLatin1String(" SET next_sequence = ? WHERE survey_name = ? AND next_sequence = ?"),
            { QVariant(qlonglong(mReservedNext - 1)), mReservedKey, QVariant(qlonglong(mReservedLast)) });
    // Next above last means an empty range, so the following newRecordNumber draws afresh.
    mReservedNext = 0;
    mReservedLast = -1;
}

int64_t SQLDataConnection::newRecordNumber()
{
    if (!mBatch)
        return drawRecordNumber();
    // A batch draws the numbers of its next records at once: one statement for many records.
    // Numbers a batch does not use are never handed out again.
    if (mReservedNext > mReservedLast) {
        const int64_t count = int64_t(kBatchChunk);
        mReservedLast = drawRecordNumber(count);
        // The draw returns the last number of the block. If it gives 1500 for 500 numbers, the
        // block is 1001 to 1500 and the first record gets 1001.
        mReservedNext = mReservedLast - count + 1;
    }
    return mReservedNext++;
}

// Closes the lost connection, opens it again from the descriptor and, in a batch, restores
// everything written since the last commit. False means the caller has to give up. After true the
// caller writes its own current record again, because that one is not yet in mPending.
bool SQLDataConnection::reconnectForRetry(int& retries)
{
    if (!closeLostConnection(retries))
        return false;
    // Noted before the reset below, which would otherwise hide that a batch was running.
    const bool inBatch = mBatch != nullptr;
    mBatch.reset(); // its transaction went with the connection, and the numbers it drew
    // The draw was never committed, so the old numbers must not be handed out: the server may give
    // them to someone else. Records without a key of their own get new numbers when they are
    // written again.
    mReservedNext = 0;
    mReservedLast = -1;
    if (!OpenConnection(mDescriptor))
        return false;
    if (!inBatch)
        return true;
    // The batch's records since its last commit went with the connection: write them again.
    try {
        mBatch = std::make_unique<DbTransaction>(*mConnection);
        // The single-attempt methods are used because they leave mPending alone. AddRecord would
        // append to the list during this loop and would start a retry of its own.
        for (const PendingRecord& pending : mPending) {
            if (pending.byPosition)
                addRecordsOnce({ &pending.row }, pending.questionnaire);
            else
                addRecordOnce(pending.record, pending.key, pending.questionnaire);
        }
        return true;
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), mReports.procedure("AddRecord"));
        // The counter is passed by reference, so a connection lost again during the rewriting uses
        // up the same allowance of attempts as the first loss.
        return reconnectForRetry(retries);
    }
}

// Stores one record and tries again after a lost connection. True also covers a record the user
// chose to skip; false means that loading should stop or that the record was refused, and a
// refusal is logged without a message box.
bool SQLDataConnection::AddRecord(const FieldDictionary& RecordTable, const QString& Key, Questionnaire* questionnaire)
{
    // A group handed to the second thread has to be finished first: its savepoint is still open,
    // and this record's savepoint must not be nested in it.
    SettleRecords();
    int retries = 0;
    for (;;) {
        try {
            // A batch commits every kBatchChunk records, before the next one, so after a failed
            // commit the retry writes the batch's records again and then this one, once.
            if (mBatch && mPending.size() >= kBatchChunk)
                commitBatchChunk();
            const int result = addRecordOnce(RecordTable, Key, questionnaire);
            // Only stored records are remembered. A skipped one has no row, and listing it would
            // put the question to the user again during a rewrite.
            if (result == 1 && mBatch)
                mPending.push_back({ RecordTable, Key, questionnaire, {}, false });
            return result != 0;
        } catch (const AppError& error) {
            // Both conditions are needed: the error must come from the database, and the
            // connection must have been lost and opened again. A value that a column refuses fails
            // the first test and is not repeated.
            if (error.number() == kDbErrorNumber && reconnectForRetry(retries))
                continue;
            Debug_Log(error.number(), error.text(), mReports.procedure("AddRecord"));
            return false;
        }
    }
}

// The order matters. The unused numbers go back while the batch still holds the manager row;
// mPending is cleared only after the commit has succeeded, so a commit that throws leaves the
// records there for reconnectForRetry; the new transaction then starts with an empty list.
void SQLDataConnection::commitBatchChunk()
{
    releaseReservedNumbers();
    mBatch->commit();
    mBatch.reset();
    mPending.clear();
    mBatch = std::make_unique<DbTransaction>(*mConnection);
}

// ---- records given by position -------------------------------------------------------------------

std::vector<std::vector<IRecordsByPosition::InsertColumn>> SQLDataConnection::InsertColumns(
    Questionnaire* questionnaire)
{
    using Tables = std::vector<std::vector<InsertColumn>>;
    return mReports.logged("InsertColumns", Tables(), [&] {
        if (questionnaire) {
            const std::shared_ptr<WebProperties> properties = questionnaire->Properties();
            // An empty result tells the caller that records cannot be given by position for this
            // survey and have to go through AddRecord.
            if (properties && properties->SurveyType == WebProperties::SurveyListMember)
                return Tables();
        }
        if (mInsertStatement.isEmpty())
            BuildFieldMapping();
        std::vector<InsertColumn> columns;
        columns.reserve(mFieldMapping.size());
        // The order is that of the mapping, and writeRows relies on it: item n of a record goes to
        // column n without another look at the name.
        for (const DbColumn& column : mFieldMapping)
            columns.push_back({ column.name.toCaseFolded(), column.type, column.name });
        // One list for one table. This is why addRecords expects each record to hold exactly one
        // list of values.
        return Tables { std::move(columns) };
    });
}

QVariant SQLDataConnection::ColumnValue(const InsertColumn& column, const QString& item) const
{
    // The same conversion addRecordOnce uses, so a record is stored alike by either way in.
    return db_ColumnValue(column.type, item, column.name);
}

size_t SQLDataConnection::rowsPerStatement() const
{
    // The values of one statement stay well inside what the server binds (SQL Server: 2100).
    const size_t width = mFieldMapping.size() + 1;
    // With a width of 50, SQL Server gets 2000 / 50 = 40 rows and MySQL the upper limit of 200, as
    // 30000 / 50 is 600. Other kinds stay at one row per statement.
    size_t rows = 1;
    if (mDbmsKind == QLatin1String("MySQL"))
        rows = std::min<size_t>(200, 30000 / width);
    else if (mDbmsKind == QLatin1String("SQL Server"))
        rows = std::min<size_t>(200, 2000 / width);
    // A table wider than the limit would divide to 0, and the loop in writeRows would then never
    // advance.
    return std::max<size_t>(rows, 1);
}

size_t SQLDataConnection::RecordsPerGroup() const
{
    // Rows bound by column go to the server in one run however many there are; more of them
    // together save round trips, up to where a refused record's group, written again one record
    // at a time, would cost more than they saved.
    if (mConnection && mConnection->bindsRows() && rowsPerStatement() > 1)
        return kRowsBoundTogether;
    return rowsPerStatement();
}

// Writes the rows under the given numbers without opening a transaction; the caller's savepoint
// has to enclose the call. numbers must be as long as rows. True means that the rows were only
// handed over and that finishRows still has to be awaited; false means they are written.
bool SQLDataConnection::writeRows(const std::vector<const QVariantList*>& rows, const std::vector<int64_t>& numbers,
    Questionnaire* questionnaire, size_t perStatement, bool ahead)
{
    const qsizetype width = qsizetype(mFieldMapping.size());
    // All rows are checked before the first statement, since a short row would be read beyond its
    // end by dataValue and a long one would lose values.
    for (const QVariantList* row : rows) {
        if (row->size() != width)
            throw AppError(5, QStringLiteral("The record does not fit the data table."));
    }
    QStringList dataColumns { col(kRecordId) };
    for (const DbColumn& column : mFieldMapping)
        dataColumns.append(col(column.name));
    const QString dataHead = QLatin1String("INSERT INTO ") + dataTable() + QLatin1String(" (")
        + dataColumns.join(QLatin1String(", ")) + QLatin1String(") VALUES ");
    const QString respondentHead = QLatin1String("INSERT INTO ") + respondentTable() + QLatin1String(" (")
        + col(kRecordId) + QLatin1String(", ") + col(QStringLiteral("update_date")) + QLatin1String(", ")
        + col(QStringLiteral("http_user_agent")) + QLatin1String(") VALUES ");
    // The first mark is for RecordId; the loop adds one for each response column, so two columns
    // give (?, ?, ?).
    QString dataMarks = QStringLiteral("(?");
    for (qsizetype c = 0; c < width; ++c)
        dataMarks += QLatin1String(", ?");
    dataMarks += u')';
    const QString respondentMarks = QStringLiteral("(?, ?, ?)");
    std::vector<QVariant> ids;
    ids.reserve(rows.size());
    for (const int64_t number : numbers)
        ids.emplace_back(qlonglong(number));
    // Taken once, so all respondent rows of a group carry the same time.
    const QVariant now { qlonglong(TimeSinceEpoch()) };
    const QVariant agent(QStringLiteral("Quorvex6"));
    // The rows of one table: over ODBC one statement run for every row with its values bound by
    // column; where the connection cannot do that, multi-row statements of perStatement rows.
    auto write = [&](const QString& head, const QString& marks, int columns, const DbConnection::RowValue& value) {
        // False from executeRows means that nothing was run this way, and the loop below takes
        // over. A single row goes straight to the loop.
        if (rows.size() > 1 && mConnection->executeRows(head + marks, rows.size(), columns, value))
            return;
        // 450 rows at 200 per statement are sent as 200, 200 and 50; the last count is what
        // remains.
        for (size_t first = 0; first < rows.size(); first += perStatement) {
            const size_t count = std::min(perStatement, rows.size() - first);
            QString text = head;
            // The two extra characters are the comma and blank between the groups of marks.
            text.reserve(head.size() + qsizetype(count) * (marks.size() + 2));
            QVariantList values;
            values.reserve(qsizetype(count) * columns);
            for (size_t r = first; r < first + count; ++r) {
                if (r > first)
                    text += QLatin1String(", ");
                text += marks;
                for (int c = 0; c < columns; ++c)
                    values.append(value(r, c));
            }
            mConnection->execute(text, values);
        }
    };
    const DbConnection::RowValue respondentValue = [&](size_t r, int c) -> const QVariant& {
        return c == 0 ? ids[r] : c == 1 ? now : agent;
    };
    // The rows do not hold their number, so the columns are shifted by one: column 0 is the id and
    // column c takes item c - 1 of the row.
    const DbConnection::RowValue dataValue
        = [&](size_t r, int c) -> const QVariant& { return c == 0 ? ids[r] : (*rows[r])[c - 1]; };
    if (ahead && rows.size() > 1) {
        std::vector<DbConnection::Rows> statements;
        if (questionnaire)
            statements.push_back({ respondentHead + respondentMarks, rows.size(), 3, respondentValue });
        statements.push_back({ dataHead + dataMarks, rows.size(), int(width) + 1, dataValue });
        // When the connection does not take the statements, the code goes on below and writes the
        // same rows at once.
        if (mConnection->startRows(statements))
            return true;
    }
    if (questionnaire)
        write(respondentHead, respondentMarks, 3, respondentValue);
    write(dataHead, dataMarks, int(width) + 1, dataValue);
    return false;
}

// Tries the rows as one group when a batch is open and the server takes several rows together;
// otherwise, or after a refusal, they go through writeEach. The count returned is the number
// stored from the front, so the caller knows which record was refused. Like addRecordOnce it
// leaves mPending to its callers.
size_t SQLDataConnection::addRecordsOnce(
    const std::vector<const QVariantList*>& rows, Questionnaire* questionnaire, bool ahead)
{
    if (mInsertStatement.isEmpty())
        BuildFieldMapping();
    const size_t perStatement = rowsPerStatement();
    // Zero means not drawn yet; writeEach draws a number for such an entry itself.
    std::vector<int64_t> numbers(rows.size(), 0);
    if (mBatch && perStatement > 1 && rows.size() > 1) {
        // Drawn before the savepoint opens, so rolling the group back does not undo the draw, and
        // the same numbers serve for the single attempts.
        for (int64_t& number : numbers)
            number = newRecordNumber();
        try {
            auto group = std::make_unique<DbTransaction>(*mConnection);
            if (writeRows(rows, numbers, questionnaire, perStatement, ahead)) {
                InFlight flying;
                flying.rows.reserve(rows.size());
                // The rows are copied because the pointers lead into the caller's records, which
                // may be refilled with the next group while this one is still being written.
                for (const QVariantList* row : rows)
                    flying.rows.push_back(*row);
                flying.numbers = std::move(numbers);
                flying.savepoint = std::move(group);
                flying.questionnaire = questionnaire;
                mInFlight = std::move(flying);
                // Nothing is counted yet: SettleRecords reports these records and adds them to
                // mPending once the server has answered.
                return 0;
            }
            group->commit();
            mLastKey = QString::number(numbers.back());
            return rows.size();
        } catch (const AppError& error) {
            // After a lost connection single attempts would fail as well, so the error goes to the
            // caller, which opens the connection again. For other errors the group's savepoint is
            // already gone here, having ended with the try block.
            if (error.number() == kDbErrorNumber && isConnectionFailure(mConnection->lastSqlState()))
                throw;
        }
        // The server refused a row of the group: its records one at a time, under the numbers
        // drawn for them, so that the refused one alone stays out.
    }
    return writeEach(rows, numbers, questionnaire);
}

size_t SQLDataConnection::writeEach(
    const std::vector<const QVariantList*>& rows, std::vector<int64_t>& numbers, Questionnaire* questionnaire)
{
    // Stops at the first refused record and returns its index, which equals the number stored
    // before it: with records 0 to 4 written and 5 refused the result is 5. Those before it stay
    // stored, those after it are not tried.
    for (size_t i = 0; i < rows.size(); ++i) {
        try {
            // Alone, the number is drawn inside the record's transaction, so a record not written
            // gives it back; in a batch it comes from the batch's draw.
            std::optional<DbTransaction> transaction;
            if (!mBatch)
                transaction.emplace(*mConnection);
            // A number from an earlier group attempt is kept; only an entry of zero is drawn here.
            if (numbers[i] == 0)
                numbers[i] = newRecordNumber();
            if (mBatch)
                transaction.emplace(*mConnection);
            // A list of one row and one row per statement, so the values of other records cannot
            // be the cause of a refusal.
            writeRows({ rows[i] }, { numbers[i] }, questionnaire, 1);
            transaction->commit();
            mLastKey = QString::number(numbers[i]);
        } catch (const AppError& error) {
            if (error.number() == kDbErrorNumber && isConnectionFailure(mConnection->lastSqlState()))
                throw;
            Debug_Log(error.number(), error.text(), mReports.procedure("AddRecord"));
            return i;
        }
    }
    return rows.size();
}

// Waits for the group handed over by AddRecordsAhead, closes its savepoint and returns how many of
// its records were stored; 0 also when none was waiting. A refused row leads to single attempts
// under the same numbers, a lost connection to a rewrite of the batch and then of this group.
size_t SQLDataConnection::SettleRecords()
{
    if (!mInFlight)
        return 0;
    // Moved out and cleared before any work, because opening the connection again may run
    // closed(), which resets mInFlight; the rows are still needed for the rewrite.
    InFlight flying = std::move(*mInFlight);
    mInFlight.reset();
    std::vector<const QVariantList*> rows;
    rows.reserve(flying.rows.size());
    // The pointers lead into flying, which lives until the method returns and is not resized after
    // this.
    for (const QVariantList& row : flying.rows)
        rows.push_back(&row);
    int retries = 0;
    bool again = false; // after a lost connection: the group is written again
    for (;;) {
        try {
            size_t added = 0;
            if (again) {
                // The old numbers were lost with the connection, so this attempt draws new ones.
                // It is made without the second thread, so its count is final.
                added = addRecordsOnce(rows, flying.questionnaire);
            } else {
                bool refused = false;
                try {
                    // Waits for the second thread, and a refusal of its rows comes out here as an
                    // exception. The savepoint must not be committed before that.
                    mConnection->finishRows();
                    flying.savepoint->commit();
                } catch (const AppError& error) {
                    // A lost connection took the savepoint with it: nothing to roll back.
                    if (error.number() == kDbErrorNumber && isConnectionFailure(mConnection->lastSqlState()))
                        throw;
                    refused = true;
                }
                // After a refusal this rolls the group's rows back. It has to happen before
                // writeEach, or the single attempts would meet rows of their own group under the
                // same numbers.
                flying.savepoint.reset();
                if (refused) {
                    // The server refused a row of the group: its records one at a time, under the
                    // numbers drawn for them, so that the refused one alone stays out.
                    added = writeEach(rows, flying.numbers, flying.questionnaire);
                } else {
                    mLastKey = QString::number(flying.numbers.back());
                    added = rows.size();
                }
            }
            // From here on the records count as part of the batch, so a later loss of the
            // connection writes them again by position.
            for (size_t i = 0; i < added; ++i)
                mPending.push_back({ FieldDictionary(), QString(), flying.questionnaire, *rows[i], true });
            return added;
        } catch (const AppError& error) {
            // A lost connection: the batch's records and then these are written again, once.
            if (error.number() == kDbErrorNumber && reconnectForRetry(retries)) {
                // The next turn skips finishRows and the savepoint, which belonged to the old
                // connection.
                again = true;
                continue;
            }
            Debug_Log(error.number(), error.text(), mReports.procedure("AddRecord"));
            return 0;
        }
    }
}

size_t SQLDataConnection::AddRecords(
    std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire)
{
    return addRecords(records, count, questionnaire, false);
}

size_t SQLDataConnection::AddRecordsAhead(
    std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire)
{
    return addRecords(records, count, questionnaire, true);
}

// Shared by AddRecords and AddRecordsAhead. It settles a waiting group, checks the shape of the
// new records and writes them, with a retry after a lost connection. With ahead the result counts
// records of the previous group plus those finished now, so a group just handed over shows up in a
// later call.
size_t SQLDataConnection::addRecords(
    std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire, bool ahead)
{
    // The group in flight first: after a refusal in it no later record is added.
    size_t settled = 0;
    if (mInFlight) {
        const size_t waiting = mInFlight->rows.size();
        settled = SettleRecords();
        // If 640 of 1000 waiting records were stored, AddRecordsAhead returns 640 and AddRecords
        // returns 0, as none of its own records was tried.
        if (settled < waiting)
            return ahead ? settled : 0;
        if (!ahead)
            settled = 0; // AddRecords counts its own records alone
    }
    count = std::min(count, records.size());
    std::vector<const QVariantList*> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Each record must have values for one table, as InsertColumns announced. The check covers
        // the whole group before anything is written.
        if (records[i].size() != 1) {
            Debug_Log(5, QStringLiteral("The record does not fit the data table."), mReports.procedure("AddRecord"));
            return settled;
        }
        rows.push_back(&records[i].front());
    }
    // Alone, each record is its own transaction: one written is never written again by a retry.
    if (!mBatch && rows.size() > 1) {
        // Each call passes one record, so it does not come back into this branch. If the third
        // record is refused, i is 2 and the two before it are counted.
        for (size_t i = 0; i < rows.size(); ++i) {
            std::vector<std::vector<QVariantList>> one { records[i] };
            if (AddRecords(one, 1, questionnaire) == 0)
                return settled + i;
        }
        return settled + rows.size();
    }
    int retries = 0;
    for (;;) {
        try {
            // Groups bound by column are quick to write again: they commit less often.
            if (mBatch && mPending.size() >= (mConnection->bindsRows() ? kBoundBatchChunk : kBatchChunk))
                commitBatchChunk();
            const size_t added = addRecordsOnce(rows, questionnaire, ahead);
            // With a group left in flight added is 0 and nothing is listed here; SettleRecords
            // lists it later, so no record enters mPending twice.
            if (mBatch)
                for (size_t i = 0; i < added; ++i)
                    mPending.push_back({ FieldDictionary(), QString(), questionnaire, *rows[i], true });
            return settled + added;
        } catch (const AppError& error) {
            // A lost connection: the batch's records and then these are written again, once.
            if (error.number() == kDbErrorNumber && reconnectForRetry(retries))
                continue;
            Debug_Log(error.number(), error.text(), mReports.procedure("AddRecord"));
            return settled;
        }
    }
}

bool SQLDataConnection::BeginBatch()
{
    return mReports.logged("BeginBatch", false, [&] {
        // A second call while a batch is open changes nothing and keeps the records written so
        // far.
        if (mBatch)
            return true;
        mPending.clear();
        // A batch that ended in failure can leave its range of numbers behind. Those were rolled
        // back with it, so the range is emptied before new records draw.
        mReservedNext = 0;
        mReservedLast = -1;
        mBatch = std::make_unique<DbTransaction>(*mConnection);
        return true;
    });
}

// Finishes the group in flight, returns unused numbers and commits. Without an open batch it is
// true at once. After a lost connection reconnectForRetry has built a new batch from mPending, and
// the loop commits that one.
bool SQLDataConnection::EndBatch()
{
    SettleRecords();
    int retries = 0;
    for (;;) {
        if (!mBatch)
            return true;
        try {
            // Placed before the commit, which releases the manager row; afterwards another program
            // could draw numbers and the counter could no longer be set back.
            releaseReservedNumbers();
            mBatch->commit();
            mBatch.reset();
            mPending.clear();
            return true;
        } catch (const AppError& error) {
            // A lost connection: the batch's records are written again and committed.
            if (error.number() == kDbErrorNumber && reconnectForRetry(retries))
                continue;
            Debug_Log(error.number(), error.text(), mReports.procedure("EndBatch"));
            // Dropping the batch uncommitted takes back the records since the last commit. Chunks
            // that commitBatchChunk committed earlier stay in the table.
            mBatch.reset();
            mPending.clear();
            return false;
        }
    }
}

void SQLDataConnection::deleteRecordRows(const QVariant& id)
{
    ExecuteCommand(
        QLatin1String("DELETE FROM ") + dataTable() + QLatin1String(" WHERE ") + col(kRecordId) + QLatin1String(" = ?"),
        { id });
    QString panelId;
    {
        // The panel id is read before the respondent row that holds it is deleted below. The inner
        // block ends the reader before the next statement runs on the connection.
        DbReader row
            = mConnection->read(QLatin1String("SELECT ") + col(QStringLiteral("panel_id")) + QLatin1String(" FROM ")
                    + respondentTable() + QLatin1String(" WHERE ") + col(kRecordId) + QLatin1String(" = ?"),
                { id });
        if (row.next())
            panelId = db_ValueText(row.value(0));
    }
    // No respondent row and a row without a panel id both leave the text empty, and then there is
    // no status row to look for.
    if (!panelId.isEmpty())
        ExecuteCommand(QLatin1String("DELETE FROM ") + QuoteTableName(mDbmsKind, QStringLiteral("VLM_SURVEY_STATUS"))
                + QLatin1String(" WHERE ") + col(QStringLiteral("survey_name")) + QLatin1String(" = ? AND ")
                + col(QStringLiteral("panel_id")) + QLatin1String(" = ?"),
            { mTableName, panelId });
    ExecuteCommand(QLatin1String("DELETE FROM ") + respondentTable() + QLatin1String(" WHERE ") + col(kRecordId)
            + QLatin1String(" = ?"),
        { id });
}

bool SQLDataConnection::DeleteRecord(const QString& Key)
{
    try {
        // The key is checked before the transaction opens, so a text that is no number is reported
        // without any statement sent.
        const QVariant id(qlonglong(recordKey(Key)));
        DbTransaction transaction(*mConnection);
        deleteRecordRows(id);
        transaction.commit();
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QStringLiteral("Error deleting a record in the database."), mReports.procedure("DeleteRecord"));
        return false;
    }
}

bool SQLDataConnection::UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue)
{
    try {
        const QVariant id(qlonglong(recordKey(Key)));
        // The value bound by the column's type: a number column refuses a text before any SQL.
        const QString bare = mTableName.contains(u'.') ? mTableName.section(u'.', 1) : mTableName;
        // The column is looked up for its type, and the lookup also catches an unknown field,
        // reported as error 3265 instead of the server's own message.
        const DbColumn* column = mConnection->column(bare, QstHeading);
        if (!column)
            throw AppError(3265, QLatin1String("The table has no field ") + QstHeading + QLatin1Char('.'));
        // An empty text is stored as NULL for every column type, so clearing a number field works
        // as well.
        const QVariant value = NewValue.isEmpty() ? QVariant() : db_ColumnValue(column->type, NewValue, QstHeading);
        ExecuteCommand(QLatin1String("UPDATE ") + dataTable() + QLatin1String(" SET ") + col(QstHeading)
                + QLatin1String(" = ? WHERE ") + col(kRecordId) + QLatin1String(" = ?"),
            { value, id });
        return true;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QLatin1String("Database update for field '") + QstHeading + QLatin1String("' has failed."),
            mReports.procedure("UpdateField"));
        return false;
    }
}

bool SQLDataConnection::UpdateFields(const QString&, const FieldDictionary&)
{
    return false;
}

bool SQLDataConnection::CreateDatabase(Questionnaire&, const QString&)
{
    return false;
}

// ---- reads -------------------------------------------------------------------------------------

bool SQLDataConnection::FieldExists(const QString& FieldName)
{
    try {
        // The name is quoted inside the try, so a name that cannot be a column gives false like
        // one the table does not have.
        mConnection->read(QLatin1String("SELECT ") + col(FieldName) + QLatin1String(" FROM ") + dataTable()
            + QLatin1String(" WHERE 1 = 0"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Gives the record's fields as text, without RecordId and the hidden fields. On a wide SQL Server
// table it returns no value and, unlike the other whole-row reads, shows no message. A missing
// record is logged as error 3021 and also gives no value.
std::optional<FieldDictionary> SQLDataConnection::GetRecord(const QString& Key)
{
    if (IsWideSqlServerTable())
        return std::nullopt;
    return mReports.logged("GetRecord", std::optional<FieldDictionary>(), [&] {
        DbReader rows = mConnection->read(QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" WHERE ")
                + col(kRecordId) + QLatin1String(" = ?"),
            { QVariant(qlonglong(recordKey(Key))) });
        if (!rows.next())
            throw AppError(3021, QLatin1String("There is no record ") + Key + QLatin1Char('.'));
        // Binary comparison keeps names apart that differ in letter case only.
        FieldDictionary record(FieldDictionary::CompareMode::Binary);
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const QString name = rows.fieldName(f);
            if (!isRecordId(name) && !db_IsHiddenField(name))
                record.Add(name, db_ValueText(rows.value(f)));
        }
        return std::optional<FieldDictionary>(std::move(record));
    });
}

// Finds a record by the value of a field. When several match, the lowest RecordId wins because of
// the ORDER BY. The search field is left out of the result, as the caller knows its value already.
std::optional<FieldDictionary> SQLDataConnection::GetRecordFromField(const QString& SearchFieldName, const QString& Key)
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return std::nullopt;
    }
    return mReports.logged("GetRecordFromField", std::optional<FieldDictionary>(), [&] {
        DbReader rows = mConnection->read(QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" WHERE ")
                + col(SearchFieldName) + QLatin1String(" = ? ORDER BY ") + col(kRecordId),
            { Key });
        FieldDictionary record(FieldDictionary::CompareMode::Binary);
        // With no match the dictionary stays empty and is still returned; no value at all means a
        // wide table or a failed read, so callers should tell the two apart.
        if (rows.next())
            for (int f = 0; f < rows.fieldCount(); ++f) {
                const QString name = rows.fieldName(f);
                if (name.compare(SearchFieldName, Qt::CaseInsensitive) != 0 && !db_IsHiddenField(name))
                    record.Add(name, db_ValueText(rows.value(f)));
            }
        return std::optional<FieldDictionary>(std::move(record));
    });
}

CoreCollection SQLDataConnection::GetRecordData(const QString& Key)
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return CoreCollection();
    }
    // Unlike GetRecord this read reports its failures in a message box, a missing record included,
    // and then returns an empty collection.
    try {
        DbReader rows = mConnection->read(QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" WHERE ")
                + col(kRecordId) + QLatin1String(" = ?"),
            { QVariant(qlonglong(recordKey(Key))) });
        if (!rows.next())
            throw AppError(3021, QLatin1String("There is no record ") + Key + QLatin1Char('.'));
        CoreCollection values;
        for (int f = 0; f < rows.fieldCount(); ++f)
            if (!isRecordId(rows.fieldName(f)) && !db_IsHiddenField(rows.fieldName(f)))
                values.Add(QVariant(db_ValueText(rows.value(f))));
        return values;
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(), QStringLiteral("Database read error."),
            mReports.procedure("GetRecordData"));
        return CoreCollection();
    }
}

QString SQLDataConnection::GetFieldValue(const QString& Key, const QString& FieldHeading)
{
    try {
        // Only one column is selected, so this read needs no check for wide tables.
        DbReader rows = mConnection->read(QLatin1String("SELECT ") + col(FieldHeading) + QLatin1String(" FROM ")
                + dataTable() + QLatin1String(" WHERE ") + col(kRecordId) + QLatin1String(" = ?"),
            { QVariant(qlonglong(recordKey(Key))) });
        if (!rows.next())
            throw AppError(3021, QLatin1String("There is no record ") + Key + QLatin1Char('.'));
        return db_ValueText(rows.value(0));
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(), QStringLiteral("Database read error."),
            mReports.procedure("GetFieldValue"));
        // The same empty text that an unanswered field gives; the message box is the only sign of
        // the failure.
        return QString();
    }
}

std::optional<CoreCollection> SQLDataConnection::GetFieldData(const QString& QstHeading)
{
    return mReports.logged("GetFieldData", std::optional<CoreCollection>(), [&] {
        // One value per record in record order, as the reports expect.
        const QString field = FieldNameFromHeading(QstHeading);
        // The leading colons call the shared function of the same name and not this method.
        // Ordering by RecordId makes position n the same record in the lists of different fields.
        return ::GetFieldData(*mConnection, field,
            QLatin1String("SELECT ") + col(field) + QLatin1String(" FROM ") + dataTable() + QLatin1String(" ORDER BY ")
                + col(kRecordId));
    });
}

std::optional<FieldAnswers> SQLDataConnection::GetFieldAnswers(const QString& QstHeading, const FieldAnswersTaker&)
{
    return mReports.logged("GetFieldData", std::optional<FieldAnswers>(), [&] {
        const QString field = FieldNameFromHeading(QstHeading);
        // Uses the same order as GetFieldData, so answers from both line up. The second parameter
        // has no name because this store reads the one field alone.
        return ::GetFieldAnswers(*mConnection, field,
            QLatin1String("SELECT ") + col(field) + QLatin1String(" FROM ") + dataTable() + QLatin1String(" ORDER BY ")
                + col(kRecordId));
    });
}

std::vector<double> SQLDataConnection::GetFieldDataAsDoubleArray(const QString& QstHeading)
{
    return mReports.logged("GetFieldDataAsDoubleArray", std::vector<double>(), [&] {
        const QString field = FieldNameFromHeading(QstHeading);
        // The field is passed already quoted, while the table and key names are passed plain.
        return ::GetFieldDataAsDoubleArray(*mConnection, col(field), mTableName, kRecordId);
    });
}

int64_t SQLDataConnection::GetRecordCount()
{
    return ::GetRecordCount(mPrompts, *mConnection, mTableName);
}

CoreCollection SQLDataConnection::DuplicateRecords()
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return CoreCollection();
    }
    return mReports.logged("DuplicateRecords", CoreCollection(), [&] {
        FingerprintMap map;
        // Reading in RecordId order makes the first of several equal records the one with the
        // lowest number.
        CalculateRecordFingerprint(*mConnection,
            QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" ORDER BY ") + col(kRecordId), map);
        // When DuplicateKeys has no value the caller gets an empty collection, the same as for a
        // table without repeats.
        return DuplicateKeys(map).value_or(CoreCollection());
    });
}

int32_t SQLDataConnection::DeleteDuplicateField(const QString& FieldName)
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return 0;
    }
    return mReports.logged("DeleteDuplicateField", int32_t(0), [&] {
        // The keys are collected first and deleted after the reader has gone, so rows are not
        // removed from under an open query.
        std::vector<QVariant> doomed;
        {
            DbReader rows
                = mConnection->read(QLatin1String("SELECT ") + col(kRecordId) + QLatin1String(", ") + col(FieldName)
                    + QLatin1String(" FROM ") + dataTable() + QLatin1String(" ORDER BY ") + col(kRecordId));
            QSet<QString> seen;
            while (rows.next()) {
                const QString value = db_ValueText(rows.value(1)); // no value reads as empty
                // With the values a, b, a, a under the records 1 to 4, records 3 and 4 are listed
                // and 1 stays. Two records without a value count as equal too, so the second goes.
                if (seen.contains(value) && value != kNotAnswered)
                    doomed.push_back(rows.value(0));
                seen.insert(value);
            }
        }
        // A record goes with its respondent row (and panel status row): none is left without it.
        DbTransaction transaction(*mConnection);
        for (const QVariant& id : doomed)
            deleteRecordRows(id);
        transaction.commit();
        // Reached only after the commit; after a failure the result is the 0 given to logged
        // above, and the transaction has taken the deletions back.
        return int32_t(doomed.size());
    });
}

void SQLDataConnection::DeleteDuplicateRecords(const QString& FileName)
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return;
    }
    const bool done = mReports.logged("DeleteDuplicateRecords", false, [&] {
        std::vector<QVariant> doomed;
        // A line per deleted record, a tab before every value.
        DelimitedWriter lines(QStringLiteral("\t"), DelimitedWriter::Separators::BeforeEach);
        {
            DbReader rows = mConnection->read(
                QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" ORDER BY ") + col(kRecordId));
            // The key's position is looked up by name, since SELECT * gives the columns in the
            // table's own order.
            const int key = rows.indexOf(kRecordId);
            std::vector<bool> counted;
            for (int f = 0; f < rows.fieldCount(); ++f) {
                const QString name = rows.fieldName(f).toUpper();
                // These two columns differ between records with the same answers, so counting them
                // would hide the repeats. They are still written to the file.
                counted.push_back(name != QLatin1String("RECORDID") && name != QLatin1String("TIME_SUBMITTED"));
            }
            QSet<QString> seen;
            while (rows.next()) {
                QStringList line;
                QString fingerprint;
                for (int f = 0; f < rows.fieldCount(); ++f) {
                    const QVariant value = rows.value(f);
                    line.append(db_ValueText(value));
                    // The fingerprint is the columns' parts joined in table order; two rows repeat
                    // each other when the whole texts are equal.
                    if (counted[size_t(f)])
                        fingerprint += db_FingerprintChar(value);
                }
                if (seen.contains(fingerprint)) {
                    doomed.push_back(rows.value(key));
                    lines.line(line);
                } else {
                    seen.insert(fingerprint);
                }
            }
        }
        // The file is written before anything is deleted. If it cannot be saved, the error leaves
        // this block and the records are still in the table.
        if (!FileName.isEmpty()) {
            QSaveFile file(FileName);
            if (!file.open(QIODevice::WriteOnly) || file.write(Win1252::encode(lines.text())) < 0 || !commitWhole(file))
                throw AppError(75, QLatin1String("The file ") + FileName + QLatin1String(" cannot be written."));
        }
        // A record goes with its respondent row (and panel status row): none is left without it.
        DbTransaction transaction(*mConnection);
        for (const QVariant& id : doomed)
            deleteRecordRows(id);
        transaction.commit();
        // Shown after the commit, so the number told is what was really deleted. A failure is
        // logged and shows no count.
        mPrompts.message({ QLatin1String("Deleted duplicates: ") + QString::number(doomed.size()),
            appEnv().productNameLong(), PromptIcon::None });
        return true;
    });
    Q_UNUSED(done);
}

// ---- the grid and the exports ---------------------------------------------------------------------

void SQLDataConnection::FillGrid(GridStore& flexGrid, Questionnaire* questionnaire)
{
    if (IsWideSqlServerTable()) {
        // FillGridByColumn takes the field names from the grid's column keys, so the headings have
        // to be set before it runs.
        if (questionnaire)
            questionnaire->SetColumnHeadings(flexGrid);
        FillGridByColumn(flexGrid);
        return;
    }
    mReports.logged("FillGrid", false, [&] {
        AddTableToGrid(mPrompts, flexGrid, *mConnection, mTableName, kRecordId);
        return true;
    });
}

void SQLDataConnection::FillGridByColumn(GridStore& flexGrid)
{
    ResponseGrid grid(flexGrid);
    AppProgress progress(QStringLiteral("Database"), QStringLiteral("Loading Database"), true);
    try {
        // Cutting down to the heading row drops the old data rows and leaves the columns with
        // their keys.
        grid.setRows(1);
        // Column 0 is the fixed one and column 1 takes the record key, so two columns are the
        // least the loading needs.
        if (grid.Cols() < 2)
            grid.setCols(2);
        // Maps each RecordId to its grid row, so the later column queries can place their values
        // by key.
        QHash<qlonglong, int> rowOfKey;
        {
            DbReader keys = mConnection->read(QLatin1String("SELECT ") + col(kRecordId) + QLatin1String(" FROM ")
                + dataTable() + QLatin1String(" ORDER BY ") + col(kRecordId));
            while (keys.next()) {
                // The row count is also the index of the row to append: the first record goes to
                // row 1, below the heading.
                const int row = flexGrid.rows();
                flexGrid.insertRow(row);
                grid.setCell(row, 1, db_ValueText(keys.value(0)));
                rowOfKey.insert(keys.value(0).toLongLong(), row);
            }
        }
        const int columns = grid.Cols();
        // Starts at 2 because column 1 was filled with the keys above.
        for (int c = 2; c < columns; ++c) {
            // Each value goes to the row of its own key, whatever order the server gives.
            DbReader values = mConnection->read(QLatin1String("SELECT ") + col(kRecordId) + QLatin1String(", ")
                + col(grid.ColKey(c)) + QLatin1String(" FROM ") + dataTable() + QLatin1String(" ORDER BY ")
                + col(kRecordId));
            while (values.next()) {
                const int row = rowOfKey.value(values.value(0).toLongLong(), -1);
                // A record added after the keys were read is not in the map, gives -1 and is left
                // out; row 0 is never a target, so the headings stay intact.
                if (row > 0)
                    grid.setCell(row, c, db_ValueText(values.value(1)));
            }
            progress.step(c, columns);
            // The columns read so far stay in the grid and the later ones remain empty; the rows
            // and keys are complete in any case.
            if (progress.cancelled())
                break;
        }
    } catch (const AppError& error) {
        db_ReportError(mPrompts, error.number(), error.text(),
            QLatin1String("Error loading the data table: ") + mTableName, mReports.procedure("FillGridByColumn"));
    }
    // Placed after the catch, so the progress window goes away after success, Cancel and a
    // reported error alike.
    progress.hide();
}

void SQLDataConnection::SaveAs(const QString& FileName, const QString& Delimiter)
{
    if (IsWideSqlServerTable()) {
        ShowWideTableLimit();
        return;
    }
    App_ShowWaitCursor(QStringLiteral("Exporting data"));
    mReports.logged("SaveAsTSV", false, [&] {
        // Sorted by RecordId, so two exports of the same data have their lines in the same order.
        db_SaveQueryAsText(*mConnection,
            QLatin1String("SELECT * FROM ") + dataTable() + QLatin1String(" ORDER BY ") + col(kRecordId), FileName,
            Delimiter);
        return true;
    });
    // Stands outside the logged call, so the cursor is restored after a logged failure as well.
    App_RestoreCursor();
}

void SQLDataConnection::SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename)
{
    // The export takes its data from the grid passed in, not from the server, so the grid has to
    // be filled first.
    SaveGridAsMDB(mPrompts, Questionnaire, flexGrid, MdbFilename);
}

void SQLDataConnection::SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp)
{
    // Works from the grid like SaveAsMDB, but runs inside logged, so an AppError ends in the log
    // and not with the caller.
    mReports.logged(
        "SaveAsSPSS", false, [&] { return SaveGridAsSPSS(mPrompts, Questionnaire, flexGrid, NewFilename_zp, true); });
}
