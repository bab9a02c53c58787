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
#include <cstdint>
#include <functional>
#include <vector>

class Prompter;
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
// finish the file are shown in a box titled "SPSS Export" (through `prompts`, as are the boxes of
// the time of submission); other failures are reported as
// "SaveGridAsSPSS". A cancelled export returns false without a box.
//
// The time of submission: a column named "TIME_SUBMITTED" (in any letter case) is not written
// unless asked for. `SpssTimeSubmitted::Column` sends it to the variable "time_sub"
// (SPSSTimeSubmittedSetValue), which the file then must have: without it the export ends at the
// first record with "Unable to find Variable" and no file; `Variable` defines "time_sub" before
// the questions' variables (SPSSTimeSubmittedCreateHeading) and sends the column to it.
enum class SpssTimeSubmitted { Ignored, Column, Variable };
bool SaveRecordsAsSPSS(Prompter& prompts, Questionnaire& questionnaire, const QString& FileName,
    const QStringList& FieldNames, const SpssRecordSource& NextRecord,
    SpssTimeSubmitted TimeSubmitted = SpssTimeSubmitted::Ignored);

// Defines "time_sub" (numeric, "Time Submitted", shown as DATETIME20) in the open file. A refusal
// is shown in a box titled "Exporting to SPSS" and gives false.
bool SPSSTimeSubmittedCreateHeading(Prompter& prompts, int32_t handle);
// Sets "time_sub" of the current case from the text of a time of submission: read as an ISO date
// and time ("2009-03-07T09:05:03", "2009-03-07 9:5:3"), else in the user's own short or long date
// and time format; a text that reads as neither gives 0 (not a missing value). A refusal is shown
// in a box titled "Exporting to SPSS" and gives false.
bool SPSSTimeSubmittedSetValue(Prompter& prompts, int32_t handle, const QString& text);
// The seconds since 14 October 1582 that SPSS stores for the time text as above; 0 when it reads
// as no date and time.
double SPSSTimeSubmittedValue(const QString& text);

// The same for records already at hand.
bool SaveRecordsAsSPSS(Prompter& prompts, Questionnaire& questionnaire, const QString& FileName,
    const QStringList& FieldNames, const std::vector<QStringList>& Rows);
