// The settings an SPSS export reads: the missing values written for empty or unusable answers
// and declared for numeric variables. Each is read from the settings store the first time an
// export (a file handle) asks for it and kept for the rest of that export, so a record loop over
// many cells does not walk the store for every value; a missing key is added with its default,
// as every settings read does.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class Prompter;

namespace SpssExportSettings {

// "SPSS.Choose One Missing", "SPSS.Choose Many Missing", "SPSS.Fill In Number Missing": whole
// numbers held within 0 .. 99999999, default 99999999.
int32_t chooseOneMissing(int32_t FileHandle);
int32_t chooseManyMissing(int32_t FileHandle);
int32_t fillInNumberMissing(int32_t FileHandle);
// "SPSS.Fill In Text Missing", "SPSS.Essay Missing": texts, default "99999999".
QString fillInTextMissing(int32_t FileHandle);
QString essayMissing(int32_t FileHandle);

// Shows a message of the SPSS export through `prompts`: error icon, OK, title "Exporting to SPSS".
void showBox(Prompter& prompts, const QString& text);

// The number a text that passes the numeric test stands for ("1,250" is 1250); one beyond the
// range of a double throws the overflow error (AppError 6).
double numberOf(const QString& text);

// Whether the text passes the numeric test with a number a double holds, and then its number in
// `number`: the same answer as Rt::isNumeric followed by numberOf, read in one pass for plain
// decimals. A number beyond the range of a double ("1e400") is no number to write: false, so the
// cell is exported as missing and counted like any other value that is not a number.
bool readNumber(const QString& text, double& number);

// Defines the numeric F8.0 variable v of question h with its label (cut to 120 characters), the
// value labels that `valueLabels` writes, and one missing value. A refusal of the library shows
// its box through `prompts` (labelFailure for the label) and gives false.
bool defineNumericVariable(Prompter& prompts, int32_t FileHandle, const QString& v, const QString& h,
    const QString& label, const QString& labelFailure, int32_t missing, const std::function<bool()>& valueLabels);

} // namespace SpssExportSettings
