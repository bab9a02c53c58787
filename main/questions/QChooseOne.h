// A question with one answer out of a choice list, shown as radio buttons, a drop-down box or a
// list box. XML type "single"; its response field is XmlHeading (Q5), the specify field of choice
// i XmlHeading & "Specified_" & i.
#pragma once

#include "questions/ChoiceQuestion.h"

class QChooseOne : public ChoiceQuestion {
public:
    // A new question with an empty choice list and the appearance "radio".
    static std::shared_ptr<QChooseOne> create();

    QString XMLType() const override { return QStringLiteral("single"); }
    // Another type changes nothing. Otherwise the old property set and the choice list's
    // settings are taken over; a choice with a specify field then makes the appearance "radio".
    // Failures are reported as "AddProperties".
    void AddProperties(IQuestion& OldQuestion) override;
    // The text, a blank line, then each choice's display text after a TAB on a line of its own.
    QString GetQuestionText(const QString& ColHeading_zs) override;
    int SubHeadingCount() override { return 0; }
    // A specify field name sets that field's preselection. Otherwise a numeric value (rounded,
    // a half to even) marks the choice whose answer code equals it; with no codes of their own
    // the codes are the positions. Anything else marks nothing. Failures are reported as
    // "QChooseOne.ProfilePreselection".
    void ProfilePreselection(const QString& QuestionHeading, const QString& Preselection) override;

    // Response values and SPSS (QuestionDataDictionary.cpp, QuestionSpss.cpp). A specify field
    // keeps its value (a piping placeholder cleared), the question's own field only a number.
    // Its variable is numeric, F8.0, with the choices' answer codes as value labels (the codes
    // the data hold) and the missing value of "SPSS.Choose One Missing", which is also written
    // for a value that is no number.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    bool SPSSCreateHeading(int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(
        int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value) override;

protected:
    QChooseOne() = default;
    QString className() const override { return QStringLiteral("QChooseOne"); }
    bool cutsValueNumbers(const QString& CmdString_zs) const override;
};
