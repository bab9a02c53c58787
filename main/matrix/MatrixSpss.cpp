// The SPSS variables and values of a matrix: the matrix hands every call to its column groups.
// A text group's variables are its text field's, one per row; a single-choice group has one
// numeric variable per row; a multiple-choice group one per row and choice, named "F" & the
// field index, which the export carries from group to group. The field list maps each cell's
// field name to its variable. Boxes are titled "Exporting to SPSS"; other failures are reported
// under the member's name; either ends the member with false.
#include "answers/ChoiceResponse.h"
#include "answers/SpssExportSettings.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/spss/SpssFile.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"
#include "model/FieldDictionary.h"
#include "model/QuestionX.h"

using namespace SpssExportSettings;

// ---- QMatrix -----------------------------------------------------------------------------------

bool QMatrix::SPSSCreateHeading(Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
{
    return guarded(QStringLiteral("QMatrix.SPSSCreateHeading"), false, [&] {
        // FieldIndex goes by reference through the groups in stored order, so a group starts
        // numbering where the one before it stopped; handing out copies would repeat variable
        // names. The first false ends the loop, and what earlier groups defined in the file stays
        // there.
        for (const auto& entry : *TableElements()) {
            if (!entry.item->SPSSCreateHeading(prompts, FileHandle, FieldList, FieldIndex))
                return false;
        }
        return true;
    });
}

bool QMatrix::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& Value)
{
    return guarded(QStringLiteral("QMatrix.SPSSSetValue"), false, [&] {
        // A heading that matches no group gives a null pointer, and the member then returns false
        // without a box of its own.
        const std::shared_ptr<ITableElement> group = findTableElement(Heading);
        return group ? group->SPSSSetValue(prompts, FileHandle, Heading, FieldName, Value) : false;
    });
}

// ---- TextTable ---------------------------------------------------------------------------------

bool TextTable::SPSSCreateHeading(
    Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
{
    return guarded(QStringLiteral("TextTable.SPSSCreateHeading"), false, [&] {
        // Holding the shared pointer keeps the matrix alive while its topics and body are read in
        // the loop below.
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        // Throwing, rather than returning false, lets the guard report the cause. SPSSSetValue
        // below meets the same state with a plain false, so it raises no message per value.
        if (!TextField)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The text column group has no text field."));
        const auto topics = matrix->Topics();
        // The field's own label takes precedence; the group's category stands in only when that
        // label is empty.
        const QString first = TextField->Label.isEmpty() ? mCategory : TextField->Label;
        for (int r = 1; r <= topics->Count(); ++r) {
            // One field object defines the variables of all rows. What sets the rows apart is the
            // cell name for r and the label built from the topic, so both must be passed in here.
            // A failure at row 3 leaves rows 1 and 2 defined.
            if (!TextField->SPSSCreateHeading(prompts, FileHandle, FieldList, FieldIndex, cellFieldName(r),
                    TopicQuestionLabel(first, topics->Item(r).toString(), matrix->Body())))
                return false;
        }
        return true;
    });
}

bool TextTable::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& Value)
{
    // No guard here: an exception from the field passes to the caller, and QMatrix.SPSSSetValue
    // catches it when the call came through the matrix.
    if (!TextField)
        return false;
    return TextField->SPSSSetValue(prompts, FileHandle, Heading, FieldName, Value);
}

// ---- ChoiceTable -------------------------------------------------------------------------------

bool ChoiceTable::SPSSCreateHeading(
    Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
{
    return guarded(QStringLiteral("ChoiceTable.SPSSCreateHeading"), false, [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        const auto topics = matrix->Topics();
        // The list is fetched once, so the rows share one set and order of choices.
        const QList<std::shared_ptr<ChoiceResponse>> choices = Choices()->items();
        if (mXmlType == QLatin1String("single")) {
            // Value labels are keyed by each choice's answer code, the value the data hold.
            for (int r = 1; r <= topics->Count(); ++r) {
                const QString h = cellFieldName(r);
                const QString v = SPSSVariableName(h, FieldIndex);
                // The mapping is entered before the variable is defined, so it remains in the list
                // even when the definition below fails.
                FieldList.Add(h, v);
                // Handed to defineNumericVariable as its last step argument. It captures v by
                // reference, so it must not be kept beyond this row's pass of the loop.
                const auto valueLabels = [&] {
                    for (const auto& choice : choices) {
                        // The cut counts UTF-16 units, not bytes; the failure box shows the
                        // shortened text too.
                        const QString label = choice->DisplayText().left(60);
                        if (spssSetVarNValueLabel(FileHandle, v, choice->DbValue(), label) != SpssOk) {
                            showBox(prompts,
                                QLatin1String("Unable to set Variable Value Label: ") + label
                                    + QLatin1String("\r\nValue: ") + QString::number(choice->DbValue()));
                            return false;
                        }
                    }
                    return true;
                };
                // The missing value declared here comes from chooseOneMissing, the same source
                // SPSSSetValue uses for an unreadable answer. The two must stay in step, or such
                // answers would count as real codes.
                if (!defineNumericVariable(prompts, FileHandle, v, h,
                        TopicQuestionLabel(mCategory, topics->Item(r).toString(), matrix->Body()),
                        QLatin1String("Unable to set Variable Label for Variable ") + v + QLatin1String(" For ") + h,
                        chooseOneMissing(FileHandle), valueLabels))
                    return false;
            }
            return true;
        }
        if (mXmlType == QLatin1String("multiple")) {
            // m numbers the cells across the whole group and is not reset per row: with 3 choices,
            // row 2's second choice is cell 5. This equals (row - 1) * choices + choice, the
            // numbering the test data uses, so the loops must keep rows outside and choices
            // inside.
            int m = 1;
            for (int r = 1; r <= topics->Count(); ++r) {
                for (const auto& choice : choices) {
                    // Counted up before use, so the incoming value is the last number taken.
                    // Arriving with 7, a group of 2 rows and 3 choices creates F8 to F13 and
                    // leaves 13 for the next group.
                    ++FieldIndex;
                    const QString v = QLatin1Char('F') + QString::number(FieldIndex);
                    const QString h = cellFieldName(m);
                    FieldList.Add(h, v);
                    // The label joins the choice with the row's topic, since one variable stands
                    // for one box. The last argument does nothing but succeed, because a
                    // ticked-or-not variable gets no value labels.
                    if (!defineNumericVariable(prompts, FileHandle, v, h,
                            TopicQuestionLabel(choice->Label, topics->Item(r).toString(), matrix->Body()),
                            QLatin1String("Unable to set Variable Label for ") + h + QLatin1String(" Choice ")
                                + choice->Label,
                            chooseManyMissing(FileHandle), [] { return true; }))
                        return false;
                    ++m;
                }
            }
            return true;
        }
        Debug_IllegalCase(mXmlType, QStringLiteral("ChoiceTable.SPSSCreateHeading"));
        return true;
    });
}

bool ChoiceTable::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& Value)
{
    return guarded(QStringLiteral("ChoiceTable.SPSSSetValue"), false, [&] {
        double handle = 0;
        // FieldName is looked up as the SPSS variable name, the value side of the field list, such
        // as F8; Heading serves only the messages here.
        if (spssGetVarHandle(FileHandle, FieldName, handle) != SpssOk) {
            showBox(prompts, QLatin1String("Unable to find Variable ") + FieldName + QLatin1String(" For ") + Heading);
            return false;
        }
        double number = 0;
        if (mXmlType == QLatin1String("single")) {
            // Text that is not a number becomes the missing value. It is also noted as replaced
            // when it held something; an empty answer is ordinary and is not noted.
            if (!readNumber(Value, number)) {
                number = chooseOneMissing(FileHandle);
                if (!Value.isEmpty())
                    spssNoteReplacedValue(FileHandle);
            }
        } else if (mXmlType == QLatin1String("multiple")) {
            // An unticked box is stored empty or 0 and is written as 0, not as missing.
            if (!readNumber(Value, number))
                number = 0.0;
        } else {
            Debug_IllegalCase(mXmlType, QStringLiteral("ChoiceTable.SPSSSetValue"));
        }
        if (spssSetValueNumeric(FileHandle, handle, number) != SpssOk) {
            showBox(prompts,
                QLatin1String("Unable to set value for Variable ") + FieldName + QLatin1String(" For ") + Heading);
            return false;
        }
        return true;
    });
}
