// The undo record of one editing action on the response grid: the cells of one edit, paste or
// clear (what they held before), or the records of one delete (their values as the store gave
// them). Undoing puts back what the action overwrote or removed, through the response store and,
// for cells, into the grid. The database window keeps undo records on two stacks and redoes by
// applying the same record again:
//
//   * cells: each application swaps the kept texts with what the grid shows, so the next
//     application puts back what this one replaced;
//   * deleted records: the first application adds them again, each under its old key where the
//     store can keep it; the next deletes the restored records again by the keys they got, and
//     so on. The window reloads its grid after either (the records' rows are not touched here).
//
// Keys and headings keep the order in which they were first kept; the restores walk them in that
// order and stop at the first refusal of the store, keeping what was done before it.
#pragma once

#include "model/FieldDictionary.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class GridStore;
class IDataConnection;

class DBEdit {
public:
    enum Kinds { NothingKept = 0, EditedCells = 1, DeletedRecords = 2 };

    int Kind() const { return mKind; }

    // Keeps the values of record Key, taken before the store deletes it. The same key twice
    // throws AppError(457).
    void RecordDeleted(const QString& Key, const FieldDictionary& RecordTable);
    // Keeps OldValue as the text of the cell of record Key in column ColHeading before the
    // action (NewValue is not kept). The same cell twice throws AppError(457).
    void RecordEdited(const QString& Key, const QString& ColHeading, const QString& NewValue, const QString& OldValue);
    // Applies the record (see above). Failures are reported as "UndoAction"; what was done before
    // stays done.
    void UndoAction(IDataConnection& DataConnection, GridStore& flexGrid);

    // Deleted records: whether they are in the store again (the last application restored them),
    // and the keys they got there.
    bool RecordsRestored() const { return !mRestoredKeys.isEmpty(); }
    const QStringList& RestoredKeys() const { return mRestoredKeys; }

private:
    void restoreDeleted(IDataConnection& DataConnection);
    void restoreEdited(IDataConnection& DataConnection, GridStore& flexGrid);
    int keyIndex(const QString& Key);

    int mKind = NothingKept;
    QStringList mKeys;
    QHash<QString, int> mKeyIndex;
    struct Cells {
        QStringList headings;
        QStringList texts;
        QHash<QString, int> index;
    };
    std::vector<Cells> mCells; // parallel to mKeys (edited cells)
    std::vector<FieldDictionary> mRecords; // parallel to mKeys (deleted records)
    QStringList mRestoredKeys;
};
