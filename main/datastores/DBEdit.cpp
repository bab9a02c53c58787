/*
 * Keeps what an edit or a delete replaced and applies it again on request. RecordEdited and
 * RecordDeleted fill lists that share one position per record key, and mKeyIndex gives that
 * position. UndoAction then picks the restore by mKind, which the last recording call has set, so
 * one object is meant for one kind of action. Each restore leaves behind what the next application
 * needs: the replaced texts for cells, the new keys for records.
 */
#include "datastores/DBEdit.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "model/IDataConnection.h"

namespace {

AppError duplicateKey(const QString& key)
{
    return AppError(457, QStringLiteral("This key is already associated with an element of this collection: ") + key);
}

// The first row from row 1 whose record-key column (1) holds the key; -1 when none.
int findRow(const GridStore& grid, const QString& key)
{
    for (int row = 1; row < grid.rows(); ++row)
        if (grid.cols() > 1 && grid.text(row, 1) == key)
            return row;
    return -1;
}

// Finds a column by its key, not by its position. Unlike findRow it starts at 0, and -1 means that
// no column matches.
int columnOf(const GridStore& grid, const QString& heading)
{
    for (int col = 0; col < grid.cols(); ++col)
        if (grid.column(col).key == heading)
            return col;
    return -1;
}

} // namespace

int DBEdit::keyIndex(const QString& Key)
{
    return mKeyIndex.value(Key, -1);
}

void DBEdit::RecordDeleted(const QString& Key, const FieldDictionary& RecordTable)
{
    mKind = DeletedRecords;
    if (keyIndex(Key) >= 0)
        throw duplicateKey(Key);
    // The stores look fields up without regard to case when a record is added.
    FieldDictionary kept(FieldDictionary::CompareMode::Text);
    for (int n = 0; n < RecordTable.Count(); ++n)
        kept.setItem(RecordTable.Keys().at(n), RecordTable.Items().at(n));
    mKeyIndex.insert(Key, int(mKeys.size()));
    mKeys.append(Key);
    mRecords.push_back(std::move(kept));
    // The empty Cells entry keeps mCells at the same length as mKeys, so one index fits all the
    // lists. RecordEdited does the same with mRecords.
    mCells.emplace_back();
}

void DBEdit::RecordEdited(const QString& Key, const QString& ColHeading, const QString&, const QString& OldValue)
{
    mKind = EditedCells;
    int at = keyIndex(Key);
    if (at < 0) {
        at = int(mKeys.size());
        mKeyIndex.insert(Key, at);
        mKeys.append(Key);
        mCells.emplace_back();
        mRecords.emplace_back();
    }
    Cells& cells = mCells[size_t(at)];
    if (cells.index.contains(ColHeading))
        throw duplicateKey(ColHeading);
    cells.index.insert(ColHeading, int(cells.headings.size()));
    cells.headings.append(ColHeading);
    cells.texts.append(OldValue);
}

void DBEdit::UndoAction(IDataConnection& DataConnection, GridStore& flexGrid)
{
    guarded(QStringLiteral("UndoAction"), [&] {
        if (mKind == EditedCells)
            restoreEdited(DataConnection, flexGrid);
        else if (mKind == DeletedRecords)
            restoreDeleted(DataConnection);
    });
}

void DBEdit::restoreEdited(IDataConnection& DataConnection, GridStore& flexGrid)
{
    for (qsizetype k = 0; k < mKeys.size(); ++k) {
        const QString& key = mKeys.at(k);
        Cells& cells = mCells[size_t(k)];
        for (qsizetype c = 0; c < cells.headings.size(); ++c) {
            const QString& heading = cells.headings.at(c);
            // This has to be a copy: the kept text it comes from is overwritten below, before the
            // value is written to the grid.
            const QString value = cells.texts.at(c);
            if (!DataConnection.UpdateField(key, heading, value))
                return;
            const int col = columnOf(flexGrid, heading);
            const int row = findRow(flexGrid, key);
            if (col < 0)
                throw AppError(9, QStringLiteral("No grid column carries the field ") + heading + u'.');
            if (row < 0)
                throw AppError(9, QStringLiteral("The record ") + key + QStringLiteral(" is not in the grid."));
            // With "3" kept and "5" shown, the grid gets "3" and "5" is kept, so the next
            // application brings "5" back.
            cells.texts[c] = flexGrid.text(row, col);
            flexGrid.setText(row, col, value);
        }
    }
}

void DBEdit::restoreDeleted(IDataConnection& DataConnection)
{
    // Keys in mRestoredKeys mean that the last application added records, so this one has to
    // remove them.
    if (!mRestoredKeys.isEmpty()) {
        // Applied again (redo): the restored records are deleted again, by the keys they got.
        while (!mRestoredKeys.isEmpty()) {
            if (!DataConnection.DeleteRecord(mRestoredKeys.constFirst()))
                return;
            // A key leaves the list after its record is deleted. If the store refuses, the
            // remaining keys stay and the next application goes on with them.
            mRestoredKeys.removeFirst();
        }
        return;
    }
    for (qsizetype k = 0; k < mKeys.size(); ++k) {
        if (!DataConnection.AddRecord(mRecords[size_t(k)], mKeys.at(k), nullptr))
            return;
        // The store may have given the record another key, and the later delete must use that one.
        // An empty answer means the old key is taken.
        const QString got = DataConnection.LastRecordKey();
        mRestoredKeys.append(got.isEmpty() ? mKeys.at(k) : got);
    }
}
