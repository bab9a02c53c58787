// The record loop of the SPSS export: every question of the questionnaire defines its variables
// in question order, then each record's values go to the question that owns their column. The
// response-data window wraps it with its grid, its progress window and the time-submitted column.
//
// Columns are named by response field; a column whose field no question defined is not written,
// and every row holds one text per column. The file is written only when every variable and
// every value was accepted: a refused name or value ends the export with the question's box and
// leaves no file (an earlier file of that name stays as it was). Values that were written as
// missing because they were no numbers are told to the user once, at the end.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Questionnaire;

// True when the file was written. Failures to open or finish the file are shown in a box titled
// "SPSS Export"; other failures are reported as "SaveGridAsSPSS".
bool SaveRecordsAsSPSS(Questionnaire& questionnaire, const QString& FileName, const QStringList& FieldNames,
    const std::vector<QStringList>& Rows);
