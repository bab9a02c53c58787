// The SPSS variables and values of the four question classes. Each variable carries its response
// field's name; the field list maps the field name to it, and every entry is added before its
// variable is defined. The library's refusals are shown in a box titled "Exporting to SPSS";
// other failures (a field name already in the list among them) are reported under the member's
// name. Either ends the member with false, and the export stops.
#include "answers/ChoiceResponse.h"
#include "answers/SpssExportSettings.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/spss/SpssFile.h"
#include "model/FieldDictionary.h"
#include "model/QuestionX.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "textlib/String_Html.h"

#include <optional>

using namespace SpssExportSettings;

namespace {

bool isSpecifyField(const QString& FieldName)
{
    return FieldName.contains(QLatin1String("Specified"), Qt::CaseInsensitive);
}

// The number after the last "_" of a field name (Question_SubIndex), with plain digits read
// directly: the record loop asks for it once per cell.
int fieldNumber(const QString& FieldName)
{
    const qsizetype cut = FieldName.lastIndexOf(u'_');
    const qsizetype digits = FieldName.size() - cut - 1;
    if (cut >= 0 && digits >= 1 && digits <= 4) {
        int n = 0;
        for (qsizetype i = cut + 1; i < FieldName.size(); ++i) {
            const char16_t u = FieldName.at(i).unicode();
            if (u < u'0' || u > u'9')
                return Question_SubIndex(FieldName);
            n = n * 10 + (u - u'0');
        }
        return n;
    }
    return Question_SubIndex(FieldName);
}

// The handle of variable v, or a box naming question q and no value. The question's heading is
// read only for the box: the record loop calls this for every cell.
std::optional<double> varHandle(Prompter& prompts, int32_t FileHandle, const QString& v, const IQuestion& q)
{
    double handle = 0;
    if (spssGetVarHandle(FileHandle, v, handle) != SpssOk) {
        showBox(prompts, QLatin1String("Unable to find Variable ") + v + QLatin1String(" For ") + q.XmlHeading());
        return std::nullopt;
    }
    return handle;
}

bool setValueFailed(Prompter& prompts, int rc, const QString& v, const IQuestion& q)
{
    if (rc == SpssOk)
        return false;
    showBox(prompts, QLatin1String("Unable to set value for Variable ") + v + QLatin1String(" For ") + q.XmlHeading());
    return true;
}

} // namespace

// ---- Specify fields of both choice questions ---------------------------------------------------

bool ChoiceQuestion::spssCreateSpecified(
    Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex, int j)
{
    const auto choice = Choices()->Item(j);
    if (!choice->HasTextField())
        return true;
    return choice->TextField->SPSSCreateHeading(prompts, FileHandle, FieldList, FieldIndex,
        XmlHeading() + QLatin1String("Specified_") + QString::number(j),
        GeneralQuestionLabel(choice->Label + QLatin1String(" Specify"), Body()));
}

bool ChoiceQuestion::spssSetSpecified(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value)
{
    const int k = fieldNumber(Heading);
    if (k < 1 || k > Choices()->Count()) {
        showBox(prompts, QLatin1String("Specified Heading ") + Heading + QLatin1String(" Out Of Range"));
        return false;
    }
    const auto field = Choices()->Item(k)->TextField;
    if (!field)
        throw AppError(Rt::ErrObjectNotSet);
    if (!field->SPSSSetValue(prompts, FileHandle, Heading, FieldName, value)) {
        showBox(
            prompts, QLatin1String("Unable to set value for Variable ") + FieldName + QLatin1String(" For ") + Heading);
        return false;
    }
    return true;
}

bool ChoiceQuestion::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value)
{
    return guarded(className() + QStringLiteral(".SPSSSetValue"), false, [&] {
        if (isSpecifyField(Heading))
            return spssSetSpecified(prompts, FileHandle, Heading, FieldName, value);
        const auto handle = varHandle(prompts, FileHandle, FieldName, *this);
        if (!handle)
            return false;
        // An unticked choice of a choose-many question is stored empty or 0: its number says
        // what is written then.
        double number = 0;
        if (!readNumber(value, number))
            number = spssNumberForText(FileHandle, value);
        return !setValueFailed(prompts, spssSetValueNumeric(FileHandle, *handle, number), FieldName, *this);
    });
}

// ---- QChooseOne --------------------------------------------------------------------------------

bool QChooseOne::SPSSCreateHeading(
    Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
{
    return guarded(QStringLiteral("QChooseOne.SPSSCreateHeading"), false, [&] {
        const QString h = XmlHeading();
        const QString v = h;
        FieldList.Add(h, v);
        const auto choices = Choices();
        // Value labels are keyed by each choice's answer code, the value the data hold; with no
        // codes of their own the codes are the positions.
        const auto valueLabels = [&] {
            for (int i = 1; i <= choices->Count(); ++i) {
                const auto choice = choices->Item(i);
                const QString label = choice->DisplayText().left(60);
                if (spssSetVarNValueLabel(FileHandle, v, choice->DbValue(), label) != SpssOk) {
                    showBox(prompts,
                        QLatin1String("Unable to set Variable Value Label: ") + label + QLatin1String("\r\nValue: ")
                            + QString::number(choice->DbValue()));
                    return false;
                }
            }
            return true;
        };
        if (!defineNumericVariable(prompts, FileHandle, v, h, String_FromHTM(Body()),
                QLatin1String("Unable to set Variable Label for Variable ") + v + QLatin1String(" For ") + h,
                chooseOneMissing(FileHandle), valueLabels))
            return false;
        for (int j = 1; j <= choices->Count(); ++j) {
            if (!spssCreateSpecified(prompts, FileHandle, FieldList, FieldIndex, j))
                return false;
        }
        return true;
    });
}

double QChooseOne::spssNumberForText(int32_t FileHandle, const QString& value)
{
    const double missing = chooseOneMissing(FileHandle);
    if (!value.isEmpty())
        spssNoteReplacedValue(FileHandle);
    return missing;
}

// ---- QChooseMany -------------------------------------------------------------------------------

bool QChooseMany::SPSSCreateHeading(
    Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
{
    return guarded(QStringLiteral("QChooseMany.SPSSCreateHeading"), false, [&] {
        const QString h = XmlHeading();
        const auto choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            const auto choice = choices->Item(i);
            const QString v = IndexedFieldName(h, i);
            FieldList.Add(v, v);
            if (!defineNumericVariable(prompts, FileHandle, v, h, GeneralQuestionLabel(choice->DisplayText(), Body()),
                    QLatin1String("Unable to set Variable Label for ") + h + QLatin1String(" Choice ") + choice->Label,
                    chooseManyMissing(FileHandle), [] { return true; }))
                return false;
            if (!spssCreateSpecified(prompts, FileHandle, FieldList, FieldIndex, i))
                return false;
        }
        return true;
    });
}

// ---- QEssay ------------------------------------------------------------------------------------

bool QEssay::SPSSCreateHeading(Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t&)
{
    return guarded(QStringLiteral("QEssay.SPSSCreateHeading"), false, [&] {
        const QString h = XmlHeading();
        const QString v = h;
        FieldList.Add(h, v);
        if (spssSetVarName(FileHandle, v, 255) != SpssOk) {
            showBox(prompts, QLatin1String("Unable to set Variable Name ") + v + QLatin1String(" For ") + h);
            return false;
        }
        if (spssSetVarLabel(FileHandle, v, Body().left(120)) != SpssOk) {
            showBox(
                prompts, QLatin1String("Unable to set Variable Label for Variable ") + v + QLatin1String(" For ") + h);
            return false;
        }
        return true;
    });
}

bool QEssay::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString&, const QString& FieldName, const QString& value)
{
    return guarded(QStringLiteral("QEssay.SPSSSetValue"), false, [&] {
        const auto handle = varHandle(prompts, FileHandle, FieldName, *this);
        if (!handle)
            return false;
        const QString text
            = value.isEmpty() || value == QLatin1String("[Not Answered]") ? essayMissing(FileHandle) : value;
        return !setValueFailed(prompts, spssSetValueChar(FileHandle, *handle, text.left(255)), FieldName, *this);
    });
}

// ---- QFillIn -----------------------------------------------------------------------------------

bool QFillIn::SPSSCreateHeading(Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
{
    return guarded(QStringLiteral("QFillIn.SPSSCreateHeading"), false, [&] {
        for (int i = 1; i <= FieldCount(); ++i) {
            const auto field = Field(i);
            if (!field->SPSSCreateHeading(prompts, FileHandle, FieldList, FieldIndex, IndexedFieldName(XmlHeading(), i),
                    GeneralQuestionLabel(field->DisplayText(), Body())))
                return false;
        }
        return true;
    });
}

bool QFillIn::SPSSSetValue(
    Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value)
{
    return guarded(QStringLiteral("QFillIn.SPSSSetValue"), false, [&] {
        const int k = fieldNumber(Heading);
        const auto topics = Topics();
        if (k < 1 || k > topics->Count())
            return false;
        // The field is used where its item holds it: copying it out for every cell cost more
        // than writing the value.
        const QVariant& item = *(topics->begin() + (k - 1));
        if (item.metaType() == QMetaType::fromType<std::shared_ptr<TextResponse>>()) {
            if (const auto& field = *static_cast<const std::shared_ptr<TextResponse>*>(item.constData()))
                return field->SPSSSetValue(prompts, FileHandle, Heading, FieldName, value);
        }
        return Field(k)->SPSSSetValue(prompts, FileHandle, Heading, FieldName, value);
    });
}
