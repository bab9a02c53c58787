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
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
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

// The place of every record in record order by its response_id, for reads of every answer row:
// ids that follow each other (as the store numbers its records) by their distance from the first.
class RecordPlaces {
public:
    explicit RecordPlaces(DbConnection& db)
    {
        const QString sql = QStringLiteral("SELECT response_id FROM VlmRespondentData ORDER BY response_id");
        std::vector<qlonglong> ids;
        const bool native = db.readNatively(sql, {}, [&](const DbNativeRow& row) {
            ids.push_back(row.kind(0) == DbNativeRow::Whole ? row.whole(0) : row.value(0).toLongLong());
        });
        if (!native) {
            DbReader records = db.read(sql);
            while (records.next())
                ids.push_back(records.value(0).toLongLong());
        }
        mCount = int64_t(ids.size());
        mFirst = ids.empty() ? 0 : ids.front();
        mFollowing = ids.empty() || ids.back() - ids.front() == qlonglong(ids.size()) - 1;
        if (!mFollowing)
            for (size_t i = 0; i < ids.size(); ++i)
                mPlaces.insert(ids[i], int64_t(i));
    }
    int64_t count() const { return mCount; }
    // The record's place, -1 for an id of no record.
    int64_t of(qlonglong id) const
    {
        if (mFollowing)
            return id >= mFirst && id - mFirst < mCount ? int64_t(id - mFirst) : -1;
        return mPlaces.value(id, -1);
    }

private:
    int64_t mCount = 0;
    qlonglong mFirst = 0;
    bool mFollowing = true;
    QHash<qlonglong, int64_t> mPlaces;
};

// The number that marks a record of a part of a read that no row of the part gave a value (no
// answer's number is a NaN).
const double kNotMet = std::bit_cast<double>(uint64_t(0x7FF8'5155'4F52'5645ULL));

// One field's answers as its answer rows are read, over the places of the records the rows
// belong to (a run of places that grows as rows of other places come; a place no row gave a
// value is marked kNotMet): a row with a value gives its record that value, so the later row
// wins. Each different stored number or text is turned into its answer once. With a limit it
// gives up once the field holds more different answers than that, and then keeps nothing.
class DeepFieldAnswers {
public:
    DeepFieldAnswers(QString name, qsizetype limit)
        : mName(std::move(name))
        , mLimit(limit)
        , mNotMet(mAnswers.answer(QString(), kNotMet))
    {
    }
    const QString& name() const { return mName; }
    bool givenUp() const { return mGivenUp; }
    // The places of the run and each one's answer (mNotMet where no row gave a value).
    int64_t first() const { return mFirst; }
    int64_t count() const { return mAnswers.size(); }
    const FieldAnswers& answers() const { return mAnswers; }
    uint32_t notMet() const { return mNotMet; }

    // The answer row of the record at the place, its number and text at these columns.
    void add(int64_t place, const DbNativeRow& row, int number, int text)
    {
        if (mGivenUp)
            return;
        const DbNativeRow::Kind kind = row.kind(number);
        if (kind == DbNativeRow::Real) {
            const auto bits = std::bit_cast<uint64_t>(row.real(number));
            // The numbers met last by a small table of their own, the others by the map.
            Recent& recent = mRecent[size_t((bits * 0x9E3779B97F4A7C15ULL) >> 60)];
            if (!recent.known || recent.bits != bits) {
                auto found = mReals.find(bits);
                if (found == mReals.end())
                    found = mReals.emplace(bits, answerOf(row.value(number), row.value(text))).first;
                recent = { true, bits, found->second };
            }
            set(place, recent.answer);
        } else if (kind == DbNativeRow::Null && row.kind(text) == DbNativeRow::Text) {
            const QString stored = row.text(text).toString();
            auto found = mTexts.constFind(stored);
            if (found == mTexts.cend())
                found = mTexts.insert(stored, answerOf(row.value(number), QVariant(stored)));
            set(place, *found);
        } else {
            set(place, answerOf(row.value(number), row.value(text)));
        }
    }
    // The same from the values as Qt's driver gives them.
    void add(int64_t place, const QVariant& number, const QVariant& text)
    {
        if (!mGivenUp)
            set(place, answerOf(number, text));
    }

private:
    static constexpr int64_t kNoValue = -1;

    // The answer of the row's value, kNoValue for a row without one.
    int64_t answerOf(const QVariant& number, const QVariant& text)
    {
        const std::optional<QString> value = answerValue(number, text);
        if (!value)
            return kNoValue;
        const std::optional<double> read = db_NumberFromText(*value);
        return mAnswers.answer(*value, read && *read > 0 ? *read : kNoNumericValue);
    }
    void set(int64_t place, int64_t answer)
    {
        if (answer == kNoValue)
            return;
        if (mLimit >= 0 && mAnswers.answers() > mLimit + 1) { // the marker is no answer
            mGivenUp = true;
            mAnswers = FieldAnswers();
            mReals.clear();
            mRecent = {};
            mTexts.clear();
            return;
        }
        if (mAnswers.size() == 0)
            mFirst = place;
        if (place < mFirst) {
            // At least as many places again as the run has, so that rows coming backwards cost
            // as much as rows coming forwards.
            const int64_t more = std::min(mFirst, std::max(mFirst - place, mAnswers.size()));
            mAnswers.prependMany(more, mNotMet);
            mFirst -= more;
        } else if (place >= mFirst + mAnswers.size()) {
            mAnswers.appendMany(place - mFirst - mAnswers.size() + 1, mNotMet);
        }
        mAnswers.set(place - mFirst, uint32_t(answer));
    }

    QString mName;
    qsizetype mLimit;
    bool mGivenUp = false;
    FieldAnswers mAnswers { true };
    uint32_t mNotMet;
    int64_t mFirst = 0;
    std::unordered_map<uint64_t, int64_t> mReals; // by the number's bits
    struct Recent {
        bool known = false;
        uint64_t bits = 0;
        int64_t answer = 0;
    };
    std::array<Recent, 16> mRecent;
    QHash<QString, int64_t> mTexts;
};

// The parts a read of every answer row goes in at most: as many as the processor's threads, at
// most four.
int mostReadParts()
{
    return int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, 4u));
}

// Texts' bytes hashed for a look-up by a view of them.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const noexcept { return std::hash<std::string_view> {}(bytes); }
};

// The most records times fields whose answers one read hands along (a byte each while a field
// holds at most 256 different answers): fields met beyond it are read when they are asked for.
constexpr int64_t kAlongBudget = int64_t(32) << 20;

// The fields of the answer rows of one part of a read of every answer row (the rows of the part in
// their order): each field's answers, the field asked for first. Only a name stored as a text
// names a field (as the field's own read compares it). The rows of a record come field after
// field in the same order, so the field that followed the last one before is looked at first, by
// the name's bytes as SQLite holds them.
class AnswerRowsPart {
public:
    AnswerRowsPart(const QString& asked, const RecordPlaces& places, int64_t mostFields)
        : mPlaces(places)
        , mMostFields(mostFields)
    {
        mFields.emplace_back(asked, -1);
        mSlots.insert(asked, 0);
        mSlotBytes.push_back(std::nullopt);
        mFollowing.push_back(0);
    }

    std::vector<DeepFieldAnswers>& fields() { return mFields; }
    // The fields met beyond the budget: their rows of this part were not kept.
    const QSet<QString>& refused() const { return mRefused; }

    void take(const DbNativeRow& row)
    {
        if (row.kind(1) != DbNativeRow::Text)
            return;
        const int64_t place = mPlaces.of(row.kind(0) == DbNativeRow::Whole ? row.whole(0) : row.value(0).toLongLong());
        if (place < 0)
            return;
        const QByteArrayView bytes = row.utf8(1);
        const std::string_view name(bytes.data(), size_t(bytes.size()));
        size_t slot = 0;
        const size_t next = mFollowing[mLast];
        if (mSlotBytes[next] && *mSlotBytes[next] == name) {
            slot = next;
        } else if (mSlotBytes[mLast] && *mSlotBytes[mLast] == name) {
            slot = mLast;
        } else {
            // Bytes met before, else the name as Qt reads it (two byte runs may read alike).
            if (const auto found = mBytesSlots.find(name); found != mBytesSlots.end()) {
                slot = found->second;
            } else {
                // The bytes first: reading the name as UTF-16 converts SQLite's own copy.
                std::string kept(name);
                slot = slotOf(row.text(1).toString());
                if (slot != kRefused && !mSlotBytes[slot])
                    mSlotBytes[slot] = kept;
                mBytesSlots.emplace(std::move(kept), slot);
            }
            if (slot == kRefused)
                return;
            mFollowing[mLast] = slot;
        }
        mLast = slot;
        mFields[slot].add(place, row, 2, 3);
    }
    // The same from the values as Qt's driver gives them.
    void take(const QVariant& id, const QVariant& name, const QVariant& number, const QVariant& text)
    {
        if (name.typeId() != QMetaType::QString || name.isNull())
            return;
        const int64_t place = mPlaces.of(id.toLongLong());
        const size_t slot = place < 0 ? kRefused : slotOf(name.toString());
        if (slot != kRefused)
            mFields[slot].add(place, number, text);
    }

private:
    static constexpr size_t kRefused = ~size_t(0);

    // The slot of the field of the name: a new one while the budget lasts, else kRefused.
    size_t slotOf(const QString& name)
    {
        if (const auto found = mSlots.constFind(name); found != mSlots.cend())
            return *found;
        if (int64_t(mFields.size()) >= mMostFields) {
            mRefused.insert(name);
            return kRefused;
        }
        mSlots.insert(name, mFields.size());
        mSlotBytes.push_back(std::nullopt);
        mFollowing.push_back(0);
        mFields.emplace_back(name, IDataConnection::kFewAnswers);
        return mFields.size() - 1;
    }

    const RecordPlaces& mPlaces;
    const int64_t mMostFields;
    std::vector<DeepFieldAnswers> mFields;
    QHash<QString, size_t> mSlots;
    std::vector<std::optional<std::string>> mSlotBytes; // per slot, its name's bytes once met
    std::unordered_map<std::string, size_t, BytesHash, std::equal_to<>> mBytesSlots;
    std::vector<size_t> mFollowing; // per slot, the slot whose row came after it last
    size_t mLast = 0;
    QSet<QString> mRefused;
};

// A field's answers from its answers in each part of a read, the parts in the rows' order (a
// later part's value wins); none when a part gave it up, or when together they hold more
// different answers than the limit (-1: none) besides the empty one.
std::optional<FieldAnswers> mergedAnswers(
    const std::vector<const DeepFieldAnswers*>& parts, int64_t records, qsizetype limit = -1)
{
    FieldAnswers merged(true);
    merged.appendMany(records, merged.answer(QString(), kNoNumericValue));
    for (const DeepFieldAnswers* part : parts) {
        if (part->givenUp())
            return std::nullopt;
        const FieldAnswers& answers = part->answers();
        std::vector<int64_t> to(size_t(answers.answers()), -1);
        for (qsizetype a = 0; a < answers.answers(); ++a)
            if (uint32_t(a) != part->notMet())
                to[size_t(a)] = merged.answer(answers.answerText(a), answers.answerNumber(a));
        if (limit >= 0 && merged.answers() > limit + 1)
            return std::nullopt;
        for (int64_t i = 0; i < part->count(); ++i)
            if (const int64_t answer = to[answers.answerOf(i)]; answer >= 0)
                merged.set(part->first() + i, uint32_t(answer));
    }
    return merged;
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

std::optional<FieldAnswers> DeepJetConnection::GetFieldAnswers(
    const QString& QstHeading, const FieldAnswersTaker& along)
{
    return mReports.logged("GetFieldData", std::optional<FieldAnswers>(), [&] {
        const RecordPlaces places(mDb);
        if (!along) {
            // The field's rows alone.
            const QString sql = QStringLiteral("SELECT response_id, number_value, text_value FROM VlmResponseData "
                                               "WHERE question_name = ? ORDER BY rowid");
            DeepFieldAnswers field(QstHeading, -1);
            const bool native = mDb.readNatively(sql, { QVariant(QstHeading) }, [&](const DbNativeRow& row) {
                const int64_t place
                    = places.of(row.kind(0) == DbNativeRow::Whole ? row.whole(0) : row.value(0).toLongLong());
                if (place >= 0)
                    field.add(place, row, 1, 2);
            });
            if (!native) {
                DbReader rows = mDb.read(sql, { QVariant(QstHeading) });
                while (rows.next())
                    if (const int64_t place = places.of(rows.value(0).toLongLong()); place >= 0)
                        field.add(place, rows.value(1), rows.value(2));
            }
            return mergedAnswers({ &field }, places.count());
        }
        // Every answer row in one pass, the rows of a large file in parts read at the same time.
        std::vector<AnswerRowsPart> parts;
        const auto start = [&](int count) {
            parts.clear();
            const int64_t mostFields
                = std::max<int64_t>(1, kAlongBudget / count / std::max<int64_t>(1, places.count()));
            for (int p = 0; p < count; ++p)
                parts.emplace_back(QstHeading, places, mostFields);
        };
        const QStringList columns = { QStringLiteral("response_id"), QStringLiteral("question_name"),
            QStringLiteral("number_value"), QStringLiteral("text_value") };
        const bool visited = mDb.visitRowsInParts(kAnswers, columns, mRowsPerReadPart, mostReadParts(), start,
            [&](int part, const DbNativeRow& row) { parts[size_t(part)].take(row); });
        if (!visited) {
            start(1);
            const QString sql = QLatin1String("SELECT ") + columns.join(QLatin1String(", "))
                + QLatin1String(" FROM VlmResponseData ORDER BY rowid");
            if (!mDb.readNatively(sql, {}, [&](const DbNativeRow& row) { parts.front().take(row); })) {
                DbReader rows = mDb.read(sql);
                while (rows.next())
                    parts.front().take(rows.value(0), rows.value(1), rows.value(2), rows.value(3));
            }
        }
        // Each field met in every part where it has rows, and refused by none.
        QSet<QString> refused;
        for (const AnswerRowsPart& part : parts)
            refused.unite(part.refused());
        QHash<QString, std::vector<const DeepFieldAnswers*>> byName;
        QStringList names;
        for (AnswerRowsPart& part : parts)
            for (const DeepFieldAnswers& field : part.fields()) {
                auto& of = byName[field.name()];
                if (of.empty())
                    names.append(field.name());
                of.push_back(&field);
            }
        std::optional<FieldAnswers> asked = mergedAnswers(byName.value(QstHeading), places.count());
        for (const QString& name : std::as_const(names)) {
            if (name == QstHeading || refused.contains(name))
                continue;
            if (std::optional<FieldAnswers> answers = mergedAnswers(byName.value(name), places.count(), kFewAnswers))
                along(name, std::move(*answers));
        }
        return asked;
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
