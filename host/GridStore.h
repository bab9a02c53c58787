// What the grid holds, apart from any view: the cell texts, the cell formats, and the properties
// of rows and columns, addressed by 0-based row and column with the fixed (header) rows and
// columns counted in. Kept compact so that grids of a few million cells stay small: a row's
// texts share one block of memory with the end offset of each cell (a byte a character while
// they are all Latin-1, two bytes an end while the row holds fewer than 65 536 characters),
// formats exist only for cells that have one, and row properties are a few bytes per row.
#pragma once

#include "host/GridComboList.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// A block of cells, both corners included.
struct GridRect {
    int row1 = 0;
    int col1 = 0;
    int row2 = -1;
    int col2 = -1;

    bool isEmpty() const { return row2 < row1 || col2 < col1; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool intersects(const GridRect& o) const
    {
        return !(o.row2 < row1 || o.row1 > row2 || o.col2 < col1 || o.col1 > col2);
    }
    GridRect intersected(const GridRect& o) const
    {
        return { std::max(row1, o.row1), std::max(col1, o.col1), std::min(row2, o.row2), std::min(col2, o.col2) };
    }
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

// The formatting of one cell; only the parts marked in `has` are set, the rest come from the
// grid (its font, colours and the fixed-cell colours).
struct GridCellFormat {
    enum Part : uint16_t {
        BackColor = 1,
        ForeColor = 2,
        FontName = 4,
        FontSize = 8,
        Bold = 16,
        Italic = 32,
        Underline = 64,
        Strikeout = 128,
        Border = 256, // a frame drawn inside the cell's edges
    };
    uint16_t has = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int32_t backColor = 0; // 0x00BBGGRR, or a system colour
    int32_t foreColor = 0;
    float fontSize = 0;
    QString fontName;
    int32_t borderColor = 0; // 0x00BBGGRR
    int16_t borderWidth = 0; // pixels

    bool isSet(Part p) const { return (has & p) != 0; }
};

struct GridColumn {
    // The data types that the grid and its writers act on; other codes are kept and passed on.
    static constexpr int DataTypeDate = 7;
    static constexpr int DataTypeString = 8;
    static constexpr int DataTypeBoolean = 11;

    int32_t width = -1; // twips; -1 is the grid's default width
    bool hidden = false;
    int alignment = 9; // 0-8 left/centre/right x top/middle/bottom; 9 general
    int dataType = 0; // 7 date, 8 text, 11 Boolean, other codes are numbers or general
    QString key;
    GridComboList comboList;
    bool editOnEntry = false; // the editor opens when the user moves the current cell into the column
};

struct GridRowProps {
    int32_t height = -1; // twips; -1 is the grid's default height
    int16_t outlineLevel = 0;
    bool hidden = false;
    bool selected = false; // the row's mark in the list-box selection
    bool subtotal = false; // an outline node
    bool hasData = false; // whether `data` was set
    int64_t data = 0; // the row's data: a number the program keeps with the row (a record's id)
};

class GridStore {
public:
    GridStore() = default;

    int rows() const { return int(mRows.size()); }
    int cols() const { return int(mColumns.size()); }
    // New rows and columns are empty; rows and columns cut off lose their texts, formats and
    // properties, and merged blocks are cut to what remains.
    void resize(int rows, int cols);

    int fixedRows() const { return mFixedRows; }
    int fixedCols() const { return mFixedCols; }
    void setFixedRows(int n) { mFixedRows = n; }
    void setFixedCols(int n) { mFixedCols = n; }

    // Texts. Positions must be inside the grid (checked by the grid, not here).
    QString text(int row, int col) const;
    qsizetype textLength(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // The texts into the row from `firstCol` on; texts beyond the last column are dropped.
    void setRowTexts(int row, int firstCol, const QStringList& texts);
    // The text shown: in a data row of a column whose drop-down list stores values other than
    // its labels, the label of the stored value; otherwise the text.
    QString displayText(int row, int col) const;
    // Whether a Boolean column's text counts as true: "True" in any case, or a number other
    // than 0.
    static bool isTrue(const QString& text);

    // The value kept with a cell and never shown; an invalid QVariant when it has none. Storing
    // an invalid QVariant removes it.
    QVariant data(int row, int col) const;
    void setData(int row, int col, const QVariant& value);
    // Removes the values of the block's cells.
    void clearData(const GridRect& block);

    // Formats: null when the cell has none.
    const GridCellFormat* format(int row, int col) const;
    // The cell's format, created empty when it has none.
    GridCellFormat& editFormat(int row, int col);
    void clearTexts(const GridRect& block);
    void clearFormats(const GridRect& block);

    GridColumn& column(int col) { return mColumns[size_t(col)]; }
    const GridColumn& column(int col) const { return mColumns[size_t(col)]; }
    GridRowProps& rowProps(int row) { return mRows[size_t(row)].props; }
    const GridRowProps& rowProps(int row) const { return mRows[size_t(row)].props; }

    // The list-box selection: the marked rows in ascending order.
    void setRowSelected(int row, bool selected);
    const std::vector<int>& selectedRows() const { return mSelectedRows; }

    // Inserts an empty row before `at` (at == rows() appends), or removes one; later rows move,
    // and merged blocks follow them.
    void insertRow(int at);
    void removeRow(int at);
    // Puts the rows in the order given: row k becomes the row that was order[k] (a permutation of
    // 0..rows()-1). Merged blocks are dropped, as rows that moved would tear them.
    void reorderRows(const std::vector<int>& order);

    // Merged blocks, none overlapping another.
    const std::vector<GridRect>& merges() const { return mMerges; }
    // Adds the block; blocks it overlaps are dropped. A single cell merges nothing.
    void merge(const GridRect& block);
    void clearMerges() { mMerges.clear(); }
    // The merged block holding the cell, or the cell itself.
    GridRect mergedRange(int row, int col) const;

private:
    // A row's cell texts one after the other, with the end of each cell before them, in one
    // block of memory (none for a row without texts). The characters take a byte each while
    // every one of them is Latin-1 (response data mostly is, and a large grid then needs half the
    // memory), two from the first that is not; an end takes two bytes while the row holds fewer
    // than 65 536 characters, four from the first write that takes it past. Neither narrows
    // again until the row is cleared. Positions and lengths count UTF-16 code units either way.
    class RowTexts {
    public:
        // The cells with an end stored; cells at and beyond it are empty.
        size_t cells() const { return mBlock ? mBlock->cells : 0; }
        // The characters of all cells.
        qsizetype size() const { return mBlock ? qsizetype(mBlock->chars) : 0; }
        // Where the cell ends; `cell` is below cells().
        uint32_t end(size_t cell) const { return mBlock->wideEnds ? ends32()[cell] : ends16()[cell]; }
        uint32_t start(size_t cell) const { return cell == 0 ? 0 : end(cell - 1); }
        QString mid(qsizetype from, qsizetype n) const;
        // Room for so many cells and characters, so that filling them moves nothing.
        void reserve(size_t cells, qsizetype chars);
        // Cells up to `n`, the new ones empty at the end.
        void extend(size_t n);
        // A cell holding the text after the last.
        void append(QStringView text);
        // The cell's text replaced by `text`; the cells after it move.
        void replace(size_t cell, QStringView text);
        // The cells from `n` on dropped with their characters.
        void truncate(size_t n);
        void clear() { mBlock.reset(); }

    private:
        // The head of the block; the ends follow it, then the characters.
        struct Block {
            uint32_t cells;
            uint32_t cellCapacity;
            uint32_t chars;
            uint32_t charCapacity;
            bool wideEnds; // four bytes an end
            bool wideChars; // UTF-16
        };
        struct FreeBlock {
            void operator()(Block* block) const { std::free(block); }
        };
        static constexpr uint32_t kNarrowEndsLimit = 0xFFFF;

        const uint16_t* ends16() const { return reinterpret_cast<const uint16_t*>(mBlock.get() + 1); }
        const uint32_t* ends32() const { return reinterpret_cast<const uint32_t*>(mBlock.get() + 1); }
        const char* charBytes() const
        {
            const size_t endBytes = mBlock->wideEnds ? sizeof(uint32_t) : sizeof(uint16_t);
            return reinterpret_cast<const char*>(mBlock.get() + 1) + mBlock->cellCapacity * endBytes;
        }
        char* charBytes() { return const_cast<char*>(std::as_const(*this).charBytes()); }
        void setEnd(size_t cell, uint32_t end)
        {
            if (mBlock->wideEnds)
                reinterpret_cast<uint32_t*>(mBlock.get() + 1)[cell] = end;
            else
                reinterpret_cast<uint16_t*>(mBlock.get() + 1)[cell] = uint16_t(end);
        }
        // Writes the text's characters as bytes after the last; false when one is not Latin-1.
        bool writeNarrowAtEnd(QStringView text);
        // Adds `delta` to the ends of the cells from `cell` on.
        void shiftEnds(size_t cell, int64_t delta);
        // Room for `chars` characters and ends that reach them, the characters widened when
        // `wideChars`.
        void makeRoom(qsizetype chars, bool wideChars)
        {
            const bool fits = size_t(chars) <= mBlock->charCapacity
                && (mBlock->wideEnds || size_t(chars) <= kNarrowEndsLimit) && (mBlock->wideChars || !wideChars);
            if (!fits)
                grow(chars, wideChars);
        }
        // makeRoom's way when the block is too small or too narrow: a new one.
        void grow(qsizetype chars, bool wideChars);
        // The texts moved to a new block of the capacities and widths given.
        void relayout(size_t cellCapacity, size_t charCapacity, bool wideEnds, bool wideChars);

        std::unique_ptr<Block, FreeBlock> mBlock;
    };

    struct Row {
        RowTexts texts;
        std::unique_ptr<std::map<int, GridCellFormat>> formats;
        std::unique_ptr<std::map<int, QVariant>> data; // only for rows with a value kept
        GridRowProps props;
    };

    void truncateColumns(Row& row, int cols);
    void clipMerges();

    std::vector<Row> mRows;
    std::vector<GridColumn> mColumns;
    std::vector<int> mSelectedRows;
    std::vector<GridRect> mMerges;
    // The characters of the row last filled at its end: the room a fresh row starts with.
    static constexpr qsizetype kRowCharsHintLimit = 1 << 16;
    qsizetype mRowCharsHint = 0;
    int mFixedRows = 0;
    int mFixedCols = 0;
};
