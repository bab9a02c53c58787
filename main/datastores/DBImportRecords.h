// The steps that make a delimited file's records, whichever way the file is read. The general way
// (DBImport::AddFileSeperated: any delimited file into any store, a record table at a time) and
// the quick way for tab-separated files into a store that takes records by position
// (DBImportByPosition.cpp) take a file's header, the fields of its lines, its values and its
// record tables through one RecordBuilder, so both give the same records and tell the same.
// For the import's own files only.
#pragma once

#include "datastores/DBImport.h"
#include "model/FieldDictionary.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

class DBImport::RecordBuilder {
public:
    // The header step: the file's names, unquoted as its reader unquotes them; each named
    // column's target is found once.
    RecordBuilder(DBImport& import, const QString& fileName, QStringList names);

    size_t columns() const { return mTargets.size(); }
    // Whether the column has a name (a column without one is passed over).
    bool named(size_t c) const { return !mNames.at(qsizetype(c)).isEmpty(); }
    // Whether each value of a named column is converted by a target found once (else it takes
    // AddToRecord's whole way: time_submitted kept as it is, or a name that fails).
    bool targeted(size_t c) const { return mTargets[c] != nullptr; }
    // Whether a targeted column's name is a question's, and then the field it fills, case-folded as
    // the record table keys it, and as it is named.
    bool fills(size_t c) const { return mTargets[c] && mTargets[c]->question; }
    const QString& folded(size_t c) const { return mTargets[c]->folded; }
    const QString& field(size_t c) const { return mTargets[c]->name; }

    // The check step: a line's fields joined to the lines before it that had fewer fields than
    // the header. A line with fewer goes on in the next one, four blanks standing for the line
    // break between two texts (an empty line carries one empty field).
    enum class Fit {
        Record, // fields() holds a record's fields
        Short, // the fields wait for the next line
        TooMany, // more fields than the header: the file ends (tooMany)
    };
    Fit join(QStringList line);
    // The fields of the record join found whole.
    const QStringList& fields() const { return mFields; }
    // Whether lines with too few fields wait for the next one.
    bool carrying() const { return !mCarry.isEmpty(); }

    // The convert step: the value of a targeted column's text as its question stores it, into
    // `stored`. False where the record gets no value for the column: its name is no question's,
    // or the question refuses the value, told as AddToRecord tells it once `beforeTelling` (when
    // given) returns true.
    bool convert(size_t c, const QString& value, QString& stored, const std::function<bool()>& beforeTelling = {});
    // A targeted column's stored value added to a record table.
    void put(FieldDictionary& table, size_t c, const QString& stored) const;
    // The record table of a record's fields: every named column's value converted and put.
    FieldDictionary table(const QStringList& fields);
    // The record table given to the store; false when the store refused it.
    bool add(FieldDictionary& table) { return mImport.addRecord(table); }

    // The ends of a file: a line with more fields than the header is told, and the text left at
    // the end that never made a whole record.
    void tooMany();
    void end();

private:
    DBImport& mImport;
    QString mFileName;
    QStringList mNames;
    std::vector<FieldTarget*> mTargets;
    QStringList mCarry;
    QStringList mFields;
};

namespace DBImportFiles {

// Opens a file to import, AppError 53 when it cannot be opened.
void open(QFile& file);
// AppError 57: the open file cannot be read.
[[noreturn]] void unreadable(const QFile& file);

// Keeps the store's batch open while a file is read: the records done are made lasting however
// the file ends.
class StoreBatch {
public:
    explicit StoreBatch(IDataConnection& store);
    ~StoreBatch();
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    IDataConnection& mStore;
};

} // namespace DBImportFiles
