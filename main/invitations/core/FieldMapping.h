// Which column of a file being imported feeds which field of a target list: the first guess made
// from the names, the columns still free for one row's drop-down list, and the mapping that OK
// gives. The mapping dialog's rules without its window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One file column put into one target field.
struct FieldMapPair {
    QString fileField;
    QString listField;
    friend bool operator==(const FieldMapPair&, const FieldMapPair&) = default;
};
// The fields mapped, in the order of the target fields; a file column stands in it at most once.
using FieldMapping = QList<FieldMapPair>;

// The file column chosen in each row (one row per target field, in their order) as first
// guessed: for each file column in file order, the first row whose target name contains it or is
// contained in it, without regard to case, blanks, hyphens and underscores ("E-mail" is "Email"),
// gets it, replacing what an earlier file column put there. An empty file column name matches
// the first row; a name of only blanks, hyphens and underscores matches none.
QStringList AutoMapFields(const QStringList& fromFields, const QStringList& toFields);

// The drop-down list of row `row` (0-based) while `chosen` stands in the rows: a single blank
// first (it clears the row), then every file column, in file order, that stands in no other row
// (exact whole text).
QStringList FreeFileColumns(const QStringList& fromFields, const QStringList& chosen, int row);

// What OK gives: every row whose chosen text is not blank, file column -> target field.
FieldMapping MappedFields(const QStringList& toFields, const QStringList& chosen);
