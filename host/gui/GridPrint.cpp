/*
 * Draws a grid with QPainter in printer pixels, y running down the page. The columns that fit are
 * chosen once, before a row is drawn, so all pages show the same ones; the rows then share one
 * running y, which the headings also advance. The asking variant only lets the dialog set up a
 * printer and hands it on.
 */
#include "host/gui/GridPrint.h"

#include "host/AppError.h"
#include "host/gui/Grid.h"
#include "host/gui/GridAppearance.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>
#include <vector>

void printGridTo(const Grid& grid, QPrinter& printer, const QString& documentName)
{
    // Set before begin(), which starts the print job under this name.
    printer.setDocName(documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(482, QStringLiteral("The printer could not start printing."));
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Column widths are in twips, 1440 to the inch: at 1200 dpi a column of 1500 twips is 1250
    // pixels wide.
    const double perTwip = printer.resolution() / 1440.0;
    painter.setFont(grid.appearance().font());
    // Measured for the printer, not the screen, so heights and widths are in the pixels drawn
    // with.
    const QFontMetricsF metrics(painter.font(), &printer);
    const double lineHeight = metrics.height() * 1.4;
    const double pad = metrics.averageCharWidth() / 2;
    const GridStore& store = grid.store();
    std::vector<std::pair<int, double>> columns;
    double x = 0;
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.colHidden(c) || grid.ColWidth(c) <= 0)
            continue;
        const double width = grid.ColWidth(c) * perTwip;
        // The first shown column is kept even when wider than the page. The loop stops at the
        // first one that does not fit: with a page of 9000 and widths 4000, 4000, 2000, 500, the
        // last is left out too, though it would fit.
        if (x + width > page.width() && !columns.empty())
            break;
        columns.emplace_back(c, width);
        x += width;
    }
    const auto printRow = [&](int r, double y) {
        double left = 0;
        for (const auto& [c, width] : columns) {
            const QRectF cell(left, y, width, lineHeight);
            if (r < grid.fixedRows())
                painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
            painter.drawRect(cell);
            // simplified() turns line breaks into spaces, as a row is one line high; the lower
            // bound of 0 covers columns narrower than their padding.
            const QString text = metrics.elidedText(
                store.displayText(r, c).simplified(), Qt::ElideRight, std::max(width - 2 * pad, 0.0));
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            left += width;
        }
    };
    double y = 0;
    const auto printHeadings = [&] {
        for (int r = 0; r < grid.fixedRows(); ++r) {
            printRow(r, y);
            y += lineHeight;
        }
    };
    printHeadings();
    for (int r = grid.fixedRows(); r < grid.Rows(); ++r) {
        if (grid.rowHidden(r))
            continue;
        // Tested before drawing, so a row is not split between pages.
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
            printHeadings();
        }
        printRow(r, y);
        y += lineHeight;
    }
    painter.end();
}

void printGridAskingPrinter(Grid& grid, const QString& documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog writes the user's choices into this printer, which is then printed on.
    QPrintDialog dialog(&printer, &grid);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printGridTo(grid, printer, documentName);
}
