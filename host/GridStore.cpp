/*
 * Keeps a grid's texts, data values, formats, row selection and merged blocks. A row packs its
 * texts into one allocation: a header, the end position of each cell's text, then the characters,
 * one byte each until one above 0xFF widens the row. Cells past the last stored one read as empty,
 * and data and formats sit in per-row maps that exist only while they hold something. Selected
 * rows are also listed in ascending order; that list and the merged blocks must follow when rows
 * are inserted, removed or reordered. Callers pass row and column indexes that lie within the
 * grid.
 */
#include "host/GridStore.h"

#include "host/Runtime.h"

#include <algorithm>
#include <cstring>
#include <new>

// Moves the ends of this cell and all later ones. With ends 3, 5, 9 and cell 1 growing by one
// character they become 3, 6, 10. The sum is signed, so a negative delta works.
void GridStore::RowTexts::shiftEnds(size_t cell, int64_t delta)
{
    const size_t cells = mBlock->cells;
    if (mBlock->wideEnds) {
        uint32_t* ends = reinterpret_cast<uint32_t*>(mBlock.get() + 1);
        for (size_t k = cell; k < cells; ++k)
            ends[k] = uint32_t(int64_t(ends[k]) + delta);
    } else {
        uint16_t* ends = reinterpret_cast<uint16_t*>(mBlock.get() + 1);
        for (size_t k = cell; k < cells; ++k)
            ends[k] = uint16_t(int64_t(ends[k]) + delta);
    }
}

QString GridStore::RowTexts::mid(qsizetype from, qsizetype n) const
{
    if (mBlock->wideChars)
        return QString(reinterpret_cast<const QChar*>(charBytes()) + from, n);
    return QString::fromLatin1(charBytes() + from, n);
}

// Moves the row into a new allocation with the given capacities and widths. The capacities must
// cover the present contents, and characters may go from narrow to wide but not back. The old
// block is replaced last, so a failed allocation leaves the row as it was.
void GridStore::RowTexts::relayout(size_t cellCapacity, size_t charCapacity, bool wideEnds, bool wideChars)
{
    const size_t bytes = sizeof(Block) + cellCapacity * (wideEnds ? sizeof(uint32_t) : sizeof(uint16_t))
        + charCapacity * (wideChars ? sizeof(char16_t) : sizeof(char));
    void* memory = std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    const Block head { uint32_t(cells()), uint32_t(cellCapacity), uint32_t(size()), uint32_t(charCapacity), wideEnds,
        wideChars };
    RowTexts moved;
    moved.mBlock.reset(new (memory) Block(head));
    if (mBlock) {
        for (size_t k = 0; k < mBlock->cells; ++k)
            moved.setEnd(k, end(k));
        const char* from = charBytes();
        char* to = moved.charBytes();
        // Widening reads the bytes as unsigned, so 0xE9 becomes 0x00E9 and is not sign-extended.
        if (wideChars == mBlock->wideChars)
            std::memcpy(to, from, size_t(mBlock->chars) * (wideChars ? sizeof(char16_t) : sizeof(char)));
        else
            std::copy_n(reinterpret_cast<const uchar*>(from), mBlock->chars, reinterpret_cast<char16_t*>(to));
    }
    mBlock = std::move(moved.mBlock);
}

void GridStore::RowTexts::reserve(size_t cells, qsizetype chars)
{
    if (!mBlock) {
        if (cells > 0 || chars > 0)
            relayout(cells, size_t(chars), false, false);
        return;
    }
    // Capacities only grow here: the larger of the old and the requested one is kept for cells and
    // characters alike.
    if (cells > mBlock->cellCapacity || size_t(chars) > mBlock->charCapacity) {
        relayout(std::max<size_t>(cells, mBlock->cellCapacity), std::max<size_t>(size_t(chars), mBlock->charCapacity),
            mBlock->wideEnds, mBlock->wideChars);
    }
}

// Needs an existing block. It may be called only to widen, and then the capacity stays. Otherwise
// it grows by at least half: with room for 40, a need for 41 gives 60.
void GridStore::RowTexts::grow(qsizetype chars, bool wideChars)
{
    const bool wideEnds = mBlock->wideEnds || size_t(chars) > kNarrowEndsLimit;
    wideChars = wideChars || mBlock->wideChars;
    const size_t capacity = mBlock->charCapacity;
    const size_t charCapacity = size_t(chars) <= capacity ? capacity : std::max(size_t(chars), capacity + capacity / 2);
    relayout(mBlock->cellCapacity, charCapacity, wideEnds, wideChars);
}

// Adds empty cells up to n. Each gets the current character count as its end, so it starts and
// ends at the same place.
void GridStore::RowTexts::extend(size_t n)
{
    const size_t from = cells();
    if (n <= from)
        return;
    if (!mBlock || n > mBlock->cellCapacity)
        reserve(std::max(n, from + from / 2), size());
    mBlock->cells = uint32_t(n);
    for (size_t k = from; k < n; ++k)
        setEnd(k, mBlock->chars);
}

// Writes beyond the counted characters and leaves the count alone, so a failed attempt changes
// nothing the row reports. The caller must have made room.
bool GridStore::RowTexts::writeNarrowAtEnd(QStringView text)
{
    char* out = charBytes() + mBlock->chars;
    char16_t any = 0;
    for (const QChar c : text) {
        any |= c.unicode();
        *out++ = char(c.unicode());
    }
    // A character above 0xFF has a bit above the low eight set.
    return (any & 0xFF00) == 0;
}

void GridStore::RowTexts::append(QStringView text)
{
    const size_t cell = cells();
    if (!mBlock || cell == mBlock->cellCapacity)
        reserve(cell + 1 + cell / 2, size());
    const qsizetype chars = qsizetype(mBlock->chars) + text.size();
    makeRoom(chars, false);
    // The text is tried as single bytes first, which saves a separate scan. If a character does
    // not fit, the row is widened, which copies only the counted characters, and the text is
    // written again.
    if (mBlock->wideChars || !writeNarrowAtEnd(text)) {
        makeRoom(chars, true);
        std::copy_n(text.utf16(), text.size(), reinterpret_cast<char16_t*>(charBytes()) + mBlock->chars);
    }
    mBlock->chars = uint32_t(chars);
    mBlock->cells = uint32_t(cell + 1);
    setEnd(cell, uint32_t(chars));
}

// With texts "ab", "cd", "e", replacing cell 1 by "xyz" gives begin 2, end 4, delta 1 and tail 1:
// the "e" moves from 4 to 5, and the ends 2, 4, 5 become 2, 5, 6.
void GridStore::RowTexts::replace(size_t cell, QStringView text)
{
    const uint32_t begin = start(cell);
    const uint32_t end = this->end(cell);
    const auto delta = int64_t(text.size()) - int64_t(end - begin);
    const qsizetype tail = qsizetype(mBlock->chars) - end;
    // The width is settled before anything is written, since writing here overwrites characters in
    // use and could not be tried and repeated as in append.
    makeRoom(qsizetype(int64_t(mBlock->chars) + delta), !mBlock->wideChars && !QtPrivate::isLatin1(text));
    if (mBlock->wideChars) {
        char16_t* chars = reinterpret_cast<char16_t*>(charBytes());
        std::memmove(chars + begin + text.size(), chars + end, size_t(tail) * sizeof(char16_t));
        std::copy_n(text.utf16(), text.size(), chars + begin);
    } else {
        char* chars = charBytes();
        std::memmove(chars + begin + text.size(), chars + end, size_t(tail));
        char* out = chars + begin;
        for (const QChar c : text)
            *out++ = char(c.unicode());
    }
    mBlock->chars = uint32_t(int64_t(mBlock->chars) + delta);
    if (delta != 0)
        shiftEnds(cell, delta);
}

// Only the counts drop; the block keeps its capacity for later texts.
void GridStore::RowTexts::truncate(size_t n)
{
    if (n >= cells())
        return;
    mBlock->chars = n == 0 ? 0 : end(n - 1);
    mBlock->cells = uint32_t(n);
}

void GridStore::resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (cols < this->cols()) {
        for (Row& row : mRows)
            truncateColumns(row, cols);
    }
    mColumns.resize(size_t(cols));
    if (rows < this->rows()) {
        // The list is ascending, so everything from the first row number past the new end goes.
        mSelectedRows.erase(std::lower_bound(mSelectedRows.begin(), mSelectedRows.end(), rows), mSelectedRows.end());
    }
    mRows.resize(size_t(rows));
    // Comes last because it clips against the new row and column counts.
    clipMerges();
}

// The maps are keyed by column, so all entries from cols on are erased. An emptied map is
// released, as a null pointer stands for a row without entries.
void GridStore::truncateColumns(Row& row, int cols)
{
    row.texts.truncate(size_t(cols));
    if (row.formats) {
        row.formats->erase(row.formats->lower_bound(cols), row.formats->end());
        if (row.formats->empty())
            row.formats.reset();
    }
    if (row.data) {
        row.data->erase(row.data->lower_bound(cols), row.data->end());
        if (row.data->empty())
            row.data.reset();
    }
}

QString GridStore::text(int row, int col) const
{
    const RowTexts& t = mRows[size_t(row)].texts;
    if (size_t(col) >= t.cells())
        return QString();
    const uint32_t start = t.start(size_t(col));
    return t.mid(qsizetype(start), qsizetype(t.end(size_t(col)) - start));
}

qsizetype GridStore::textLength(int row, int col) const
{
    const RowTexts& t = mRows[size_t(row)].texts;
    if (size_t(col) >= t.cells())
        return 0;
    return qsizetype(t.end(size_t(col)) - t.start(size_t(col)));
}

void GridStore::setText(int row, int col, const QString& text)
{
    RowTexts& t = mRows[size_t(row)].texts;
    // A row filled from left to right only ever appends.
    const bool appends = size_t(col) >= t.cells() || t.end(size_t(col)) == uint32_t(t.size());
    if (size_t(col) >= t.cells()) {
        // An empty text past the stored cells needs no storage, since such cells read as empty
        // anyway.
        if (text.isEmpty())
            return;
        // A row filled afresh gets room for as many characters as the last row filled held, so
        // that filling it cell by cell does not move its texts again and again.
        const qsizetype chars = t.size() == 0 && mRowCharsHint > 0 ? mRowCharsHint + mRowCharsHint / 8 : 0;
        t.reserve(std::max(mColumns.size(), size_t(col) + 1), chars);
        // Fills the gap before the cell, so that append then creates exactly cell col. With 2
        // cells stored and col 5, cells 2 to 4 become empty ones.
        t.extend(size_t(col));
        t.append(text);
    } else {
        t.replace(size_t(col), text);
    }
    if (appends)
        mRowCharsHint = std::min(t.size(), kRowCharsHintLimit);
}

void GridStore::setRowTexts(int row, int firstCol, const QStringList& texts)
{
    // Texts past the last column are dropped: with 4 columns, firstCol 2 and three texts, last is
    // 3 and the third text is ignored.
    const int last = std::min(cols() - 1, firstCol + int(texts.size()) - 1);
    RowTexts& t = mRows[size_t(row)].texts;
    if (firstCol == 0 && t.cells() == 0) {
        // A fresh row is built in one pass.
        qsizetype total = 0;
        for (int c = 0; c <= last; ++c)
            total += texts.at(c).size();
        t.reserve(size_t(last + 1), total);
        for (int c = 0; c <= last; ++c)
            t.append(texts.at(c));
        return;
    }
    for (int c = firstCol; c <= last; ++c)
        setText(row, c, texts.at(c - firstCol));
}

QString GridStore::displayText(int row, int col) const
{
    const GridComboList& list = mColumns[size_t(col)].comboList;
    // Fixed rows show their stored text even in a column whose list translates values.
    if (row >= mFixedRows && list.isTranslated())
        return list.labelFor(text(row, col));
    return text(row, col);
}

bool GridStore::isTrue(const QString& text)
{
    return Rt::textEquals(text.trimmed(), QStringLiteral("True")) || Rt::valUnbounded(text) != 0;
}

QVariant GridStore::data(int row, int col) const
{
    const Row& r = mRows[size_t(row)];
    if (!r.data)
        return QVariant();
    const auto it = r.data->find(col);
    return it == r.data->end() ? QVariant() : it->second;
}

void GridStore::setData(int row, int col, const QVariant& value)
{
    Row& r = mRows[size_t(row)];
    // An invalid value removes the entry, which matches data() returning an invalid QVariant for a
    // cell without one.
    if (!value.isValid()) {
        if (r.data) {
            r.data->erase(col);
            if (r.data->empty())
                r.data.reset();
        }
        return;
    }
    if (!r.data)
        r.data = std::make_unique<std::map<int, QVariant>>();
    (*r.data)[col] = value;
}

void GridStore::clearData(const GridRect& block)
{
    for (int row = block.row1; row <= block.row2; ++row) {
        Row& r = mRows[size_t(row)];
        if (!r.data)
            continue;
        // Both column bounds are inclusive, hence upper_bound for the end.
        r.data->erase(r.data->lower_bound(block.col1), r.data->upper_bound(block.col2));
        if (r.data->empty())
            r.data.reset();
    }
}

// Null means the cell has no format of its own. The pointer leads into the row's map and holds
// until that entry is erased.
const GridCellFormat* GridStore::format(int row, int col) const
{
    const Row& r = mRows[size_t(row)];
    if (!r.formats)
        return nullptr;
    const auto it = r.formats->find(col);
    return it == r.formats->end() ? nullptr : &it->second;
}

// Creates a default format when the cell has none, so use format() for merely reading.
GridCellFormat& GridStore::editFormat(int row, int col)
{
    Row& r = mRows[size_t(row)];
    if (!r.formats)
        r.formats = std::make_unique<std::map<int, GridCellFormat>>();
    return (*r.formats)[col];
}

void GridStore::clearTexts(const GridRect& block)
{
    for (int row = block.row1; row <= block.row2; ++row) {
        RowTexts& t = mRows[size_t(row)].texts;
        // A block covering all stored cells of the row clears it at once, instead of moving the
        // remaining texts for each cell.
        if (block.col1 == 0 && size_t(block.col2 + 1) >= t.cells()) {
            t.clear();
            continue;
        }
        for (int col = block.col1; col <= block.col2 && size_t(col) < t.cells(); ++col)
            setText(row, col, QString());
    }
}

void GridStore::clearFormats(const GridRect& block)
{
    for (int row = block.row1; row <= block.row2; ++row) {
        Row& r = mRows[size_t(row)];
        if (!r.formats)
            continue;
        r.formats->erase(r.formats->lower_bound(block.col1), r.formats->upper_bound(block.col2));
        if (r.formats->empty())
            r.formats.reset();
    }
}

void GridStore::setRowSelected(int row, bool selected)
{
    GridRowProps& p = rowProps(row);
    // Keeps the flag and the list in step: without this return, selecting twice would list the row
    // twice, and deselecting an unselected row would erase another entry.
    if (p.selected == selected)
        return;
    p.selected = selected;
    const auto it = std::lower_bound(mSelectedRows.begin(), mSelectedRows.end(), row);
    if (selected)
        mSelectedRows.insert(it, row);
    else
        mSelectedRows.erase(it);
}

// For a merged block on rows 2 to 4, inserting at 2 gives 3 to 5, inserting at 3 gives 2 to 5, and
// inserting at 5 leaves it alone.
void GridStore::insertRow(int at)
{
    mRows.insert(mRows.begin() + at, Row());
    for (int& r : mSelectedRows) {
        if (r >= at)
            ++r;
    }
    for (GridRect& m : mMerges) {
        if (m.row1 >= at)
            ++m.row1, ++m.row2;
        else if (m.row2 >= at)
            ++m.row2; // a row inserted inside a block widens it
    }
}

void GridStore::removeRow(int at)
{
    // Deselected first, while the row still exists, so the list no longer holds its number when
    // later ones move down.
    setRowSelected(at, false);
    mRows.erase(mRows.begin() + at);
    for (int& r : mSelectedRows) {
        if (r > at)
            --r;
    }
    for (GridRect& m : mMerges) {
        if (m.row1 > at)
            --m.row1;
        // Removing row 2 from a block on rows 2 to 4 leaves 2 to 3. A block on row 2 alone becomes
        // 2 to 1, which is empty and is dropped by clipMerges.
        if (m.row2 >= at)
            --m.row2;
    }
    clipMerges();
}

// order holds, for each new position, the old row index. It must name every row exactly once: an
// omitted row is lost, and a repeated one would be taken after its contents had moved away.
void GridStore::reorderRows(const std::vector<int>& order)
{
    std::vector<Row> moved;
    moved.reserve(mRows.size());
    for (int from : order)
        moved.push_back(std::move(mRows[size_t(from)]));
    mRows = std::move(moved);
    // The selection flags travel with their rows, so the list is rebuilt from them in ascending
    // order. Merged blocks are discarded, as their rows may no longer be adjacent.
    mSelectedRows.clear();
    for (int r = 0; r < rows(); ++r)
        if (mRows[size_t(r)].props.selected)
            mSelectedRows.push_back(r);
    mMerges.clear();
}

void GridStore::merge(const GridRect& block)
{
    if (block.isEmpty() || (block.row1 == block.row2 && block.col1 == block.col2))
        return;
    // Older blocks that touch the new one are removed whole, so blocks never overlap and
    // mergedRange can return the first match.
    std::erase_if(mMerges, [&](const GridRect& m) { return m.intersects(block); });
    mMerges.push_back(block);
}

GridRect GridStore::mergedRange(int row, int col) const
{
    for (const GridRect& m : mMerges) {
        if (m.contains(row, col))
            return m;
    }
    return { row, col, row, col };
}

// Cuts merged blocks to the grid and drops those left empty or with a single cell. A one-row block
// on columns 2 to 4 shrinks to column 2 in a grid of 3 columns, and so goes.
void GridStore::clipMerges()
{
    const GridRect all { 0, 0, rows() - 1, cols() - 1 };
    for (GridRect& m : mMerges)
        m = m.intersected(all);
    std::erase_if(mMerges, [](const GridRect& m) { return m.isEmpty() || (m.row1 == m.row2 && m.col1 == m.col2); });
}
