#include "files/XlsComputedCells.h"

#include "files/WorkbookReader.h"
#include "host/Win1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// A fault of the file: what is wrong with it, in words for the user.
struct Fault {
    QString what;
};

[[noreturn]] void fail(const char* what)
{
    throw Fault { QString::fromLatin1(what) };
}

quint16 u16(const char* p)
{
    const auto* b = reinterpret_cast<const uchar*>(p);
    return quint16(b[0] | (b[1] << 8));
}

quint32 u32(const char* p)
{
    const auto* b = reinterpret_cast<const uchar*>(p);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

// ---------------------------------------------------------------------------------------------
// The compound file

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr int kHeaderDifatEntries = 109;
constexpr qint64 kMiniStreamCutoff = 4096;
constexpr int kMiniSectorSize = 64;
constexpr int kDirectoryEntrySize = 128;

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file)
        : mFile(file)
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (mFile.size() < 512 || std::memcmp(mFile.constData(), signature, 8) != 0)
            fail("it is no compound file or its header is cut short");
        const char* header = mFile.constData();
        const int sectorShift = u16(header + 30);
        if ((sectorShift != 9 && sectorShift != 12) || u16(header + 32) != 6)
            fail("its compound file header names a sector size that does not exist");
        mSectorSize = 1 << sectorShift;
        // Sector n begins at (n + 1) sector sizes; the last one may be cut short by the writer.
        mSectorCount = mFile.size() <= mSectorSize ? 0 : (mFile.size() - 1) / mSectorSize;
        readFat(header);
        mDirectory = readChain(u32(header + 48), -1);
        mMiniFatStart = u32(header + 60);
    }

    // The bytes of the stream of that name in the root storage (the first name found, compared
    // without case); nothing when there is none.
    std::optional<QByteArray> stream(const QStringList& names) const
    {
        const qsizetype entries = mDirectory.size() / kDirectoryEntrySize;
        if (entries < 1 || entry(0)[66] != 5)
            fail("its compound file directory has no root");
        // The root's children form a tree through their left and right links; each entry is
        // visited once, so a tree that loops ends.
        std::vector<bool> seen(size_t(entries), false);
        std::vector<quint32> pending { u32(entry(0) + 76) };
        std::vector<quint32> found(size_t(names.size()), kNoEntry);
        while (!pending.empty()) {
            const quint32 index = pending.back();
            pending.pop_back();
            if (index == kNoEntry)
                continue;
            if (index >= quint64(entries) || seen[index])
                fail("its compound file directory links to entries that do not exist or loop");
            seen[index] = true;
            const char* e = entry(index);
            pending.push_back(u32(e + 68));
            pending.push_back(u32(e + 72));
            const int nameBytes = u16(e + 64);
            if (e[66] != 2 || nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
                continue;
            QString name;
            for (int i = 0; i + 2 < nameBytes; i += 2)
                name.append(QChar(char16_t(u16(e + i))));
            for (qsizetype i = 0; i < names.size(); ++i)
                if (found[size_t(i)] == kNoEntry && name.compare(names.at(i), Qt::CaseInsensitive) == 0)
                    found[size_t(i)] = index;
        }
        for (const quint32 index : found)
            if (index != kNoEntry)
                return readStream(index);
        return std::nullopt;
    }

private:
    const char* entry(quint32 index) const { return mDirectory.constData() + qsizetype(index) * kDirectoryEntrySize; }

    qint64 streamSize(const char* e) const
    {
        // Files of 512-byte sectors keep only the lower half of the size.
        return mSectorSize == 512 ? qint64(u32(e + 120)) : qint64(u32(e + 120)) | (qint64(u32(e + 124)) << 32);
    }

    QByteArray readStream(quint32 index) const
    {
        const char* e = entry(index);
        const qint64 size = streamSize(e);
        if (size >= kMiniStreamCutoff)
            return readChain(u32(e + 116), size);
        // A small stream lives in the mini stream, itself a stream of the root, in sectors of 64
        // bytes chained through the mini FAT.
        const char* root = entry(0);
        const QByteArray ministream = readChain(u32(root + 116), streamSize(root));
        const QByteArray miniFatBytes = mMiniFatStart == kEndOfChain ? QByteArray() : readChain(mMiniFatStart, -1);
        const qint64 miniSectors = ministream.size() / kMiniSectorSize;
        const qint64 needed = (size + kMiniSectorSize - 1) / kMiniSectorSize;
        if (needed > miniSectors)
            fail("a stream is larger than the mini stream that holds it");
        std::vector<bool> seen(size_t(miniSectors), false);
        QByteArray bytes;
        bytes.reserve(qsizetype(needed * kMiniSectorSize));
        quint32 sector = u32(e + 116);
        for (qint64 i = 0; i < needed; ++i) {
            if (sector >= miniSectors || seen[sector])
                fail("a chain of mini sectors runs outside the mini stream or loops");
            seen[sector] = true;
            bytes.append(ministream.constData() + qsizetype(sector) * kMiniSectorSize, kMiniSectorSize);
            if (qsizetype(sector) * 4 + 4 > miniFatBytes.size())
                fail("a chain of mini sectors runs outside the mini FAT");
            sector = u32(miniFatBytes.constData() + qsizetype(sector) * 4);
        }
        bytes.truncate(qsizetype(size));
        return bytes;
    }

    void readFat(const char* header)
    {
        const quint32 fatSectors = u32(header + 44);
        if (fatSectors > quint64(mSectorCount))
            fail("its compound file header claims more FAT sectors than the file holds");
        // The FAT's sectors: the first 109 listed in the header, the others in the DIFAT
        // sectors, chained through their last entry.
        std::vector<quint32> where;
        where.reserve(fatSectors);
        for (int i = 0; i < kHeaderDifatEntries && where.size() < fatSectors; ++i)
            where.push_back(u32(header + 76 + 4 * i));
        const int perDifatSector = mSectorSize / 4 - 1;
        quint32 difat = u32(header + 68);
        std::vector<bool> seen(size_t(mSectorCount), false);
        while (where.size() < fatSectors) {
            if (difat >= quint64(mSectorCount) || seen[difat])
                fail("its chain of DIFAT sectors runs outside the file or loops");
            seen[difat] = true;
            const char* sector = sectorData(difat);
            for (int i = 0; i < perDifatSector && where.size() < fatSectors; ++i)
                where.push_back(u32(sector + 4 * i));
            difat = u32(sector + 4 * perDifatSector);
        }
        mFat.reserve(where.size() * size_t(mSectorSize / 4));
        for (const quint32 sector : where) {
            if (sector >= quint64(mSectorCount))
                fail("a FAT sector lies outside the file");
            const char* data = sectorData(sector);
            for (int i = 0; i < mSectorSize / 4; ++i)
                mFat.push_back(u32(data + 4 * i));
        }
    }

    // A whole sector within the file; one cut short at the file's end counts as missing.
    const char* sectorData(quint32 sector) const
    {
        const qint64 offset = (qint64(sector) + 1) * mSectorSize;
        if (offset + mSectorSize > mFile.size())
            fail("a sector lies past the end of the file");
        return mFile.constData() + offset;
    }

    // The bytes of the chain from `start`: `size` of them, or with size -1 the whole chain.
    QByteArray readChain(quint32 start, qint64 size) const
    {
        if (size > qint64(mSectorCount) * mSectorSize)
            fail("a stream is larger than the file");
        QByteArray bytes;
        if (size > 0)
            bytes.reserve(qsizetype(size));
        std::vector<bool> seen(size_t(mSectorCount), false);
        quint32 sector = start;
        while (size < 0 ? sector != kEndOfChain : bytes.size() < size) {
            if (sector >= quint64(mSectorCount) || sector >= mFat.size() || seen[sector])
                fail("a chain of sectors runs outside the file or loops");
            seen[sector] = true;
            const qint64 offset = (qint64(sector) + 1) * mSectorSize;
            const qint64 take = std::min<qint64>(mSectorSize, mFile.size() - offset);
            bytes.append(mFile.constData() + offset, qsizetype(take));
            sector = mFat[sector];
        }
        if (size >= 0)
            bytes.truncate(qsizetype(size));
        return bytes;
    }

    const QByteArray& mFile;
    int mSectorSize = 512;
    qint64 mSectorCount = 0;
    std::vector<quint32> mFat;
    QByteArray mDirectory;
    quint32 mMiniFatStart = kEndOfChain;
};

// ---------------------------------------------------------------------------------------------
// The workbook stream

constexpr quint16 kFormula = 0x0006;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kString = 0x0207;
constexpr quint16 kBof = 0x0809;

struct Record {
    quint16 type = 0;
    const char* body = nullptr;
    int size = 0;
};

// The records of a workbook stream from a position on.
class Records {
public:
    Records(const QByteArray& stream, qint64 from)
        : mStream(stream)
        , mAt(from)
    {
    }
    // The next record; false at the end of the stream.
    bool next(Record& record)
    {
        if (mAt >= mStream.size())
            return false;
        if (mAt + 4 > mStream.size())
            fail("a record of the workbook stream is cut short");
        const char* head = mStream.constData() + mAt;
        record.type = u16(head);
        record.size = u16(head + 2);
        if (mAt + 4 + record.size > mStream.size())
            fail("a record of the workbook stream is cut short");
        record.body = head + 4;
        mAt += 4 + record.size;
        return true;
    }
    qint64 at() const { return mAt; }

private:
    const QByteArray& mStream;
    qint64 mAt;
};

QString errorText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QString(); // no error Excel knows: the cell is left empty
    }
}

// Characters of an Excel 97-2003 text: one byte each (the lower half of UTF-16) or two.
void appendCharacters(QString& text, const char* p, qsizetype count, bool wide)
{
    if (wide) {
        for (qsizetype i = 0; i < count; ++i)
            text.append(QChar(char16_t(u16(p + 2 * i))));
    } else {
        text.append(QString::fromLatin1(p, count));
    }
}

class WorkbookStream {
public:
    explicit WorkbookStream(const QByteArray& stream)
        : mStream(stream)
    {
    }

    std::vector<XlsSheetCells> read()
    {
        struct Listed {
            qint64 position;
            size_t sheet;
        };
        std::vector<Listed> listed;
        std::vector<XlsSheetCells> sheets;
        Records globals(mStream, 0);
        Record record;
        if (!globals.next(record) || record.type != kBof || record.size < 4)
            fail("its workbook stream does not begin with a workbook");
        mWide = u16(record.body) >= 0x0600; // Excel 97-2003; before, texts are 8-bit
        for (;;) {
            if (!globals.next(record))
                fail("its workbook stream ends inside the workbook's globals");
            if (record.type == kEof)
                break;
            if (record.type == kFilePass)
                fail("it is protected by a password");
            if (record.type != kBoundSheet)
                continue;
            if (record.size < 7)
                fail("its sheet list is cut short");
            listed.push_back({ qint64(u32(record.body)), sheets.size() });
            sheets.push_back({ shortText(record.body + 6, record.size - 6), {} });
        }
        // Each sheet's records are walked once, in the order of their positions; sheets whose
        // records overlap are refused, so the walk stays within one pass over the stream.
        std::sort(
            listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.position < b.position; });
        qint64 walked = globals.at();
        for (const Listed& sheet : listed) {
            if (sheet.position < walked || sheet.position >= mStream.size())
                fail("its sheet list points outside the workbook stream or into another sheet");
            walked = readSheet(sheet.position, sheets[sheet.sheet].cells);
        }
        return sheets;
    }

private:
    // A sheet's name: its length in one byte, then (Excel 97-2003) whether it is wide, then the
    // characters.
    QString shortText(const char* p, int size) const
    {
        const int count = uchar(p[0]);
        if (!mWide) {
            if (1 + count > size)
                fail("a sheet's name is cut short");
            return Win1252::decode(QByteArray(p + 1, count)); // the workbook's code page, as in texts
        }
        if (size < 2)
            fail("a sheet's name is cut short");
        const bool wide = p[1] & 1;
        if (2 + count * (wide ? 2 : 1) > size)
            fail("a sheet's name is cut short");
        QString text;
        appendCharacters(text, p + 2, count, wide);
        return text;
    }

    // The sheet's records from its beginning to its end; where the walk ended.
    qint64 readSheet(qint64 position, std::vector<XlsCell>& cells)
    {
        Records records(mStream, position);
        Record record;
        if (!records.next(record) || record.type != kBof)
            fail("a sheet of the workbook stream does not begin where the sheet list says");
        int depth = 1; // a chart within a sheet has records of its own, between BOF and EOF
        // The formula whose text result the next STRING record holds; the text while it is read
        // across CONTINUE records, and the characters still to come.
        std::optional<XlsCell> awaitingText;
        QString text;
        qsizetype textLeft = 0;
        const auto finishText = [&] {
            cells.push_back({ awaitingText->row, awaitingText->column, std::exchange(text, QString()) });
            awaitingText.reset();
        };
        while (depth > 0) {
            if (!records.next(record))
                fail("a sheet of the workbook stream is cut short");
            if (textLeft > 0) {
                if (record.type != kContinue)
                    fail("a formula's text result is cut short");
                const int headSize = mWide ? 1 : 0; // whether the characters that follow are wide
                if (record.size <= headSize)
                    fail("a formula's text result is cut short");
                textLeft = takeCharacters(
                    text, record.body + headSize, record.size - headSize, textLeft, mWide && (record.body[0] & 1));
                if (textLeft == 0)
                    finishText();
                continue;
            }
            if (record.type == kBof) {
                ++depth;
            } else if (record.type == kEof) {
                --depth;
            } else if (depth > 1) {
                continue;
            } else if (record.type == kFormula) {
                awaitingText.reset(); // a formula whose text never came stays empty
                if (record.size < 20)
                    fail("a formula record is cut short");
                XlsCell cell = cellOf(record);
                const char* result = record.body + 6;
                if (u16(result + 6) != 0xFFFF) {
                    double number = 0;
                    std::memcpy(&number, result, sizeof number); // little-endian, as the file
                    if (std::isfinite(number))
                        cell.value = number;
                } else if (result[0] == 0) {
                    awaitingText = cell;
                } else if (result[0] == 1) {
                    cell.value = result[2] != 0;
                } else if (result[0] == 2) {
                    if (const QString error = errorText(uchar(result[2])); !error.isNull())
                        cell.value = error;
                } else if (result[0] == 3) {
                    cell.value = QString(QLatin1String(""));
                }
                if (cell.value.isValid())
                    cells.push_back(std::move(cell));
            } else if (record.type == kString) {
                if (!awaitingText)
                    continue;
                // The length of the text, then (Excel 97-2003) whether it is wide, then as many
                // characters as the record holds; the others follow in CONTINUE records.
                const int headSize = mWide ? 3 : 2;
                if (record.size < headSize)
                    fail("a formula's text result is cut short");
                const qsizetype count = u16(record.body);
                text.reserve(count);
                textLeft = takeCharacters(
                    text, record.body + headSize, record.size - headSize, count, mWide && (record.body[2] & 1));
                if (textLeft == 0)
                    finishText();
            } else if (record.type == kBoolErr) {
                awaitingText.reset();
                if (record.size < 8)
                    fail("a Boolean or error record is cut short");
                XlsCell cell = cellOf(record);
                if (record.body[7] == 0)
                    cell.value = record.body[6] != 0;
                else if (const QString error = errorText(uchar(record.body[6])); !error.isNull())
                    cell.value = error;
                if (cell.value.isValid())
                    cells.push_back(std::move(cell));
            }
        }
        return records.at();
    }

    // The cell a record is about: its row and column, from 0, at the record's beginning.
    static XlsCell cellOf(const Record& record)
    {
        XlsCell cell;
        cell.row = u16(record.body) + 1;
        cell.column = u16(record.body + 2) + 1;
        if (cell.column > kWorkbookMaxColumn)
            fail("a cell lies outside the sheet");
        return cell;
    }

    // Appends up to `wanted` characters of the `size` bytes; the characters still wanted.
    qsizetype takeCharacters(QString& text, const char* p, int size, qsizetype wanted, bool wide) const
    {
        const int width = wide ? 2 : 1;
        const qsizetype held = std::min<qsizetype>(wanted, size / width);
        if (held < wanted && size % width != 0)
            fail("a formula's text result is split inside a character");
        if (mWide)
            appendCharacters(text, p, held, wide);
        else // Excel 5.0/95: bytes of the workbook's code page, read as Windows-1252
            text.append(Win1252::decode(QByteArray(p, held)));
        return wanted - held;
    }

    const QByteArray& mStream;
    bool mWide = true;
};

} // namespace

std::optional<std::vector<XlsSheetCells>> readXlsComputedCells(const QByteArray& file, QString& fault)
{
    try {
        const CompoundFile compound(file);
        const std::optional<QByteArray> stream
            = compound.stream({ QStringLiteral("Workbook"), QStringLiteral("Book") });
        if (!stream) {
            fault = QStringLiteral("it holds no workbook stream");
            return std::nullopt;
        }
        return WorkbookStream(*stream).read();
    } catch (const Fault& wrong) {
        fault = wrong.what;
        return std::nullopt;
    }
}
