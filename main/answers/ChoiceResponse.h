// One answer choice of a choose-one or choose-many question, or of a matrix choice column group:
// its text, the answer code stored for it, its visibility, skip destination, preselection, fixed
// place, exclusivity, an optional specify text field and the conditions that hide it on the page.
//
// File element "Choice": the text is the label; the attributes, in this order, are
//   value        always: the answer code (an unset code is written as the choice's index)
//   visibility   only when not 0 (1 hidden, 2 conditional)
//   destination  only when not empty
//   preselected, fixed, exclusive   only when set, as "True"
// then one "Condition" child per condition and a "TextField" child for the specify field.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"
#include "model/IDataView.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ChoiceCondition;
class CoreStringBuilder;
class IQuestion;
class Questionnaire;
class TextResponse;

using ChoiceConditionList = KeyedList<ChoiceCondition>;

class ChoiceResponse : public IDataView {
public:
    QString Label; // HTML, written into pages unchanged
    int16_t Index = 0; // 1-based place in the list
    QString Destination; // a question heading, "End", or empty
    std::shared_ptr<TextResponse> TextField; // the specify field, or null
    bool Preselected = false;
    bool FixedPosition = false;
    bool Exclusive = false;
    int32_t Visibility = 0; // 0 shown, 1 hidden, 2 conditional

    // The conditions that hide the choice, created empty when first read. The choice of the next
    // parse shares the collection (AddProperties).
    const std::shared_ptr<ChoiceConditionList>& Conditions();
    void setConditions(std::shared_ptr<ChoiceConditionList> conditions) { mConditions = std::move(conditions); }

    // The answer code. While none is stored (0), reading stores the current Index and returns it,
    // so the code stays when the choice later moves.
    int16_t DbValue();
    // The code DbValue gives, without storing the position (for looking at other choices' codes).
    int16_t DbValueWithoutStoring() const { return mDbValue == 0 ? Index : mDbValue; }
    // Stores any code, negative ones included.
    void setDbValue(int16_t value) { mDbValue = value; }

    // Takes DbValue, Destination, Preselected, Visibility, FixedPosition and Exclusive over from
    // the same choice of the previous parse, then the text field's settings when both have one,
    // and shares the old choice's conditions. Errors go to the caller.
    void AddProperties(ChoiceResponse& OldChoice, Questionnaire* questionnaire);
    // The label as the reader sees it, as plain text: for the data dictionary
    // (AuthoredDictionaryText) and for display (AuthoredPlainText: "&&" read as "&").
    QString DDPlainText() const;
    QString DisplayText() const;
    bool HasTextField() const { return TextField != nullptr; }

    // Reads a Choice element; Index becomes ListPosition. Errors go to the caller; what was read
    // stays. Linear in the element.
    void XmlLoad(const ::XmlNode& ChoiceElement, int16_t ListPosition, Questionnaire* questionnaire);
    // A new Choice element; the null node after a failure reported as "ChoiceResponse.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc);

    // Web page: the choice's pieces of a survey page, appended to the caller's builder.
    // A bare input for a table cell (table-row layout, matrix choice columns), named for a reader
    // by the question and the NameParts (the row and column texts, HTML as the author wrote them)
    // when there are any.
    // Errors go to the caller.
    void GenerateMatrixButton(CoreStringBuilder& Buffer, IQuestion& Question, const QString& FieldName,
        const QString& Appearance, const QString& FieldId, const QStringList& NameParts = {});
    // The whole button with its label, go-to link, on-click script and specify field. With
    // RandomOrder the button is written as the body of a script string (its document.write
    // text). Failures are reported as "ChoiceResponse.GenerateButton".
    void GenerateButton(CoreStringBuilder& Buffer, Questionnaire& questionnaire, IQuestion& Question, bool AppendBreak,
        bool RandomOrder, bool ShowLabel);
    // One option of a select box. Errors go to the caller.
    void GenerateListItem(CoreStringBuilder& Buffer);

    // IDataView: the value list of the choice's field in the response grid, and "N".
    QString ColComboList(bool ViewAsText) override;
    QString FieldType() override;

private:
    // Web page pieces of GenerateButton.
    void GenerateInputStart(
        CoreStringBuilder& Buffer, IQuestion& Question, const QString& Name, const QString& InputType);
    void GenerateSpecifiedField(CoreStringBuilder& Buffer, IQuestion& Question);
    void GenerateOnClick(CoreStringBuilder& Buffer, Questionnaire& questionnaire, IQuestion& Question);

    int16_t mDbValue = 0;
    std::shared_ptr<ChoiceConditionList> mConditions;
};
