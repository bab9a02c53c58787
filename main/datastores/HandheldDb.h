// The handheld survey program's results file (.pdb): records of fields, each field a name, a
// type name and a value. Fields 0 to 3 of a record are the handheld's own; the answers follow.
//
// Layout (all numbers little-endian):
//   8 bytes   "QVXHHDB1"
//   records, one after another up to the end of the file, each:
//     uint16  number of fields
//     fields, each:
//       uint16 + bytes   the name (UTF-8)
//       uint16 + bytes   the type name (UTF-8): "Int", "String", "Single" or another
//       uint32 + bytes   the value: Int 2 bytes (int16), Single 4 bytes (IEEE float),
//                        String and other types UTF-8 / raw bytes
// A file that breaks this layout anywhere (short, a length past its end, an Int or Single of
// another size) does not open: nothing of it is taken.
//
// The operations follow the handheld link's record-file object: open by the name without its
// extension (a handle, 0 when it does not open), first record, end test, field count, a field's
// name, type name or value by field number, deletion of the current record, close (which writes
// the file back, whole or not at all, when a record was deleted).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <optional>

struct HandheldField {
    QString name;
    QString type;
    QByteArray value;
};
using HandheldRecord = QList<HandheldField>;

class HandheldDb {
public:
    // Selector bits of ReadField: the field number plus one of these reads its name or type name.
    static constexpr int32_t kName = 1073741824;
    static constexpr int32_t kType = 536870912;

    // The records of a file's bytes; none when the bytes break the layout (`error` says where).
    static std::optional<QList<HandheldRecord>> parse(const QByteArray& bytes, QString* error = nullptr);
    static QByteArray serialize(const QList<HandheldRecord>& records);
    // A field's value of the type: Int (int16), Single (float) or String.
    static HandheldField intField(const QString& name, int16_t value);
    static HandheldField singleField(const QString& name, float value);
    static HandheldField stringField(const QString& name, const QString& value);

    // Opens name + ".pdb"; 0 when it does not open (the reason is reported).
    int Open(const QString& nameWithoutExtension);
    void MoveFirst(int handle);
    bool AtEnd(int handle) const;
    int FieldCount(int handle) const;
    // Selector: field number (value: an int16, a float or a text by the type name), + kName, + kType.
    QVariant ReadField(int handle, int32_t selector) const;
    void DeleteRecord(int handle);
    // Writes the file back when a record was deleted; throws AppError when that fails.
    void Close(int handle);

private:
    struct OpenFile {
        QString path;
        QList<HandheldRecord> records;
        qsizetype current = 0;
        bool changed = false;
    };
    const OpenFile& file(int handle) const;
    OpenFile& file(int handle);
    std::map<int, OpenFile> mFiles;
    int mNext = 1;
};
