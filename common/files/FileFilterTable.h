// The file-type filter table: callers name the kinds of file a dialog accepts as a list of
// extensions ("txt|tsv|csv"); the table turns each into a row of the dialog's filter text, a
// readable description with its patterns, and the list into the whole filter text closed by an
// "All Files" row. Filter texts are pairs of description and patterns, each followed by "|":
//   Text Files (*.txt; *.asc)|*.txt;*.asc|All Files (*.*)|*.*|
// FilterText_ToQt turns that form into the name filters of a Qt file dialog.
#pragma once

#include <QString>
#include <QStringList>

// The filter row of one extension (any case): "txt" gives "Text Files (*.txt; *.asc)|*.txt;*.asc".
// An extension the table does not know is reported as an illegal case under "ExpandFilter" and
// gives a row from its upper-case name: "xyz" gives "XYZ Files (*.xyz)|*.xyz".
QString ExpandFilter(const QString& extension);
// The filter text of a "|"-separated extension list: each row followed by "|", then
// "All Files (*.*)|*.*|". An empty list gives the "All Files" row alone, as does a failure
// (reported under "ExpandedFilters").
QString ExpandedFilters(const QString& extensions);

// The Qt name filters of a filter text, one per row and in order: "Text Files (*.txt *.asc)".
// "*.*" becomes "*", since names without a point are files too here. An empty filter text
// gives no filters.
QStringList FilterText_ToQt(const QString& filterText);

// The extension a file of the filter text's row (1-based) is saved with: its first pattern's,
// when that pattern is "*." and an extension without wildcards ("Text Files (*.txt; *.asc)"
// gives "txt"); "" for "All Files", a row of wildcards ("*.iv?") or a row the text does not have.
QString FilterText_RowExtension(const QString& filterText, int row);
