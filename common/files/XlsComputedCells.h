// The cells of an .xls file (an Excel 97-2003 or 5.0/95 workbook) that the .xls library leaves
// out or gives as plain numbers, read from the workbook's own records: the last computed result
// of every formula cell (a number, a Boolean, a text or an error) and the Boolean and error
// constants.
//
// The file is a compound file (a FAT file system within a file); its "Workbook" stream (or
// "Book" for Excel 5.0/95) is found through the directory, from the regular sectors or the mini
// stream, and walked record by record: the sheet list of the workbook globals, then each sheet's
// records from the position the list gives. Every sector number, chain, size and record is
// checked against the file, so a damaged or hostile file is refused, and the work is in
// proportion to the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

struct XlsCell {
    int row = 0; // from 1, as a spreadsheet's rows count
    int column = 0; // from 1
    // A double, a bool, a QString: a text result, an empty text for a formula that gives "", or
    // an error's text ("#DIV/0!", "#N/A", ...).
    QVariant value;
};

struct XlsSheetCells {
    QString name;
    std::vector<XlsCell> cells; // in the order of the sheet's records
};

// Every sheet the workbook lists, in its order, with those cells; nothing, with `fault` saying
// what is wrong, when the bytes are no compound file, hold no workbook stream, or are damaged or
// cut short.
std::optional<std::vector<XlsSheetCells>> readXlsComputedCells(const QByteArray& file, QString& fault);
