// The mailing list filled from a file of respondents, or thinned by one. The list is the grid's
// data of the invitation window: row 0 holds the list's column names, every further row one
// respondent. A file's own column names never have to equal the list's: the user maps them
// (the mapping dialog, handed in) before any row is read.
//
// Delimited text (".tsv", ".csv", ".txt", ".asc", ".utx") is read whole and decoded once: with a
// UTF-8 byte-order mark, or when its bytes are valid UTF-8 holding a character beyond ASCII, as
// UTF-8, else as Windows-1252. A line ends at LF, every CR is dropped. Comma-separated lines have
// their separating commas turned into tabs (a tab inside double quotes becomes a blank; a record
// whose line ends inside double quotes goes on inside them on its next line), and the fields are
// split at tabs. A record with fewer fields than the header is joined to the next
// line with four blanks in between; one with more is left out and the import goes on; a record
// still short at the end of the file is added with its missing fields empty. Both are told at the
// end with their line numbers. The work is linear in the file, exclusion included: the list's
// values of the chosen column are looked up in one index, without regard to case.
//
// A worksheet is read from row 1 (its headers, columns 1 to 100) to its last used row; rows whose
// mapped cells are all empty are passed over, and values are taken as they stand.
#pragma once

#include "invitations/core/FieldMapping.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class GridStore;
class Prompter;

// What the import asks of the window.
struct MailingListImportServices {
    // The mapping dialog over the file's column names (file order) and the list's (display
    // order); no value after Cancel.
    std::function<std::optional<FieldMapping>(const QStringList& fileFields, const QStringList& listFields)> mapFields;
    // Runs the work that adds or removes the list's rows (the window: with its grid's drawing off
    // and the grid shown afresh once after). Empty: the work runs as it is.
    std::function<void(const std::function<void()>& work)> changeRows;
    // Reads a workbook's chosen worksheet into the import (ImportWorksheet); empty: workbooks are
    // an unknown file type.
    std::function<void(const QString& file, bool exclude)> importWorkbook;
};

// A worksheet as the import reads it: the text of a cell by row and column (from 1) and the rows
// that hold any cell, in ascending order.
struct WorksheetCells {
    std::function<QString(int row, int column)> text;
    std::vector<int> usedRows;
};

// One record: the list's column index and the value for it.
using ImportRecord = std::vector<std::pair<int, QString>>;

class MailingListImport {
public:
    // `fieldColumns`: the list's column names and their indexes (exact names). The import's
    // messages and the choice of the column to exclude by go to `prompts`.
    MailingListImport(
        Prompter& prompts, GridStore& list, QHash<QString, int> fieldColumns, MailingListImportServices services);

    // Reads the file by its extension (any case): "tsv" tab-separated, "csv" comma-separated,
    // "txt", "asc" and "utx" tab-separated when the first two lines hold more than three tabs
    // each, the first no fewer than the second, else comma-separated; "xls" and "xlsx" through
    // the workbook service. Any other: "Unknown File Type". True when the list's number of rows
    // changed (the invitation then counts as changed).
    bool Import(const QString& file, bool exclude);

    // Reads the text file: its records are added to the list, or with `exclude` every list row
    // whose value in the column the user picks equals that field of a record is removed.
    void AddFileSeperated(const QString& file, bool tabSeparated, bool exclude);
    // The same over the file's bytes (the file's name only names it in messages).
    void AddTextBytes(const QByteArray& bytes, const QString& file, bool tabSeparated, bool exclude);
    // Reads a worksheet of the file named.
    void ImportWorksheet(const WorksheetCells& sheet, const QString& file, bool exclude);

    // Appends a row holding the record's values; the other cells stay empty.
    void AddRecord(const ImportRecord& record);

    // The list's column names in column order.
    QStringList listFields() const;

    // Whether the text is read as tab-separated, by the rule of Import.
    static bool looksTabSeparated(const QByteArray& bytes);
    // The file's text: UTF-8 (with or without its mark) or Windows-1252, as said above.
    static QString decodeText(const QByteArray& bytes);

private:
    class Run;
    void runRows(const std::function<void()>& work);
    // The file's fields mapped onto the list's by the mapping dialog; none after Cancel, or when
    // no field was mapped (told).
    std::optional<FieldMapping> chooseMapping(const QStringList& fields);

    Prompter& mPrompts;
    GridStore& mList;
    QHash<QString, int> mFieldColumns;
    MailingListImportServices mServices;
};

// The title of the import's messages about the file ("Import to Invites").
extern const QLatin1String kMailingListImportTitle;
