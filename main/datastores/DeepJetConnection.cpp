#include "datastores/DeepJetConnection.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbReader.h"
#include "datastores/DbTransaction.h"
#include "datastores/DbValues.h"
#include "datastores/GridExports.h"
#include "datastores/JetDataConnection.h"
#include "datastores/RecordFingerprint.h"
#include "datastores/ResponseGrid.h"
#include "files/fg_SaveAs.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"
#include "model/TableDefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

const QString kQuestions = QStringLiteral("VlmQuestions");
const QString kRespondents = QStringLiteral("VlmRespondentData");
const QString kAnswers = QStringLiteral("VlmResponseData");

// Statements over the fixed tables; the values are always bound.
const QString kAnswerRowsOfRecord = QStringLiteral("SELECT question_name, number_value, text_value FROM "
                                                   "VlmResponseData WHERE response_id = ? ORDER BY rowid");
const QString kInsertAnswer = QStringLiteral(
    "INSERT INTO VlmResponseData (response_id, question_name, number_value, text_value) VALUES (?, ?, ?, ?)");

const QString kInsertRespondent = QStringLiteral("INSERT INTO VlmRespondentData DEFAULT VALUES");

// Records given by position that a batch writes under one savepoint.
constexpr size_t kRecordsPerGroup = 500;

// The page cache of a batch, in KiB (as PRAGMA cache_size takes a negative number).
constexpr qlonglong kBatchCacheKiB = -65536;

// The value of an answer row from its number and text columns: the number when set, else the
// text; no value for both null or an empty text.
std::optional<QString> answerValue(const QVariant& number, const QVariant& text)
{
    if (!number.isNull()) {
        bool ok = false;
        const double value = number.toDouble(&ok);
        return ok ? db_NumberText(value) : db_ValueText(number);
    }
    if (text.isNull())
        return std::nullopt;
    QString value = db_ValueText(text);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// The number and text columns of an answer to the field: a numeric value as a double, any other
// as text. A numeric value beyond the range of a double is refused (AppError 6 naming it and the
// field), never stored as 0 or as text.
std::pair<QVariant, QVariant> answerColumns(const QString& field, const QString& value)
{
    if (value.isEmpty())
        return { QVariant(), QVariant() };
    if (Rt::isNumeric(value))
        return { QVariant(db_NumberToWrite(value, field)), QVariant() };
    return { QVariant(), QVariant(value) };
}

// The place of every record in record order (response_id ascending), by its response_id.
QHash<qlonglong, size_t> recordPositions(DbConnection& db)
{
    QHash<qlonglong, size_t> positions;
    DbReader records = db.read(QStringLiteral("SELECT response_id FROM VlmRespondentData ORDER BY response_id"));
    while (records.next())
        positions.insert(records.value(0).toLongLong(), size_t(positions.size()));
    return positions;
}

// Gives `take` the answers of the field that have a value, in the order of their rows, each with
// the place of its record among `positions`; answers of no record are passed over.
template <typename Take>
void eachFieldAnswer(DbConnection& db, const QString& field, const QHash<qlonglong, size_t>& positions, Take&& take)
{
    DbReader rows = db.read(QStringLiteral("SELECT response_id, number_value, text_value FROM VlmResponseData "
                                           "WHERE question_name = ? ORDER BY rowid"),
        { QVariant(field) });
    while (rows.next()) {
        const auto found = positions.constFind(rows.value(0).toLongLong());
        if (found == positions.cend())
            continue;
        if (std::optional<QString> value = answerValue(rows.value(1), rows.value(2)))
            take(*found, std::move(*value));
    }
}

} // namespace

DeepJetConnection::DeepJetConnection(Prompter& prompts, QuestionnaireServices services)
    : FileResponseStore(prompts, QStringLiteral("DeepJetConnection"))
    , mServices(std::move(services))
{
}

DeepJetConnection::~DeepJetConnection()
{
    CloseConnection();
}

int64_t DeepJetConnection::recordId(const QString& key) const
{
    bool ok = false;
    const qlonglong id = key.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(13, QLatin1String("\"") + key + QLatin1String("\" is not a record key."));
    return id;
}

// ---- creation --------------------------------------------------------------------------------

FileResponseStore::TableMaker DeepJetConnection::newTables(Questionnaire&)
{
    return [](DbConnection& db) {
        TableDefinition questions { kQuestions, {} };
        AddColumn(questions, QStringLiteral("question_name"), AdoType::VarWChar, 50);
        questions.Columns.append({ QStringLiteral("XmlData"), AdoType::LongVarWChar, std::nullopt, true });
        db.createTable(questions);

        TableDefinition answers { kAnswers, {} };
        AddColumn(answers, QStringLiteral("response_id"), AdoType::Integer, 50);
        AddColumn(answers, QStringLiteral("question_name"), AdoType::VarWChar, 50);
        AddColumn(answers, QStringLiteral("number_value"), AdoType::Double, 50);
        AddColumn(answers, QStringLiteral("text_value"), AdoType::LongVarWChar, 50);
        db.createTable(answers);
        // The reads of one record find its rows by the index, not by reading the whole table.
        db.execute(QStringLiteral("CREATE INDEX VlmResponseData_response_id ON VlmResponseData (response_id)"));

        TableDefinition respondents { kRespondents, {} };
        respondents.Columns.append({ QStringLiteral("response_id"), AdoType::Integer, std::nullopt, false });
        for (const char* name : { "time_submitted", "browser_string", "remote_addr", "remote_host", "remote_name" })
            AddColumn(respondents, QLatin1String(name), AdoType::VarWChar, 50);
        AddColumn(respondents, QStringLiteral("remote_user"), AdoType::LongVarWChar, 50);
        db.createTable(respondents, QStringLiteral("response_id"));
        return QStringLiteral("INSERT INTO VlmQuestions (XmlData) VALUES (?)");
    };
}

// ---- opening ---------------------------------------------------------------------------------

void DeepJetConnection::checkOpened()
{
    mDb.tables(); // a damaged file is refused here rather than by the first read
}

void DeepJetConnection::opened()
{
    mOpen = true;
}

void DeepJetConnection::closed()
{
    mCacheSize = 0;
    mOpen = false;
}

bool DeepJetConnection::DoesTableExist(const QString& TableName)
{
    return mReports.logged("DoesTableExist", false, [&] {
        if (!mOpen)
            throw AppError(3704, QStringLiteral("The database is not open."));
        return mDb.tables().contains(TableName, Qt::CaseInsensitive);
    });
}

bool DeepJetConnection::FieldExists(const QString&)
{
    return true;
}

void DeepJetConnection::batchStarting()
{
    // While the batch adds its rows, the pages of the answer table and its index stay in memory
    // instead of being written out and read back as the cache overflows. Memory alone: the
    // journal and its syncs are as always.
    DbReader size = mDb.read(QStringLiteral("PRAGMA cache_size"));
    mCacheSize = size.next() ? size.value(0).toLongLong() : 0;
    if (mCacheSize != 0)
        mDb.execute(QStringLiteral("PRAGMA cache_size = ") + QString::number(kBatchCacheKiB));
}

void DeepJetConnection::batchCommitted()
{
    if (mCacheSize == 0)
        return;
    const qlonglong size = std::exchange(mCacheSize, 0);
    mDb.execute(QStringLiteral("PRAGMA cache_size = ") + QString::number(size));
}

// ---- the stored questionnaire ----------------------------------------------------------------

std::optional<XmlDocument> DeepJetConnection::XmlQuestionData()
{
    return mReports.logged("XmlQuestionData", std::optional<XmlDocument>(), [&] {
        DbReader rows = mDb.read(QStringLiteral("SELECT XmlData FROM VlmQuestions ORDER BY rowid"));
        return std::optional<XmlDocument>(db_QuestionnaireFromRows(rows));
    });
}

// ---- records ---------------------------------------------------------------------------------

QString DeepJetConnection::AddBlankRecord()
{
    return mReports.logged("AddBlankRecord", QString(), [&] {
        mDb.execute(QStringLiteral("INSERT INTO VlmRespondentData DEFAULT VALUES"));
        const int64_t id = mDb.lastInsertId();
        if (id < 0)
            throw AppError(3021, QStringLiteral("The new record got no key."));
        return QString::number(id);
    });
}

void DeepJetConnection::addAnswer(int64_t id, const QString& field, const QString& value)
{
    const auto [number, text] = answerColumns(field, value);
    mDb.execute(kInsertAnswer, { QVariant(qlonglong(id)), QVariant(field), number, text });
}

bool DeepJetConnection::AddRecord(const FieldDictionary& RecordTable, const QString& Key, Questionnaire*)
{
    if (RecordTable.compareMode() != FieldDictionary::CompareMode::Text)
        Debug_ConditionFailure(QStringLiteral("Must use text compare for field lookup."));
    return mReports.logged("AddRecord", false, [&] {
        DbTransaction transaction(mDb);
        int64_t id = 0;
        if (Key.isEmpty()) {
            mDb.execute(QStringLiteral("INSERT INTO VlmRespondentData DEFAULT VALUES"));
            id = mDb.lastInsertId();
            if (id < 0)
                throw AppError(3021, QStringLiteral("The new record got no key."));
        } else {
            // A record given back its key (the undo of a deletion) gets its respondent row back
            // too, so that it is counted and shown again.
            id = recordId(Key);
            DbReader found = mDb.read(
                QStringLiteral("SELECT 1 FROM VlmRespondentData WHERE response_id = ?"), { QVariant(qlonglong(id)) });
            if (!found.next())
                mDb.execute(QStringLiteral("INSERT INTO VlmRespondentData (response_id) VALUES (?)"),
                    { QVariant(qlonglong(id)) });
        }
        for (int n = 0; n < RecordTable.Count(); ++n) {
            const QString& value = RecordTable.Items().at(n);
            if (!value.isEmpty())
                addAnswer(id, RecordTable.Keys().at(n), value);
        }
        transaction.commit();
        mLastKey = QString::number(id);
        return true;
    });
}

// ---- records given by position --------------------------------------------------------------------

std::vector<std::vector<IRecordsByPosition::InsertColumn>> DeepJetConnection::InsertColumns(
    Questionnaire* questionnaire)
{
    using Tables = std::vector<std::vector<InsertColumn>>;
    return mReports.logged("InsertColumns", Tables(), [&] {
        mInsertNames.clear();
        const std::shared_ptr<FieldCatalogue> fields = questionnaire ? questionnaire->FieldData() : nullptr;
        if (!fields)
            return Tables();
        std::vector<InsertColumn> columns;
        columns.reserve(size_t(fields->Count()));
        for (int n = 1; n <= fields->Count(); ++n) {
            const QString name = fields->key(n);
            columns.push_back({ name.toCaseFolded(), 0, name });
            mInsertNames.append(name);
        }
        return Tables { std::move(columns) };
    });
}

QVariant DeepJetConnection::ColumnValue(const InsertColumn& column, const QString& item) const
{
    // An answer is bound as its number or as its text, as AddRecord writes it; none when empty.
    const auto [number, text] = answerColumns(column.name, item);
    return number.isNull() ? text : number;
}

size_t DeepJetConnection::RecordsPerGroup() const
{
    return kRecordsPerGroup;
}

size_t DeepJetConnection::AddRecords(std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire*)
{
    count = std::min(count, records.size());
    for (size_t i = 0; i < count; ++i) {
        if (records[i].size() != 1 || records[i].front().size() != mInsertNames.size()) {
            Debug_Log(5, QStringLiteral("The record does not fit the answer table."), mReports.procedure("AddRecord"));
            return 0;
        }
    }
    // In a batch the group's records share one savepoint, which a refusal takes back whole; the
    // group then goes in again a record at a time, each in a savepoint of its own, so that the
    // refused record alone stays out and is reported as AddRecord reports it.
    if (mBatch && count > 1) {
        try {
            DbTransaction group(mDb);
            int64_t id = -1;
            for (size_t i = 0; i < count; ++i)
                id = insertRecordValues(records[i].front());
            group.commit();
            mLastKey = QString::number(id);
            return count;
        } catch (const AppError&) {
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (!addRecordValues(records[i].front()))
            return i;
    return count;
}

int64_t DeepJetConnection::insertRecordValues(const QVariantList& values)
{
    if (values.size() != mInsertNames.size())
        throw AppError(5, QStringLiteral("The record does not fit the answer table."));
    mDb.execute(kInsertRespondent);
    const int64_t id = mDb.lastInsertId();
    if (id < 0)
        throw AppError(3021, QStringLiteral("The new record got no key."));
    // The row's values, the name and the value set anew for each answer.
    QVariantList row { QVariant(qlonglong(id)), QVariant(), QVariant(), QVariant() };
    for (qsizetype c = 0; c < values.size(); ++c) {
        const QVariant& value = values.at(c);
        if (value.isNull())
            continue;
        const bool number = value.typeId() == QMetaType::Double;
        row[1] = mInsertNames.at(c);
        row[2] = number ? value : QVariant();
        row[3] = number ? QVariant() : value;
        mDb.execute(kInsertAnswer, row);
    }
    return id;
}

bool DeepJetConnection::addRecordValues(const QVariantList& values)
{
    return mReports.logged("AddRecord", false, [&] {
        DbTransaction transaction(mDb);
        const int64_t id = insertRecordValues(values);
        transaction.commit();
        mLastKey = QString::number(id);
        return true;
    });
}

bool DeepJetConnection::DeleteRecord(const QString& Key)
{
    return mReports.logged("DeleteRecord", false, [&] {
        const QVariant id(qlonglong(recordId(Key)));
        DbTransaction transaction(mDb);
        mDb.execute(QStringLiteral("DELETE FROM VlmResponseData WHERE response_id = ?"), { id });
        mDb.execute(QStringLiteral("DELETE FROM VlmRespondentData WHERE response_id = ?"), { id });
        transaction.commit();
        return true;
    });
}

std::optional<FieldDictionary> DeepJetConnection::GetRecord(const QString& Key)
{
    return mReports.logged("GetRecord", std::optional<FieldDictionary>(), [&] {
        DbReader rows = mDb.read(kAnswerRowsOfRecord, { QVariant(qlonglong(recordId(Key))) });
        FieldDictionary record(FieldDictionary::CompareMode::Binary);
        while (rows.next()) {
            const std::optional<QString> value = answerValue(rows.value(1), rows.value(2));
            if (!value)
                continue;
            const QString name = db_ValueText(rows.value(0));
            if (record.Exists(name))
                record.setItem(name, *value);
            else
                record.Add(name, *value);
        }
        return std::optional<FieldDictionary>(std::move(record));
    });
}

CoreCollection DeepJetConnection::GetRecordData(const QString& Key)
{
    return mReports.logged("GetRecordData", CoreCollection(), [&] {
        const std::optional<FieldDictionary> record = GetRecord(Key);
        if (!record)
            throw AppError(3021, QLatin1String("The record ") + Key + QLatin1String(" cannot be read."));
        CoreCollection values;
        for (const QString& value : record->Items())
            values.Add(QVariant(value));
        return values;
    });
}

std::optional<FieldDictionary> DeepJetConnection::GetRecordFromField(const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<CoreCollection> DeepJetConnection::GetFieldData(const QString& QstHeading)
{
    return mReports.logged("GetFieldData", std::optional<CoreCollection>(), [&] {
        // One text per record, in record order: the value GetFieldValue gives (the last answer row
        // with a value), the empty text where the record has none.
        const QHash<qlonglong, size_t> positions = recordPositions(mDb);
        QStringList texts(qsizetype(positions.size()));
        eachFieldAnswer(mDb, QstHeading, positions,
            [&](size_t position, QString&& value) { texts[qsizetype(position)] = std::move(value); });
        return std::optional<CoreCollection>(CoreCollection::fromStringList(texts));
    });
}

QString DeepJetConnection::GetFieldValue(const QString& Key, const QString& FieldHeading)
{
    return mReports.logged("GetFieldValue", QString(), [&] {
        DbReader rows = mDb.read(QStringLiteral("SELECT number_value, text_value FROM VlmResponseData "
                                                "WHERE question_name = ? AND response_id = ? ORDER BY rowid"),
            { QVariant(FieldHeading), QVariant(qlonglong(recordId(Key))) });
        QString found;
        while (rows.next())
            if (const std::optional<QString> value = answerValue(rows.value(0), rows.value(1)))
                found = *value;
        return found;
    });
}

std::vector<double> DeepJetConnection::GetFieldDataAsDoubleArray(const QString& QstHeading)
{
    return mReports.logged("GetFieldDataAsDoubleArray", std::vector<double>(), [&] {
        // One element per record, in record order; the field's value where it is a number above 0.
        const QHash<qlonglong, size_t> positions = recordPositions(mDb);
        std::vector<double> values(positions.size(), kNoNumericValue);
        eachFieldAnswer(mDb, QstHeading, positions, [&](size_t position, QString&& value) {
            const std::optional<double> number = db_NumberFromText(value);
            values[position] = number && *number > 0 ? *number : kNoNumericValue;
        });
        return values;
    });
}

int64_t DeepJetConnection::GetRecordCount()
{
    return mReports.logged("GetRecordCount", int64_t(0), [&] { return ::GetRecordCount(mPrompts, mDb, kRespondents); });
}

void DeepJetConnection::setAnswer(int64_t id, const QString& field, const QString& value)
{
    // Every row of the field in the record takes the value, so every read agrees on it.
    const auto [number, text] = answerColumns(field, value);
    const int64_t changed = mDb.execute(QStringLiteral("UPDATE VlmResponseData SET number_value = ?, text_value = ? "
                                                       "WHERE response_id = ? AND question_name = ?"),
        { number, text, QVariant(qlonglong(id)), QVariant(field) });
    if (changed < 1)
        mDb.execute(kInsertAnswer, { QVariant(qlonglong(id)), QVariant(field), number, text });
}

bool DeepJetConnection::UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue)
{
    return mReports.reported(mPrompts,
        QLatin1String("Database update for field '") + QstHeading + QLatin1String("' has failed. "), "UpdateField",
        [&] {
            const int64_t id = recordId(Key);
            DbTransaction transaction(mDb);
            setAnswer(id, QstHeading, NewValue);
            transaction.commit();
        });
}

bool DeepJetConnection::UpdateFields(const QString& Key, const FieldDictionary& FieldData)
{
    return mReports.logged("UpdateFields", false, [&] {
        const int64_t id = recordId(Key);
        DbTransaction transaction(mDb);
        DbReader any = mDb.read(
            QStringLiteral("SELECT 1 FROM VlmResponseData WHERE response_id = ? LIMIT 1"), { QVariant(qlonglong(id)) });
        if (!any.next())
            throw AppError(3021, QLatin1String("The record ") + Key + QLatin1String(" has no answers."));
        for (int n = 0; n < FieldData.Count(); ++n) {
            const QString& value = FieldData.Items().at(n);
            if (!value.isEmpty())
                setAnswer(id, FieldData.Keys().at(n), value);
        }
        transaction.commit();
        return true;
    });
}

CoreCollection DeepJetConnection::DuplicateRecords()
{
    return mReports.logged("DuplicateRecords", CoreCollection(), [&] {
        // Each record's fingerprint: its answers with a value, sorted by field name, each as the
        // field's name and its value. The times of sending are no part of the answers.
        FingerprintMap map;
        DbReader rows = mDb.read(QStringLiteral("SELECT response_id, question_name, number_value, text_value "
                                                "FROM VlmResponseData ORDER BY response_id, question_name, rowid"));
        while (rows.next()) {
            const QString field = db_ValueText(rows.value(1));
            if (field.compare(QLatin1String("TIME_SUBMITTED"), Qt::CaseInsensitive) == 0
                || field.compare(QLatin1String("EMAIL_DATE_RECEIVED"), Qt::CaseInsensitive) == 0)
                continue;
            const QVariant number = rows.value(2);
            QVariant value;
            if (!number.isNull())
                value = QVariant(number.toDouble());
            else if (const std::optional<QString> text = answerValue(QVariant(), rows.value(3)))
                value = QVariant(*text);
            else
                continue;
            map.addPart(db_ValueText(rows.value(0)), db_FingerprintChar(QVariant(field)) + db_FingerprintChar(value));
        }
        return DuplicateKeys(map).value_or(CoreCollection());
    });
}

// ---- the grid and the exports ----------------------------------------------------------------

void DeepJetConnection::FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire)
{
    std::shared_ptr<class Questionnaire> own;
    if (!Questionnaire) {
        own = std::make_shared<class Questionnaire>(mServices);
        if (!GetQuestionnaire(*own)) {
            db_ReportError(mPrompts, 5, QStringLiteral("The database holds no questionnaire to lay out the columns."),
                QStringLiteral("Error loading the data table (VlmResponseData)"), mReports.procedure("AddTableToGrid"));
            return;
        }
        Questionnaire = own.get();
    }
    Questionnaire->SetColumnHeadings(flexGrid);
    ResponseGrid grid(flexGrid);
    grid.setRows(1);
    if (grid.Cols() < 2)
        grid.setCols(2);
    grid.setCell(0, 1, QStringLiteral("response_id"));
    grid.setColKey(1, QStringLiteral("response_id"));

    AppProgress progress(QStringLiteral("Database"), QStringLiteral("Loading Database"), true);
    try {
        const int64_t count = GetRecordCount();
        grid.setRows(int(count) + 1);
        const int64_t denominator = int64_t(grid.Cols()) * grid.Rows();

        QHash<qlonglong, int> rowOf;
        DbReader records = mDb.read(QStringLiteral("SELECT response_id FROM VlmRespondentData ORDER BY response_id"));
        int row = 0;
        while (records.next()) {
            if (++row >= grid.Rows())
                grid.setRows(row + 1);
            const qlonglong id = records.value(0).toLongLong();
            grid.setCell(row, 1, QString::number(id));
            grid.setRowData(row, id);
            rowOf.insert(id, row);
        }
        if (row + 1 < grid.Rows())
            grid.setRows(row + 1);

        QHash<QString, int> columnOf; // the first column of each key, as the grid's search finds it
        for (int c = grid.Cols() - 1; c >= 2; --c)
            columnOf.insert(grid.ColKey(c), c);

        DbReader answers = mDb.read(QStringLiteral(
            "SELECT response_id, question_name, number_value, text_value FROM VlmResponseData ORDER BY rowid"));
        qlonglong last = 0;
        int current = -1;
        int64_t done = 0;
        while (answers.next()) {
            const qlonglong id = answers.value(0).toLongLong();
            if (id != last || current < 0) {
                current = rowOf.value(id, -1);
                last = id;
            }
            // Answers of a record without a grid row are not shown.
            const int column = current < 0 ? -1 : columnOf.value(db_ValueText(answers.value(1)), -1);
            if (column >= 0)
                if (const std::optional<QString> value = answerValue(answers.value(2), answers.value(3)))
                    grid.setCell(current, column, *value);
            if (progress.cancelled())
                break;
            progress.step(++done, denominator);
        }
    } catch (const AppError& e) {
        progress.hide();
        db_ReportError(mPrompts, e.number(), e.text(), QStringLiteral("Error loading the data table (VlmResponseData)"),
            mReports.procedure("AddTableToGrid"));
    }
}

void DeepJetConnection::SaveAs(const QString& FileName, const QString& Delimiter)
{
    mReports.logged("SaveAs", false, [&] {
        GridStore grid;
        FillGrid(grid);
        if (grid.cols() < 3)
            throw AppError(5, QStringLiteral("The records could not be laid out in columns."));
        if (!fg_SaveAs(grid, FileName, Delimiter, 0, 2, false))
            throw AppError(75, QLatin1String("The file ") + FileName + QLatin1String(" could not be written."));
        return true;
    });
}

void DeepJetConnection::SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename)
{
    mReports.logged("SaveAsMDB", false, [&] {
        SaveGridAsMDB(mPrompts, Questionnaire, flexGrid, MdbFilename);
        return true;
    });
}

void DeepJetConnection::SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp)
{
    mReports.logged("SaveAsSPSS", false, [&] {
        SaveGridAsSPSS(mPrompts, Questionnaire, flexGrid, NewFilename_zp, false);
        return true;
    });
}
