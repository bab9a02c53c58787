// The question helper procedures that need no window, no choice list and no file: reading
// response field names back, the checks on headings and field names, SQL quoting, SPSS labels
// and the splitting of older command lines. Field names are built as IQuestion.h describes
// (Q5, Q5_2, Q5Specified_2, Q5_A_3); older files may use "-" in place of "_".
#pragma once

#include <QString>
#include <QStringList>

// The question part of a field name: the text before the first "-", else before the first "_",
// else the whole name. Q5_A_3, Q5_2 and Q5-2 give Q5. Exact case.
QString Question_BaseHeading(const QString& FieldName);
// The column-group part of a field name: the text before the last "-"; else, when the name holds
// exactly two "_", the text before the last one; else the whole name. Q5_A_3 gives Q5_A; Q5_A
// and Q5_2 stay as they are.
QString Question_TableHeading(const QString& FieldName);
// The number after the last "_" (a fraction rounded to the nearest whole number, a half to the
// even one); 0 when the name has no "_". A tail that is no number (Q5_A) or does not fit 16 bits
// is reported as "Question_SubIndex" and gives 0.
int Question_SubIndex(const QString& FieldName);

// FieldName & "_" & n: Q7 and 3 give Q7_3.
QString IndexedFieldName(const QString& FieldName, int n);

// Each "'", "`" and acute accent (U+00B4) becomes "''", for string literals in SQL statements.
QString EscapeSqlQuotes(const QString& text);

// Whether the heading holds (exact case) one of the marks that the questionnaire gives to a
// missing, repeated or too long heading: "DuplicateHeading", "Untitled", "HeadingTooLong".
bool IsFlaggedHeading(const QString& Heading);
// False for the reserved fields that the survey and the mail import add (exact names) and for a
// name ending in "SideBySide" or "Specified"; true otherwise.
bool IsDisplayedQuestion(const QString& FieldName);
// Whether the whole heading is digits followed by letters only: 12, 12a, 3B.
bool IsNumberedHeading(const QString& Heading);
// "Q" & heading when the heading begins with a digit, else the heading unchanged.
QString FieldNameFromHeading(const QString& Heading);
// The destination without a leading "Q" (exact case): Q12 gives 12.
QString HeadingFromDestination(const QString& Destination);

// The items of the text from position start (1-based) on, split at every separator that lies
// outside double quotes, each without its double quotes; empty items are kept. start ends beyond
// the end of the text. A start beyond the end gives no item and leaves start as it is. A start
// below 1 or an empty separator is reported as "ItemsFromString" and gives no item.
QStringList ItemsFromString(const QString& text, const QString& Separator, int& start);

// Plain label & " [General Question: " & plain question text & "]" (plain: String_FromHTM).
QString GeneralQuestionLabel(const QString& Label, const QString& QuestionText);
// Plain label & " [Topic: " & plain topic & " General Question: " & plain question text & "]".
QString TopicQuestionLabel(const QString& Label, const QString& Topic, const QString& QuestionText);

// The empty text for an unreplaced piping placeholder (longer than 3 characters, "%Q" first and
// "%" last, exact case: %Q5%, %Q5_2%); any other value unchanged.
QString ClearPipedPlaceholder(const QString& Value);

// The SPSS variable name of a response field: the field name itself. The index is not used.
QString SPSSVariableName(const QString& FieldName, int FieldIndex);
