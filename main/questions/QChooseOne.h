// A question with one answer out of a choice list, shown as radio buttons, a drop-down box or a
// list box. XML type "single"; its response field is XmlHeading (Q5), the specify field of choice
// i XmlHeading & "Specified_" & i.
#pragma once

#include "model/IDataView.h"
#include "questions/ChoiceQuestion.h"

class QChooseOne : public ChoiceQuestion, public IDataView {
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

    // Result slides (QuestionSlides.cpp). AddSlide: a chart slide of the choices with values of
    // 0 or more, a table slide of the choices above 0 (with a column that leaves out the negative
    // "don't know" codes when there are any), then the choice list's specify slides. The banner
    // slide and banner columns count each choice's answer code in XmlHeading, with a "Not
    // Answered" row and column when the wizard answer "Responses" is "Yes". Failures are reported
    // under "QChooseOne." and the operation's name; what was added before stays.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle,
        bool IncludeTextSlides) override;
    // Test records (QuestionTestData.cpp): the choices' answer codes, then "0" with
    // IncludeNotAnswered and "" with IncludeNotAsked, one per record into XmlHeading. A question
    // with no value at all is reported as "QChooseOne.AddTestData" and writes nothing.
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    // Plain-text survey (QuestionTextEmail.cpp): the head with the instruction "ChooseOne", then
    // one "(  )" box per choice. The reply reader walks the "(...)" and "[...]" boxes (a remark
    // in parentheses of four characters or more is passed over), one per choice and one more for
    // a specify field; the first marked box stores that choice's answer code under XmlHeading,
    // a specify box its text (at most 255 characters). Failures are reported as
    // "QChooseOne.ParseTextEmail"; what was added stays.
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord) override;
    // Response values and SPSS (QuestionDataDictionary.cpp, QuestionSpss.cpp). A specify field
    // keeps its value (a piping placeholder cleared), the question's own field only a number.
    // Its variable is numeric, F8.0, with the choices' answer codes as value labels (the codes
    // the data hold) and the missing value of "SPSS.Choose One Missing", which is also written
    // for a value that is no number.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;

    // Survey page (QuestionWeb.cpp, QuestionValidation.cpp, QuestionSkipLogic.cpp,
    // QuestionFields.cpp). GenerateHtml: the heading block and the choice list, or for a hidden
    // question the hidden field XmlHeading with the preselected choice's answer code (the value
    // its button would send; "" without a preselection) and an empty field per specify field.
    // Checks: the required answer; the specify texts only when shown as radio buttons. Skip
    // logic: per choice with a destination on a later page or "End", compared the way the
    // question is shown (on-command value, select box's answer code, radio button). A
    // destination naming no question or page is reported as "QChooseOne.GenerateSkipLogic" and
    // ends the writer. Fields: XmlHeading (this question, "N"), then the specify fields.
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages) override;
    void GenerateSkipLogic(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    void AddFieldData(FieldCatalogue& FieldData) override;
    // " |#0;0|" or "[Not Asked]|#0;[Not Answered]|", then "#code;text|" per choice.
    QString ColComboList(bool ViewAsText) override;
    QString FieldType() override { return QStringLiteral("N"); }
    // Wizard language, server-side markup and scanner XML (QuestionWizLang.cpp,
    // QuestionOstrunML.cpp, QuestionScannerXml.cpp). Wizard: the step XmlHeading with its choices
    // and, when a choice has a specify field or a destination, one jump line per choice and the
    // specify steps. Markup: "MD:" (drop-down box) or "MS:" and the text, then "A:" per choice.
    // Scanner: "q" of type "FIXED" with the choices' "ans" elements. Failures are reported as
    // "QChooseOne." and the operation's name.
    void GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services,
        bool ForDuduviDuzir) override;
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    // Handheld form (QuestionHandheld.cpp): nothing for a hidden question; otherwise the question's
    // block (text, caption, appearance, layout, preselection, choices with their stored values,
    // conditions and destinations, glossary terms and pictures), then one block per specify
    // field. A failure is reported as "QChooseOne.GenerateDuduviDuzir" and the specify blocks not
    // yet written are left out; only running out of form positions ends the whole form.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount) override;
    // Whether the handheld can show the layout: any layout but the table row, which only holds
    // fewer than ten choices each of one digit, without hidden or conditional choices. False
    // after a failure reported as "QChooseOne.ValidMFLayout".
    bool ValidMFLayout();

protected:
    QChooseOne() = default;
    QString className() const override { return QStringLiteral("QChooseOne"); }
    // The question tab (ChoiceQuestionPane.cpp): the input type (radio buttons, drop-down box or
    // list box; switched off while a choice has a specify field), the caption of a drop-down box,
    // the preselection list, the layout (radio buttons only) with its columns, custom validation.
    void questionControls(IPaneView& pane, const QString& procedure) override;
    bool randomizeEnabled() override;
    bool cutsValueNumbers(const QString& CmdString_zs) const override;
    QString bannerField(int) const override { return XmlHeading(); }
    QString bannerValue(ChoiceResponse& choice) const override;
    bool bannerCountsNotAnswered() const override { return true; }
    void generateHiddenHtml(CoreStringBuilder& Buffer) override;
    QString scannerType() const override { return QStringLiteral("FIXED"); }
    double spssNumberForText(int32_t FileHandle, const QString& value) override;
};
