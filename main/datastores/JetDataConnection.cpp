/*
 * Keeps survey records in a relational database whose fields are spread over numbered answer
 * tables; the rows that share one RecordId make up one record. Opening leads to Initialize, which
 * lists the answer tables, picks the key column and maps the other columns to their tables. Reads,
 * updates and the grid depend on those lists, so they are rebuilt when a database opens and
 * emptied when it closes. A new record gets its number from the first answer table, and the later
 * tables are given the same number inside one transaction. The insert statements are built on
 * first use from the same lists.
 */
#include "datastores/JetDataConnection.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "datastores/DbValues.h"
#include "datastores/GridExports.h"
#include "datastores/RecordFingerprint.h"
#include "datastores/ResponseGrid.h"
#include "files/fg_SaveAs.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"
#include "model/IDataView.h"
#include "model/IQuestion.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "model/TableDefinition.h"
#include "textlib/String_Pieces.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

// Besides holding the stored questionnaire, this table decides the key column: Initialize takes
// RecordId as the key only when it exists.
const QString kQuestionsTable = QStringLiteral("VlmQuestions");
const QString kRecordId = QStringLiteral("RecordId");
const QString kAnswers = QStringLiteral("Answers");
const QString kCrLf = QStringLiteral("\r\n");

// The number of an answer table's name ("Answers" exactly, then decimal digits); -1 for any
// other name.
int64_t answerTableNumber(const QString& name)
{
    // "Answers" has 7 characters, so the limit of 17 leaves at most ten digits. The largest number
    // is then 9999999999, which int64_t holds without overflow.
    if (!name.startsWith(kAnswers, Qt::CaseSensitive) || name.size() == kAnswers.size() || name.size() > 17)
        return -1;
    int64_t number = 0;
    for (qsizetype i = kAnswers.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        // Builds the number digit by digit: for "Answers12" it goes 0, 1, 12. Leading zeros do not
        // count, so "Answers01" gives 1 as "Answers1" does.
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

// The column type of a response field by its type letter.
int columnTypeOf(const QString& fieldType)
{
    if (fieldType == QLatin1String("N"))
        return AdoType::Integer;
    if (fieldType == QLatin1String("F"))
        return AdoType::Double;
    if (fieldType == QLatin1String("M"))
        return AdoType::LongVarWChar;
    // A letter other than N, F or M, an empty one included, becomes a short text column rather
    // than an error.
    return AdoType::VarWChar;
}

// The value a record table gives a column: an answer followed by " [Go to ...]" loses the
// destination.
QString storedValue(const QString& item)
{
    // "Yes [Go to 12]" is stored as "Yes". The cut text begins with the space before the bracket,
    // so no trailing blank stays in the answer.
    if (item.contains(QLatin1String("[Go to")))
        return String_LeftUpTo(item, QStringLiteral(" [Go to"));
    return item;
}

// "INSERT INTO table (columns) VALUES (?, ...)", a placeholder per column; the names quoted.
QString insertStatement(const QString& table, const QStringList& columns)
{
    // The marks are joined in step with the columns: two columns a and b give "(a, b) VALUES (?,
    // ?)". Values therefore have to be bound in the order of the column list. The table name must
    // arrive quoted as well, since nothing is quoted here.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QLatin1String("INSERT INTO ") + table + QLatin1String(" (") + columns.join(QLatin1String(", "))
        + QLatin1String(") VALUES (") + marks.join(QLatin1String(", ")) + QLatin1Char(')');
}

AppError noRecord(const QString& key)
{
    return AppError(3021, QLatin1String("There is no record ") + key + QLatin1Char('.'));
}

// The tables of a new database for the fields: Answers0 onward, each RecordId and at most
// limit - 1 fields.
QList<TableDefinition> answerTablesFor(Questionnaire& questionnaire, int limit)
{
    // Fills one table after another. The counter stands for the columns in the current table and
    // starts at 1 because RecordId is already there. With a limit of 10, Answers0 takes fields 1
    // to 9 and field 10 opens Answers1. A questionnaire without fields still gets Answers0 with
    // its key alone.
    const std::shared_ptr<FieldCatalogue> fields = questionnaire.FieldData();
    if (!fields)
        throw AppError(5, QStringLiteral("The questionnaire's response fields cannot be listed."));
    QList<TableDefinition> tables;
    auto begin = [&] {
        TableDefinition table;
        // The name is made before the table is appended, so the size of the list is the new
        // table's number: 0 for the first, 1 for the next.
        table.Name = kAnswers + QString::number(tables.size());
        table.Columns.append({ kRecordId, AdoType::Integer, std::nullopt, false });
        tables.append(table);
    };
    begin();
    int counter = 1;
    // The catalogue is read by position from 1 to Count() inclusive, not from 0.
    for (int n = 1; n <= fields->Count(); ++n) {
        const QString name = fields->key(n);
        AddColumn(tables.last(), name, columnTypeOf(fields->Item(n)->FieldType()), 50);
        // Before the call the table held exactly counter columns. If it still does, the column was
        // not added, and going on would lose the field's answers without notice.
        if (tables.last().Columns.size() == counter)
            throw AppError(5, QLatin1String("The field ") + name + QLatin1String(" cannot be a column."));
        // The next table is opened as soon as this one is full, not when another field needs it.
        // If the fields end exactly here, the last table has only RecordId, which prepareInserts
        // can handle.
        if (++counter == limit) {
            begin();
            counter = 1;
        }
    }
    return tables;
}

} // namespace

JetDataConnection::JetDataConnection(Prompter& prompts)
    : FileResponseStore(prompts, QStringLiteral("JetDataConnection"))
{
}

JetDataConnection::~JetDataConnection()
{
    // Has to happen here and not be left to the base class: once this destructor is done, virtual
    // calls no longer reach this class's overrides.
    CloseConnection();
}

int JetDataConnection::MaximumFieldsPerTable()
{
    // A value that is no number reads as 0, which counts as out of range too.
    const int limit = AppCon_GetInt(QStringLiteral("Maximum Number Of Fields Per Table"), 75, 10, 1000);
    // 10 and 1000 are themselves accepted; 9 or 1001 give 75. The lower bound also matters to
    // answerTablesFor, whose counter is first compared at 2: a limit of 1 would never be met and
    // all fields would land in one table.
    return limit < 10 || limit > 1000 ? 75 : limit;
}

// ---- creation --------------------------------------------------------------------------------

FileResponseStore::TableMaker JetDataConnection::newTables(Questionnaire& questionnaire)
{
    // The table list is worked out now, while the questionnaire is at hand, and moved into the
    // returned function. A questionnaire whose fields cannot be listed thus fails before any table
    // is created, and the function keeps no reference to the questionnaire.
    return [tables = answerTablesFor(questionnaire, MaximumFieldsPerTable())](DbConnection& db) {
        TableDefinition questions { kQuestionsTable, {} };
        questions.Columns.append({ QStringLiteral("Sequence"), AdoType::Integer, std::nullopt, false });
        questions.Columns.append({ QStringLiteral("XmlData"), AdoType::LongVarWChar, std::nullopt, true });
        db.createTable(questions, QStringLiteral("Sequence"));
        for (const TableDefinition& table : tables)
            db.createTable(table, kRecordId);
        // The statement handed back has one placeholder, for a piece of the questionnaire's XML.
        // Sequence is not given, so its value has to come from the database; XmlQuestionData reads
        // the pieces back in that order.
        return QLatin1String("INSERT INTO ") + db.quote(kQuestionsTable) + QLatin1String(" (")
            + db.quote(QStringLiteral("XmlData")) + QLatin1String(") VALUES (?)");
    };
}

// ---- opening ---------------------------------------------------------------------------------

void JetDataConnection::opened()
{
    Initialize();
}

// The order matters: the answer tables have to be listed and the key column chosen before the
// columns are mapped, because the loop walks mTables and leaves out mKeyField. The prepared
// inserts are dropped first, as they describe the tables known before.
void JetDataConnection::Initialize()
{
    mInserts.clear();
    GetAnswerTables();
    // A database without the stored questionnaire has FileName as its key column. The column named
    // here is kept out of the field map, the insert columns and the values of GetRecord and
    // GetRecordData.
    mKeyField = DoesTableExist(kQuestionsTable) ? kRecordId : QStringLiteral("FileName");
    mFieldTables.clear();
    mReports.logged("Initialize", false, [&] {
        for (const QString& table : std::as_const(mTables)) {
            for (const DbColumn& column : mDb.columns(table)) {
                if (column.name.compare(mKeyField, Qt::CaseInsensitive) == 0)
                    continue;
                // Keys are case-folded, so "Age" and "AGE" are one field. Every lookup in
                // mFieldTables must fold its name the same way.
                const QString folded = column.name.toCaseFolded();
                // A field may be in one table only, since the map gives a single table per name.
                // Without this test the later table would silently replace the earlier one, and
                // reads and updates would go there.
                if (mFieldTables.contains(folded))
                    throw AppError(457,
                        QLatin1String("The field ") + column.name + QLatin1String(" is in the tables ")
                            + mFieldTables.value(folded) + QLatin1String(" and ") + table + QLatin1Char('.'));
                mFieldTables.insert(folded, table);
            }
        }
        return true;
    });
}

void JetDataConnection::GetAnswerTables()
{
    // Tables whose names do not fit the "Answers" pattern are passed over. The order of the result
    // matters elsewhere: the first table is the one that numbers new records and is counted by
    // GetRecordCount.
    mTables.clear();
    mReports.logged("GetAnswerTables", false, [&] {
        std::vector<std::pair<int64_t, QString>> found;
        for (const QString& name : mDb.tables()) {
            const int64_t number = answerTableNumber(name);
            if (number >= 0)
                found.emplace_back(number, name);
        }
        // Sorting by number puts Answers2 before Answers10, which sorting by name would reverse.
        // The stable sort keeps tables of equal number, such as Answers1 and Answers01, in the
        // order the database lists them.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& table : found)
            mTables.append(table.second);
        return true;
    });
}

bool JetDataConnection::DoesTableExist(const QString& TableName)
{
    return mReports.logged(
        "DoesTableExist", false, [&] { return mDb.tables().contains(TableName, Qt::CaseInsensitive); });
}

bool JetDataConnection::FieldExists(const QString& FieldName)
{
    try {
        // The empty test has to come first, because first() may not be called on an empty list.
        return !mTables.isEmpty() && mDb.column(mTables.first(), FieldName) != nullptr;
    } catch (...) {
        // A failed look at the columns counts as "no such field", so callers need no error
        // handling for this question.
        return false;
    }
}

void JetDataConnection::closed()
{
    // All three describe the database that was open. Once they are empty, GetRecordCount gives 0,
    // AddBlankRecord gives an empty key and AddRecord refuses for want of an answer table.
    mTables.clear();
    mFieldTables.clear();
    mInserts.clear();
}

// ---- the stored questionnaire ----------------------------------------------------------------

std::optional<XmlDocument> JetDataConnection::XmlQuestionData()
{
    return mReports.logged("XmlQuestionData", std::optional<XmlDocument>(), [&] {
        // Read in Sequence order because the questionnaire may be spread over several rows that
        // have to be put together as they were written.
        DbReader rows
            = mDb.read(QLatin1String("SELECT ") + mDb.quote(QStringLiteral("XmlData")) + QLatin1String(" FROM ")
                + mDb.quote(kQuestionsTable) + QLatin1String(" ORDER BY ") + mDb.quote(QStringLiteral("Sequence")));
        return std::optional<XmlDocument>(db_QuestionnaireFromRows(rows));
    });
}

std::shared_ptr<Questionnaire> JetDataConnection::GetLegacyQuestionnaire(const QuestionnaireServices& services)
{
    // Stays null until the whole table has been read. A failure halfway gives the caller no
    // questionnaire rather than one with some of its questions.
    std::shared_ptr<Questionnaire> questionnaire;
    mReports.reported(
        mPrompts, QLatin1String("Error loading the questions from: ") + kCrLf + mPath, "GetLegacyQuestionnaire", [&] {
            const QString table = QStringLiteral("Questions");
            QString sql = QLatin1String("SELECT * FROM ") + mDb.quote(table);
            std::optional<DbReader> rows;
            try {
                // Tried with an order first. When that query is refused, for instance because the
                // table has no Sequence column, the rows are taken in whatever order the database
                // gives them.
                rows.emplace(mDb.read(sql + QLatin1String(" ORDER BY ") + mDb.quote(QStringLiteral("Sequence"))));
            } catch (const AppError&) {
                rows.emplace(mDb.read(sql));
            }
            // Finds a column's position once, before the rows are walked. A table lacking one of
            // the four columns is refused before any question is made.
            auto field = [&](const char* name) {
                const int position = rows->indexOf(QLatin1String(name));
                if (position < 0)
                    throw AppError(
                        3265, QLatin1String("The table Questions has no field ") + QLatin1String(name) + u'.');
                return position;
            };
            const int number = field("Question Number");
            const int type = field("Question Type");
            const int text = field("Question Text");
            const int command = field("Question Command");
            auto result = std::make_shared<Questionnaire>(services);
            QString previous;
            while (rows->next()) {
                // Numbers that differ only after the dash belong to one question: "12-1" and
                // "12-2" both give "12", and the second row is skipped. Only the heading just
                // before is compared, so rows of one question have to follow one another.
                const QString heading = String_LeftUpTo(db_ValueText(rows->value(number)), QStringLiteral("-"));
                if (heading == previous)
                    continue;
                // The factory gives null for a type it does not know. The load then stops, since
                // leaving the question out would give a questionnaire that does not match the
                // answers.
                std::shared_ptr<QuestionBase> question = result->QuestionFactory(db_ValueText(rows->value(type)));
                if (!question)
                    throw AppError(
                        5, QLatin1String("The question ") + heading + QLatin1String(" has an unknown type."));
                question->setHeading(heading);
                QString body;
                // A null text leaves the body empty; the question is still added.
                if (!rows->value(text).isNull()) {
                    body = String_TrimCR(db_ValueText(rows->value(text)));
                    const QString prefix = QStringLiteral("[General Question: ");
                    if (body.contains(prefix))
                        body = String_RightFrom(body, prefix);
                    if (body.endsWith(u']'))
                        body.chop(1);
                }
                question->setBody(body);
                question->ParseCommandString(db_ValueText(rows->value(command)), QStringLiteral("\t"));
                result->AddQuestion(question);
                previous = heading;
            }
            // Handed over only after the last row, which is what keeps a partly built
            // questionnaire from getting out.
            questionnaire = std::move(result);
        });
    return questionnaire;
}

// ---- records ---------------------------------------------------------------------------------

QString JetDataConnection::tableOfField(const QString& field) const
{
    // value() gives an empty string for an unknown name, and no table has an empty name, so empty
    // means "not found". Callers can use the result in a query without testing it. UpdateFields
    // asks the map directly because it has to pass over unknown fields instead of throwing.
    const QString table = mFieldTables.value(field.toCaseFolded());
    if (table.isEmpty())
        throw AppError(3265, QLatin1String("The database has no field ") + field + QLatin1Char('.'));
    return table;
}

// Turns a key given as text into the number bound in queries. Blanks around it are allowed, so "
// 12 " gives 12, while an empty key or "12a" throws. Whether a record has the number is left to
// the caller to find out.
int64_t JetDataConnection::recordId(const QString& key) const
{
    bool ok = false;
    const int64_t id = key.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(13, QLatin1String("The record key ") + key + QLatin1String(" is no record number."));
    return id;
}

// Adds a row with no answers to every answer table, all under one key, and gives that key as text.
// The first table's row has to go in first, because its insertion yields the number the others are
// given. Without an answer table the result is an empty string.
QString JetDataConnection::AddBlankRecord()
{
    return mReports.logged("AddBlankRecord", QString(), [&] {
        if (mTables.isEmpty())
            return QString();
        // One transaction spans all the tables: GetRecord treats a record lacking a row in any of
        // them as missing.
        DbTransaction transaction(mDb);
        const int64_t id = mDb.insertRow(mTables.first(), {}, {});
        for (qsizetype t = 1; t < mTables.size(); ++t)
            mDb.insertRow(mTables.at(t), { kRecordId }, { QVariant(qlonglong(id)) });
        transaction.commit();
        return QString::number(id);
    });
}

bool JetDataConnection::AddRecord(const FieldDictionary& RecordTable, const QString& Key, Questionnaire*)
{
    // Column names and the dictionary's field names may differ in case, so a dictionary that
    // compares exactly could miss answers that are there.
    if (RecordTable.compareMode() != FieldDictionary::CompareMode::Text)
        Debug_ConditionFailure(QStringLiteral("Must use text compare for field lookup."));
    return mReports.logged("AddRecord", false, [&] {
        if (mTables.isEmpty())
            throw AppError(3265, QStringLiteral("The database has no answer table."));
        if (mInserts.empty())
            prepareInserts();
        DbTransaction transaction(mDb);
        // -1 means that the key is not known yet. It is set either from the wanted key below or
        // from the first insertion.
        int64_t id = -1;
        // A record given back its key (the undo of a deletion) keeps it while no record holds it.
        bool keyed = false;
        if (!Key.isEmpty()) {
            bool ok = false;
            const qlonglong wanted = Key.trimmed().toLongLong(&ok);
            // The wanted key is used only if it is a positive number that the first answer table
            // does not hold. Otherwise the record is still added, under a new number: with record
            // 7 present, Key "7" does not overwrite it. Callers learn the key actually used from
            // mLastKey.
            if (ok && wanted > 0
                && !mDb.read(QLatin1String("SELECT 1 FROM ") + mDb.quote(mTables.at(0)) + QLatin1String(" WHERE ")
                               + mDb.quote(kRecordId) + QLatin1String(" = ?"),
                           { QVariant(wanted) })
                        .next()) {
                id = wanted;
                keyed = true;
            }
        }
        QVariantList values;
        bool first = true;
        for (const TableInsert& insert : mInserts) {
            values.clear();
            // The key goes in front because RecordId is the first column of the later tables'
            // statements and of sqlWithKey. For the first table without a wanted key it is still
            // unknown and is left out, as in that table's plain statement.
            if (id >= 0)
                values.append(QVariant(qlonglong(id)));
            for (qsizetype c = 0; c < insert.lookups.size(); ++c) {
                // An answer missing from the dictionary does not stop the record: it is treated as
                // empty text, and db_ColumnValue turns that into a value for the column's type.
                const int found = RecordTable.IndexOf(insert.lookups.at(c), insert.foldedLookups.at(c));
                const QString value = found < 0 ? QString() : storedValue(RecordTable.Items().at(found));
                values.append(db_ColumnValue(insert.types[size_t(c)], value, insert.columns.at(c)));
            }
            mDb.execute(first && keyed ? insert.sqlWithKey : insert.sql, values);
            // Has to be read straight after the first table's insertion, before another insertion
            // can change the database's last id. For a wanted key the id is already set and this
            // is skipped.
            if (id < 0)
                id = mDb.lastInsertId();
            first = false;
        }
        transaction.commit();
        // Set only after the commit, so a record that failed leaves the previous key in place.
        mLastKey = QString::number(id);
        return true;
    });
}

// Tells a caller which values to prepare for AddRecordValues, table by table and in statement
// order. RecordId is not listed, yet the value list of each table after the first needs a free
// place for it at position 0. With two tables of 3 and 2 listed columns, the lists have 3 and 3
// values.
std::vector<std::vector<JetDataConnection::InsertColumn>> JetDataConnection::InsertColumns(Questionnaire*)
{
    return mReports.logged("InsertColumns", std::vector<std::vector<InsertColumn>>(), [&] {
        if (mInserts.empty())
            prepareInserts();
        std::vector<std::vector<InsertColumn>> tables;
        for (const TableInsert& insert : mInserts) {
            std::vector<InsertColumn> columns;
            for (qsizetype c = 0; c < insert.lookups.size(); ++c)
                columns.push_back({ insert.foldedLookups.at(c), insert.types[size_t(c)], insert.columns.at(c) });
            tables.push_back(std::move(columns));
        }
        return tables;
    });
}

QVariant JetDataConnection::ColumnValue(const InsertColumn& column, const QString& item) const
{
    // The same two steps as in AddRecord, the destination cut off and then the conversion by type,
    // so both ways of adding store the same value for the same answer.
    return db_ColumnValue(column.type, storedValue(item), column.name);
}

size_t JetDataConnection::AddRecords(std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire*)
{
    // Gives how many records were stored and stops at the first failure. If the third of five
    // fails, the result is 2, and those two stay because each record has its own transaction.
    // count may not exceed the size of records.
    for (size_t i = 0; i < count; ++i)
        if (!AddRecordValues(records[i]))
            return i;
    return count;
}

bool JetDataConnection::AddRecordValues(std::vector<QVariantList>& values)
{
    return mReports.logged("AddRecord", false, [&] {
        if (mTables.isEmpty())
            throw AppError(3265, QStringLiteral("The database has no answer table."));
        if (mInserts.empty())
            prepareInserts();
        // One value list per answer table is required, even for a table that has nothing but its
        // key.
        if (values.size() != mInserts.size())
            throw AppError(5, QStringLiteral("The record does not fit the answer tables."));
        DbTransaction transaction(mDb);
        int64_t id = -1;
        for (size_t t = 0; t < mInserts.size(); ++t) {
            if (t > 0 && id < 0) // no key to give: refused as AddRecord refuses it
                mDb.execute(mInserts[t].sql, values[t].mid(1));
            // Writes the key into the place the caller kept free, so the caller's lists are
            // changed. A list for a later table must have at least this one element.
            if (t > 0)
                values[t][0] = QVariant(qlonglong(id));
            mDb.execute(mInserts[t].sql, values[t]);
            if (t == 0)
                id = mDb.lastInsertId();
        }
        transaction.commit();
        mLastKey = QString::number(id);
        return true;
    });
}

// Works out the statements once for all records to come. columns, lookups, foldedLookups and types
// run in parallel: position c in each is the same column, and the placeholders follow that order.
void JetDataConnection::prepareInserts()
{
    mInserts.clear();
    for (qsizetype t = 0; t < mTables.size(); ++t) {
        TableInsert insert;
        QStringList quoted;
        // The later tables are told the record's number; the first one leaves it out so that the
        // database assigns it.
        if (t > 0)
            quoted.append(mDb.quote(kRecordId));
        for (const DbColumn& column : mDb.columns(mTables.at(t))) {
            if (column.name.compare(mKeyField, Qt::CaseInsensitive) == 0)
                continue;
            quoted.append(mDb.quote(column.name));
            insert.columns.append(column.name);
            // Answers are looked up with underscores for dashes: the column "Q1-2" takes the
            // answer filed as "Q1_2". The statement itself keeps the column's real name.
            insert.lookups.append(QString(column.name).replace(u'-', u'_'));
            insert.foldedLookups.append(insert.lookups.constLast().toCaseFolded());
            insert.types.push_back(column.type);
        }
        const QString table = mDb.quote(mTables.at(t));
        // Happens for a first table that has only its key column. An insertion with an empty
        // column list is not valid SQL, so the row is asked for by its defaults.
        insert.sql = quoted.isEmpty() ? QLatin1String("INSERT INTO ") + table + QLatin1String(" DEFAULT VALUES")
                                      : insertStatement(table, quoted);
        // Only the first table needs a second statement, for a record that takes back its old key;
        // the later tables' statements name RecordId anyway.
        if (t == 0)
            insert.sqlWithKey = insertStatement(table, QStringList { mDb.quote(kRecordId) } + quoted);
        mInserts.push_back(std::move(insert));
    }
}

bool JetDataConnection::DeleteRecord(const QString& Key)
{
    // Removes the key's rows from every answer table or from none. A number that no record has
    // deletes nothing and still counts as success, whereas a key that is no number throws.
    return mReports.logged("DeleteRecord", false, [&] {
        const int64_t id = recordId(Key);
        DbTransaction transaction(mDb);
        for (const QString& table : std::as_const(mTables))
            mDb.execute(QLatin1String("DELETE FROM ") + mDb.quote(table) + QLatin1String(" WHERE ")
                    + mDb.quote(kRecordId) + QLatin1String(" = ?"),
                { QVariant(qlonglong(id)) });
        transaction.commit();
        return true;
    });
}

CoreCollection JetDataConnection::DuplicateRecords()
{
    return mReports.logged("DuplicateRecords", CoreCollection(), [&] {
        // One map is passed from table to table, so records are compared by their answers in all
        // the tables and not by a single table's row.
        FingerprintMap map;
        for (const QString& table : std::as_const(mTables))
            CalculateRecordFingerprint(mDb,
                QLatin1String("SELECT * FROM ") + mDb.quote(table) + QLatin1String(" ORDER BY ") + mDb.quote(kRecordId),
                map);
        return DuplicateKeys(map).value_or(CoreCollection());
    });
}

std::optional<FieldDictionary> JetDataConnection::GetRecord(const QString& Key)
{
    return mReports.logged("GetRecord", std::optional<FieldDictionary>(), [&] {
        const int64_t id = recordId(Key);
        FieldDictionary record(FieldDictionary::CompareMode::Binary);
        for (const QString& table : std::as_const(mTables)) {
            DbReader rows = mDb.read(QLatin1String("SELECT * FROM ") + mDb.quote(table) + QLatin1String(" WHERE ")
                    + mDb.quote(kRecordId) + QLatin1String(" = ?"),
                { QVariant(qlonglong(id)) });
            // Each table must have a row for the key. One missing row fails the whole read, so the
            // caller never takes half a record for a complete one.
            if (!rows.next())
                throw noRecord(Key);
            for (int f = 0; f < rows.fieldCount(); ++f)
                if (rows.fieldName(f).compare(mKeyField, Qt::CaseInsensitive) != 0)
                    record.Add(rows.fieldName(f), db_ValueText(rows.value(f)));
        }
        return std::optional<FieldDictionary>(std::move(record));
    });
}

// The values come without names, so their meaning lies in their position: tables in number order,
// and within a table its columns in order without the key. Unlike GetRecord, they keep the
// database's types and are not turned into text.
CoreCollection JetDataConnection::GetRecordData(const QString& Key)
{
    return mReports.logged("GetRecordData", CoreCollection(), [&] {
        const int64_t id = recordId(Key);
        CoreCollection values;
        for (const QString& table : std::as_const(mTables)) {
            DbReader rows = mDb.read(QLatin1String("SELECT * FROM ") + mDb.quote(table) + QLatin1String(" WHERE ")
                    + mDb.quote(kRecordId) + QLatin1String(" = ?"),
                { QVariant(qlonglong(id)) });
            if (!rows.next())
                throw noRecord(Key);
            for (int f = 0; f < rows.fieldCount(); ++f) {
                if (rows.fieldName(f).compare(mKeyField, Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant value = rows.value(f);
                // A null is added as an empty string and not skipped, because skipping it would
                // shift every later value by one place.
                values.Add(value.isNull() ? QVariant(QString()) : value);
            }
        }
        return values;
    });
}

std::optional<FieldDictionary> JetDataConnection::GetRecordFromField(const QString& SearchFieldName, const QString& Key)
{
    return mReports.logged("GetRecordFromField", std::optional<FieldDictionary>(), [&] {
        // The first record, in key order, whose field holds the value; then that record from
        // every table, its key once, without the searched field.
        const QString table = tableOfField(SearchFieldName);
        DbReader found = mDb.read(QLatin1String("SELECT ") + mDb.quote(kRecordId) + QLatin1String(" FROM ")
                + mDb.quote(table) + QLatin1String(" WHERE ") + mDb.quote(SearchFieldName)
                + QLatin1String(" = ? ORDER BY ") + mDb.quote(kRecordId) + QLatin1String(" LIMIT 1"),
            { QVariant(Key) });
        FieldDictionary record(FieldDictionary::CompareMode::Binary);
        // No match is no error here: the caller gets a dictionary that is present but empty.
        if (!found.next())
            return std::optional<FieldDictionary>(std::move(record));
        const QVariant id = found.value(0);
        bool keyAdded = false;
        for (const QString& t : std::as_const(mTables)) {
            DbReader rows = mDb.read(QLatin1String("SELECT * FROM ") + mDb.quote(t) + QLatin1String(" WHERE ")
                    + mDb.quote(kRecordId) + QLatin1String(" = ?"),
                { id });
            // A table without a row for this record is passed over and its fields are missing from
            // the result, where GetRecord would throw.
            if (!rows.next())
                continue;
            for (int f = 0; f < rows.fieldCount(); ++f) {
                const QString name = rows.fieldName(f);
                if (name.compare(SearchFieldName, Qt::CaseInsensitive) == 0)
                    continue;
                // Every answer table brings its own RecordId column with the same number; only the
                // first goes into the dictionary, which would otherwise be given the name again
                // for each table.
                if (name.compare(kRecordId, Qt::CaseInsensitive) == 0) {
                    if (keyAdded)
                        continue;
                    keyAdded = true;
                }
                record.Add(name, db_ValueText(rows.value(f)));
            }
        }
        return std::optional<FieldDictionary>(std::move(record));
    });
}

// Ordered by key, so the answers of two fields read this way can be set side by side when both
// tables hold rows for the same records.
QString JetDataConnection::fieldColumnSelect(const QString& field) const
{
    const QString table = tableOfField(field);
    return QLatin1String("SELECT ") + mDb.quote(field) + QLatin1String(" FROM ") + mDb.quote(table)
        + QLatin1String(" ORDER BY ") + mDb.quote(kRecordId);
}

std::optional<CoreCollection> JetDataConnection::GetFieldData(const QString& QstHeading)
{
    // The leading :: is needed: the member of the same name hides the free function inside this
    // class.
    return mReports.logged("GetFieldData", std::optional<CoreCollection>(),
        [&] { return ::GetFieldData(mDb, QstHeading, fieldColumnSelect(QstHeading)); });
}

// Gives one field's answers and, when along is set, also offers it the other fields of the same
// table. Those come out of the same pass over the rows, which spares a caller that will want them
// later a pass for each.
std::optional<FieldAnswers> JetDataConnection::GetFieldAnswers(
    const QString& QstHeading, const FieldAnswersTaker& along)
{
    return mReports.logged("GetFieldData", std::optional<FieldAnswers>(), [&]() -> std::optional<FieldAnswers> {
        const QString table = tableOfField(QstHeading);
        const DbColumn* asked = mDb.column(table, QstHeading);
        if (!asked)
            throw AppError(3265, QLatin1String("The database has no field ") + QstHeading + QLatin1Char('.'));
        // Without a taker, only the asked column is read, with -1 for its limit as in the longer
        // way below.
        if (!along) {
            std::vector<std::optional<FieldAnswers>> answers
                = db_ColumnsAnswers(mDb, table, { mDb.quote(asked->name) }, { -1 }, kRecordId);
            return std::move(answers.front());
        }
        // Every field of the answer table in the one pass over its rows that the field takes.
        QStringList names;
        QStringList columns;
        std::vector<qsizetype> limits;
        int field = -1;
        for (const DbColumn& column : mDb.columns(table)) {
            if (column.name.compare(kRecordId, Qt::CaseInsensitive) == 0)
                continue;
            // The asked column is recognised by its address, so mDb.column and mDb.columns have to
            // refer to the same stored objects. Its limit is -1 while the others get kFewAnswers;
            // the asked field's answers are needed whatever their number.
            limits.push_back(&column == asked ? -1 : kFewAnswers);
            if (&column == asked)
                field = int(names.size());
            names.append(column.name);
            columns.append(mDb.quote(column.name));
        }
        std::vector<std::optional<FieldAnswers>> answers = db_ColumnsAnswers(mDb, table, columns, limits, kRecordId);
        // A companion field may come back without answers and is then not offered. The asked one
        // is left out because it is the return value. Names go out as the database spells them,
        // without quotes.
        for (int c = 0; c < int(names.size()); ++c)
            if (c != field && answers[size_t(c)])
                along(names.at(c), std::move(*answers[size_t(c)]));
        return std::move(answers[size_t(field)]);
    });
}

std::vector<double> JetDataConnection::GetFieldDataAsDoubleArray(const QString& QstHeading)
{
    return mReports.logged("GetFieldDataAsDoubleArray", std::vector<double>(),
        [&] { return ::GetFieldDataAsDoubleArray(mDb, mDb.quote(QstHeading), tableOfField(QstHeading), kRecordId); });
}

QString JetDataConnection::GetFieldValue(const QString& Key, const QString& FieldHeading)
{
    return mReports.logged("GetFieldValue", QString(), [&] {
        // A key that is no number, a field the database lacks and a record that does not exist
        // each throw their own error; an empty text therefore does not stand for any of them
        // inside this function.
        const int64_t id = recordId(Key);
        DbReader rows = mDb.read(QLatin1String("SELECT ") + mDb.quote(FieldHeading) + QLatin1String(" FROM ")
                + mDb.quote(tableOfField(FieldHeading)) + QLatin1String(" WHERE ") + mDb.quote(kRecordId)
                + QLatin1String(" = ?"),
            { QVariant(qlonglong(id)) });
        if (!rows.next())
            throw noRecord(Key);
        return db_ValueText(rows.value(0));
    });
}

int64_t JetDataConnection::GetRecordCount()
{
    if (mTables.isEmpty())
        return 0;
    // The first answer table stands for all of them, since adding a record always begins with a
    // row there.
    return ::GetRecordCount(mPrompts, mDb, mTables.first());
}

bool JetDataConnection::UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue)
{
    return mReports.reported(mPrompts,
        QLatin1String("Database update for field '") + QstHeading + QLatin1String("' has failed. "), "UpdateField",
        [&] {
            const int64_t id = recordId(Key);
            const QString table = tableOfField(QstHeading);
            DbTransaction transaction(mDb);
            // An empty new value clears the field to null. This differs from UpdateFields, where
            // an empty value means "leave it alone".
            const QVariant value = NewValue.isEmpty() ? QVariant() : QVariant(NewValue);
            // Fewer than one changed row means that no record has this key. Throwing before the
            // commit reports that instead of passing it off as a successful update.
            if (mDb.updateRows(table, { QstHeading }, { value }, kRecordId, QVariant(qlonglong(id))) < 1)
                throw noRecord(Key);
            transaction.commit();
        });
}

bool JetDataConnection::UpdateFields(const QString& Key, const FieldDictionary& FieldData)
{
    return mReports.logged("UpdateFields", false, [&] {
        const int64_t id = recordId(Key);
        // The fields by their tables, in the tables' order; fields the database lacks are left
        // out and empty values leave their fields as they are.
        QHash<QString, std::pair<QStringList, QVariantList>> byTable;
        for (int n = 0; n < FieldData.Count(); ++n) {
            const QString& field = FieldData.Keys().at(n);
            const QString table = mFieldTables.value(field.toCaseFolded());
            const QString& value = FieldData.Items().at(n);
            if (table.isEmpty() || value.isEmpty())
                continue;
            // The two lists grow together, so the field and its value share a position in the
            // update statement.
            byTable[table].first.append(field);
            byTable[table].second.append(value);
        }
        DbTransaction transaction(mDb);
        for (const QString& table : std::as_const(mTables)) {
            const auto found = byTable.constFind(table);
            if (found == byTable.cend())
                continue;
            // A record missing from one table throws before the commit, which covers the tables
            // updated earlier in the loop as well. When no field is left to write, no table is
            // touched and the result is true, even for a key that no record has.
            if (mDb.updateRows(table, found->first, found->second, kRecordId, QVariant(qlonglong(id))) < 1)
                throw noRecord(Key);
        }
        transaction.commit();
        return true;
    });
}

// ---- the grid and the exports ----------------------------------------------------------------

void JetDataConnection::FillGrid(GridStore& flexGrid, Questionnaire*)
{
    // A single table needs no merging and is loaded directly. A database without answer tables
    // also takes the other way, which leaves an empty grid of one row and one column.
    if (mTables.size() == 1) {
        AddTableToGrid(mPrompts, flexGrid, mDb, mTables.first(), kRecordId);
        return;
    }
    addMultipleTablesToGrid(flexGrid);
}

// Lays the tables side by side, one grid row per row of the first table. Suppose the first table
// has keys 1, 2 and 4 and a later one 2, 3 and 4: record 1 gets blanks for the later table, 2 is
// matched, and for 4 the reader steps over 3 and matches. This relies on all the readers being in
// ascending key order.
void JetDataConnection::addMultipleTablesToGrid(GridStore& grid)
{
    ResponseGrid g(grid);
    g.setRows(1);
    g.setCols(1);
    if (mTables.isEmpty())
        return;
    AppProgress progress(QStringLiteral("Database"), QStringLiteral("Loading database..."), true);
    mReports.logged("AddMultipleTablesToGrid", false, [&] {
        const int64_t total = GetRecordCount();
        // One reader per table in key order, merged by RecordId: every row of a later table goes
        // to the record of its own key, whatever rows another table lacks.
        struct Source {
            DbReader rows;
            int key = 0;
            std::vector<int> fields;
            int firstColumn = 0;
            bool atRow = false;
        };
        std::vector<Source> sources;
        // The first heading is empty because grid column 0 holds no field; each row below starts
        // with an empty cell to match.
        QStringList headings { QString() };
        for (qsizetype t = 0; t < mTables.size(); ++t) {
            const QString& table = mTables.at(t);
            Source source { mDb.read(QLatin1String("SELECT * FROM ") + mDb.quote(table) + QLatin1String(" ORDER BY ")
                                + mDb.quote(kRecordId)),
                0, {}, 0, false };
            source.key = source.rows.indexOf(kRecordId);
            if (source.key < 0)
                throw AppError(3265, QLatin1String("The table ") + table + QLatin1String(" has no RecordId."));
            // RecordId is shown once, from the first table. The key of a later table serves only
            // for the matching.
            if (t == 0)
                headings.append(source.rows.fieldName(source.key));
            source.firstColumn = int(headings.size());
            for (int f = 0; f < source.rows.fieldCount(); ++f) {
                if (f == source.key)
                    continue;
                source.fields.push_back(f);
                headings.append(source.rows.fieldName(f));
            }
            // Later readers are placed on their first row, ready to be compared. The first table's
            // reader must not be moved here, because the loop below calls next() before reading
            // and would then miss the first record.
            source.atRow = t > 0 && source.rows.next();
            sources.push_back(std::move(source));
        }
        g.setCols(int(headings.size()));
        for (int c = 0; c < headings.size(); ++c) {
            g.setCell(0, c, headings.at(c));
            g.setColKey(c, headings.at(c));
        }

        QStringList cells;
        int64_t done = 0;
        // Taken only now that the vector is complete: adding another source could move the
        // elements and leave the reference dangling.
        Source& first = sources.front();
        while (first.rows.next()) {
            const int64_t id = first.rows.value(first.key).toLongLong();
            cells.clear();
            cells.reserve(headings.size());
            cells.append(QString());
            cells.append(db_GridCellText(first.rows.value(first.key)));
            for (int f : first.fields)
                cells.append(db_GridCellText(first.rows.value(f)));
            for (size_t s = 1; s < sources.size(); ++s) {
                Source& source = sources[s];
                // Steps over rows whose key the first table has already passed. The reader stops
                // at the first key not below id and stays there, so a row with a higher key waits
                // for its own record.
                while (source.atRow && source.rows.value(source.key).toLongLong() < id)
                    source.atRow = source.rows.next();
                const bool matches = source.atRow && source.rows.value(source.key).toLongLong() == id;
                // A table without a row for this record still adds its full number of blank cells;
                // otherwise the cells of the tables after it would slide under the wrong headings.
                for (int f : source.fields)
                    cells.append(matches ? db_GridCellText(source.rows.value(f)) : QString());
            }
            // false ends the loading early. Rows already added stay in the grid, and the function
            // ends as it does after a full load.
            if (!db_AppendGridRow(grid, progress, cells, done, total))
                break;
            ++done;
        }
        return true;
    });
}

void JetDataConnection::SaveAs(const QString& FileName, const QString& Delimiter)
{
    mReports.logged("SaveAs", false, [&] {
        // A grid of its own is filled from the database, so the text file does not depend on what
        // a grid on screen shows. The whole database is loaded before fg_SaveAs is called.
        GridStore grid;
        FillGrid(grid);
        return fg_SaveAs(grid, FileName, Delimiter, 0, 2, false);
    });
}

void JetDataConnection::SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename)
{
    // Unlike SaveAs, this exports the grid the caller passes in and reads nothing from the open
    // database here; the same goes for SaveAsSPSS.
    SaveGridAsMDB(mPrompts, Questionnaire, flexGrid, MdbFilename);
}

void JetDataConnection::SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp)
{
    SaveGridAsSPSS(mPrompts, Questionnaire, flexGrid, NewFilename_zp, false);
}
