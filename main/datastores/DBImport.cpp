#include "datastores/DBImport.h"

#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "files/AppProperties.h"
#include "files/DelimitedText.h"
#include "files/FileKind.h"
#include "files/FileName.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "model/IDataConnection.h"
#include "model/IMatrixQuestion.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "textlib/MatrixText.h"
#include "textlib/String_Pieces.h"
#include "websettings/WebProperties.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const QString kImportTitle = QStringLiteral("Import to Database");
const QString kFourBlanks = QStringLiteral("    ");
const QString kEndMarker = QStringLiteral("-- End --");
const QChar kChar255 = QChar(0x00FF);

// The lines of a text, each ended by CR, LF or CR LF; a last line without an end counts too.
class Lines {
public:
    explicit Lines(const QString& text)
        : mText(text)
    {
    }
    bool next(QString& line)
    {
        const qsizetype n = mText.size();
        if (mPos >= n)
            return false;
        const QChar* data = mText.constData();
        qsizetype end = mPos;
        while (end < n && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        line = mText.mid(mPos, end - mPos);
        mPos = end;
        if (mPos < n) {
            if (data[mPos] == u'\r' && mPos + 1 < n && data[mPos + 1] == u'\n')
                mPos += 2;
            else
                ++mPos;
        }
        return true;
    }

private:
    const QString& mText;
    qsizetype mPos = 0;
};

// Keeps the store's batch open while a file is read: the records done are made lasting however
// the file ends.
class StoreBatch {
public:
    explicit StoreBatch(IDataConnection& store)
        : mStore(store)
    {
        mStore.BeginBatch();
    }
    ~StoreBatch() { mStore.EndBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    IDataConnection& mStore;
};

IDataConnection& storeOf(VlmSurvey* survey)
{
    if (!survey || !survey->DataConnection())
        throw AppError(91, QStringLiteral("The import has no survey with an open store."));
    return *survey->DataConnection();
}

// "Q. " + heading followed directly by the line separator becomes "QUESTION-HEADING" + heading
// + "|" + separator; one pass over the text.
QString markQuestionHeadings(const QString& text, const QString& separator)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    qsizetype pos = 0;
    qsizetype copied = 0;
    while (true) {
        const qsizetype at = text.indexOf(QLatin1String("Q. "), pos);
        if (at < 0)
            break;
        qsizetype end = at + 3;
        while (end < n && !text.at(end).isSpace())
            ++end;
        if (end > at + 3 && QStringView(text).mid(end).startsWith(separator)) {
            out.append(QStringView(text).mid(copied, at - copied));
            out.append(QLatin1String("QUESTION-HEADING"));
            out.append(QStringView(text).mid(at + 3, end - at - 3));
            out.append(u'|');
            copied = end;
        }
        pos = std::max(end, at + 1);
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

// String_Unquote of the field; a field without the quote character or paired apostrophes is its
// own result.
QString unquoted(const QString& field)
{
    const QString& quote = QuoteChar();
    if (!field.contains(quote.isEmpty() ? QStringLiteral("\"") : quote) && !field.contains(QLatin1String("''")))
        return field;
    return String_Unquote(field);
}

void openImportFile(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(53, QStringLiteral("File not found: ") + file.fileName());
}

[[noreturn]] void unreadable(const QFile& file)
{
    throw AppError(57, QStringLiteral("The file cannot be read: ") + file.fileName());
}

QByteArray readImportBytes(const QString& path)
{
    QFile file(path);
    openImportFile(file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        unreadable(file);
    return bytes;
}

QString decodeImportText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Win1252::decode(bytes);
}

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

} // namespace

DBImport::DBImport(Prompter& prompter, Hooks hooks)
    : mPrompter(prompter)
    , mHooks(std::move(hooks))
{
}

DBImport::~DBImport() = default;

QString DBImport::ReadImportText(const QString& path)
{
    return decodeImportText(readImportBytes(path));
}

void DBImport::AddRecords(VlmSurvey& aSurvey, int RecordSource)
{
    guarded(QStringLiteral("DBImport.AddRecords"), [&] {
        Survey = &aSurvey;
        const std::shared_ptr<Questionnaire>& questionnaire = aSurvey.GetQuestionnaire();
        if (questionnaire) {
            const std::shared_ptr<WebProperties>& properties = questionnaire->Properties();
            if (properties && properties->SurveyType == WebProperties::SurveyMasterPanel && properties->StoreToTable) {
                mPrompter.message({ QStringLiteral("Can not insert records into a table restricted to panel users."),
                    appEnv().productNameLong(), PromptIcon::Information, PromptButtons::Ok });
                return;
            }
        }
        switch (RecordSource) {
        case FromFiles:
            AddFromFiles(false);
            break;
        case FromMail:
            if (hooks().fromMail)
                hooks().fromMail(*this);
            else
                AddFromMail();
            break;
        case FromHandheld: {
            const int platform
                = hooks().choosePlatform ? hooks().choosePlatform(QStringLiteral("Import From Handheld")) : 0;
            if (platform == 1)
                AddFromFiles(true);
            else if (platform == 2 && hooks().fromPocketPC)
                hooks().fromPocketPC(*this);
            else if (platform == 2)
                AddFromPPC();
            break;
        }
        case FromInterviews:
            if (hooks().fromInterviews)
                hooks().fromInterviews(*this);
            break;
        default:
            Debug_IllegalCase(RecordSource, QStringLiteral("DBImport.AddRecords"));
        }
    });
}

void DBImport::AddFromFiles(bool Handheld)
{
    guarded(QStringLiteral("DBImport.AddFromFiles"), [&] {
        if (!hooks().multiFileOpen)
            throw AppError(91, QStringLiteral("No file dialog is installed."));
        const QString folder = Handheld && hooks().handheldResultsFolder ? hooks().handheldResultsFolder() : QString();
        const std::optional<CoreCollection> chosen = Handheld
            ? hooks().multiFileOpen(QStringLiteral("Select Handheld Responses"), QStringLiteral("tsv"), folder)
            : hooks().multiFileOpen(
                QStringLiteral("Insert New Records from File"), QStringLiteral("tsv|fpd|csv|eml|3ma|txt"), QString());
        if (!chosen || chosen->Count() == 0)
            return;
        QStringList paths;
        for (int i = 1; i <= chosen->Count(); ++i)
            paths.append(chosen->Item(i).toString());

        AppProgress progress(QStringLiteral("Database"), QStringLiteral("Adding files to the Database."), true);
        mProgress = &progress;
        struct Forget {
            AppProgress*& p;
            ~Forget() { p = nullptr; }
        } forget { mProgress };

        for (const QString& path : std::as_const(paths))
            if (QFileInfo(path).isFile())
                mTotalSize += QFileInfo(path).size();

        for (const QString& path : std::as_const(paths)) {
            if (!QFileInfo(path).isFile())
                continue;
            if (pollCancel())
                break;
            progress.setMessage(
                QStringLiteral("Adding ") + QFileInfo(path).fileName() + QStringLiteral(" to the Database."));
            const QString ext = FileName_Ext(path).toUpper();
            bool unrecognized = false;
            if (ext == QLatin1String("ASC") || ext == QLatin1String("TXT") || ext == QLatin1String("UTX")) {
                if (File_IsTsv(path))
                    AddFileSeperated(path, true);
                else if (File_IsCsv(path))
                    AddFileSeperated(path, false);
                else if (File_Is3MA(path))
                    AddFile3MA(path);
                else
                    unrecognized = !AddFile3MA(path);
            } else if (ext == QLatin1String("TSV")) {
                AddFileSeperated(path, true);
            } else if (ext == QLatin1String("CSV")) {
                AddFileSeperated(path, false);
            } else if (ext == QLatin1String("3MA")) {
                AddFile3MA(path);
            } else {
                unrecognized = true;
            }
            if (unrecognized && !mCancelled) {
                const PromptAnswer answer = mPrompter.message({ QStringLiteral("Unrecognized File Format ") + path
                        + QStringLiteral("\r\nContinue Processing Files?"),
                    kImportTitle, PromptIcon::Warning, PromptButtons::YesNo });
                if (answer != PromptAnswer::Yes)
                    break;
            }
        }
    });
}

void DBImport::AddFileSeperated(const QString& FileName, bool IsTSV)
{
    std::optional<AppProgress> own;
    if (!mProgress) {
        own.emplace(QStringLiteral("Database"), QStringLiteral("Adding files to the Database."), true);
        mProgress = &*own;
    }
    guarded(QStringLiteral("DBImport.AddFileSeperated"), [&] {
        IDataConnection& store = storeOf(Survey);
        if (mTotalSize == 0)
            mTotalSize = QFileInfo(FileName).size();
        // The wide stores and the one-row-per-answer file store themselves (a store made from one
        // might add records its own way).
        IRecordsByPosition* byPosition = nullptr;
        if (typeid(store) == typeid(JetDataConnection))
            byPosition = static_cast<JetDataConnection*>(&store);
        else if (typeid(store) == typeid(SQLDataConnection))
            byPosition = static_cast<SQLDataConnection*>(&store);
        else if (typeid(store) == typeid(DeepJetConnection))
            byPosition = static_cast<DeepJetConnection*>(&store);
        if (IsTSV && byPosition && addTsvByPosition(FileName, store, *byPosition))
            return;
        const QString text = decodeImportText(readImportBytes(FileName));
        // Read by RFC 4180 or by the older rules, as the file shows (files/DelimitedText.h).
        DelimitedReader lines(text, IsTSV ? QChar(u'\t') : QChar(u','));
        StoreBatch batch(store);

        QStringList names;
        if (!lines.next(names))
            return;
        qsizetype counted = lines.charactersRead();
        mCharactersRead += counted;
        for (QString& name : names)
            name = lines.headerName(name);
        const qsizetype columns = names.size();
        std::vector<FieldTarget*> targets(size_t(columns), nullptr);
        for (qsizetype c = 0; c < columns; ++c)
            if (!names.at(c).isEmpty())
                targets[size_t(c)] = columnTarget(names.at(c));

        // A line with fewer fields than the header goes on in the next one, four blanks standing
        // for the line break between them (the carry: the fields so far; an empty line carries
        // one empty field). A value's ends lose their blanks, so the four blanks stand only
        // between two texts.
        const auto join = [](QString& before, const QString& after) {
            if (before.isEmpty())
                before = after;
            else if (!after.isEmpty())
                before.append(kFourBlanks).append(after);
        };
        QStringList carry;
        QStringList line;
        bool stopped = false;
        while (lines.next(line)) {
            mCharactersRead += lines.charactersRead() - counted;
            counted = lines.charactersRead();
            QStringList fields;
            if (carry.isEmpty()) {
                fields = std::move(line);
            } else {
                fields = std::move(carry);
                carry.clear();
                if (!line.isEmpty()) {
                    join(fields.last(), line.first());
                    for (qsizetype f = 1; f < line.size(); ++f)
                        fields.append(line.at(f));
                }
            }
            step(mCharactersRead);
            if (pollCancel()) {
                stopped = true;
                break;
            }
            if (fields.size() == columns) {
                FieldDictionary record(FieldDictionary::CompareMode::Text);
                record.reserve(columns);
                for (qsizetype c = 0; c < columns; ++c) {
                    if (names.at(c).isEmpty())
                        continue;
                    const QString& value = fields.at(c);
                    if (FieldTarget* target = targets[size_t(c)]) {
                        guarded(QStringLiteral("AddToRecord"), [&] { addConverted(record, *target, value); });
                    } else {
                        QString name = names.at(c);
                        AddToRecord(record, name, value);
                    }
                }
                if (!addRecord(record)) {
                    stopped = true;
                    break;
                }
            } else if (fields.size() < columns) {
                carry = fields.isEmpty() ? QStringList { QString() } : std::move(fields);
            } else {
                mPrompter.message({ QStringLiteral("Mismatched Headers in ") + FileName, kImportTitle,
                    PromptIcon::Information, PromptButtons::Ok });
                stopped = true;
                break;
            }
        }
        if (!stopped)
            reportCarry(FileName, carry.join(u'\t'));
    });
    if (own)
        mProgress = nullptr;
}

void DBImport::reportCarry(const QString& FileName, const QString& carry)
{
    if (carry.trimmed().isEmpty())
        return;
    QString shown = carry.trimmed();
    if (shown.size() > 200)
        shown = shown.left(200) + QStringLiteral("...");
    mPrompter.message({ QStringLiteral("The end of ") + FileName
            + QStringLiteral(" has fewer fields than its header, so it was not added as a record:\r\n") + shown,
        kImportTitle, PromptIcon::Warning, PromptButtons::Ok });
}

bool DBImport::addTsvByPosition(const QString& FileName, IDataConnection& dataStore, IRecordsByPosition& store)
{
    // The text is plain UTF-8, or else no UTF-8 at all (Windows-1252): either way its pieces
    // decode as the whole does. A byte-order mark or a character this way does not vouch for
    // leaves the file to the general way, and so does a field that opens with a double quote: a
    // file that holds one may be read by RFC 4180 (files/DelimitedText.h), whose fields go on over
    // tabs and line ends.
    QFile file(FileName);
    openImportFile(file);
    const FileText kind = fileText(file);
    if (kind == FileText::Other)
        return false;
    const bool utf8 = kind == FileText::PlainUtf8;
    auto decode = [utf8](std::string_view piece) {
        return utf8 ? QString::fromUtf8(piece.data(), qsizetype(piece.size()))
                    : Win1252::decode(QByteArray(piece.data(), qsizetype(piece.size())));
    };
    auto units = [utf8](std::string_view piece) { return utf8 ? utf16Length(piece) : qsizetype(piece.size()); };

    FileLines lines(file);
    std::string_view line;
    if (!lines.next(line))
        return false;
    const qsizetype headerUnits = units(line);
    QStringList names = decode(line).split(u'\t');
    for (QString& name : names)
        name = String_Unquote(String_Unquote(name)).trimmed();
    const size_t columns = size_t(names.size());

    // Every named column has its target, and no two columns fill one field (the general way
    // reports the second of such a pair for every record).
    std::vector<FieldTarget*> targets(columns, nullptr);
    QHash<QString, size_t> byField;
    for (size_t c = 0; c < columns; ++c) {
        if (names.at(qsizetype(c)).isEmpty())
            continue;
        FieldTarget* target = columnTarget(names.at(qsizetype(c)));
        if (!target)
            return false;
        targets[c] = target;
        if (target->question) {
            if (byField.contains(target->folded))
                return false;
            byField.insert(target->folded, c);
        }
    }

    // A header that names no column gives records of nothing, which the stores refuse: the general
    // way tells the user.
    if (std::all_of(targets.cbegin(), targets.cend(), [](const FieldTarget* t) { return t == nullptr; }))
        return false;

    // The store's columns and the file's column each is filled from (none: it stays empty).
    Questionnaire* const questionnaire = Survey->GetQuestionnaire().get();
    const std::vector<std::vector<IRecordsByPosition::InsertColumn>> tables = store.InsertColumns(questionnaire);
    if (tables.empty())
        return false;
    constexpr size_t kNone = size_t(-1);
    struct Slot {
        size_t source = kNone;
        QVariant empty; // the value of the column without an answer
    };
    std::vector<std::vector<Slot>> fills(tables.size());
    std::vector<const IRecordsByPosition::InsertColumn*> columnOf(columns, nullptr);
    for (size_t t = 0; t < tables.size(); ++t) {
        for (const IRecordsByPosition::InsertColumn& column : tables[t]) {
            Slot slot;
            slot.empty = store.ColumnValue(column, QString());
            const auto found = byField.constFind(column.folded);
            if (found != byField.cend()) {
                if (columnOf[*found])
                    return false; // two columns of the store take one field
                slot.source = *found;
                columnOf[*found] = &column;
            }
            fills[t].push_back(std::move(slot));
        }
    }

    // A store that writes each value under its column's name in the columns' order takes the
    // file's records this way only where every answer the record table would hold has the store's
    // column of that very name, and those columns come in the file's order.
    if (store.WritesColumnNames()) {
        std::unordered_map<const IRecordsByPosition::InsertColumn*, size_t> order;
        for (const std::vector<IRecordsByPosition::InsertColumn>& table : tables)
            for (const IRecordsByPosition::InsertColumn& column : table)
                order.emplace(&column, order.size());
        size_t next = 0;
        for (size_t c = 0; c < columns; ++c) {
            if (!targets[c] || !targets[c]->question)
                continue;
            const IRecordsByPosition::InsertColumn* column = columnOf[c];
            if (!column || column->name != targets[c]->name || order.at(column) < next)
                return false;
            next = order.at(column) + 1;
        }
    }

    // What a column's text becomes: whether the record gets it, as what, and the value the
    // store binds for it (bindable false: the store refuses it, as AddRecord tells).
    struct Converted {
        bool present = false;
        QString stored;
        QVariant bound;
        bool bindable = true;
        bool kept = false; // kept for the file: the same text gives the same entry
    };
    size_t inFlight = 0; // records the store is still writing while the next group is made ready
    bool refusedBefore = false; // the store refused one of them, found while converting
    using Known = std::unordered_map<std::string, Converted, BytesHash, std::equal_to<>>;
    std::vector<Known> known(columns);
    // The first texts of each column, looked through before the hash: a column of codes has few.
    constexpr size_t kFirstTexts = 8;
    std::vector<std::vector<std::pair<std::string_view, const Converted*>>> firstTexts(columns);
    std::vector<Converted> fresh(columns); // the texts converted for this record alone
    std::vector<const Converted*> record(columns, nullptr);
    auto convert = [&](size_t c, std::string_view text) -> const Converted* {
        for (const auto& [first, entry] : firstTexts[c])
            if (first.size() == text.size()
                && (text.empty()
                    || (first.front() == text.front() && std::memcmp(first.data(), text.data(), text.size()) == 0)))
                return entry;
        Known& seen = known[c];
        const auto found = seen.find(text);
        if (found != seen.end())
            return &found->second;
        Converted converted;
        FieldTarget& target = *targets[c];
        const QString value = unquoted(decode(text)).trimmed();
        bool done = false;
        const auto conversion = [&] {
            if (target.question) {
                converted.stored = convertedValue(target, value);
                converted.present = true;
            }
            done = true;
        };
        try {
            conversion();
        } catch (...) {
            // Told once the records the store is still writing are known to be stored, and not
            // at all when one of them was refused: the import stops before this record.
            if (inFlight > 0) {
                const size_t waiting = std::exchange(inFlight, 0);
                const size_t added = store.SettleRecords();
                mAdded += int64_t(added);
                refusedBefore = added != waiting;
            }
            if (!refusedBefore)
                guarded(QStringLiteral("AddToRecord"), conversion);
        }
        if (const IRecordsByPosition::InsertColumn* column = columnOf[c]) {
            try {
                converted.bound = store.ColumnValue(*column, converted.present ? converted.stored : QString());
            } catch (const AppError&) {
                converted.bindable = false;
            }
        }
        // A text whose conversion failed is converted (and reported) again each time it comes.
        if (done && seen.size() < size_t(kCachedValues)) {
            converted.kept = true;
            const auto added = seen.emplace(std::string(text), std::move(converted)).first;
            if (firstTexts[c].size() < kFirstTexts)
                firstTexts[c].emplace_back(std::string_view(added->first), &added->second);
            return &added->second;
        }
        fresh[c] = std::move(converted);
        return &fresh[c];
    };

    // Each record's tables of values, a group of records at a time; a column no file column
    // fills keeps its empty value, the others are set for each record (left as they are when the
    // record's text is the one last set in that place of the group).
    std::vector<QVariantList> values(tables.size());
    struct Bind {
        size_t table;
        qsizetype index;
        size_t source;
    };
    std::vector<Bind> binds;
    for (size_t t = 0; t < tables.size(); ++t) {
        const qsizetype first = t > 0 ? 1 : 0;
        values[t].resize(qsizetype(tables[t].size()) + first);
        for (size_t k = 0; k < fills[t].size(); ++k) {
            values[t][first + qsizetype(k)] = fills[t][k].empty;
            if (fills[t][k].source != kNone)
                binds.push_back({ t, first + qsizetype(k), fills[t][k].source });
        }
    }
    const size_t groupSize = std::max<size_t>(store.RecordsPerGroup(), 1);
    std::vector<std::vector<QVariantList>> group(groupSize, values);
    std::vector<const Converted*> lastSet(groupSize * binds.size(), nullptr);
    size_t grouped = 0;
    // Gives the store the records of the group: false when it refused one (the rest stay out).
    // With `settle`, also waits for the records the store is still writing.
    auto flush = [&](bool settle) {
        if (grouped > 0) {
            const size_t waiting = inFlight + grouped;
            const size_t added = store.AddRecordsAhead(group, grouped, questionnaire);
            grouped = 0;
            inFlight = store.RecordsInFlight();
            mAdded += int64_t(added);
            if (added + inFlight != waiting)
                return false;
        }
        if (settle && inFlight > 0) {
            const size_t waiting = std::exchange(inFlight, 0);
            const size_t added = store.SettleRecords();
            mAdded += int64_t(added);
            return added == waiting;
        }
        return true;
    };

    StoreBatch batch(dataStore);
    // However the import ends, the records still being written are waited for (and counted)
    // before the batch ends.
    struct Settle {
        IRecordsByPosition& store;
        size_t& inFlight;
        int64_t& added;
        ~Settle()
        {
            try {
                if (inFlight > 0)
                    added += int64_t(store.SettleRecords());
            } catch (...) {
                Debug_Log(Rt::ErrInvalidCall, QString(), QStringLiteral("DBImport.AddFileSeperated"));
            }
        }
    } settleAtEnd { store, inFlight, mAdded };
    mCharactersRead += headerUnits;
    // A line with fewer fields than the header goes on in the next one, as the general way joins
    // them: each line's fields lose the white space at their ends, and four blanks stand for the
    // line break between two texts (the blanks at the ends of a field are dropped later anyway).
    // The white space measured as the decoded text's trimming sees it, in bytes.
    const auto spaceBytes = [&](std::string_view field, bool atStart) {
        const QString text = decode(field);
        qsizetype n = 0;
        while (n < text.size() && text.at(atStart ? n : text.size() - 1 - n).isSpace())
            ++n;
        const QString space = atStart ? text.left(n) : text.right(n);
        return size_t(utf8 ? space.toUtf8().size() : space.size());
    };
    // Each line of a carry is looked at once: its tabs are counted as it arrives, and the carry
    // is split only once it holds the header's fields.
    std::string carry;
    size_t carryTabs = 0;
    size_t lastPiece = 0; // where the carry's last line begins: its field ends before are trimmed
    std::vector<std::string_view> fields;
    fields.reserve(columns + 1);
    bool stopped = false;
    while (lines.next(line)) {
        mCharactersRead += units(line);
        std::string_view join = line;
        if (!carry.empty()) {
            const std::string_view rest = line.substr(spaceBytes(line.substr(0, line.find('\t')), true));
            carry.append(rest);
            carryTabs += size_t(std::count(rest.cbegin(), rest.cend(), '\t'));
            join = carry;
        }
        fields.clear();
        if (!carry.empty() && carryTabs + 1 < columns) {
            fields.resize(carryTabs + 1); // still short: its fields are not needed yet
        } else if (!join.empty()) {
            size_t start = 0;
            while (fields.size() <= columns) {
                const size_t tab = join.find('\t', start);
                if (tab == std::string_view::npos) {
                    fields.push_back(join.substr(start));
                    break;
                }
                fields.push_back(join.substr(start, tab - start));
                start = tab + 1;
            }
        }
        step(mCharactersRead);
        if (pollCancel()) {
            flush(true); // the records before the cancel, as the general way has added them
            stopped = true;
            break;
        }
        if (fields.size() == columns) {
            bool bindable = true;
            for (size_t c = 0; c < columns; ++c) {
                record[c] = targets[c] ? convert(c, fields[c]) : nullptr;
                if (record[c] && columnOf[c] && !record[c]->bindable)
                    bindable = false;
            }
            if (refusedBefore) {
                stopped = true;
                break;
            }
            bool added = false;
            if (bindable) {
                std::vector<QVariantList>& place = group[grouped];
                const Converted** last = lastSet.data() + grouped * binds.size();
                for (size_t b = 0; b < binds.size(); ++b) {
                    const Bind& bind = binds[b];
                    const Converted* entry = record[bind.source];
                    if (entry != last[b] || !entry->kept) {
                        place[bind.table][bind.index] = entry->bound;
                        last[b] = entry->kept ? entry : nullptr;
                    }
                }
                ++grouped;
                added = grouped < groupSize || flush(false);
            } else {
                // The store refuses a value of this record: it is given as a record table, so
                // the refusal is told as it always is (after the records before it).
                added = flush(true);
                if (added) {
                    FieldDictionary table(FieldDictionary::CompareMode::Text);
                    for (size_t c = 0; c < columns; ++c)
                        if (record[c] && record[c]->present)
                            table.Add(targets[c]->name, targets[c]->folded, record[c]->stored);
                    added = addRecord(table);
                }
            }
            carry.clear();
            if (!added) {
                stopped = true;
                break;
            }
        } else if (fields.size() < columns) {
            if (carry.empty()) {
                carry.assign(line);
                carryTabs = fields.empty() ? 0 : fields.size() - 1;
                lastPiece = 0;
            }
            const std::string_view piece = std::string_view(carry).substr(lastPiece);
            const size_t lastTab = piece.rfind('\t');
            const size_t lastField = lastPiece + (lastTab == std::string_view::npos ? 0 : lastTab + 1);
            carry.resize(carry.size() - spaceBytes(std::string_view(carry).substr(lastField), false));
            lastPiece = carry.size();
            carry.append("    ");
        } else {
            if (!flush(true)) {
                stopped = true;
                break;
            }
            mPrompter.message({ QStringLiteral("Mismatched Headers in ") + FileName, kImportTitle,
                PromptIcon::Information, PromptButtons::Ok });
            stopped = true;
            break;
        }
    }
    if (!stopped && flush(true))
        reportCarry(FileName, decode(carry));
    return true;
}

bool DBImport::AddFile3MA(const QString& Path)
{
    bool result = true;
    guarded(QStringLiteral("DBImport.AddFile3MA"), [&] {
        IDataConnection& store = storeOf(Survey);
        const QString text = ReadImportText(Path);
        Lines lines(text);
        StoreBatch batch(store);
        FieldDictionary record(FieldDictionary::CompareMode::Text);
        QString message;
        QString line;
        while (lines.next(line)) {
            mCharactersRead += line.size();
            message += line;
            message += QLatin1String("\r\n");
            if (line.contains(kEndMarker) || line.contains(kChar255)) {
                if (!AddMessage(message, record)) {
                    result = false;
                    return;
                }
                record = FieldDictionary(FieldDictionary::CompareMode::Text);
                message.clear();
                step(mCharactersRead);
                if (pollCancel())
                    return;
            }
        }
        if (!message.isEmpty() && !AddMessage(message, record))
            result = false;
    });
    return result;
}

bool DBImport::File_Is3MA(const QString& Path)
{
    return guarded(QStringLiteral("DBImport.File_Is3MA"), false, [&] {
        const QString text = ReadImportText(Path);
        Lines lines(text);
        QString line;
        while (lines.next(line))
            if (line.contains(kEndMarker) || line.contains(kChar255))
                return true;
        return false;
    });
}

bool DBImport::AddMessage(const QString& Text, FieldDictionary& RecordTable)
{
    return guarded(QStringLiteral("DBImport.AddMessage"), false, [&] {
        const qsizetype brackets = Text.count(u']');
        const qsizetype parens = Text.count(u')');
        const qsizetype equals = Text.count(u'=');
        if (brackets + parens > equals)
            AddTextSurvey(Text, RecordTable);
        else
            AddNameValuePair(Text, RecordTable);
        if (RecordTable.Count() == 0)
            return true;
        return addRecord(RecordTable);
    });
}

void DBImport::AddNameValuePair(const QString& Text, FieldDictionary& RecordTable)
{
    guarded(QStringLiteral("DBImport.AddNameValuePair"), [&] {
        QStringList lines = Text.split(QLatin1String("\r\n"));
        if (lines.size() == 1)
            lines = Text.split(u'\n');
        // A value goes on over the lines without "=" after it, four blanks standing for each
        // line break, and is converted and checked as the field's value once it is whole: a
        // continuation never slips past the check of a numeric field.
        QString current;
        QString value;
        const auto add = [&] {
            if (!current.isEmpty())
                AddToRecord(RecordTable, current, value);
            current.clear();
        };
        for (const QString& line : std::as_const(lines)) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0) {
                add();
                current = String_LTrimReplyMarkers(line.left(eq)).trimmed();
                value = line.mid(eq + 1).trimmed();
            } else if (line.contains(kEndMarker) || line.contains(kChar255)) {
                // The separator closing a message in an archive is no part of the last answer.
                continue;
            } else if (!line.isEmpty() && !current.isEmpty()) {
                value += kFourBlanks + line;
            }
        }
        add();
    });
}

void DBImport::AddTextSurvey(const QString& Text, FieldDictionary& RecordTable)
{
    guarded(QStringLiteral("DBImport.AddTextSurvey"), [&] {
        const QString separator = Text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QString text = markQuestionHeadings(Text, separator);
        text.remove(QLatin1String("\r\n"));
        text.remove(u'\n');
        const std::shared_ptr<Questionnaire>& questionnaire = Survey ? Survey->GetQuestionnaire() : nullptr;
        if (!questionnaire)
            throw AppError(91, QStringLiteral("The survey has no questionnaire."));
        const QStringList parts = text.split(QLatin1String("QUESTION-HEADING"));
        for (const QString& part : parts) {
            const qsizetype bar = part.indexOf(u'|');
            if (bar < 1)
                continue;
            std::shared_ptr<IQuestion> question = questionnaire->GetQuestion(part.left(bar));
            if (question)
                question->ParseTextEmail(part, RecordTable);
        }
    });
}

namespace {

// A number followed by " '" and a label ("4 'Often") is the number alone.
QString withoutLabel(const QString& value)
{
    const qsizetype mark = value.indexOf(QLatin1String(" '"));
    if (mark >= 0) {
        const QString number = value.left(mark).trimmed();
        if (Rt::isNumeric(number))
            return number;
    }
    return value;
}

} // namespace

bool DBImport::importTimeSubmitted()
{
    if (!mImportTimeSubmitted)
        mImportTimeSubmitted
            = appProperties()
                  .GetValue(QStringLiteral("Enterprise"), QStringLiteral("Import time_submitted"), QStringLiteral("NO"))
                  .toUpper()
            == QLatin1String("YES");
    return *mImportTimeSubmitted;
}

void DBImport::AddToRecord(FieldDictionary& RecordTable, QString& FieldName, const QString& Value)
{
    guarded(QStringLiteral("AddToRecord"), [&] {
        QString name = FieldName;
        name.replace(u'-', u'_');
        if (importTimeSubmitted() && name == QLatin1String("time_submitted")) {
            RecordTable.Add(name, withoutLabel(Value));
            return;
        }
        if (!name.startsWith(u'Q'))
            name.prepend(u'Q');
        FieldTarget& target = targetOf(name);
        addConverted(RecordTable, target, Value);
        if (target.question)
            FieldName = target.name;
    });
}

void DBImport::addConverted(FieldDictionary& RecordTable, FieldTarget& target, const QString& value)
{
    if (!target.question)
        return;
    RecordTable.Add(target.name, target.folded, convertedValue(target, value));
}

QString DBImport::convertedValue(FieldTarget& target, const QString& value)
{
    const QString plain = withoutLabel(value);
    const auto known = target.stored.constFind(plain);
    if (known != target.stored.constEnd())
        return *known;
    QString stored = target.question->FieldValue(target.name, plain);
    if (target.stored.size() < kCachedValues)
        target.stored.insert(plain, stored);
    return stored;
}

DBImport::FieldTarget* DBImport::columnTarget(const QString& name)
{
    try {
        QString field = name;
        field.replace(u'-', u'_');
        if (importTimeSubmitted() && field == QLatin1String("time_submitted"))
            return nullptr;
        if (!field.startsWith(u'Q'))
            field.prepend(u'Q');
        return &targetOf(field);
    } catch (const AppError&) {
        return nullptr; // AddToRecord reports it for every value, as it always does
    }
}

DBImport::FieldTarget& DBImport::targetOf(const QString& name)
{
    auto found = mTargets.find(name);
    if (found != mTargets.end())
        return found->second;
    FieldTarget target;
    target.name = name;
    const std::shared_ptr<Questionnaire>& questionnaire = Survey ? Survey->GetQuestionnaire() : nullptr;
    if (!questionnaire)
        throw AppError(91, QStringLiteral("The survey has no questionnaire."));
    target.question = questionnaire->GetQuestion(name);
    if (target.question && target.question->XMLType() == QLatin1String("matrix")) {
        auto* matrix = dynamic_cast<IMatrixQuestion*>(target.question.get());
        if (matrix)
            target.name = matrix->FieldName(name);
    }
    target.folded = target.name.toCaseFolded();
    return mTargets.emplace(name, std::move(target)).first->second;
}

bool DBImport::addRecord(FieldDictionary& RecordTable)
{
    IDataConnection& store = storeOf(Survey);
    const std::shared_ptr<Questionnaire>& questionnaire = Survey->GetQuestionnaire();
    const bool added = store.AddRecord(RecordTable, QString(), questionnaire.get());
    if (added)
        ++mAdded;
    return added;
}

bool DBImport::pollCancel()
{
    if (!mCancelled && mProgress && mProgress->cancelled())
        mCancelled = true;
    return mCancelled;
}

void DBImport::step(int64_t charactersRead)
{
    if (mProgress)
        mProgress->step(charactersRead, mTotalSize);
}
