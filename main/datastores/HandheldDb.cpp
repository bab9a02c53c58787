/*
 * Reads a handheld results file into memory, lets callers walk and delete its records through an
 * integer handle, and writes it back on Close if something was deleted. Open parses the whole file
 * into an entry of mFiles, which holds the path, the records, the current position and a changed
 * flag. The other handle methods find that entry through file(), and the disk is not touched again
 * before Close. parse and serialize are mirror images, so a change to the layout has to be made in
 * both.
 */
#include "datastores/HandheldDb.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace {

const QByteArray kMagic("QVXHHDB1");

// Walks over the bytes from front to back. A read that does not fit returns false and leaves the
// position where it was, so pos() then names the start of the piece that was cut short. It keeps
// only a reference, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : mData(bytes)
    {
    }
    bool atEnd() const { return mPos >= mData.size(); }
    bool take(qsizetype n, QByteArray& out)
    {
        // Compares with what is left instead of adding n to mPos, so a huge length cannot overflow
        // the sum. A negative n can come from a 32-bit length where qsizetype is no wider.
        if (n < 0 || n > mData.size() - mPos)
            return false;
        out = mData.mid(mPos, n);
        mPos += n;
        return true;
    }
    bool u16(uint32_t& v)
    {
        if (mData.size() - mPos < 2)
            return false;
        v = qFromLittleEndian<uint16_t>(mData.constData() + mPos);
        mPos += 2;
        return true;
    }
    bool u32(uint32_t& v)
    {
        if (mData.size() - mPos < 4)
            return false;
        v = qFromLittleEndian<uint32_t>(mData.constData() + mPos);
        mPos += 4;
        return true;
    }
    qsizetype pos() const { return mPos; }

private:
    const QByteArray& mData;
    qsizetype mPos = 0;
};

void putU16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian<uint16_t>(v, b);
    out.append(b, 2);
}
void putU32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian<uint32_t>(v, b);
    out.append(b, 4);
}

} // namespace

// After the signature come the records, each a 16-bit field count and its fields. A field is a
// 16-bit name length, the name, a 16-bit type length, the type, a 32-bit value length and the
// value, numbers little-endian. An Int field named "Q1" thus takes 2+2+2+3+4+2 = 15 bytes. A file
// with the signature alone gives an empty list, which is not a failure.
std::optional<QList<HandheldRecord>> HandheldDb::parse(const QByteArray& bytes, QString* error)
{
    auto fail = [&](const QString& why, qsizetype at) -> std::optional<QList<HandheldRecord>> {
        if (error)
            *error = why + QStringLiteral(" (at byte %1)").arg(at);
        return std::nullopt;
    };
    if (!bytes.startsWith(kMagic))
        return fail(QStringLiteral("It is not a results file of the handheld survey program"), 0);
    Reader in(bytes);
    QByteArray skip;
    // Cannot fail, since the signature was just found at the start.
    in.take(kMagic.size(), skip);
    QList<HandheldRecord> records;
    while (!in.atEnd()) {
        uint32_t count = 0;
        if (!in.u16(count))
            return fail(QStringLiteral("A record is cut short"), in.pos());
        HandheldRecord record;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t nameLength = 0, typeLength = 0, valueLength = 0;
            QByteArray name, type, value;
            // The order of the tests is the order of the file: each length must be read before the
            // bytes it counts, and the first failure stops the rest.
            if (!in.u16(nameLength) || !in.take(nameLength, name) || !in.u16(typeLength) || !in.take(typeLength, type)
                || !in.u32(valueLength) || !in.take(qsizetype(valueLength), value))
                return fail(QStringLiteral("A field is cut short"), in.pos());
            HandheldField field { QString::fromUtf8(name), QString::fromUtf8(type), value };
            // ReadField later reads 2 or 4 bytes from these values without looking at their size,
            // so a wrong size has to be refused here.
            if ((field.type == QLatin1String("Int") && value.size() != 2)
                || (field.type == QLatin1String("Single") && value.size() != 4))
                return fail(QStringLiteral("The value of the field \"") + field.name
                        + QStringLiteral("\" does not fit its type"),
                    in.pos());
            record.append(std::move(field));
        }
        records.append(std::move(record));
    }
    return records;
}

QByteArray HandheldDb::serialize(const QList<HandheldRecord>& records)
{
    QByteArray out = kMagic;
    for (const HandheldRecord& record : records) {
        putU16(out, uint16_t(record.size()));
        for (const HandheldField& field : record) {
            // Converted before the length is written, because lengths count UTF-8 bytes and not
            // characters: "é" counts as 2.
            const QByteArray name = field.name.toUtf8();
            const QByteArray type = field.type.toUtf8();
            putU16(out, uint16_t(name.size()));
            out.append(name);
            putU16(out, uint16_t(type.size()));
            out.append(type);
            putU32(out, uint32_t(field.value.size()));
            out.append(field.value);
        }
    }
    return out;
}

// The low byte comes first whatever the machine: 300, which is 0x012C, is stored as 2C 01.
HandheldField HandheldDb::intField(const QString& name, int16_t value)
{
    char b[2];
    qToLittleEndian<int16_t>(value, b);
    return { name, QStringLiteral("Int"), QByteArray(b, 2) };
}

HandheldField HandheldDb::singleField(const QString& name, float value)
{
    // The float's bits go through an integer so that they can be put in byte order without
    // changing the value: 1.0 is 0x3F800000 and is stored as 00 00 80 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    char b[4];
    qToLittleEndian<uint32_t>(bits, b);
    return { name, QStringLiteral("Single"), QByteArray(b, 4) };
}

HandheldField HandheldDb::stringField(const QString& name, const QString& value)
{
    return { name, QStringLiteral("String"), value.toUtf8() };
}

// Takes the path without ".pdb" and gives a handle for the other methods. A file that cannot be
// opened or parsed is logged and gives 0 instead of an exception, so callers must test for 0.
int HandheldDb::Open(const QString& nameWithoutExtension)
{
    const QString path = nameWithoutExtension + QStringLiteral(".pdb");
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        Debug_Log(53, QStringLiteral("The handheld's results file cannot be opened: ") + path,
            QStringLiteral("HandheldDb.Open"));
        return 0;
    }
    QString why;
    std::optional<QList<HandheldRecord>> records = parse(in.readAll(), &why);
    if (!records) {
        Debug_Log(0, QStringLiteral("The handheld's results file cannot be read: ") + path + QStringLiteral(". ") + why,
            QStringLiteral("HandheldDb.Open"));
        return 0;
    }
    const int handle = mNext++;
    mFiles[handle] = OpenFile { path, std::move(*records), 0, false };
    return handle;
}

// The common lookup of the handle methods: an unknown or already closed handle throws error 52
// here.
const HandheldDb::OpenFile& HandheldDb::file(int handle) const
{
    const auto it = mFiles.find(handle);
    if (it == mFiles.end())
        throw AppError(52, QStringLiteral("No handheld results file is open under this handle."));
    return it->second;
}

HandheldDb::OpenFile& HandheldDb::file(int handle)
{
    // as_const picks the const overload, without which this would call itself. Casting the const
    // away is allowed because this object is not const.
    return const_cast<OpenFile&>(std::as_const(*this).file(handle));
}

void HandheldDb::MoveFirst(int handle)
{
    file(handle).current = 0;
}

bool HandheldDb::AtEnd(int handle) const
{
    const OpenFile& f = file(handle);
    // True at once for a file without records, also right after MoveFirst.
    return f.current >= f.records.size();
}

int HandheldDb::FieldCount(int handle) const
{
    if (AtEnd(handle))
        throw AppError(3021, QStringLiteral("There is no current record."));
    const OpenFile& f = file(handle);
    return int(f.records.at(f.current).size());
}

// The selector is a field index, counted from 0, with kName or kType added as a flag: 2 | kName
// asks for the name of the third field, plain 2 for its value. With both flags set, the name wins.
QVariant HandheldDb::ReadField(int handle, int32_t selector) const
{
    // Called first because it also throws for an unknown handle or a missing current record, so
    // the lookups below need no tests of their own.
    const int n = FieldCount(handle);
    const OpenFile& f = file(handle);
    const int32_t index = selector & ~(kName | kType);
    if (index < 0 || index >= n)
        throw AppError(9, QStringLiteral("The record has no field %1.").arg(index));
    const HandheldField& field = f.records.at(f.current).at(index);
    if (selector & kName)
        return field.name;
    if (selector & kType)
        return field.type;
    if (field.type == QLatin1String("Int"))
        return QVariant::fromValue<int16_t>(qFromLittleEndian<int16_t>(field.value.constData()));
    if (field.type == QLatin1String("Single")) {
        const uint32_t bits = qFromLittleEndian<uint32_t>(field.value.constData());
        float value = 0;
        std::memcpy(&value, &bits, 4);
        return QVariant::fromValue(value);
    }
    // Types other than Int and Single are read as UTF-8 text.
    return QString::fromUtf8(field.value);
}

void HandheldDb::DeleteRecord(int handle)
{
    OpenFile& f = file(handle);
    if (f.current >= f.records.size())
        throw AppError(3021, QStringLiteral("There is no current record."));
    // The position stays, so the following record becomes the current one: deleting at 1 in A, B,
    // C leaves C current. A loop that deletes must not also move on. Deleting the last record
    // leaves AtEnd true.
    f.records.removeAt(f.current);
    f.changed = true;
}

void HandheldDb::Close(int handle)
{
    const auto it = mFiles.find(handle);
    // Unlike the other methods, closing an unknown handle is no error, so a second Close does
    // nothing.
    if (it == mFiles.end())
        return;
    // The entry is taken out before writing, so the handle is gone even when the write below
    // throws.
    const OpenFile f = std::move(it->second);
    mFiles.erase(it);
    if (!f.changed)
        return;
    // QSaveFile writes beside the target and replaces it only on commit, so a failure leaves the
    // earlier file as it was. It also remembers a failed write and then refuses the commit, which
    // is why the result of write is not tested.
    QSaveFile out(f.path);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(75, QStringLiteral("The handheld's results file cannot be written: ") + f.path);
    out.write(serialize(f.records));
    if (!commitWhole(out))
        throw AppError(75, QStringLiteral("The handheld's results file cannot be written: ") + f.path);
}
