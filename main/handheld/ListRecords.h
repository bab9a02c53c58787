// The one reader of scanner list files, used by every part of the program that reads them (the
// file check, the trigger element of the scanner XML, the deployment's panel list), so that what
// passes the check is exactly what the others read.
//
// The format: Windows-1252 text, one record per line ended by LF, every CR dropped wherever it
// stands, no heading line, the fields split at every occurrence of the separator (no quoting),
// each field trimmed of blanks. A line with fewer fields than the definition has columns goes on
// on the next line, joined with four blanks, so blank lines between records and records broken
// across lines read as whole records; an incomplete record at the end of the file is dropped. A
// record with more fields than columns rejects the file; in a complete record the fields are
// checked in column order, first against the column's fixed value, then by its value rule.
//
// Linear in the input: a line is split once, and a record carried over to the next line is not
// split again.
#pragma once

#include "textlib/VlmTable.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class AppProgress;
class ListBuilderDefinition;

struct ListRecords {
    enum class Stop {
        None, // the end of the input was reached
        TooManyFields,
        FixedValueDiffers,
        InvalidValue,
        Cancelled, // the progress window's Cancel was pressed
    };
    Stop stop = Stop::None;
    // The records that passed, from row 0 in input order, one trimmed field per column.
    VlmTable table;
    int32_t count = 0; // records in the table
    // Where a fixed value or a rule failed: the record's number (from 1; a record that spans
    // lines counts once), the column (from 1) and the field as it was checked.
    int32_t faultRecord = 0;
    int32_t faultColumn = 0;
    QString faultValue;

    bool complete() const { return stop == Stop::None; }
};

// Reads the bytes as a list of the definition with the separator. With a progress window, the
// share read so far is shown after each line is split, and a press of Cancel stops the reading
// before that line is used.
ListRecords ReadListRecords(const QByteArray& bytes, const ListBuilderDefinition& definition, const QString& separator,
    AppProgress* progress = nullptr);
// The same for the file, which is read whole and closed before the records are read. Throws
// AppError when the file cannot be read.
ListRecords ReadListFile(const QString& path, const ListBuilderDefinition& definition, const QString& separator,
    AppProgress* progress = nullptr);
