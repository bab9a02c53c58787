/*
 * Reads and writes the settings of cells over the model's GridStore. Texts and data go straight to
 * the store, while colours, font parts and frames go into a cell's GridCellFormat, where a bit in
 * `has` tells a set field from an unset one. read() and write() take their block as already
 * ordered and inside the grid; the border methods check coordinates themselves. Writes that alter
 * what is shown end with one noteChanged() for the whole block.
 */
#include "host/gui/GridCells.h"

#include "host/AppError.h"
#include "host/gui/Grid.h"
#include "host/gui/GridBounds.h"
#include "host/gui/GridModel.h"

#include <algorithm>

GridCells::GridCells(GridModel& model)
    : mModel(model)
{
}

QVariant GridCells::read(int setting, int row, int col, const GridRect& block, const QFont& font) const
{
    const GridStore& store = mModel.store();
    const bool single = block.row1 == block.row2 && block.col1 == block.col2;
    // Null for a cell without a format, hence the test of f before its bits are looked at. The
    // font cases hand it on to fontFor together with the fallback font.
    const GridCellFormat* f = store.format(row, col);
    switch (setting) {
    case Grid::CellText:
        return single ? store.text(row, col) : blockText(block, false);
    case Grid::CellTextDisplay:
        return single ? store.displayText(row, col) : blockText(block, true);
    case Grid::CellData:
        return store.data(row, col);
    case Grid::CellBackColor:
        // 0 means that the cell has no colour of its own; the colour it is shown with is not
        // looked up here.
        return f && f->isSet(GridCellFormat::BackColor) ? f->backColor : 0;
    case Grid::CellForeColor:
        return f && f->isSet(GridCellFormat::ForeColor) ? f->foreColor : 0;
    case Grid::CellFont:
        return GridModel::fontFor(font, f);
    case Grid::CellFontName:
        return GridModel::fontFor(font, f).family();
    case Grid::CellFontSize:
        return GridModel::fontFor(font, f).pointSizeF();
    case Grid::CellFontBold:
        return GridModel::fontFor(font, f).bold();
    case Grid::CellFontItalic:
        return GridModel::fontFor(font, f).italic();
    case Grid::CellFontUnderline:
        return GridModel::fontFor(font, f).underline();
    case Grid::CellFontStrikethru:
        return GridModel::fontFor(font, f).strikeOut();
    default:
        throw AppError(380);
    }
}

void GridCells::write(int setting, const GridRect& block, const QVariant& value)
{
    GridStore& store = mModel.store();
    switch (setting) {
    case Grid::CellText:
        // A single cell takes the text whole, tabs and line breaks included; spread() would cut it
        // at them and keep just the first piece.
        if (block.row1 == block.row2 && block.col1 == block.col2)
            store.setText(block.row1, block.col1, value.toString());
        else
            spread(block, value.toString());
        break;
    case Grid::CellTextDisplay:
        // Thrown before anything is stored or announced.
        throw AppError(383, QStringLiteral("Property is read-only"));
    case Grid::CellData:
        for (int r = block.row1; r <= block.row2; ++r) {
            for (int c = block.col1; c <= block.col2; ++c)
                store.setData(r, c, value);
        }
        return; // nothing shown changes
    case Grid::CellBackColor:
    case Grid::CellForeColor:
    case Grid::CellFont:
    case Grid::CellFontName:
    case Grid::CellFontSize:
    case Grid::CellFontBold:
    case Grid::CellFontItalic:
    case Grid::CellFontUnderline:
    case Grid::CellFontStrikethru:
        for (int r = block.row1; r <= block.row2; ++r) {
            for (int c = block.col1; c <= block.col2; ++c)
                writeFormat(setting, r, c, value);
        }
        break;
    default:
        throw AppError(380);
    }
    // Announced once after the loops, so a large block costs one notice rather than one for each
    // cell.
    mModel.noteChanged(block);
}

// Sets one field of the cell's format together with its bit in `has`. Both are needed: read()
// ignores a colour whose bit is clear, even if the field holds a value. The caller announces the
// change.
void GridCells::writeFormat(int setting, int row, int col, const QVariant& value)
{
    GridCellFormat& f = mModel.store().editFormat(row, col);
    switch (setting) {
    case Grid::CellBackColor:
        f.backColor = value.toInt();
        f.has |= GridCellFormat::BackColor;
        break;
    case Grid::CellForeColor:
        f.foreColor = value.toInt();
        f.has |= GridCellFormat::ForeColor;
        break;
    case Grid::CellFont: {
        // Takes the font apart into family, point size and four style flags. Other attributes of
        // the QFont, such as stretch or letter spacing, are not kept.
        const QFont font = value.value<QFont>();
        f.fontName = font.family();
        f.fontSize = float(font.pointSizeF());
        f.bold = font.bold();
        f.italic = font.italic();
        f.underline = font.underline();
        f.strikeout = font.strikeOut();
        f.has |= GridCellFormat::FontName | GridCellFormat::FontSize | GridCellFormat::Bold | GridCellFormat::Italic
            | GridCellFormat::Underline | GridCellFormat::Strikeout;
        break;
    }
    case Grid::CellFontName:
        f.fontName = value.toString();
        f.has |= GridCellFormat::FontName;
        break;
    case Grid::CellFontSize:
        f.fontSize = float(value.toDouble());
        f.has |= GridCellFormat::FontSize;
        break;
    case Grid::CellFontBold:
        f.bold = value.toBool();
        f.has |= GridCellFormat::Bold;
        break;
    case Grid::CellFontItalic:
        f.italic = value.toBool();
        f.has |= GridCellFormat::Italic;
        break;
    case Grid::CellFontUnderline:
        f.underline = value.toBool();
        f.has |= GridCellFormat::Underline;
        break;
    case Grid::CellFontStrikethru:
        f.strikeout = value.toBool();
        f.has |= GridCellFormat::Strikeout;
        break;
    // write() passes on just the settings handled above and throws for unknown ones itself.
    default:
        break;
    }
}

// Separators go between cells and between rows, with none at the end: a block of two by two reads
// as a, tab, b, CR, c, tab, d.
QString GridCells::blockText(const GridRect& block, bool displayed) const
{
    const GridStore& store = mModel.store();
    QString out;
    for (int r = block.row1; r <= block.row2; ++r) {
        if (r > block.row1)
            out += u'\r';
        for (int c = block.col1; c <= block.col2; ++c) {
            if (c > block.col1)
                out += u'\t';
            out += displayed ? store.displayText(r, c) : store.text(r, c);
        }
    }
    return out;
}

// Cuts the text at each line break, where `start` marks the beginning of the row being read. The
// text a, CR, LF, b, LF gives the two rows a and b, while two breaks in a row give an empty row
// between them.
QStringList GridCells::blockRows(const QString& text)
{
    QStringList rows;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\r' && ch != u'\n')
            continue;
        rows.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair; otherwise the pair would count as two breaks and add
        // an empty row.
        if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last row that has no break after it. An empty text still gives one empty row, so
    // callers get at least one.
    if (start < text.size() || rows.isEmpty())
        rows.append(text.mid(start));
    return rows;
}

// Both loops stop at whichever ends first, the text or the block, so cells the text does not reach
// keep what they hold. With x, tab, y, CR, z over a block of two rows and one column, x and z are
// stored and y is dropped. An empty text empties the top-left cell alone.
void GridCells::spread(const GridRect& block, const QString& text)
{
    GridStore& store = mModel.store();
    const QStringList rows = blockRows(text);
    for (int i = 0; i < rows.size() && block.row1 + i <= block.row2; ++i) {
        const QStringList cells = rows.at(i).split(u'\t');
        for (int j = 0; j < cells.size() && block.col1 + j <= block.col2; ++j)
            store.setText(block.row1 + i, block.col1 + j, cells.at(j));
    }
}

void GridCells::setBorder(int row1, int col1, int row2, int col2, int32_t color, int width)
{
    GridStore& store = mModel.store();
    const GridRect block = GridBounds::checkedBlock(store, row1, col1, row2, col2);
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c) {
            // A cell without a format has no frame to remove, so editFormat is not called for it.
            if (width <= 0 && !store.format(r, c))
                continue;
            GridCellFormat& f = store.editFormat(r, c);
            if (width <= 0) {
                // The complement is computed as an int, so it is cast back to the 16 bits of
                // `has`. The cell's other settings stay.
                f.has &= uint16_t(~GridCellFormat::Border);
                f.borderWidth = 0;
                continue;
            }
            f.has |= GridCellFormat::Border;
            f.borderColor = color;
            // Limited before the narrowing cast, so a huge width cannot wrap in 16 bits: 70000 is
            // stored as 100.
            f.borderWidth = int16_t(std::min(width, 100));
        }
    }
    mModel.noteChanged(block);
}

// Gives 0 for a cell without a frame, and throws AppError(381) for one outside the grid.
int GridCells::borderWidth(int row, int col) const
{
    GridBounds::checkCell(mModel.store(), row, col);
    const GridCellFormat* f = mModel.store().format(row, col);
    return f && f->isSet(GridCellFormat::Border) ? f->borderWidth : 0;
}

int32_t GridCells::borderColor(int row, int col) const
{
    GridBounds::checkCell(mModel.store(), row, col);
    const GridCellFormat* f = mModel.store().format(row, col);
    return f && f->isSet(GridCellFormat::Border) ? f->borderColor : 0;
}
