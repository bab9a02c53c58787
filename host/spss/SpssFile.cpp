#include "host/spss/SpssFile.h"
#include "host/SaveFile.h"

#include "host/LibraryOnFirstUse.h"

#include <QDate>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <readstat.h>
#include <string>
#include <unordered_map>
#include <vector>

// The functions of ReadStat the files are written with. The library is loaded when the first file
// is opened, not at start: most runs never write one.
#define QUORVEX_READSTAT_FUNCTIONS(X)                                                                                  \
    X(readstat_writer_init)                                                                                            \
    X(readstat_writer_free)                                                                                            \
    X(readstat_set_data_writer)                                                                                        \
    X(readstat_writer_set_compression)                                                                                 \
    X(readstat_add_variable)                                                                                           \
    X(readstat_variable_set_label)                                                                                     \
    X(readstat_variable_set_format)                                                                                    \
    X(readstat_variable_add_missing_double_value)                                                                      \
    X(readstat_variable_add_missing_double_range)                                                                      \
    X(readstat_add_label_set)                                                                                          \
    X(readstat_label_double_value)                                                                                     \
    X(readstat_variable_set_label_set)                                                                                 \
    X(readstat_begin_writing_sav)                                                                                      \
    X(readstat_begin_row)                                                                                              \
    X(readstat_insert_missing_value)                                                                                   \
    X(readstat_insert_double_value)                                                                                    \
    X(readstat_insert_string_value)                                                                                    \
    X(readstat_end_row)

namespace {

struct ReadStatFunctions {
#define QUORVEX_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVEX_READSTAT_FUNCTIONS(QUORVEX_MEMBER)
#undef QUORVEX_MEMBER
};

void fillReadStat(ReadStatFunctions& table, LibraryResolver& from)
{
#define QUORVEX_TAKE(name) from.take(table.name, #name);
    QUORVEX_READSTAT_FUNCTIONS(QUORVEX_TAKE)
#undef QUORVEX_TAKE
}

LibraryOnFirstUse<ReadStatFunctions>& readStatLibrary()
{
    static LibraryOnFirstUse<ReadStatFunctions> library(
        QStringLiteral("readstat"), 1, QStringLiteral("SPSS library"), fillReadStat);
    return library;
}

// Why the last open found the library missing. Like the rest of this layer, used from one thread.
QString gLibraryError;

// ReadStat's functions, the library loaded on first use; null when it cannot be loaded or lacks
// one of them (gLibraryError then says which). A failed load is tried again next time.
const ReadStatFunctions* readStat()
{
    LibraryFailure failure;
    const ReadStatFunctions* table = readStatLibrary().tryFunctions(failure);
    if (table)
        gLibraryError.clear();
    else if (failure.function.isEmpty())
        gLibraryError = QLatin1String("SPSS files cannot be written: the library ") + failure.fileName
            + QLatin1String(" cannot be loaded (") + failure.reason
            + QLatin1String("). Install the package that provides it (libreadstat).");
    else
        gLibraryError = QLatin1String("SPSS files cannot be written: the library ") + failure.fileName
            + QLatin1String(" has no function ") + failure.function + QLatin1String(". Install version ")
            + QString::number(readStatLibrary().library().second) + QLatin1String(" of libreadstat.");
    return table;
}

constexpr int kMaxNameBytes = 64;
constexpr int kMaxStringBytes = 255;
constexpr int kMaxLabelBytes = 255;
constexpr int kMaxValueLabelBytes = 120;

// The text as UTF-8, cut to at most `limit` bytes without splitting a character.
QByteArray utf8Cut(const QString& text, int limit)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > limit) {
        qsizetype n = limit;
        while (n > 0 && (uchar(bytes.at(n)) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    return bytes;
}

bool isReservedWord(const QString& name)
{
    static const QStringList words = { QStringLiteral("ALL"), QStringLiteral("AND"), QStringLiteral("BY"),
        QStringLiteral("EQ"), QStringLiteral("GE"), QStringLiteral("GT"), QStringLiteral("LE"), QStringLiteral("LT"),
        QStringLiteral("NE"), QStringLiteral("NOT"), QStringLiteral("OR"), QStringLiteral("TO"),
        QStringLiteral("WITH") };
    return words.contains(name.toUpper());
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || name.toUtf8().size() > kMaxNameBytes || isReservedWord(name))
        return false;
    const QChar first = name.at(0);
    if (!(first.isLetter() || first == u'@'))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'@' || c == u'#' || c == u'$'))
            return false;
    }
    return !name.endsWith(u'.');
}

struct Variable {
    QByteArray name;
    QString definedName; // as spssSetVarName received it
    bool numeric = true;
    int width = 0; // bytes of a string variable
    QByteArray label;
    QByteArray format; // empty: the writer's default
    int missingFormat = 0;
    double missing[3] = { 0, 0, 0 };
    std::vector<std::pair<double, QByteArray>> valueLabels;
    int slot = 0; // position among the numeric or among the string variables
};

// One open file: its dictionary, the ReadStat writer that cases stream through once the
// dictionary is committed, and the case being filled.
struct SpssWriter {
    explicit SpssWriter(const ReadStatFunctions& functions)
        : rs(functions)
    {
    }

    const ReadStatFunctions& rs; // the library, loaded before the file was opened
    QSaveFile file;
    std::vector<Variable> vars;
    QHash<QString, int> exactNames; // name as defined -> index in vars
    QHash<QString, int> byName; // case-folded name -> index in vars
    int numericCount = 0;
    int stringCount = 0;
    bool committed = false;
    int32_t replaced = 0;

    // From the commit on: the writer, its variables in dictionary order, and whether a write
    // has failed (then nothing more is written and the file is not kept).
    struct FreeWriter {
        const ReadStatFunctions* rs;
        void operator()(readstat_writer_t* writer) const { rs->readstat_writer_free(writer); }
    };
    std::unique_ptr<readstat_writer_t, FreeWriter> writer { nullptr, FreeWriter { &rs } };
    std::vector<readstat_variable_t*> rsVars;
    bool failed = false;
    bool rowBegun = false; // the writer's row for the next case is begun
    long caseCount = 0;

    // What went into the file: its size, its first bytes (the file header, whose case count is
    // set at close) and, while the dictionary is written, its last bytes (the number-of-cases
    // record before the dictionary's end, set at close as well).
    qint64 written = 0;
    QByteArray head;
    QByteArray tail;
    bool capturing = false;
    qint64 casesRecordAt = -1; // where the number-of-cases record keeps its count; -1: none

    // The case being filled; the strings keep their capacity from case to case.
    std::vector<double> currentNumbers;
    std::vector<std::string> currentStrings;

    // The record loop asks for the same names, held in the same strings, for every case: once
    // the dictionary is committed, this table remembers where such a text lives and which
    // variable it named, so a repeated name is found without hashing it. A hit counts only when
    // the text still equals the variable's name as defined, so a string freed and reused for
    // another text just misses. Open addressing over a few slots, four slots per variable.
    struct NameHit {
        const QChar* text = nullptr;
        qsizetype size = 0;
        int index = -1;
    };
    static constexpr size_t kHitProbes = 8;
    mutable std::vector<NameHit> nameHits; // a power of two in size; empty before the commit
    int hitShift = 64;

    void startNameHits()
    {
        int bits = 4;
        while ((size_t(1) << bits) < vars.size() * 4)
            ++bits;
        nameHits.assign(size_t(1) << bits, NameHit {});
        hitShift = 64 - bits;
    }

    int find(const QString& name) const
    {
        const QChar* text = name.constData();
        NameHit* free = nullptr;
        size_t slot = 0;
        if (!nameHits.empty()) {
            slot = size_t((quint64(quintptr(text)) * 0x9E3779B97F4A7C15ull) >> hitShift);
            for (size_t probe = 0; probe < kHitProbes; ++probe) {
                NameHit& hit = nameHits[(slot + probe) & (nameHits.size() - 1)];
                if (hit.text == text) {
                    if (hit.size == name.size()
                        && QStringView(vars[size_t(hit.index)].definedName) == QStringView(name))
                        return hit.index;
                    free = &hit; // the same place holding another text now
                    break;
                }
                if (!hit.text) {
                    free = &hit;
                    break;
                }
            }
        }
        const auto exact = exactNames.constFind(name);
        if (exact == exactNames.cend())
            return byName.value(name.toCaseFolded(), -1);
        if (!nameHits.empty() && !name.isEmpty())
            *(free ? free : &nameHits[slot]) = { text, name.size(), *exact };
        return *exact;
    }
};

std::unordered_map<int32_t, std::unique_ptr<SpssWriter>>& openFiles()
{
    static std::unordered_map<int32_t, std::unique_ptr<SpssWriter>> files;
    return files;
}

int32_t gNextHandle = 1;

// The file of the last call: a record loop makes all its calls on one handle. Cleared when a
// file closes.
int32_t gLastHandle = 0;
SpssWriter* gLastWriter = nullptr;

SpssWriter* writerOf(int32_t handle)
{
    if (handle == gLastHandle && gLastWriter)
        return gLastWriter;
    auto& files = openFiles();
    const auto it = files.find(handle);
    if (it == files.end())
        return nullptr;
    gLastHandle = handle;
    gLastWriter = it->second.get();
    return gLastWriter;
}

void forgetLastWriter()
{
    gLastHandle = 0;
    gLastWriter = nullptr;
}

// Sets `out` to `text` as UTF-8, cut to at most `limit` bytes without splitting a character,
// with any NUL made a blank (a NUL would end the text early in the file writer). Encoded here
// and copied into the string's kept capacity, as the record loop sets every text value through
// it; a text with a lone surrogate takes Qt's conversion.
void assignUtf8Cut(std::string& out, QStringView text, int limit)
{
    char bytes[kMaxStringBytes];
    const qsizetype room = std::min(limit, kMaxStringBytes);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()) {
                QByteArray converted = utf8Cut(text.toString(), limit);
                converted.replace('\0', ' ');
                out.assign(converted.constData(), size_t(converted.size()));
                return;
            }
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        }
        const qsizetype need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (n + need > room)
            break;
        switch (need) {
        case 1:
            bytes[n++] = c == 0 ? ' ' : char(c);
            break;
        case 2:
            bytes[n++] = char(0xC0 | (c >> 6));
            bytes[n++] = char(0x80 | (c & 0x3F));
            break;
        case 3:
            bytes[n++] = char(0xE0 | (c >> 12));
            bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (c & 0x3F));
            break;
        default:
            bytes[n++] = char(0xF0 | (c >> 18));
            bytes[n++] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (c & 0x3F));
            break;
        }
    }
    out.assign(bytes, size_t(n));
}

// The variable of a handle that spssGetVarHandle gave.
const Variable* variableOf(SpssWriter& w, double varHandle)
{
    if (!(varHandle >= 0) || varHandle >= double(w.vars.size()) || varHandle != std::floor(varHandle))
        return nullptr;
    return &w.vars[size_t(varHandle)];
}

constexpr qint64 kHeaderBytes = 176; // the file header record
constexpr qint64 kHeaderCasesAt = 80; // its case count, a 32-bit number
constexpr int kTailBytes = 64;

// ReadStat's output goes into the temporary file; a failed write stops the file for good.
ssize_t writeBytes(const void* data, size_t len, void* ctx)
{
    auto* w = static_cast<SpssWriter*>(ctx);
    if (w->failed || w->file.write(static_cast<const char*>(data), qint64(len)) != qint64(len)) {
        w->failed = true;
        return 0; // fewer bytes than asked: ReadStat reports the write as failed
    }
    if (w->head.size() < kHeaderBytes)
        w->head.append(
            static_cast<const char*>(data), qsizetype(std::min<qint64>(kHeaderBytes - w->head.size(), qint64(len))));
    if (w->capturing) {
        w->tail.append(static_cast<const char*>(data), qsizetype(len));
        if (w->tail.size() > kTailBytes)
            w->tail.remove(0, w->tail.size() - kTailBytes);
    }
    w->written += qint64(len);
    return ssize_t(len);
}

template <typename T> T readAt(const QByteArray& bytes, qsizetype at)
{
    T value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

// Hands the dictionary to ReadStat and writes it, with no cases counted yet: the file is
// written as the cases come, so their number is set in the file at close (spssCloseWrite). Its
// two places are found and checked here: the file header's count, and the number-of-cases
// record that ends the dictionary, just before the dictionary's closing record. False when
// writing fails or the file does not have the form the close relies on.
bool startWriting(SpssWriter& w)
{
    w.writer.reset(w.rs.readstat_writer_init());
    if (!w.writer)
        return false;
    readstat_writer_t* writer = w.writer.get();
    w.rs.readstat_set_data_writer(writer, writeBytes);
    w.rs.readstat_writer_set_compression(writer, READSTAT_COMPRESS_ROWS);

    w.rsVars.reserve(w.vars.size());
    int labelSets = 0;
    for (const Variable& v : w.vars) {
        readstat_variable_t* rv = w.rs.readstat_add_variable(writer, v.name.constData(),
            v.numeric ? READSTAT_TYPE_DOUBLE : READSTAT_TYPE_STRING, v.numeric ? 0 : size_t(v.width));
        if (!rv)
            return false;
        if (!v.label.isEmpty())
            w.rs.readstat_variable_set_label(rv, v.label.constData());
        if (!v.format.isEmpty())
            w.rs.readstat_variable_set_format(rv, v.format.constData());
        if (v.missingFormat > 0) {
            for (int i = 0; i < v.missingFormat; ++i)
                w.rs.readstat_variable_add_missing_double_value(rv, v.missing[i]);
        } else if (v.missingFormat < 0) {
            w.rs.readstat_variable_add_missing_double_range(rv, v.missing[0], v.missing[1]);
            if (v.missingFormat == -3)
                w.rs.readstat_variable_add_missing_double_value(rv, v.missing[2]);
        }
        if (!v.valueLabels.empty()) {
            const QByteArray setName = "labels" + QByteArray::number(labelSets++);
            readstat_label_set_t* set = w.rs.readstat_add_label_set(writer, READSTAT_TYPE_DOUBLE, setName.constData());
            for (const auto& [value, text] : v.valueLabels)
                w.rs.readstat_label_double_value(set, value, text.constData());
            w.rs.readstat_variable_set_label_set(rv, set);
        }
        w.rsVars.push_back(rv);
    }

    if (w.rs.readstat_begin_writing_sav(writer, &w, 0) != READSTAT_OK)
        return false;
    // The first row begun writes the dictionary (row compression keeps no state between rows
    // and has nothing to write after the last one).
    w.capturing = true;
    const readstat_error_t rc = w.rs.readstat_begin_row(writer);
    w.capturing = false;
    if (rc != READSTAT_OK || w.failed)
        return false;
    w.rowBegun = true;

    if (w.head.size() < kHeaderBytes || !w.head.startsWith("$FL2") || readAt<int32_t>(w.head, 64) != 2
        || readAt<int32_t>(w.head, kHeaderCasesAt) != 0)
        return false;
    const qsizetype t = w.tail.size();
    if (t < 8 || readAt<int32_t>(w.tail, t - 8) != 999 || readAt<int32_t>(w.tail, t - 4) != 0)
        return false;
    // The number-of-cases record: type 7, subtype 16, two 8-byte numbers (1, then the count).
    if (t >= 40 && readAt<int32_t>(w.tail, t - 40) == 7 && readAt<int32_t>(w.tail, t - 36) == 16
        && readAt<int32_t>(w.tail, t - 32) == 8 && readAt<int32_t>(w.tail, t - 28) == 2
        && readAt<uint64_t>(w.tail, t - 24) == 1 && readAt<uint64_t>(w.tail, t - 16) == 0)
        w.casesRecordAt = w.written - 16;
    w.tail.clear();
    return true;
}

// Writes the case being filled as the file's next case.
bool writeCase(SpssWriter& w)
{
    readstat_writer_t* writer = w.writer.get();
    if (!w.rowBegun && w.rs.readstat_begin_row(writer) != READSTAT_OK)
        return false;
    w.rowBegun = false;
    for (size_t i = 0; i < w.vars.size(); ++i) {
        const Variable& v = w.vars[i];
        readstat_error_t rc;
        if (v.numeric) {
            const double x = w.currentNumbers[size_t(v.slot)];
            rc = std::isnan(x) ? w.rs.readstat_insert_missing_value(writer, w.rsVars[i])
                               : w.rs.readstat_insert_double_value(writer, w.rsVars[i], x);
        } else {
            rc = w.rs.readstat_insert_string_value(writer, w.rsVars[i], w.currentStrings[size_t(v.slot)].c_str());
        }
        if (rc != READSTAT_OK)
            return false;
    }
    return w.rs.readstat_end_row(writer) == READSTAT_OK && !w.failed;
}

// Sets the number of cases in the file header and the number-of-cases record, and renames the
// finished file over the target.
bool finishFile(SpssWriter& w)
{
    if (w.failed)
        return false;
    const int32_t headerCount = w.caseCount <= std::numeric_limits<int32_t>::max() ? int32_t(w.caseCount) : -1;
    const uint64_t recordCount = uint64_t(w.caseCount);
    if (!w.file.seek(kHeaderCasesAt)
        || w.file.write(reinterpret_cast<const char*>(&headerCount), sizeof headerCount) != sizeof headerCount)
        return false;
    if (w.casesRecordAt >= 0
        && (!w.file.seek(w.casesRecordAt)
            || w.file.write(reinterpret_cast<const char*>(&recordCount), sizeof recordCount) != sizeof recordCount))
        return false;
    return commitWhole(w.file);
}

// A definition call on a variable: the writer, the variable, or a code.
template <typename F> int defineVariable(int32_t handle, const QString& varName, F&& f)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    if (w->committed)
        return SpssHeaderCommitted;
    const int i = w->find(varName);
    if (i < 0)
        return SpssVarNotFound;
    return f(w->vars[size_t(i)]);
}

// Ends the dictionary and writes it; the case being filled starts with every value missing.
bool commitDictionary(SpssWriter& w)
{
    w.committed = true;
    w.startNameHits();
    w.currentNumbers.assign(size_t(w.numericCount), std::numeric_limits<double>::quiet_NaN());
    w.currentStrings.assign(size_t(w.stringCount), std::string());
    if (!startWriting(w))
        w.failed = true;
    return !w.failed;
}

} // namespace

int spssOpenWrite(const QString& fileName, int32_t& handle)
{
    // The library first: when it is missing, no file is made.
    const ReadStatFunctions* rs = readStat();
    if (!rs)
        return SpssLibraryMissing;
    auto w = std::make_unique<SpssWriter>(*rs);
    w->file.setFileName(fileName);
    if (fileName.isEmpty() || !w->file.open(QIODevice::WriteOnly))
        return SpssOpenFailed;
    handle = gNextHandle++;
    openFiles().emplace(handle, std::move(w));
    return SpssOk;
}

int spssSetVarName(int32_t handle, const QString& varName, int varType)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    if (w->committed)
        return SpssHeaderCommitted;
    if (varType < 0 || varType > kMaxStringBytes)
        return SpssInvalidType;
    if (!isValidName(varName))
        return SpssInvalidName;
    if (w->find(varName) >= 0)
        return SpssDuplicateName;
    Variable v;
    v.name = varName.toUtf8();
    v.definedName = varName;
    v.numeric = varType == 0;
    v.width = varType;
    v.slot = v.numeric ? w->numericCount++ : w->stringCount++;
    w->exactNames.insert(varName, int(w->vars.size()));
    w->byName.insert(varName.toCaseFolded(), int(w->vars.size()));
    w->vars.push_back(std::move(v));
    return SpssOk;
}

int spssSetVarLabel(int32_t handle, const QString& varName, const QString& varLabel)
{
    return defineVariable(handle, varName, [&](Variable& v) {
        v.label = utf8Cut(varLabel, kMaxLabelBytes);
        return int(SpssOk);
    });
}

int spssSetVarPrintFormat(int32_t handle, const QString& varName, int printType, int printDec, int printWid)
{
    return defineVariable(handle, varName, [&](Variable& v) {
        if (!v.numeric)
            return int(SpssNumericExpected);
        if (printType == SpssFormatDateTime) {
            // Day, month, year and time of day need 17 characters; seconds fractions take the
            // decimals after a point of their own.
            if (printWid < 17 || printWid > 40 || printDec < 0 || printDec > 6
                || (printDec > 0 && printWid < 21 + printDec))
                return int(SpssInvalidFormat);
            v.format = QByteArray("DATETIME") + QByteArray::number(printWid);
            if (printDec > 0)
                v.format += '.' + QByteArray::number(printDec);
            return int(SpssOk);
        }
        const char* letters = printType == SpssFormatF ? "F"
            : printType == SpssFormatComma             ? "COMMA"
            : printType == SpssFormatDollar            ? "DOLLAR"
                                                       : nullptr;
        if (!letters || printWid < 1 || printWid > 40 || printDec < 0 || printDec > 16 || printDec >= printWid)
            return int(SpssInvalidFormat);
        v.format = QByteArray(letters) + QByteArray::number(printWid) + '.' + QByteArray::number(printDec);
        return int(SpssOk);
    });
}

int spssSetVarNMissingValues(int32_t handle, const QString& varName, int missingFormat, double v1, double v2, double v3)
{
    return defineVariable(handle, varName, [&](Variable& v) {
        if (!v.numeric)
            return int(SpssNumericExpected);
        if (missingFormat > 3 || missingFormat < -3 || missingFormat == -1)
            return int(SpssInvalidMissing);
        if (missingFormat < 0 && v1 > v2)
            return int(SpssInvalidMissing);
        v.missingFormat = missingFormat;
        v.missing[0] = v1;
        v.missing[1] = v2;
        v.missing[2] = v3;
        return int(SpssOk);
    });
}

int spssSetVarNValueLabel(int32_t handle, const QString& varName, double value, const QString& label)
{
    return defineVariable(handle, varName, [&](Variable& v) {
        if (!v.numeric)
            return int(SpssNumericExpected);
        const QByteArray text = utf8Cut(label, kMaxValueLabelBytes);
        for (auto& entry : v.valueLabels) {
            if (entry.first == value) {
                entry.second = text;
                return int(SpssOk);
            }
        }
        v.valueLabels.emplace_back(value, text);
        return int(SpssOk);
    });
}

int spssGetVarHandle(int32_t handle, const QString& varName, double& varHandle)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    const int i = w->find(varName);
    if (i < 0)
        return SpssVarNotFound;
    varHandle = double(i);
    return SpssOk;
}

int spssCommitHeader(int32_t handle)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    if (w->committed)
        return SpssHeaderCommitted;
    if (w->vars.empty())
        return SpssNoVariables;
    return commitDictionary(*w) ? SpssOk : SpssWriteFailed;
}

int spssSetValueNumeric(int32_t handle, double varHandle, double value)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    if (!w->committed)
        return SpssHeaderNotCommitted;
    const Variable* v = variableOf(*w, varHandle);
    if (!v)
        return SpssVarNotFound;
    if (!v->numeric)
        return SpssNumericExpected;
    // A value that is no number is stored as system-missing, the file's only form for it.
    w->currentNumbers[size_t(v->slot)] = std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
    return SpssOk;
}

int spssSetValueChar(int32_t handle, double varHandle, const QString& value)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    if (!w->committed)
        return SpssHeaderNotCommitted;
    const Variable* v = variableOf(*w, varHandle);
    if (!v)
        return SpssVarNotFound;
    if (v->numeric)
        return SpssStringExpected;
    assignUtf8Cut(w->currentStrings[size_t(v->slot)], value, v->width);
    return SpssOk;
}

int spssCommitCaseRecord(int32_t handle)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    if (!w->committed)
        return SpssHeaderNotCommitted;
    if (w->failed)
        return SpssWriteFailed;
    const bool ok = writeCase(*w);
    std::fill(w->currentNumbers.begin(), w->currentNumbers.end(), std::numeric_limits<double>::quiet_NaN());
    for (std::string& text : w->currentStrings)
        text.clear();
    if (!ok) {
        w->failed = true;
        return SpssWriteFailed;
    }
    ++w->caseCount;
    return SpssOk;
}

int spssCloseWrite(int32_t handle)
{
    auto& files = openFiles();
    const auto it = files.find(handle);
    if (it == files.end())
        return SpssInvalidHandle;
    std::unique_ptr<SpssWriter> w = std::move(it->second);
    files.erase(it);
    forgetLastWriter();
    // A dictionary never committed is committed here, so that the file still opens; a file
    // without variables is not written.
    if (w->vars.empty()) {
        w->file.cancelWriting();
        return SpssNoVariables;
    }
    if ((!w->committed && !commitDictionary(*w)) || !finishFile(*w)) {
        w->file.cancelWriting();
        return SpssWriteFailed;
    }
    return SpssOk;
}

int spssDiscardWrite(int32_t handle)
{
    auto& files = openFiles();
    const auto it = files.find(handle);
    if (it == files.end())
        return SpssInvalidHandle;
    it->second->file.cancelWriting();
    files.erase(it);
    forgetLastWriter();
    return SpssOk;
}

int spssNoteReplacedValue(int32_t handle)
{
    SpssWriter* w = writerOf(handle);
    if (!w)
        return SpssInvalidHandle;
    ++w->replaced;
    return SpssOk;
}

int32_t spssReplacedValues(int32_t handle)
{
    const SpssWriter* w = writerOf(handle);
    return w ? w->replaced : 0;
}

QString spssLibraryError()
{
    return gLibraryError;
}

std::pair<QString, int> spssSetLibrary(const QString& name, int version)
{
    const std::pair<QString, int> before = readStatLibrary().library();
    readStatLibrary().setLibrary(name, version);
    return before;
}

int spssConvertDate(int day, int month, int year, double& date)
{
    date = 0;
    const QDate d(year, month, day);
    static const QDate origin(1582, 10, 14);
    if (!d.isValid() || d < origin)
        return int(SpssInvalidDate);
    date = double(origin.daysTo(d)) * 86400.0;
    return int(SpssOk);
}

int spssConvertTime(int day, int hour, int minute, double second, double& time)
{
    time = 0;
    if (!std::isfinite(second))
        return int(SpssInvalidTime);
    time = double(day) * 86400.0 + double(hour) * 3600.0 + double(minute) * 60.0 + second;
    return int(SpssOk);
}
