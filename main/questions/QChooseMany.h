// A question with any number of answers out of a choice list, shown as check boxes. XML type
// "multiple"; choice n has the response field XmlHeading & "_" & n (Q5_2), the specify field of
// choice i XmlHeading & "Specified_" & i.
#pragma once

#include "questions/ChoiceQuestion.h"

class QChooseMany : public ChoiceQuestion {
public:
    // A new question with an empty choice list and the appearance "checkbox".
    static std::shared_ptr<QChooseMany> create();

    QString XMLType() const override { return QStringLiteral("multiple"); }
    // Another type changes nothing. Otherwise the old property set and the choice list's
    // settings are taken over; then a validation "Choose At Least n", "Choose At Most n" or
    // "Choose Exactly n" (this case; n in digits or a word up to nineteen) is emptied when n is
    // more than the choices shown without condition. Failures are reported as "AddProperties".
    void AddProperties(IQuestion& OldQuestion) override;
    // For a field Q5_n: the text, a blank line, a TAB and choice n's display text; the text
    // alone for a name without a number. Failures are reported as "QChooseMany.GetQuestionText"
    // and give the empty text.
    QString GetQuestionText(const QString& ColHeading_zs) override;
    int SubHeadingCount() override { return Choices()->Count(); }
    // Index 0 looks the choice up by its label; the choice is marked and the other marks stay.
    // A specify field name sets that field's preselection; for a field Q5_n any value but "0"
    // and "" marks choice n, other marks staying.
    void ProfilePreselection(const QString& QuestionHeading, const QString& Preselection) override;
    // The label of the choice at the position that is the field name's number.
    QString GetCurrentChoice(const QString& FieldName);

    // Response values and SPSS (QuestionDataDictionary.cpp, QuestionSpss.cpp). A choice field
    // stores "1" for "1", for any choice's label (ignoring case) or for its own number, "0" for
    // "0" and the empty text otherwise. Each choice has a numeric F8.0 variable, its specify
    // field's variable right after it; a value that is no number is written as 0.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    bool SPSSCreateHeading(int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(
        int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value) override;

protected:
    QChooseMany() = default;
    QString className() const override { return QStringLiteral("QChooseMany"); }
    bool cutsValueNumbers(const QString&) const override { return false; }
};
