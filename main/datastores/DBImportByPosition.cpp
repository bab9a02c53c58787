// DBImport's quick way for a tab-separated file into a store that takes records by position (the
// wide file store, the SQL store, the one-row-per-answer file store): the file's bytes read a piece
// at a time and split in place, each column's distinct texts converted once, the records given to
// the store by position, a group at a time. The header, the lines that go on in the next one, the
// conversion of each value and the ends of the file take the general way's steps
// (DBImportRecords.h), so the records, reports and progress are the general way's.
#include "datastores/DBImportRecords.h"

#include "datastores/RecordsByPosition.h"
#include "datastores/VlmSurvey.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "model/IDataConnection.h"
#include "model/Questionnaire.h"
#include "textlib/String_Pieces.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using DBImportFiles::unreadable;

// UTF-8 as the Unicode standard defines it, without overlong forms, surrogates or code points
// past U+10FFFF, and stricter still: noncharacters and U+FEFF (a byte-order mark, which a
// decoder may drop) are refused too. Text this accepts decodes alike whole or piece by piece.
bool isPlainUtf8(const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned next = p[i];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        if ((code >= 0xD800 && code <= 0xDFFF) || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE
            || code == 0xFEFF)
            return false;
        p += more + 1;
    }
    return true;
}

// How much of a piece of a file holds whole UTF-8 sequences: all of it but a sequence its end
// cuts off (which the next piece begins with).
size_t wholeSequences(const char* data, size_t size)
{
    for (size_t back = 1; back <= std::min<size_t>(3, size); ++back) {
        const auto b = static_cast<unsigned char>(data[size - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        if (b >= 0xC0 && size_t(b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2) > back)
            return size - back;
        return size;
    }
    return size;
}

// The bytes read from a file at a time: one buffer used over and over, since a file read whole
// into fresh memory costs more in page faults than the reading itself.
constexpr size_t kFilePiece = size_t(1) << 20;

enum class FileText {
    PlainUtf8, // UTF-8 that isPlainUtf8 accepts
    Win1252, // no UTF-8 at all
    Other, // a byte-order mark, a field opening with a double quote, or UTF-8 that only the general
           // way reads as it should
};

// Whether a field of the tab-separated bytes opens with a double quote (blanks before it
// allowed): only such a field may be read by RFC 4180 (files/DelimitedText.h). A quote inside a
// field's text is text under either rule. `fieldStart` carries from one piece to the next.
bool opensQuotedField(const char* data, size_t size, bool& fieldStart)
{
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '"' && fieldStart)
            return true;
        if (c == '\t' || c == '\n' || c == '\r')
            fieldStart = true;
        else if (c != ' ')
            fieldStart = false;
    }
    return false;
}

// What the text of the open file is, read a piece at a time; the file is back at its start.
FileText fileText(QFile& file)
{
    std::vector<char> buffer(kFilePiece);
    size_t kept = 0;
    bool markChecked = false;
    bool plain = true;
    bool win1252 = false; // the rest is still looked through for a double quote
    bool fieldStart = true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    for (;;) {
        const qint64 got = file.read(buffer.data() + kept, qint64(buffer.size() - kept));
        if (got < 0)
            unreadable(file);
        const bool end = got == 0;
        const size_t size = kept + size_t(got);
        if (!markChecked && (size >= 3 || end)) {
            if (size >= 3 && std::memcmp(buffer.data(), "\xEF\xBB\xBF", 3) == 0)
                return FileText::Other;
            markChecked = true;
        }
        const size_t whole = end ? size : wholeSequences(buffer.data(), size);
        if (opensQuotedField(buffer.data(), whole, fieldStart))
            return FileText::Other;
        if (!win1252) {
            if (plain && !isPlainUtf8(buffer.data(), whole))
                plain = false;
            if (!plain) {
                const QString decoded = decoder(QByteArrayView(buffer.data(), qsizetype(whole)));
                win1252 = decoder.hasError();
            }
        }
        if (end)
            break;
        std::memmove(buffer.data(), buffer.data() + whole, size - whole);
        kept = size - whole;
    }
    if (!file.seek(0))
        unreadable(file);
    if (win1252)
        return FileText::Win1252;
    return plain ? FileText::PlainUtf8 : FileText::Other;
}

// The lines of an open file, each ended by CR, LF or CR LF; a last line without an end counts
// too (the rule of Lines). The file is read a piece at a time into one buffer; a line stays
// valid until the next one is asked for.
class FileLines {
public:
    explicit FileLines(QFile& file)
        : mFile(file)
        , mBuffer(kFilePiece)
    {
    }
    bool next(std::string_view& line)
    {
        size_t from = mPos; // where the search for the line's end goes on
        for (;;) {
            const char* data = mBuffer.data();
            const void* lf = std::memchr(data + from, '\n', mSize - from);
            const size_t lfAt = lf ? size_t(static_cast<const char*>(lf) - data) : mSize;
            const void* cr = std::memchr(data + from, '\r', lfAt - from);
            const size_t end = cr ? size_t(static_cast<const char*>(cr) - data) : lfAt;
            // A CR last in the buffer may have its LF still in the file.
            if (end < mSize && (mEnd || data[end] == '\n' || end + 1 < mSize)) {
                line = std::string_view(data + mPos, end - mPos);
                mPos = end + (data[end] == '\r' && end + 1 < mSize && data[end + 1] == '\n' ? 2 : 1);
                return true;
            }
            if (mEnd) {
                if (mPos >= mSize)
                    return false;
                line = std::string_view(data + mPos, mSize - mPos);
                mPos = mSize;
                return true;
            }
            const size_t searched = end - mPos;
            fill();
            from = mPos + searched;
        }
    }

private:
    // Moves the unread rest to the front of the buffer (which grows when the rest fills it) and
    // reads on behind it.
    void fill()
    {
        const size_t rest = mSize - mPos;
        if (mPos > 0)
            std::memmove(mBuffer.data(), mBuffer.data() + mPos, rest);
        mPos = 0;
        mSize = rest;
        if (mSize == mBuffer.size())
            mBuffer.resize(mBuffer.size() * 2);
        const qint64 got = mFile.read(mBuffer.data() + mSize, qint64(mBuffer.size() - mSize));
        if (got < 0)
            unreadable(mFile);
        mEnd = got == 0;
        mSize += size_t(got);
    }

    QFile& mFile;
    std::vector<char> mBuffer;
    size_t mPos = 0;
    size_t mSize = 0;
    bool mEnd = false;
};

// The number of UTF-16 code units of a piece of plain UTF-8 (continuation bytes count nothing,
// four-byte sequences two).
qsizetype utf16Length(std::string_view text)
{
    qsizetype units = qsizetype(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if (!(word & 0x8080808080808080ULL)) {
                i += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(text[i++]);
        if ((b & 0xC0) == 0x80)
            --units;
        else if (b >= 0xF0)
            ++units;
    }
    return units;
}

struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view> {}(text); }
};

// String_Unquote of the field; a field without the quote character or paired apostrophes is its
// own result.
QString unquoted(const QString& field)
{
    const QString& quote = QuoteChar();
    if (!field.contains(quote.isEmpty() ? QStringLiteral("\"") : quote) && !field.contains(QLatin1String("''")))
        return field;
    return String_Unquote(field);
}

// The text of a file that is plain UTF-8, or else no UTF-8 at all (Windows-1252): either way its
// pieces decode as the whole does. It holds no field that opens with a double quote, so the
// general way reads it by the older rules (files/DelimitedText.h), which the fields read here
// follow.
class TsvText {
public:
    explicit TsvText(bool utf8)
        : mUtf8(utf8)
    {
    }
    bool utf8() const { return mUtf8; }
    QString decode(std::string_view piece) const
    {
        return mUtf8 ? QString::fromUtf8(piece.data(), qsizetype(piece.size()))
                     : Win1252::decode(QByteArray(piece.data(), qsizetype(piece.size())));
    }
    // The characters of a piece as the general way counts them.
    qsizetype units(std::string_view piece) const { return mUtf8 ? utf16Length(piece) : qsizetype(piece.size()); }
    // A field's value: unquoted, the white space at its ends dropped.
    QString value(std::string_view field) const { return unquoted(decode(field)).trimmed(); }
    // A line's values (none for an empty line).
    QStringList fields(std::string_view line) const
    {
        QStringList fields;
        if (line.empty())
            return fields;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            fields.append(value(line.substr(start, tab == std::string_view::npos ? tab : tab - start)));
            if (tab == std::string_view::npos)
                return fields;
            start = tab + 1;
        }
    }
    // The header's names: each read as a value, then unquoted once more.
    QStringList names(std::string_view line) const
    {
        QStringList names = fields(line);
        for (QString& name : names)
            name = unquoted(name).trimmed();
        return names;
    }

private:
    bool mUtf8;
};

// Splits a line into at most `columns` + 1 fields, in place.
void split(std::string_view line, size_t columns, std::vector<std::string_view>& fields)
{
    fields.clear();
    if (line.empty())
        return;
    for (size_t start = 0; fields.size() <= columns;) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

using InsertColumn = IRecordsByPosition::InsertColumn;
constexpr size_t kNone = size_t(-1);

// Where the file's columns go in the store: the store's columns, table by table, each with the
// file's column it is filled from (none: it keeps its value without an answer), and the store's
// column each of the file's columns fills.
struct Placement {
    struct Slot {
        size_t source = kNone;
        QVariant empty; // the value of the column without an answer
    };
    std::vector<std::vector<InsertColumn>> tables;
    std::vector<std::vector<Slot>> fills;
    std::vector<const InsertColumn*> columnOf;
};

// The placement of the file's columns; none where the file must take the general way: a named
// column without a target of its own, no column named (records of nothing, which the stores
// refuse and the general way tells), two columns for one field (the general way reports the second
// for every record) or for one column of the store, or a store that writes each value under its
// column's name in the columns' order (WritesColumnNames) given the answers otherwise than under
// columns of their very names in the file's order.
std::optional<Placement> placementOf(
    const DBImport::RecordBuilder& records, IRecordsByPosition& store, Questionnaire* questionnaire)
{
    const size_t columns = records.columns();
    QHash<QString, size_t> byField;
    bool anyTarget = false;
    for (size_t c = 0; c < columns; ++c) {
        if (!records.named(c))
            continue;
        if (!records.targeted(c))
            return std::nullopt;
        anyTarget = true;
        if (records.fills(c) && byField.contains(records.folded(c)))
            return std::nullopt;
        if (records.fills(c))
            byField.insert(records.folded(c), c);
    }
    Placement place;
    place.tables = store.InsertColumns(questionnaire);
    if (!anyTarget || place.tables.empty())
        return std::nullopt;
    place.fills.resize(place.tables.size());
    place.columnOf.assign(columns, nullptr);
    std::unordered_map<const InsertColumn*, size_t> order;
    for (size_t t = 0; t < place.tables.size(); ++t) {
        for (const InsertColumn& column : place.tables[t]) {
            Placement::Slot slot;
            slot.empty = store.ColumnValue(column, QString());
            const auto found = byField.constFind(column.folded);
            if (found != byField.cend()) {
                if (place.columnOf[*found])
                    return std::nullopt;
                slot.source = *found;
                place.columnOf[*found] = &column;
            }
            place.fills[t].push_back(std::move(slot));
            order.emplace(&column, order.size());
        }
    }
    if (store.WritesColumnNames()) {
        size_t next = 0;
        for (size_t c = 0; c < columns; ++c) {
            if (!records.fills(c))
                continue;
            const InsertColumn* column = place.columnOf[c];
            if (!column || column->name != records.field(c) || order.at(column) < next)
                return std::nullopt;
            next = order.at(column) + 1;
        }
    }
    return place;
}

// What a column's text becomes: whether the record gets it, as what, and the value the store
// binds for it (bindable false: the store refuses it, as AddRecord tells).
struct Converted {
    bool present = false;
    QString stored;
    QVariant bound;
    bool bindable = true;
    bool kept = false; // kept for the file: the same text gives the same entry
};

// The convert step of the quick way: each column's distinct texts converted once by the general
// way's step (up to kCachedValues of them, the first few looked through before the hash: a column
// of codes has few), and bound as the store binds them. A text whose conversion failed is
// converted (and told) again each time it comes.
class ColumnTexts {
public:
    ColumnTexts(DBImport::RecordBuilder& records, const TsvText& text, const Placement& place,
        const IRecordsByPosition& store, std::function<bool()> beforeTelling, size_t cached)
        : mRecords(records)
        , mText(text)
        , mPlace(place)
        , mStore(store)
        , mBeforeTelling(std::move(beforeTelling))
        , mCached(cached)
        , mKnown(records.columns())
        , mFirstTexts(records.columns())
        , mFresh(records.columns())
    {
    }

    // The entry of a column's text as the file holds it.
    const Converted* text(size_t c, std::string_view text)
    {
        for (const auto& [first, entry] : mFirstTexts[c])
            if (first.size() == text.size()
                && (text.empty()
                    || (first.front() == text.front() && std::memcmp(first.data(), text.data(), text.size()) == 0)))
                return entry;
        Known& seen = mKnown[c];
        const auto found = seen.find(text);
        if (found != seen.end())
            return &found->second;
        bool done = false;
        Converted converted = convert(c, mText.value(text), done);
        if (!done || seen.size() >= mCached)
            return &(mFresh[c] = std::move(converted));
        converted.kept = true;
        const auto added = seen.emplace(std::string(text), std::move(converted)).first;
        if (mFirstTexts[c].size() < kFirstTexts)
            mFirstTexts[c].emplace_back(std::string_view(added->first), &added->second);
        return &added->second;
    }

    // The entry of a value joined from several lines, for this record alone.
    const Converted* value(size_t c, const QString& value)
    {
        bool done = false;
        return &(mFresh[c] = convert(c, value, done));
    }

private:
    Converted convert(size_t c, const QString& value, bool& done)
    {
        Converted converted;
        done = !mRecords.fills(c) || (converted.present = mRecords.convert(c, value, converted.stored, mBeforeTelling));
        if (const InsertColumn* column = mPlace.columnOf[c]) {
            try {
                converted.bound = mStore.ColumnValue(*column, converted.present ? converted.stored : QString());
            } catch (const AppError&) {
                converted.bindable = false;
            }
        }
        return converted;
    }

    static constexpr size_t kFirstTexts = 8;
    using Known = std::unordered_map<std::string, Converted, BytesHash, std::equal_to<>>;
    DBImport::RecordBuilder& mRecords;
    const TsvText& mText;
    const Placement& mPlace;
    const IRecordsByPosition& mStore;
    std::function<bool()> mBeforeTelling;
    size_t mCached;
    std::vector<Known> mKnown;
    std::vector<std::vector<std::pair<std::string_view, const Converted*>>> mFirstTexts;
    std::vector<Converted> mFresh; // the texts converted for this record alone
};

// The bind step of the quick way: each record's tables of values, a group of records at a time.
// A column no file column fills keeps its empty value, the others are set for each record (left
// as they are when the record's entry is the one last set in that place of the group). The
// store may go on writing a group while the next is made ready; however the import ends, the
// records still being written are waited for (and counted) when the groups end.
class PositionGroups {
public:
    PositionGroups(IRecordsByPosition& store, const Placement& place, Questionnaire* questionnaire, int64_t& added)
        : mStore(store)
        , mQuestionnaire(questionnaire)
        , mAdded(added)
    {
        std::vector<QVariantList> values(place.tables.size());
        for (size_t t = 0; t < place.tables.size(); ++t) {
            const qsizetype first = t > 0 ? 1 : 0; // a place for the key
            values[t].resize(qsizetype(place.tables[t].size()) + first);
            for (size_t k = 0; k < place.fills[t].size(); ++k) {
                values[t][first + qsizetype(k)] = place.fills[t][k].empty;
                if (place.fills[t][k].source != kNone)
                    mBinds.push_back({ t, first + qsizetype(k), place.fills[t][k].source });
            }
        }
        mGroup.assign(std::max<size_t>(store.RecordsPerGroup(), 1), values);
        mLastSet.assign(mGroup.size() * mBinds.size(), nullptr);
    }
    ~PositionGroups()
    {
        try {
            if (mInFlight > 0)
                mAdded += int64_t(mStore.SettleRecords());
        } catch (...) {
            Debug_Log(Rt::ErrInvalidCall, QString(), QStringLiteral("DBImport.AddFileSeperated"));
        }
    }
    PositionGroups(const PositionGroups&) = delete;
    PositionGroups& operator=(const PositionGroups&) = delete;

    // Sets a record's values in its place of the group, giving the store the group once it is
    // full; false when the store refused a record (the rest stay out).
    bool add(const std::vector<const Converted*>& record)
    {
        std::vector<QVariantList>& place = mGroup[mGrouped];
        const Converted** last = mLastSet.data() + mGrouped * mBinds.size();
        for (size_t b = 0; b < mBinds.size(); ++b) {
            const Bind& bind = mBinds[b];
            const Converted* entry = record[bind.source];
            if (entry != last[b] || !entry->kept) {
                place[bind.table][bind.index] = entry->bound;
                last[b] = entry->kept ? entry : nullptr;
            }
        }
        return ++mGrouped < mGroup.size() || flush(false);
    }
    // Gives the store the records of the group: false when it refused one. With `settle`, also
    // waits for the records the store is still writing.
    bool flush(bool settle)
    {
        if (mGrouped > 0) {
            const size_t waiting = mInFlight + mGrouped;
            const size_t added = mStore.AddRecordsAhead(mGroup, std::exchange(mGrouped, 0), mQuestionnaire);
            mInFlight = mStore.RecordsInFlight();
            mAdded += int64_t(added);
            if (added + mInFlight != waiting)
                return false;
        }
        return !settle || settled();
    }
    // Before a value's refusal is told: the records the store is still writing are known to be
    // stored, else (one of them refused) the refusal is not told and the import stops before this
    // record.
    bool beforeTelling() { return settled() && !mRefused; }
    bool refused() const { return mRefused; }

private:
    bool settled()
    {
        if (mInFlight > 0) {
            const size_t waiting = std::exchange(mInFlight, 0);
            const size_t added = mStore.SettleRecords();
            mAdded += int64_t(added);
            mRefused = mRefused || added != waiting;
        }
        return !mRefused;
    }

    struct Bind {
        size_t table;
        qsizetype index;
        size_t source;
    };
    IRecordsByPosition& mStore;
    Questionnaire* mQuestionnaire;
    int64_t& mAdded;
    std::vector<Bind> mBinds;
    std::vector<std::vector<QVariantList>> mGroup;
    std::vector<const Converted*> mLastSet;
    size_t mGrouped = 0;
    size_t mInFlight = 0; // records the store is still writing while the next group is made ready
    bool mRefused = false; // the store refused one of them, found before a refusal was told
};

} // namespace

bool DBImport::addTsvByPosition(const QString& FileName, IDataConnection& dataStore, IRecordsByPosition& store)
{
    // A byte-order mark, a character this way does not vouch for or a field that opens with a
    // double quote (a file that holds one may be read by RFC 4180, whose fields go on over tabs
    // and line ends) leaves the file to the general way.
    QFile file(FileName);
    DBImportFiles::open(file);
    const FileText kind = fileText(file);
    if (kind == FileText::Other)
        return false;
    const TsvText text(kind == FileText::PlainUtf8);
    FileLines lines(file);
    std::string_view line;
    if (!lines.next(line))
        return false;
    RecordBuilder records(*this, FileName, text.names(line));
    Questionnaire* const questionnaire = Survey->GetQuestionnaire().get();
    const std::optional<Placement> place = placementOf(records, store, questionnaire);
    if (!place)
        return false;

    DBImportFiles::StoreBatch batch(dataStore);
    PositionGroups groups(store, *place, questionnaire, mAdded);
    ColumnTexts texts(
        records, text, *place, store, [&] { return groups.beforeTelling(); }, size_t(kCachedValues));
    mCharactersRead += text.units(line);
    const size_t columns = records.columns();
    std::vector<std::string_view> fields;
    fields.reserve(columns + 1);
    std::vector<const Converted*> record(columns, nullptr);
    bool stopped = false;
    while (!stopped && lines.next(line)) {
        mCharactersRead += text.units(line);
        // A line of the header's fields is split in place; any other goes the general way's check.
        if (!records.carrying())
            split(line, columns, fields);
        const bool inPlace = !records.carrying() && fields.size() == columns;
        const RecordBuilder::Fit fit = inPlace ? RecordBuilder::Fit::Record : records.join(text.fields(line));
        step(mCharactersRead);
        if (pollCancel()) {
            groups.flush(true); // the records before the cancel, as the general way has added them
            return true;
        }
        if (fit == RecordBuilder::Fit::TooMany) {
            if (groups.flush(true))
                records.tooMany();
            return true;
        }
        if (fit == RecordBuilder::Fit::Short)
            continue;
        bool bindable = true;
        for (size_t c = 0; c < columns; ++c) {
            record[c] = !records.named(c) ? nullptr
                : inPlace                 ? texts.text(c, fields[c])
                                          : texts.value(c, records.fields().at(qsizetype(c)));
            bindable = bindable && !(record[c] && place->columnOf[c] && !record[c]->bindable);
        }
        if (groups.refused())
            return true;
        if (bindable) {
            stopped = !groups.add(record);
            continue;
        }
        // The store refuses a value of this record: it is given as a record table, so the refusal
        // is told as it always is (after the records before it).
        FieldDictionary table(FieldDictionary::CompareMode::Text);
        for (size_t c = 0; c < columns; ++c)
            if (record[c] && record[c]->present)
                records.put(table, c, record[c]->stored);
        stopped = !groups.flush(true) || !records.add(table);
    }
    if (!stopped && groups.flush(true))
        records.end();
    return true;
}
