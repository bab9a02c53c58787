/*
 * Turns a slide's template code into a list of cells with their texts and bold marks, and draws
 * such a list into a grid. The code's attributes give the title line; its tables arrive as matrix
 * text, cut at "\r\n" into lines and at tabs into cells. Computing a layout touches no grid:
 * Preso_DrawLayout does the clearing, growing and writing. The banner and gap layouts walk their
 * lines twice, because totals or the width of the last line must be known before the dependent
 * cells can be placed. Nothing is kept between calls.
 */
#include "reports/SlideTables.h"

#include "files/fg_GridText.h"
#include "host/GridStore.h"
#include "reports/DescriptiveStatistics.h"
#include "textlib/HtmlTables.h"
#include "textlib/SlideText.h"
#include "textlib/TagMarkup.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

const QString kPercent = QStringLiteral("0.00%");
const QString kNA = QStringLiteral("NA");

QString attributeOf(const QString& code, const char* name)
{
    return SlideText_Decode(XML_GetAtr(code, QLatin1String(name), QString()));
}

// Row 1: the heading, " - " and the title.
QString titleLine(const QString& code)
{
    // The separator is written even when both attributes are empty, so row 1 is never blank.
    return attributeOf(code, "heading") + QStringLiteral(" - ") + attributeOf(code, "title");
}

QString matrixOf(const QString& code)
{
    return code.isEmpty() ? QString() : HTM_ToMatStr(code);
}

// Tab, carriage return, line feed and space are all at or below 32, so one test covers cell
// separators, line ends and blanks.
bool isControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Works on the two ends of the whole text, not on each line. "Red\t8\t\r\n" comes out as "Red\t8",
// so the last line can have fewer cells than the header line; Preso_BannerLayout allows for that.
QString trimmedMatrix(const QString& matrix)
{
    qsizetype first = 0;
    qsizetype last = matrix.size();
    while (first < last && isControlOrBlank(matrix.at(first)))
        ++first;
    while (last > first && isControlOrBlank(matrix.at(last - 1)))
        --last;
    return matrix.mid(first, last - first);
}

// A count as a whole number; none for "NA", an empty cell or any other text.
std::optional<int64_t> countOf(const QString& text)
{
    // The whole text has to be a number: "12" gives 12, while "12.5" and "" leave ok false and so
    // yield no count.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int64_t(value);
}

// Takes the fraction that Preso_CalculatePercentage returns, not a number out of a hundred.
QString percentText(double part)
{
    return Stat_Format(part, kPercent);
}

// Two decimals (a half to the even neighbour) in the shortest decimal form.
QString twoDecimals(double value)
{
    QString text = Stat_Format(value, QStringLiteral("0.00"));
    // "2.50" becomes "2.5" and "3.00" becomes "3". Without the test for a point, a plain "10"
    // would lose its zero.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// An empty cell or a text that is no number counts as 0, so the gap sums carry on over it.
double numberOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void add(TableLayout& layout, int row, int col, const QString& text, bool bold = false)
{
    layout.cells.push_back({ row, col, text, bold });
}

} // namespace

// Searches the cells in the order they were added. An empty result does not tell a cell that was
// never written from one written with empty text.
QString TableLayout::at(int row, int col) const
{
    for (const TableCell& cell : cells) {
        if (cell.row == row && cell.col == col)
            return cell.text;
    }
    return {};
}

// The result is a fraction: 5 of a row total of 20 gives 0.25 for the row base. The division is
// done in double, since whole-number division would give 0 for any part smaller than its base.
double Preso_CalculatePercentage(int64_t value, int64_t rowTotal, int64_t columnTotal, int64_t grandTotal, int16_t base)
{
    int64_t divisor = 0;
    switch (base) {
    case BannerBase::Row:
        divisor = rowTotal;
        break;
    case BannerBase::Column:
        divisor = columnTotal;
        break;
    case BannerBase::Total:
        divisor = grandTotal;
        break;
    default:
        return 0.0;
    }
    return divisor == 0 ? 0.0 : double(value) / double(divisor);
}

// The cases must stay in step with those of Preso_CalculatePercentage: a base unknown to both
// gives an empty label above percentages of 0.
QString Preso_BannerPercentLabel(int16_t base)
{
    switch (base) {
    case BannerBase::Row:
        return QStringLiteral("% Row");
    case BannerBase::Column:
        return QStringLiteral("% Column");
    case BannerBase::Total:
        return QStringLiteral("% Total");
    default:
        return {};
    }
}

TableLayout Preso_PlainLayout(const QString& code)
{
    TableLayout layout;
    add(layout, 1, 1, titleLine(code), true);
    // Has no text but carries the bold mark, which Preso_DrawLayout sets for empty cells too.
    add(layout, 1, 2, QString(), true);
    // The line end after the last line has to go, or the split would yield an empty line more and
    // the grid would get a row too many.
    QString matrix = matrixOf(code);
    if (matrix.endsWith(QLatin1String("\r\n")))
        matrix.chop(2);
    int row = 3;
    int widest = 2;
    if (!matrix.isEmpty()) {
        for (const QString& line : matrix.split(QStringLiteral("\r\n"))) {
            const QStringList cells = line.split(u'\t');
            for (qsizetype k = 0; k < cells.size(); ++k) {
                // Empty cells are left out of the list, but the column comes from k, so the cells
                // after a gap keep their places.
                if (!cells.at(k).isEmpty())
                    add(layout, row, int(k) + 1, cells.at(k));
            }
            widest = std::max(widest, int(cells.size()));
            ++row;
        }
    }
    // Here row is one past the last line written, which is just the number of rows needed as the
    // grid counts from 0: four lines fill rows 3 to 6 and row ends at 7. The extra column is the
    // grid's header column 0.
    layout.minRows = row;
    layout.minCols = widest + 1;
    return layout;
}

// Category k takes column 2k-2 for its count and 2k-1 for its percentage. With three categories c
// is 4: the pairs stand in columns 2 to 7, column 8 stays empty, and the row totals take 9 and 10.
// Splitting an empty text still yields one empty piece, so a code without tables gives c = 1 and n
// = 0 and the first header can be read.
TableLayout Preso_BannerLayout(const QString& code, int16_t base)
{
    TableLayout layout;
    // Merely handed on in the result; Preso_DrawLayout does not read it, so the caller has to
    // apply it.
    layout.readOnly = true;
    const QString label = Preso_BannerPercentLabel(base);
    const QStringList lines = trimmedMatrix(matrixOf(code)).split(QStringLiteral("\r\n"));
    const QStringList headers = lines.first().split(u'\t');
    const int c = int(headers.size()); // the header over the labels and c - 1 categories
    const int n = int(lines.size()) - 1;
    const int totalsCol = 2 * c + 1;

    // The counts, none where a cell holds no whole number.
    std::vector<std::vector<std::optional<int64_t>>> counts { size_t(n) };
    std::vector<QStringList> cells { size_t(n) };
    std::vector<int64_t> rowTotals(size_t(n), 0);
    std::vector<int64_t> columnTotals(size_t(c + 1), 0);
    int64_t grand = 0;
    // All totals are summed before any percentage is written, because the first cell may already
    // need its column's total or the grand total. Lines are stored from index 0, hence j - 1,
    // while the category index k runs from 2 to c as in the column formulas, which leaves entries
    // 0 and 1 unused.
    for (int j = 1; j <= n; ++j) {
        cells[size_t(j - 1)] = lines.at(j).split(u'\t');
        const QStringList& line = cells[size_t(j - 1)];
        auto& row = counts[size_t(j - 1)];
        row.assign(size_t(c + 1), std::nullopt);
        for (int k = 2; k <= c; ++k) {
            // A line shorter than the header has no cell here; its count stays unset and is drawn
            // as "NA".
            if (k - 1 < line.size())
                row[size_t(k)] = countOf(line.at(k - 1));
            if (row[size_t(k)]) {
                rowTotals[size_t(j - 1)] += *row[size_t(k)];
                columnTotals[size_t(k)] += *row[size_t(k)];
            }
        }
        grand += rowTotals[size_t(j - 1)];
    }

    layout.minRows = (n + 1) + 10;
    layout.minCols = 2 * c + 4;
    add(layout, 1, 1, titleLine(code), true);
    add(layout, 3, 1, headers.first());
    for (int k = 2; k <= c; ++k) {
        add(layout, 3, 2 * k - 2, headers.at(k - 1));
        add(layout, 4, 2 * k - 2, QStringLiteral("Count"));
        add(layout, 4, 2 * k - 1, label);
    }
    add(layout, 3, totalsCol, QStringLiteral("Row Totals"));
    add(layout, 4, totalsCol, QStringLiteral("Count"));
    add(layout, 4, totalsCol + 1, label);

    for (int j = 1; j <= n; ++j) {
        const QStringList& line = cells[size_t(j - 1)];
        const int64_t r = rowTotals[size_t(j - 1)];
        add(layout, j + 4, 1, line.first());
        for (int k = 2; k <= c; ++k) {
            const std::optional<int64_t>& v = counts[size_t(j - 1)][size_t(k)];
            if (v) {
                // The count is written as the code spells it; the parsed number serves the
                // arithmetic.
                add(layout, j + 4, 2 * k - 2, line.at(k - 1));
                // Take a count of 4 in a row of 12, a column of 9 and a whole of 22: the three
                // bases give 4/12, 4/9 and 4/22.
                add(layout, j + 4, 2 * k - 1,
                    percentText(Preso_CalculatePercentage(*v, r, columnTotals[size_t(k)], grand, base)));
            } else {
                add(layout, j + 4, 2 * k - 2, kNA);
                add(layout, j + 4, 2 * k - 1, kNA);
            }
        }
        add(layout, j + 4, totalsCol, QString::number(r));
        // A row total is the whole of its own row, so the row base gives 1; the other two bases
        // give its share of the grand total, such as 12/22.
        add(layout, j + 4, totalsCol + 1, percentText(Preso_CalculatePercentage(r, r, grand, grand, base)));
    }

    // The count lines end in row n + 4, so row n + 5 stays empty above the totals.
    const int totalsRow = n + 6;
    add(layout, totalsRow, 1, QStringLiteral("Column Totals"));
    for (int k = 2; k <= c; ++k) {
        const int64_t total = columnTotals[size_t(k)];
        add(layout, totalsRow, 2 * k - 2, QString::number(total));
        // The mirror image of the row totals: the column base gives 1, the row and whole bases the
        // share of the grand total, such as 9/22.
        add(layout, totalsRow, 2 * k - 1, percentText(Preso_CalculatePercentage(total, grand, total, grand, base)));
    }
    add(layout, totalsRow, totalsCol, QString::number(grand));
    add(layout, totalsRow, totalsCol + 1, QStringLiteral("100.00%"));
    return layout;
}

// The matrix text is not trimmed here, and the last piece of the split is never drawn: it is the
// empty one behind the closing line end. A header and three topics give N = 5 and dataLines = 3;
// they fill rows 3 to 6, row 7 stays empty, and the totals and averages go to rows 8 and 9.
TableLayout Preso_GapLayout(const QString& code)
{
    TableLayout layout;
    layout.readOnly = true;
    QStringList lines = matrixOf(code).split(QStringLiteral("\r\n"));
    // The tab in the pattern spares the first cell of a line, so a topic that is itself called
    // "NA" keeps its name.
    for (QString& line : lines)
        line.replace(QStringLiteral("\tNA"), QStringLiteral("\t0.00"));
    const int N = int(lines.size());
    const int dataLines = N - 2;

    add(layout, 1, 1, titleLine(code), true);
    double s1 = 0;
    double s2 = 0;
    double s3 = 0;
    int lastCells = 0;
    for (int i = 1; i <= N - 1; ++i) {
        const QStringList cells = lines.at(i - 1).split(u'\t');
        const int row = i + 2;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            if (!cells.at(k).isEmpty())
                add(layout, row, int(k) + 1, cells.at(k));
        }
        lastCells = int(cells.size());
        // The header line is drawn but kept out of the sums.
        if (i >= 2) {
            const double v2 = cells.size() > 1 ? numberOf(cells.at(1)) : 0.0;
            const double v3 = cells.size() > 2 ? numberOf(cells.at(2)) : 0.0;
            s1 += v2;
            s2 += v3;
            s3 += v2 - v3;
        }
    }
    // The gaps go after the last line's cells.
    const int gapCol = lastCells + 1;
    if (N >= 2) {
        add(layout, 3, gapCol, QStringLiteral("Gap"));
        // A second walk, because the gap column depends on the width of the last line drawn.
        for (int i = 2; i <= N - 1; ++i) {
            const QStringList cells = lines.at(i - 1).split(u'\t');
            const double v2 = cells.size() > 1 ? numberOf(cells.at(1)) : 0.0;
            const double v3 = cells.size() > 2 ? numberOf(cells.at(2)) : 0.0;
            add(layout, i + 2, gapCol, twoDecimals(v2 - v3));
        }
    }
    // Without topic lines there is nothing to divide by and "NA" is shown. A value replaced by
    // 0.00 still counts as a line: 4 and "NA" average 2.
    const auto average = [&](double sum) { return dataLines > 0 ? twoDecimals(sum / dataLines) : kNA; };
    add(layout, N + 3, 1, QStringLiteral("Column Totals"));
    add(layout, N + 3, 2, twoDecimals(s1));
    add(layout, N + 3, 3, twoDecimals(s2));
    // Column 4 is the gap column when the last line has three cells: topic and two values.
    add(layout, N + 3, 4, twoDecimals(s3));
    add(layout, N + 4, 1, QStringLiteral("Averages"));
    add(layout, N + 4, 2, average(s1));
    add(layout, N + 4, 3, average(s2));
    add(layout, N + 4, 4, average(s3));
    layout.minRows = N + 10;
    layout.minCols = std::max(2 * lastCells + 4, gapCol + 1);
    return layout;
}

// Clears at the old size first, so no text, format or merge of the previous slide survives the
// growth.
void Preso_DrawLayout(GridStore& grid, const TableLayout& layout)
{
    const GridRect all { 0, 0, grid.rows() - 1, grid.cols() - 1 };
    grid.clearTexts(all);
    grid.clearFormats(all);
    grid.clearMerges();
    int rows = std::max(grid.rows(), layout.minRows);
    int cols = std::max(grid.cols(), layout.minCols);
    // The cells decide too: one in row r needs r + 1 rows, whatever the layout's minimum says.
    for (const TableCell& cell : layout.cells) {
        rows = std::max(rows, cell.row + 1);
        cols = std::max(cols, cell.col + 1);
    }
    if (rows != grid.rows() || cols != grid.cols())
        grid.resize(rows, cols);
    for (const TableCell& cell : layout.cells) {
        // The grid was emptied above, so an empty text needs no writing, though its bold mark
        // still does.
        if (!cell.text.isEmpty())
            grid.setText(cell.row, cell.col, cell.text);
        if (cell.bold)
            fg_SetCellBold(grid, cell.row, cell.col);
    }
}
