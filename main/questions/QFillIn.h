// A question with one or more typed text fields, optionally with a total below them. XML type
// "text"; field n has the response field XmlHeading & "_" & n (Q5_2).
//
// File element: the common part of the Question element, then the attributes includetotal
// ("True"/"False"; read as true when missing or empty) and totallabel (read as "Total" only when
// missing), then one TextField child per field in field order.
#pragma once

#include "model/IFillInQuestion.h"
#include "questions/OpenQuestion.h"

class XmlNode;

class QFillIn : public OpenQuestion, public IFillInQuestion {
public:
    static std::shared_ptr<QFillIn> create();

    bool IncludeTotal = false;
    QString TotalLabel = QStringLiteral("Total");

    QString XMLType() const override { return QStringLiteral("text"); }
    // Another type changes nothing. The question itself binds its fields again to the
    // questionnaire's input types. Otherwise the old property set is taken over with this
    // question as its Parent, IncludeTotal and TotalLabel are copied, and each field whose label,
    // as plain text, equals that of the old field at its place takes the old field's settings.
    // Failures are reported as "AddProperties".
    void AddProperties(IQuestion& OldQuestion) override;
    void setChoiceList(const std::shared_ptr<::ChoiceList>&) override { }
    // The position of the first field whose label equals the item exactly; 0 when none.
    int GetItemIndex(const QString& Item) override;
    // For a field Q5_n: the text, a blank line and field n's label as plain text; the text alone
    // for a name without a number. Failures are reported as "QFillIn.GetQuestionText" and give
    // the empty text.
    QString GetQuestionText(const QString& ColHeading_zs) override;
    // Each item of the command (from its first double quote on, split at the delimiter outside
    // double quotes) becomes a new field labelled with it; "^GET VALUE" is read as one field
    // labelled "#". Failures are reported as "QFillIn.ParseCommandString".
    void ParseCommandString(const QString& CmdString_zs, const QString& Delimeter) override;
    // SIZE: field n's Size is item n of the "|"-ended series; BREAK: fields take a row number
    // from 1 that goes up after each item "<BR>". Failures are reported as
    // "QFillIn.ParseFormatCommands".
    void ParseFormatCommands(const TextDictionary& FormatCommands) override;
    int SubHeadingCount() override { return FieldCount(); }
    // With an index, field Index shows the preselection; index 0 changes nothing.
    void SetPreselection(const QString& Preselection, int Index) override;
    // Field n of the name Q5_n shows the value.
    void ProfilePreselection(const QString& QuestionHeading, const QString& Preselection) override;
    // The fields (TextResponse objects), in field order: the question's own collection.
    std::shared_ptr<CoreCollection> Topics() override;
    // The fields are replaced by the TextResponse objects of the collection, in order, each with
    // this question as its Parent.
    void setTopics(const std::shared_ptr<CoreCollection>& cTopics) override;

    // Each TOPIC element of the older QUESTION element sets the validation of the field at its
    // place (TOPICs without a field are skipped). Failures are reported as
    // "QFillIn.SetLegacyValidation". Linear in the element.
    void SetLegacyValidation(const ::XmlNode& QstElement) override;
    // Field n (from 1); raises error 9 when there is none.
    std::shared_ptr<TextResponse> Field(int n);

    int FieldCount() override;
    QString FieldXmlType(int n) override;
    void setFieldsRequired(bool IsRequired) override;
    bool ShowsTotal() override { return IncludeTotal; }

    // Test records (QuestionTestData.cpp): a text blank takes one of the 23 names (then "" with
    // IncludeNotAnswered and "" with IncludeNotAsked); a numeric blank the record number under
    // Equal distribution, else a number from 1 to 1000, left empty one time in twenty with
    // IncludeNotAnswered. Failures are reported as "QFillIn.AddTestData".
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    // Plain-text survey (QuestionTextEmail.cpp): the head with the instruction "Fillin", then per
    // field its label and ":" and a box of Size blanks (the preselection in a profile report).
    // The reply reader gives the k-th "[...]" box to field k under XmlHeading & "_" & k: at most
    // 255 characters, for a numeric field the text only when it is a number, else the empty text.
    // Failures are reported as "QFillIn.ParseTextEmail".
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord) override;

    // The null node after a failure reported as "QFillIn.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // Linear in the element: the common part, the attributes, then every TextField element
    // inside it in document order, appended as fields. Failures are reported as
    // "QFillIn.XmlLoad"; the fields read so far stay.
    void XmlLoad(const ::XmlNode& QstElement) override;

    // Result slides (QuestionSlides.cpp): with IncludeTextSlides a frequency slide and a
    // verbatim slide per field, in field order. Failures are reported as "QFillIn.AddSlide"; the
    // slides of the fields before stay. No banner slide and no banner column.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle,
        bool IncludeTextSlides) override;
    // Response values, data dictionary and SPSS (QuestionDataDictionary.cpp, QuestionSpss.cpp):
    // a numeric field keeps only numbers; each field defines and writes its own variable.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName,
        const QString& value) override;

    // Survey page (QuestionWeb.cpp, QuestionValidation.cpp, QuestionFields.cpp): the heading
    // block and a table of the fields (a field with Row 0, or a Row other than the last one met,
    // starts a table row), with the total row and its Update...Total script for an allocation
    // that shows its total; a hidden question writes one hidden field per field with its
    // preselection. Checks: each field's own; for an allocation the total must be reached (only
    // when ForcedTotal is a number: otherwise reported, and only the required answer is
    // checked). No results, skip logic or piped labels. Fields: XmlHeading & "_" & n.
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages) override;
    bool UsesValidation() override;
    void AddFieldData(FieldCatalogue& FieldData) override;
    // Wizard language, server-side markup and scanner XML (QuestionWizLang.cpp,
    // QuestionOstrunML.cpp, QuestionScannerXml.cpp). Wizard: one step per field (Q5_1 ..), or on
    // the handheld with Layout 0 one step Q5 for all fields. Markup: "N:" (one numeric field),
    // "E:" (one e-mail field) or "T:" and the text, then "A:" per field. Scanner: "q" with the
    // type of its scanner question type, the loop exit at a loop start and its next question.
    // Failures are reported as "QFillIn." and the operation's name.
    void GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services,
        bool ForDuduviDuzir) override;
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    ::XmlNode ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire) override;
    // The designer's rich text (QuestionTx.cpp): the heading line and text, then the fields, each
    // after a tab; fields in a row of equal Row values share a line. On paper nothing for a
    // hidden question. Failures are reported as "GenerateTxFormat" and "GenerateTxPaper".
    void GenerateTxFormat(RichText& txControl) override;
    void GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire) override;
    // Handheld form (OpenQuestionHandheld.cpp): one block keyed XmlHeading with the lines of each
    // field (label, type, preselection, required mark, then its drop-down entries, its limits or
    // the longest text it takes); nothing for a hidden question. In the scanner handheld variant a
    // bar-code loop question is written by GenerateMFACNLoop instead. A failure is reported as
    // "QFillIn.GenerateDuduviDuzir" and the lines written stay; more blocks than the form can
    // number throw AppError(6) to the form's writer.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount) override;
    // A scanner "Bar code" question whose first field that is not numeric, among the first four,
    // reads bar codes.
    bool IsRUVLoopQuestion() override;
    // The bar-code loop: an instructions block with the question's text (when it has one; the
    // text block counter goes up by one) and the "acnloop" block with the fields, both keyed
    // XmlHeading. Reported as "QFillIn.GenerateMFACNLoop".
    void GenerateMFACNLoop(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount);
    // The name of the first wizard step: XmlHeading for the handheld's one step, else
    // XmlHeading & "_1"; "%NQ%" (what follows) when the question has no field to ask.
    QString WizLangFirstStep(bool ForDuduviDuzir);

    // The property pane (QFillInPane.cpp). AddHeading: the question's row, then one row per field
    // (heading, the field's position, "0", its label as plain text) at level 3. SetItemView: the
    // fill-in tab of field Choice (its own view), or for Choice 0 the question tab: the caption,
    // the symbol, the handheld layout, the required state of the fields (ChildrenRequired), the
    // allocation with its total and running total, the destination list and, in the scanner
    // variants, the scanner question type. Failures are reported as "QFillIn.AddHeading" and
    // "QFillIn.SetItemView" and end the operation.
    void AddHeading(PaneRowList& HeadingList, int Level) override;
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;
    // 0 when no field is required (no fields included), 1 when every field is, 2 when some are:
    // the three states of the "Answer Required" box. 0 after a failure reported as
    // "QFillIn.ChildrenRequired".
    int16_t ChildrenRequired();

protected:
    QFillIn() = default;

private:
    void appendField(const std::shared_ptr<TextResponse>& field);
    std::shared_ptr<CoreCollection> mTopics;
};
