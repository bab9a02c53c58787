// A question answered in one text area. XML type "textarea"; its response field is XmlHeading.
//
// File element: the common part of the Question element, then the attributes rows (the height
// in lines) and cols (the width in characters), read with the defaults "3" and "62" when missing;
// present but empty they stay empty.
#pragma once

#include "model/IDataView.h"
#include "questions/OpenQuestion.h"

class QEssay : public OpenQuestion, public IDataView {
public:
    static std::shared_ptr<QEssay> create();

    QString Rows = QStringLiteral("3");
    QString Cols = QStringLiteral("62");

    QString XMLType() const override { return QStringLiteral("textarea"); }
    // Another type changes nothing; otherwise the old property set is taken over (Rows and Cols
    // keep the new values). Failures are reported as "AddProperties".
    void AddProperties(IQuestion& OldQuestion) override;
    // An essay has no choice list: raises "Not supported" (error 438) to the caller.
    void setChoiceList(const std::shared_ptr<::ChoiceList>& cList) override;
    int GetItemIndex(const QString&) override { return 0; }
    QString GetQuestionText(const QString&) override { return DisplayText(); }
    void ParseCommandString(const QString&, const QString&) override { }
    // SIZE: a series of items each ended by "|"; Rows the number of items, Cols the first one.
    // Failures are reported as "QEssay.ParseFormatCommands".
    void ParseFormatCommands(const TextDictionary& FormatCommands) override;
    int SubHeadingCount() override { return 0; }
    void SetPreselection(const QString& Preselection, int) override { Properties()->Preselection = Preselection; }
    void ProfilePreselection(const QString&, const QString& Preselection) override
    {
        Properties()->Preselection = Preselection;
    }
    std::shared_ptr<CoreCollection> Topics() override;
    void setTopics(const std::shared_ptr<CoreCollection>&) override { }

    // Test records (QuestionTestData.cpp): the ten sentences, then "" with IncludeNotAnswered and
    // another "" with IncludeNotAsked. Failures are reported as "QEssay.AddTestData".
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    // Plain-text survey (QuestionTextEmail.cpp): the head with the instruction "Essay", then one
    // box of 48 blanks (the preselection in a profile report). The reply reader stores the first
    // "[...]" box whole under XmlHeading. Failures are reported as "QEssay.ParseTextEmail".
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord) override;

    // The null node after a failure reported as "QEssay.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // Failures go to the caller. Linear in the element.
    void XmlLoad(const ::XmlNode& QstElement) override;

    // Result slides (QuestionSlides.cpp): with IncludeTextSlides one text slide of the typed
    // answers. Failures are reported as "QEssay.AddSlide". No banner slide and no banner column.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle,
        bool IncludeTextSlides) override;
    // Data dictionary and SPSS (QuestionDataDictionary.cpp, QuestionSpss.cpp): a string variable
    // of 255 labelled with the body as stored; an empty or "[Not Answered]" answer is written as
    // "SPSS.Essay Missing".
    void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName,
        const QString& value) override;

    // Survey page (QuestionWeb.cpp, QuestionValidation.cpp, QuestionFields.cpp): the heading
    // block and the text area (Rows by Cols) holding the encoded preselection, or for a hidden
    // question the hidden field XmlHeading with the preselection. The only check is the required
    // answer. No results, skip logic or piped labels. Field: XmlHeading (this question, "M").
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages) override;
    bool UsesValidation() override { return false; }
    void AddFieldData(FieldCatalogue& FieldData) override;
    QString ColComboList(bool) override { return QString(); }
    QString FieldType() override { return QStringLiteral("M"); }
    // Wizard language, server-side markup and scanner XML (QuestionWizLang.cpp,
    // QuestionOstrunML.cpp, QuestionScannerXml.cpp). Wizard: the step XmlHeading, required in both
    // variants when the question is. Markup: "OE:" and the text, then "A:" alone. Scanner: "q" of
    // type "OPEN" with its next question. Failures are reported as "QEssay." and the operation's
    // name.
    void GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services,
        bool ForDuduviDuzir) override;
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    ::XmlNode ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire) override;
    // The designer's rich text (QuestionTx.cpp): the heading line and text, then Rows lines of a
    // tab, Cols underscores and a line end; on paper nothing for a hidden question. Rows or Cols
    // that are no whole number are reported as "GenerateTxFormat" or "GenerateTxPaper" after
    // the heading.
    void GenerateTxFormat(RichText& txControl) override;
    void GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire) override;
    // Handheld form (OpenQuestionHandheld.cpp): one block keyed XmlHeading, with the preselected
    // text ("QP:", also when empty) and the required mark; nothing for a hidden question. A
    // failure is reported as "QEssay.GenerateDuduviDuzir" and the lines written stay; more blocks
    // than the form can number throw AppError(6) to the form's writer.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount) override;

    // The property pane (QEssayPane.cpp). AddHeading: the question's row. SetItemView: the
    // question tab whatever the arguments, with the preselected text and everything about choices
    // switched off; failures are reported as "QEssay.AddHeading" and "QEssay.SetItemView".
    void AddHeading(PaneRowList& HeadingList, int Level) override;
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;

protected:
    QEssay() = default;
};
