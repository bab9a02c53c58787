// A grid of texts addressed by 0-based row and column, sized by the highest row and column ever
// written. Loads from separated and fixed-width text files and from XML; writes fixed-width
// text, XML and an HTML table; sorts its rows by one column and finds rows by cell text.
#pragma once

#include "host/CoreCollection.h"
#include "host/xml/XmlDocument.h"
#include "host/xml/XmlNode.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QIODevice;

// The used range is rows 0 to Rows() - 1 and columns 0 to Columns() - 1; a cell inside it that
// was never written reads as "". Nothing is ever removed: the size only grows.
//
// Failures: the file loaders and the XML loader and builder report theirs through Debug_Log and
// keep what they had read; Sort reports under "QuickSort". Every other member raises its
// failure as an AppError (9 for a negative row or column, file errors from SaveFixedFormat).
//
// Text files are Windows-1252; lines are read up to LF with every CR dropped, and written with
// CR LF.
class VlmTable {
public:
    VlmTable();

    // The cell's text; "" beyond the used range.
    QString Cell(int32_t row, int32_t column) const;
    void SetCell(int32_t row, int32_t column, const QString& text);
    int32_t Rows() const { return mLastRow + 1; }
    int32_t Columns() const { return mLastColumn + 1; }

    // Reads one row per line from row 0, the cells split at every occurrence of the separator.
    // A cell that begins with the quote character runs to the quote that is followed (after any
    // blanks) by the separator or the line's end, so a separator between quotes stays in the
    // cell. Each cell loses one pair of enclosing quotes (String_Unquote), then its blanks at
    // both ends. An empty line takes a row number and writes nothing. A file that does not
    // exist leaves the table unchanged. The table is not emptied first.
    void LoadSeperatedFile(const QString& fileName, const QString& separator);
    // Reads a fixed-width file from row 0: one width (in characters) per column in `widths`, each
    // field trimmed of blanks; lines of blanks only are skipped without taking a row. With a
    // device, the content is read from its start and the device stays open; the file name must
    // still name an existing file.
    void LoadFixedFile(const QString& fileName, const CoreCollection& widths, QIODevice* device = nullptr);
    // The column's texts from firstRow to the last row, without keys.
    CoreCollection ColumnAsCollection(int32_t column, int32_t firstRow) const;
    // One line per row, each field padded with blanks or cut to its width, lines ending in CR LF,
    // and one more CR LF after the last. The file is replaced atomically. With a device, the
    // text is written from the device's start and the device stays open.
    void SaveFixedFormat(const QString& fileName, const CoreCollection& widths, QIODevice* device = nullptr) const;
    // Sorts the rows by the column's text (upper-cased, then character code by character code)
    // when there are at least two rows; rows with equal texts keep their order. n log n for any
    // order of the rows.
    void Sort(int32_t column);

    // A new element "Table" of the document (not attached) with one "tr" per row and, in each,
    // one "th" (row 0) or "td" per column; the null node on failure.
    ::XmlNode XmlNode(XmlDocument& document) const;
    // Reads any element of that layout without looking at names: child elements are rows, their
    // child elements cells. The table is not emptied first. A child that is not an element is
    // reported under "VlmTable.XmlLoad" and ends the load.
    void XmlLoad(const ::XmlNode& element);
    // The markup of the element XmlNode builds in a new windows-1252 document.
    QString XML() const;
    // The table as "<table border="n">" with one "tr" per row and a "td" per cell, indented, every
    // cell text HTML-escaped.
    QString HTML(int border) const;

    // The first row from startRow whose cell in the column equals the text exactly; -1 when none.
    int32_t FindRow(const QString& text, int32_t startRow, int32_t column) const;
    int32_t FindRowTwo(
        const QString& text1, int32_t startRow, int32_t column1, const QString& text2, int32_t column2) const;
    // Writes the tab-separated pieces of the line into a new row after the last one; an empty
    // line adds nothing.
    void AddItem(const QString& line);

    // The highest row and column index the store has room for. It grows in steps of 4096 rows
    // and at least 64 columns; for diagnostics and tests.
    int32_t storeLastRow() const { return mStoreLastRow; }
    int32_t storeLastColumn() const { return mStoreLastColumn; }

private:
    void reinitialise();
    void quickSort(int32_t column);

    // Rows 0 to mLastRow; a row's list is as long as its last written column + 1.
    std::vector<QStringList> mRows;
    int32_t mLastRow = -1;
    int32_t mLastColumn = -1;
    int32_t mStoreLastRow = 0;
    int32_t mStoreLastColumn = 0;
};
