// The handheld form file's index of fields, as the rule and condition writers of the model see
// it. The form writer lists the form's fields in order and names each field by its place in that
// list; it implements this interface over its list and hands it to Branch and ChoiceCondition,
// which lie below it.
#pragma once

#include <QString>

class Questionnaire;

class IHandheldFormIndex {
public:
    virtual ~IHandheldFormIndex() = default;

    // The position (from 1) of the heading in the form index; 0 when it is not there.
    virtual int IndexOf(const QString& heading) const = 0;
    // The text that names a response field in the form file: its position in the index, with a
    // sub-index for table rows and fill-in fields; empty when the field is not in the index.
    virtual QString MFIndexedHeading(Questionnaire& questionnaire, const QString& FieldName) const = 0;
    // The heading under which the index holds the question that a rule leads to.
    virtual QString GetDuduviDuzirDestination(Questionnaire& questionnaire, const QString& heading) const = 0;
};
