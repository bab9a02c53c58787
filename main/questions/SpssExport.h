// The record loop of the SPSS export: every question of the questionnaire defines its variables
// in question order, then each record's values go to the question that owns their column. The
// response-data window wraps it with its grid, its progress window and the time-submitted column.
//
// Records come from a source one at a time and each goes to the file as it is written, so an
// export of any size holds one record in memory. Columns are named by response field; a column
// whose field no question defined is not written, and every record holds one text per column.
// The file is written only when every variable and every value was accepted: a refused name or
// value, or a file that cannot be written, ends the export with the question's box or the
// export's and leaves no file (an earlier file of that name stays as it was). Values that were
// written as missing because they were no numbers are told to the user once, at the end.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Questionnaire;

// What a record source answers when the export asks for the next record.
enum class SpssRecordStep {
    Record, // the row holds the next record
    End, // there are no more records: the file is written
    Stop, // the user stopped the export: the file is written with the records given so far
    Cancel, // the user cancelled the export: no file is written and an earlier one stays
};

// Fills `row` with the next record (one text per column) and says so, or says why there is none.
using SpssRecordSource = std::function<SpssRecordStep(QStringList& row)>;

// True when the file was written (every record, or those before a stop). Failures to open or
// finish the file are shown in a box titled "SPSS Export"; other failures are reported as
// "SaveGridAsSPSS". A cancelled export returns false without a box.
bool SaveRecordsAsSPSS(Questionnaire& questionnaire, const QString& FileName, const QStringList& FieldNames,
    const SpssRecordSource& NextRecord);

// The same for records already at hand.
bool SaveRecordsAsSPSS(Questionnaire& questionnaire, const QString& FileName, const QStringList& FieldNames,
    const std::vector<QStringList>& Rows);
