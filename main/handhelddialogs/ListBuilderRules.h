// The List Builder's rules without its window: which cells may be edited and what a typed value
// must be, the record a new row starts as, the required cells left empty, the separator a name
// saves with, the text of a saved list, and the reading of a list file into rows with the
// messages its faults are shown with. Rows are the grid's data columns 1 to n as texts.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class ListBuilderDefinition;
class Prompter;

namespace ListBuilderRules {

// Whether the user may edit the cell of the data column (1 to n): not a column with a fixed value.
// Columns outside 1 to n are not the list's and are not checked.
bool editAllowed(const ListBuilderDefinition& definition, int column);
// Whether the text typed into the data column passes the column's rule, as typed: a blank before
// or after a value the rule reads as a number fails.
bool valueAccepted(const ListBuilderDefinition& definition, int column, const QString& typed);
// A new record: each column's fixed value, the other columns empty.
QStringList newRecord(const ListBuilderDefinition& definition);
// The cells (x the data column from 1, y the row from 0 in `rows`) of required columns that are
// empty, row by row.
QList<QPoint> emptyRequiredCells(const ListBuilderDefinition& definition, const QList<QStringList>& rows);

// The first cell (x the data column from 1, y the row from 0) holding a character that a list
// file, one byte per character in Windows-1252, cannot hold; none when every cell can be written.
std::optional<QPoint> firstUnwritableCell(const QList<QStringList>& rows);

// The separator a list saved under the name is written with: a TAB for ".tsv", a comma for
// ".csv" (either in any letter case), else the definition's.
QString separatorForName(const QString& fileName, const QString& definitionSeparator);
// The file's text: one line per row ending in CR LF, the cells joined by the separator. In each
// cell a double quote becomes an apostrophe and CR, LF and TAB become blanks; with a separator
// holding a comma, a cell holding one is enclosed in double quotes.
QString listFileText(const QList<QStringList>& rows, const QString& separator);

// The records of a list file read for the List Builder with the separator, each as its trimmed
// fields, or no value when the reading stopped: a fault (shown to `prompter` with its message), a press of
// the progress window's Cancel, or a file that cannot be read (reported as
// "ListBuilder.AddFileSeperated").
std::optional<QList<QStringList>> importRecords(
    Prompter& prompter, const QString& fileName, const ListBuilderDefinition& definition, const QString& separator);

} // namespace ListBuilderRules
