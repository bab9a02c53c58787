// The check of a scanner survey against the limits of its survey type, run before every
// deployment: the survey title, each question's text, its choices and both together, the choice
// count, essay, table and multi-topic fill-in questions that the scanner cannot ask, the number of
// questions and answers, and for trigger surveys the rows of the UPC or store list.
#pragma once

#include <QString>
#include <cstdint>

class ACConfigParams;
class Questionnaire;

// The problems found, each message followed by a line break; empty when the survey keeps every
// limit. A limit is read as a 16-bit number; a missing or empty one reads as 0. A limit that is
// not a number throws AppError(13), one beyond 16 bits AppError(6), naming the parameter.
QString ScannerValidationText(Questionnaire& questionnaire, const ACConfigParams& limits);

// One limit of the parameters as the check reads it (the errors above).
int16_t ScannerLimit(const ACConfigParams& limits, const QString& name);
