// The rows a question or an answer part lists in the property pane's question list, and the
// rows of the pane's input-type list, without the pane's grid: each row is one text of cells
// separated by tabs, with its place in the outline (a node at a level), the picture of its shown
// cell (a position in the pane's picture list), its text colour and whether its shown text is
// bold. The pane shows the rows in its grid; tests read them back.
//
// Question-list rows have four cells: the question's heading (the key), the choice or field
// position, the fill-in flag and the text shown; the pane shows only the fourth.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class PaneRowList {
public:
    struct Row {
        QString text; // the cells, separated by tabs
        bool node = false; // an outline node
        int level = 0; // its outline level
        int picture = 0; // the picture of the shown cell; 0 for none
        bool hasColor = false;
        int32_t color = 0; // the shown cell's text colour, 0x00BBGGRR
        bool bold = false; // the shown text is bold
    };

    // Appends a row made of the tab-separated cells; rows count from 0.
    void addItem(const QString& tabbedCells);
    int Rows() const { return int(mRows.size()); }
    void clear() { mRows.clear(); }

    const Row& row(int r) const;
    // The row's cells; a cell beyond the row's texts is empty.
    QString cell(int r, int c) const;
    // Replaces one cell of the row (cells missing before it are added empty); a tab in the text
    // is a blank.
    void setCell(int r, int c, const QString& text);
    // The first row whose cell equals the text as a whole, ignoring letter case; -1 when none.
    int findRow(const QString& text, int col) const;

    // The picture of the row's shown cell, a position from 1 in the pane's picture list. The list
    // has no picture 0: asking for it is an error (AppError 380), as the pane's list refuses it.
    void setPicture(int r, int picture);
    void setTextColor(int r, int32_t color);
    void setBold(int r, bool bold);
    // Makes the row an outline node at the level.
    void setOutline(int r, int level);

private:
    Row& at(int r);

    QList<Row> mRows;
};
