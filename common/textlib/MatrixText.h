// Small text forms that tables and one-line values travel in, and their converters.
//
// Matrix text: rows separated by CR LF, cells by tabs, the first row the header row; the first
// row's cell count is the column count. A trailing line break makes one more, empty, row, so a
// caller that wants a clean table trims trailing white space first (String_RTrimCR).
//
// Caret codes put a text with line breaks, tabs and double quotes on one line of an answer file
// or a name=value export: "^" as "^^", CR LF as "^p", a lone LF as "^l", a lone CR as "^c", the
// double quote as "^q", the tab as "^t", the en dash as "^=" and the em dash as "^+".
#pragma once

#include "host/AppError.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

// A table of values, rows and columns counted from 1; each cell holds a text, a number (double)
// or nothing (an invalid QVariant, the empty value: "" as a text, 0 as a number). Storage holds
// only the cells written so far, row by row, so a table of many columns whose rows are short
// takes the memory of its cells, not of rows x columns.
class MatrixArray {
public:
    // The most cells (rows x columns) a table may have; a larger one is refused.
    static constexpr qint64 kMaxCells = qint64(1) << 24;

    MatrixArray() = default;
    // Every cell reads as `fill` until it is written. AppError(7) when rows x columns is more
    // than kMaxCells.
    MatrixArray(int32_t rows, int32_t columns, const QVariant& fill = QVariant());
    // The error that refuses a table of that size.
    static AppError tooLarge(qint64 rows, qint64 columns);

    int32_t rows() const { return mRows; }
    int32_t columns() const { return mColumns; }
    // A cell; AppError(9) outside 1 .. rows, 1 .. columns.
    const QVariant& at(int32_t row, int32_t column) const;
    QVariant& operator()(int32_t row, int32_t column);

private:
    qsizetype index(int32_t row, int32_t column) const;

    int32_t mRows = 0;
    int32_t mColumns = 0;
    QVariant mFill;
    // Row r - 1 holds the cells 1 .. size() of row r; the cells after them read as mFill.
    QVector<QVector<QVariant>> mCells;
};

// The array becomes rows x columns of the matrix text. With the kind exactly "STRING" each cell
// holds its text; with any other kind its leading number as a double (0 when the cell does not
// begin with a number: "12%" gives 12, "n/a" 0). Cells beyond the first row's count are ignored;
// a row with fewer cells reads its missing cells as empty (0 for numbers), and the rows after it
// are read as usual. A table of more than MatrixArray::kMaxCells cells is refused (error 7,
// reported) and leaves the empty array; so does a number beyond the range of a double (error 6,
// reported).
void MatStr_GetMatrix(const QString& text, MatrixArray& array, const QString& kind);
// The tabs before the first CR, plus 1 (an empty text has 1 column).
int32_t MatStr_ColumnCount(const QString& text);
// The CR characters, plus 1 (a trailing CR LF counts a row).
int32_t MatStr_RowCount(const QString& text);
// The greatest cell, rows first; the empty value when no cell is greater than the empty value
// (all numbers 0 or negative). Of equal maxima the first stays. Numbers compare as numbers,
// texts code unit by code unit, and a text is greater than any number.
QVariant MatAry_Max(const MatrixArray& array);

// Caret codes applied (reverse 0) or turned back (reverse non-zero). Decoding reads the text
// once from left to right, so every text the encoder wrote comes back exactly ("x^p" encodes to
// "x^^p" and decodes to "x^p"); a caret before any other character, or at the end, stays.
QString CaretStr_Translate(const QString& text, int reverse);
QString CaretStr_Encode(const QString& text);
QString CaretStr_Decode(const QString& text);

// The header of the one-page RTF document: Arial, black and white, default tab 1134 twips, all
// margins -1, the title in 24-point bold, centred, line spacing 480 twips.
QString RTFStr_PageHeader();
// A one-page RTF document: the title, then after an empty paragraph the body in Arial at the
// point size, indented 283 twips. Title and body are RTF-escaped, their line breaks paragraphs
// and their tabs tab stops. A size outside 4 .. 255 is asserted against; one of 16384 or more
// cannot be written (overflow, reported) and gives "".
QString RTFStr_Page(const QString& title, const QString& body, int size);
// Comma-separated text with its separating commas turned into tabs: commas inside double quotes
// stay, tabs inside them become blanks, the quotes stay. Line breaks mean nothing, so an open
// quote carries on into the next line. The result has the length of the text.
QString TSVStr_FromCSVStr(const QString& text);
// RTF table rows of the matrix text (no document around them): every row takes the cell width
// of the first row (9360 twips shared by its cells) and as many cells as it has; cell texts are
// RTF-escaped. A final CR LF makes one more row with one empty cell. A cell boundary beyond
// 32767 twips cannot be written (overflow, reported) and gives "".
QString String_MatrixToRTF(const QString& text);
