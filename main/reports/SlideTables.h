// The three layouts of a table slide, computed from its template code as a map of grid cells and
// then drawn into the table grid's data:
//
// - plain: the heading, " - " and the title in row 1 (cells 1 and 2 bold), row 2 empty, and
//   from row 3 the code's tables as matrix text (one line a row, tabs between cells);
// - banner (the code's `type` is "banner"): a header line H1 … Hc and count lines, each count
//   beside its percentage, a row-totals column and a column-totals row, percentages of the
//   row, the column or the whole by the percentage base;
// - gap (`type` "gap"): lines of a topic and two averages, a "Gap" column (second minus third
//   value), then "Column Totals" and "Averages".
//
// Counts and totals are 64-bit. A banner count that is no whole number (the "NA" of a field
// without data) shows "NA" with "NA" percentages and adds nothing to the totals, so the table is
// always drawn whole. A gap value "NA" counts as 0.00.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class GridStore;
class PresentationRegistry;

// The percentage bases of a banner table.
namespace BannerBase {
constexpr int16_t Row = 1;
constexpr int16_t Column = 2;
constexpr int16_t Total = 3;
} // namespace BannerBase

// One cell of a layout; rows and columns as the grid counts them (the slide's text from row 1,
// column 1 on).
struct TableCell {
    int row = 0;
    int col = 0;
    QString text;
    bool bold = false;

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

// What a layout writes: the grid is emptied, raised to at least minRows x minCols (never
// lowered), the cells written, and the user's typing into the grid switched off when
// `readOnly`.
struct TableLayout {
    int minRows = 0;
    int minCols = 0;
    std::vector<TableCell> cells;
    bool readOnly = false;

    // The text of the cell, "" when the layout does not write it.
    QString at(int row, int col) const;
};

// The count as a part of its base: value / row total, value / column total or value / grand
// total for base 1, 2 and 3 (a row total is handed as its own row total and the grand total as
// its column total, a column total the other way round); 0 for a zero divisor and for any other
// base.
double Preso_CalculatePercentage(
    int64_t value, int64_t rowTotal, int64_t columnTotal, int64_t grandTotal, int16_t base);
// "% Row", "% Column", "% Total" for base 1, 2, 3; "" for any other.
QString Preso_BannerPercentLabel(int16_t base);

// The layouts of a table slide's code: `heading` and `title` as the code carries them (first
// occurrence, decoded), the tables of the code as matrix text.
TableLayout Preso_PlainLayout(const QString& code);
TableLayout Preso_BannerLayout(const QString& code, int16_t base);
TableLayout Preso_GapLayout(const QString& code);

// Draws the layout into the grid (the grid's columns beyond its own count are never written:
// the grid is raised first).
void Preso_DrawLayout(GridStore& grid, const TableLayout& layout);
