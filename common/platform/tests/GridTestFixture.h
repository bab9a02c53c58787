// The grid the export tests write: a header row and column, a text with a comma, one with a
// quote and a line break, markup characters, a drop-down column showing labels, a general
// column of numbers and words, a Boolean column, a hidden row, a 2 x 2 merged block, cell
// colours and fonts, and fixed widths so that the page's sizes do not depend on the screen.
#pragma once

#include "host/gui/Grid.h"

#include <QStringList>
#include <memory>

namespace GridTest {

inline std::unique_ptr<Grid> fixtureGrid()
{
    auto g = std::make_unique<Grid>();
    g->setFontName(QStringLiteral("DejaVu Sans"));
    g->setRows(7);
    g->setCols(5);
    const QStringList rows[] = {
        { QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Answer"), QStringLiteral("Score"),
            QStringLiteral("Done") },
        { QStringLiteral("1"), QStringLiteral("Smith, John"), QStringLiteral("1"), QStringLiteral("12.5"),
            QStringLiteral("True") },
        { QStringLiteral("2"), QStringLiteral("O\"Brien\r\nJr"), QStringLiteral("2"), QStringLiteral("abc"),
            QStringLiteral("0") },
        { QStringLiteral("3"), QStringLiteral("Hidden row"), QStringLiteral("1"), QStringLiteral("7"),
            QStringLiteral("-1") },
        { QStringLiteral("4"), QStringLiteral("<b>&co</b>"), QString(), QString(), QString() },
        { QStringLiteral("5"), QStringLiteral("Merged below"), QStringLiteral("Block"), QString(),
            QStringLiteral("False") },
        { QStringLiteral("6"), QStringLiteral("Last"), QString(), QString(), QStringLiteral("True") },
    };
    for (int r = 0; r < 7; ++r)
        g->setRowTexts(r, rows[r]);
    g->setColComboList(2, QStringLiteral("#1;Yes|#2;No|"));
    g->setColDataType(4, Grid::DataTypeBoolean);
    g->setRowHidden(3, true);
    g->mergeCells(5, 2, 6, 3);

    g->setCell(Grid::CellFontBold, 1, 1, true);
    g->setCell(Grid::CellBackColor, 2, 3, 0x00FFCC99);
    g->setCell(Grid::CellForeColor, 4, 1, 0x000000FF);
    g->setCell(Grid::CellFontName, 1, 3, QStringLiteral("DejaVu Serif"));
    g->setCell(Grid::CellFontItalic, 6, 1, true);
    g->setCell(Grid::CellFontUnderline, 6, 1, true);

    g->setBackColor(0x00FFFFFF);
    g->appearance().setBackColorFixed(0x00C0C0C0);
    g->appearance().setForeColorFixed(0x00000000);
    g->appearance().setGridColor(0x00C0C0C0);
    g->appearance().setGridColorFixed(0x00808080);
    const int widths[] = { 600, 1800, 1200, 900, 600 };
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    g->resize(300, 200);
    return g;
}

} // namespace GridTest
