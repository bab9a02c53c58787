// Delimited text, tab- or comma-separated, as the suite's exports write it and the record import
// reads it back.
//
// Writing follows RFC 4180 for either separator: a cell that holds the separator's character (a
// tab, or a comma for "," and ", "), a double quote, a line break, a blank at either end or two
// apostrophes in a row is enclosed in double quotes, each double quote inside written twice;
// every other cell is written as it is. Line breaks inside a cell stay as they are.
//
// Reading decides by what the file holds. Files of the earlier exports wrote a double quote as an
// apostrophe and a line break or tab as a blank, and files of older versions wrote a double quote
// as two apostrophes; a file of that older form is read line by line as before: one pair of
// enclosing double quotes is removed, two apostrophes read as a double quote, and the ends of
// every value lose their blanks. A file is of the RFC 4180 form when
//   - a field enclosed in double quotes (its closing quote followed by the separator or a line
//     end) holds a double quote written twice, a line break, a tab, or white space at either
//     end, none of which the older form wrote; or
//   - the names of its first line are all enclosed in double quotes, none holding two
//     apostrophes: the mark the writer gives a file with a cell holding two apostrophes in a row,
//     the one cell the older form cannot tell from a double quote.
// So every file the writer writes is read back to the same values. In the RFC 4180 form a field
// enclosed in double quotes (blanks before the opening quote are passed over, as the ", "
// separator puts one there) ends at its closing quote, line ends included, and keeps its blanks;
// two apostrophes stay two apostrophes. Fields not enclosed lose the white space at their ends in
// both forms.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>

// The cell as a field of a delimited line written with `separator` (a tab, "," or ", ").
QString Delimited_Field(const QString& cell, const QString& separator);
// Whether a file holding the cell needs the mark: its header names written with
// Delimited_MarkedName (the cell holds two apostrophes in a row).
bool Delimited_NeedsMark(const QString& cell);
// A header name enclosed in double quotes (a double quote in it written twice).
QString Delimited_MarkedName(const QString& name);

// Builds the text of a file of one record per line: the exports of the grid and of the stores and
// the file of the deleted duplicate records all write their lines through it, so that a cell
// holding a line break, a tab, the separator or a double quote is written the one way
// (Delimited_Field) and reads back as it was. Lines end in CR LF.
class DelimitedWriter {
public:
    // Where the separator stands on a line.
    enum class Separators {
        Between, // between two cells
        BeforeEach, // before every cell, so the line begins with one
        AfterEach, // after every cell, so the line ends with one
    };

    explicit DelimitedWriter(QString separator, Separators separators = Separators::Between);

    // Appends one line of the cells, each written by Delimited_Field.
    void line(const QStringList& cells);
    // Appends one line of header names, enclosed in double quotes when `marked`
    // (Delimited_MarkedName), else as they are.
    void names(const QStringList& names, bool marked);
    // Whether a cell written so far holds two apostrophes in a row (Delimited_NeedsMark).
    bool needsMark() const { return mNeedsMark; }
    const QString& text() const { return mText; }
    // The text built so far, handed over: the writer goes on from an empty text (the mark's
    // answer kept), so that a long file is encoded a line at a time.
    QString takeText() { return std::exchange(mText, QString()); }

private:
    void append(const QString& field, qsizetype cell);

    QString mSeparator;
    Separators mSeparators;
    QString mText;
    bool mNeedsMark = false;
};

// Reads the lines of a delimited text one at a time, in one pass over it after one pass that
// decides its form; both are linear in the text.
class DelimitedReader {
public:
    // How the form of the text is found: by what it holds (above), or RFC 4180 whatever it holds,
    // for a file that has no older form (the file of deleted duplicate records has no names to
    // carry the mark).
    enum class Form { ByContent, Rfc4180 };

    // `separator` is a tab or a comma. The reader shares the text (no copy is made).
    DelimitedReader(const QString& text, QChar separator, Form form = Form::ByContent);

    // Whether the text is read by RFC 4180 (else by the older form).
    bool rfc4180() const { return mRfc; }
    // The fields of the next line, unquoted by the text's form: none for an empty line. In the RFC
    // 4180 form a line goes on past a line end inside a field enclosed in double quotes. False at
    // the end of the text.
    bool next(QStringList& fields);
    // The characters of the lines read so far, their line ends not counted.
    qsizetype charactersRead() const { return mCharacters; }

    // A header name unquoted as the older form reads names (its enclosing double quotes removed
    // twice), or as the RFC 4180 form reads them; trimmed.
    QString headerName(const QString& field) const;

private:
    bool nextLine(qsizetype& start, qsizetype& end);
    void splitOlderLine(qsizetype start, qsizetype end, QStringList& fields) const;
    void readRfcLine(QStringList& fields);

    const QString mText;
    QChar mSeparator;
    bool mRfc = false;
    qsizetype mPos = 0;
    qsizetype mCharacters = 0;
};
