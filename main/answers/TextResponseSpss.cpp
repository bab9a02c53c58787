// The text field's SPSS variable and values: a numeric variable for the number input types, a
// string of 255 for every other type.
#include "answers/SpssExportSettings.h"
#include "answers/TextResponse.h"

#include "host/Debug.h"
#include "host/spss/SpssFile.h"
#include "model/FieldDictionary.h"
#include "model/QuestionX.h"

using namespace SpssExportSettings;

// The steps build on one another: the variable name is formed, the variable created, then its
// label and missing value are attached to it. A refusal shows a box and ends the method there.
bool TextResponse::SPSSCreateHeading(Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList,
    int32_t& FieldIndex, const QString& FieldName, const QString& LabelText)
{
    return guarded(QStringLiteral("TextResponse.SPSSCreateHeading"), false, [&] {
        const QString v = SPSSVariableName(FieldName, FieldIndex);
        // Entered before the library is asked, so the entry stays in FieldList even when the
        // variable is refused.
        FieldList.Add(FieldName, v);
        const bool numeric = IsNumericField();
        // The last argument is the type and width in one: 0 makes a number, 255 a string of that
        // length.
        if (spssSetVarName(FileHandle, v, numeric ? 0 : 255) != SpssOk) {
            showBox(prompts, QLatin1String("Unable to set Variable Name ") + v + QLatin1String(" For ") + FieldName);
            return false;
        }
        if (spssSetVarLabel(FileHandle, v, LabelText.left(120)) != SpssOk) {
            showBox(prompts,
                QLatin1String("Unable to set Variable Label for ") + FieldName + QLatin1String(" Choice ") + Label);
            return false;
        }
        // The 1 declares a single missing value, so the two zeros are unused. SPSSSetValue writes
        // the same fillInNumberMissing value into cells without a number.
        if (numeric)
            spssSetVarNMissingValues(FileHandle, v, 1, fillInNumberMissing(FileHandle), 0, 0);
        return true;
    });
}

bool TextResponse::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value)
{
    return guarded(QStringLiteral("TextResponse.SPSSSetValue"), false, [&] {
        double varHandle = 0;
        if (spssGetVarHandle(FileHandle, FieldName, varHandle) != SpssOk) {
            showBox(prompts, QLatin1String("Unable to find Variable ") + FieldName + QLatin1String(" For ") + Heading);
            return false;
        }
        int rc;
        if (IsNumericField()) {
            double number = 0;
            // An empty value and "abc" both end as the missing number, but only "abc" is counted
            // as replaced.
            if (!readNumber(value, number)) {
                number = fillInNumberMissing(FileHandle);
                // A value typed or imported before the field became numeric: one bad cell must
                // not end the whole export, so it is written as missing and counted.
                if (!value.isEmpty())
                    spssNoteReplacedValue(FileHandle);
            }
            rc = spssSetValueNumeric(FileHandle, varHandle, number);
        } else {
            // The cut at 255 matches the string width declared in SPSSCreateHeading.
            rc = spssSetValueChar(
                FileHandle, varHandle, value.isEmpty() ? fillInTextMissing(FileHandle) : value.left(255));
        }
        if (rc != SpssOk) {
            showBox(prompts,
                QLatin1String("Unable to set value for Variable ") + FieldName + QLatin1String(" For ") + Heading);
            return false;
        }
        return true;
    });
}
