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

    // Result slides (QuestionSlides.cpp): a chart slide and a table slide counting each choice's
    // field, then the choice list's specify slides. The banner slide and banner columns count
    // "1" in each choice's field (XmlHeading & "_" & its position). Failures are reported under "QChooseMany." and the
    // operation's name; what was added before stays.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle,
        bool IncludeTextSlides) override;
    // Test records (QuestionTestData.cpp): Equal distribution writes one of "1", "0" (and "" with
    // IncludeNotAsked) into every choice field of a record; Random distribution leaves one record
    // in ten out and draws "0" or "1" per choice for the others. Failures are reported as
    // "QChooseMany.AddTestData".
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    // Plain-text survey (QuestionTextEmail.cpp): the head with the instruction "ChooseMany", its
    // "%V" replaced by the validation or "Choose All That Apply", then one "[  ]" box per choice.
    // The reply reader walks the "[...]" boxes, one per choice and one more for a specify field:
    // a marked box stores "1" under XmlHeading & "_" & the choice's position, a specify box its
    // text (at most 255 characters). Failures are reported as "QChooseMany.ParseTextEmail".
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord) override;
    // Response values and SPSS (QuestionDataDictionary.cpp, QuestionSpss.cpp). A choice field
    // stores "1" for "1", for any choice's label (ignoring case) or for its own number, "0" for
    // "0" and the empty text otherwise. Each choice has a numeric F8.0 variable, its specify
    // field's variable right after it; a value that is no number is written as 0.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;

    // Survey page (QuestionWeb.cpp, QuestionValidation.cpp, QuestionSkipLogic.cpp,
    // QuestionFields.cpp). GenerateHtml: the heading block and the choice list, or for a hidden
    // question one hidden field per choice ("1" when preselected) each followed by its empty
    // specify field. Checks: the required answer, the count rule of Validation ("Choose At
    // Least ", "Choose At Most ", "Choose Exactly " and a count over the shown choices), the
    // specify texts. Skip logic: the checked choice with the nearest destination page wins, "End"
    // comes last; a choice whose destination is no question on a page is left out (reported).
    // Fields: XmlHeading & "_" & n per choice, then the specify fields.
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages) override;
    // Also true with a Validation rule.
    bool UsesValidation() override;
    void GenerateSkipLogic(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    void AddFieldData(FieldCatalogue& FieldData) override;
    // Wizard language, server-side markup and scanner XML (QuestionWizLang.cpp,
    // QuestionOstrunML.cpp, QuestionScannerXml.cpp). Wizard: the step XmlHeading with its choices,
    // then, when choices have specify fields, a specify step for each ticked one in list order
    // ("M:" tests the question's answer again); choice destinations are not written. Markup: "MM:"
    // and the text, then "A:" per choice. Scanner: "q" of type "MCMA" with the choices' "ans"
    // elements. Failures are reported as "QChooseMany." and the operation's name.
    void GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services,
        bool ForDuduviDuzir) override;
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    // Handheld form (QuestionHandheld.cpp): nothing for a hidden question; otherwise the question's
    // block (text, count rule, choices with their conditions, preselection marks and
    // destinations, glossary terms and pictures), then one block per specify field. A failure
    // ends the form and reaches the caller that asked for it.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount) override;

protected:
    QChooseMany() = default;
    QString className() const override { return QStringLiteral("QChooseMany"); }
    // The question tab (ChoiceQuestionPane.cpp): check boxes, no caption and no preselection list,
    // the layout without "Scale" with its columns, custom validation.
    void questionControls(IPaneView& pane, const QString& procedure) override;
    bool randomizeEnabled() override;
    bool cutsValueNumbers(const QString&) const override { return false; }
    QString bannerField(int position) const override;
    QString bannerValue(ChoiceResponse&) const override { return QStringLiteral("1"); }
    bool bannerCountsNotAnswered() const override { return false; }
    void generateHiddenHtml(CoreStringBuilder& Buffer) override;
    QString scannerType() const override { return QStringLiteral("MCMA"); }
    double spssNumberForText(int32_t, const QString&) override { return 0.0; }

private:
    // The count check (flat layout); Message has "%Q" replaced already. Reported as
    // "GenerateMinMaxCheck".
    void GenerateMinMaxCheck(CoreStringBuilder& Buffer, const QString& Message, const QString& Operator, int16_t Count);
    // The 1-based place of Choice in Sorted (choice positions ordered by destination page, "End"
    // last); 0 after a failure reported as "QChooseMany.FindPagePosition".
    int16_t FindPagePosition(Questionnaire& questionnaire, CoreCollection& Sorted, ChoiceResponse& Choice);
};
