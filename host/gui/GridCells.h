// The cell settings of a grid (Grid::CellSetting: texts, colours, font parts, hidden values) read
// and written over its store, one cell or a block at a time, the block text form (cells separated
// by tabs, rows by carriage returns), and the frames drawn inside cells. Writes are announced to
// the grid's view through its model.
#pragma once

#include "host/GridStore.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class GridModel;

class GridCells {
public:
    explicit GridCells(GridModel& model);

    // The setting of the cell (row, col) that `block` (ordered, inside the grid) starts from;
    // over a block of several cells, the text and the displayed text read as the block text.
    // `font` is what cells without a font of their own show. An unknown setting throws
    // AppError(380).
    QVariant read(int setting, int row, int col, const GridRect& block, const QFont& font) const;
    // Writes the setting to every cell of the block; a text written to several cells is spread
    // over them. The displayed text is read-only (AppError(383)), an unknown setting AppError(380).
    void write(int setting, const GridRect& block, const QVariant& value);

    // The block's texts (or displayed texts) in the block text form.
    QString blockText(const GridRect& block, bool displayed) const;
    // The rows of a block text (or the lines of a cell's text): rows end at CR LF, CR or LF; the
    // empty piece after a final line break is no row.
    static QStringList blockRows(const QString& text);
    // Spreads a block text (rows separated by CR LF, CR or LF, cells by tabs) from the block's
    // top-left cell; what falls outside the block is dropped. The caller announces the change.
    void spread(const GridRect& block, const QString& text);

    // A frame of the colour, `width` pixels wide (at most 100), inside every cell of the block
    // given by two corners in any order; width 0 removes it. A cell outside the grid throws
    // AppError(381).
    void setBorder(int row1, int col1, int row2, int col2, int32_t color, int width);
    int borderWidth(int row, int col) const;
    int32_t borderColor(int row, int col) const;

private:
    void writeFormat(int setting, int row, int col, const QVariant& value);

    GridModel& mModel;
};
