// A text column group of a matrix: one text field per topic row, all described by the group's
// one TextResponse. Its cells are XmlHeading & "_" & the row (Q5_B_1 .. Q5_B_4).
//
// File element "TextTable" below the matrix's Question element: the text is the category, the
// attributes, in this order, are heading (the own heading with its "Q"; empty when none),
// layout, width and wrap (true when missing or empty), then one "TextField" child.
#pragma once

#include "matrix/TableElementCore.h"

#include <QStringList>
#include <optional>

class TextTable : public TableElementCore {
public:
    // The field description of every cell; null until given.
    std::shared_ptr<TextResponse> TextField;

    // Always "text"; setting either raises the not-implemented error.
    QString Appearance() const override { return QStringLiteral("text"); }

    // The property pane's table tab for the group (TableElementPane.cpp): the one input type
    // "Text Box", no caption and no preselection, the handheld layouts only where the handheld
    // product is installed, and no "Hide Choice Labels". Reported as "TextTable.SetItemView".
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;
    void setAppearance(const QString& value) override;
    QString XmlType() const override { return QStringLiteral("text"); }
    void setXmlType(const QString& value) override;

    // The given field itself becomes the group's field; its Parent is the group's matrix.
    void AddTextField(const std::shared_ptr<TextResponse>& FillIn);
    // The text field follows the group to its matrix: the parser gives a group its field before
    // the matrix adopts the group.
    void setParent(const std::shared_ptr<IQuestion>& value) override;

    // One entry per topic row, the text field as its item. Failures are reported as
    // "TextTable.AddFieldData"; the entries added before stay.
    void AddFieldData(FieldCatalogue& FieldData) override;
    // Takes Layout, Width and Wrap from the old group, whatever its class.
    void AddProperties(ITableElement& OldElement) override;
    // A fresh array of one empty text per topic; reported as "TextTable.ClearPreselection".
    void ClearPreselection(int TopicCount) override;
    // The cell named by the field's sub-index gets the text. Errors (no array, a cell outside it)
    // go to the caller.
    void SetPreselection(const QString& QuestionHeading, const QString& Preselection) override;
    // The preselected texts by row (index 0 is row 1); none before ClearPreselection.
    const std::optional<QStringList>& CellPreselections() const { return mCells; }
    // The stem and column letters; empty after a failure reported as "TextTable.XmlHeading".
    QString XmlHeading() override;
    // Reported as "TextTable.XmlNode". A group without a text field is written without the
    // TextField child, so the matrix around it is still saved.
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // Reads the category, the attributes and the last TextField child; failures are reported as
    // "TextTable.XmlLoad" and what was read stays. Linear in the element.
    void XmlLoad(const ::XmlNode& XmlElement) override;
    bool NeedsAnchorRow() override { return false; }
    // The text field's label is not empty.
    bool NeedsChoiceRow() override;

    // Web table and scripts (TableElementWeb.cpp, MatrixScripts.cpp): a text input Q5_B_3 per
    // row; no results and no piped labels. Reported as "GenerateHtml".
    void GenerateAnchorRow(CoreStringBuilder& Buffer) override;
    void GenerateCategoryRow(CoreStringBuilder& Buffer) override;
    void GenerateChartResults(CoreStringBuilder&) override { }
    void GenerateChoiceRow(CoreStringBuilder& Buffer) override;
    void GenerateColgroup(CoreStringBuilder& Buffer, int ElementPercentage) override;
    void GenerateHtml(CoreStringBuilder& Buffer, int TopicIndex) override;
    void GenerateTableResults(CoreStringBuilder&) override { }
    // With the matrix Required: every row must be answered (a row of a dynamic topic list only
    // while shown). Reported as "TextTable.GenerateValidationScript".
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages) override;
    void GeneratePipedLabels(CoreStringBuilder&) override { }
    // Data dictionary, imported values and SPSS (MatrixDataDictionary.cpp, MatrixSpss.cpp). A cell
    // of a numeric text field keeps only numbers, as a fill-in field does; one row per group in
    // the dictionary; one variable per row, defined and written by the text field.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName,
        const QString& Value) override;
    // Test data and the plain-text survey (MatrixTestData.cpp, MatrixTextEmail.cpp). Test data:
    // for each record, for each row, a numeric field takes the record number (Equal) or a
    // number from 1 to 1000, left empty one time in twenty with IncludeNotAnswered; any other
    // field one of the 23 names (then "" with IncludeNotAnswered and "" with IncludeNotAsked).
    // Reported as "TextTable.AddTestData". The block: "Q. " and XmlHeading without its "Q", the
    // category, the instruction "FillinPerTopic", then per row the topic and a box of the
    // field's Size in blanks (the row's preselected text in a profile report). The reply reader
    // stores the k-th "[...]" box whole under cell k. Reported as "TextTable.ParseTextEmail".
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& Text, FieldDictionary& CurrentRecord) override;
    // Result slides (MatrixSlides.cpp): with IncludeTextSlides a frequency and a verbatim slide
    // per topic, titled Title & " - " & the topic. Failures are reported as
    // "TextTable.AddSlide"; the slides added before stay. No banner slides.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, const CoreCollection& Topics,
        const QString& Title, bool IncludeTextSlides) override;
    void AddBannerSlide(
        const LastWizardAnswers&, CoreCollection&, const CoreCollection&, const CoreCollection&) override
    {
    }
    // Wizard language (MatrixWizLang.cpp): one step per cell with "A:FILLONEBLANK" (handheld
    // "A:ESSAYQUESTION"), or on the handheld with Layout 0 one step for the group with one "T:"
    // line per topic and "A:FILLINTHEBLANK". Failures are reported as "TextTable.GenerateWizLang".
    void GenerateWizLang(
        CoreStringBuilder& Buffer, bool ForDuduviDuzir, const TextDictionary& ValidationMessages) override;
    // Server-side markup: a text group has none.
    void GenerateOstrunML(CoreStringBuilder&) override { }
    // Handheld form (QMatrixHandheld.cpp): one block keyed XmlHeading with the matrix's text and
    // the category, the layout and a typed line per row (with the required mark of the matrix);
    // the matrix's destination when it is the last group. Reported as
    // "TextTable.GenerateDuduviDuzir"; the lines written stay. More blocks than the form can
    // number throw AppError(6) to the form's writer.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount, bool LastTableElement) override;
    // The designer's rich text (MatrixTx.cpp). Normal view, in column Element + 1 of the
    // matrix's table: the heading line and category as a choice group writes them, then in the
    // answer row the field's label (when it has one) and a blank, and Size underscores. Paper
    // form: the category and a line end, then per topic of the matrix the topic, a blank and
    // Size underscores, and a line end; a last empty line. Reported as "GenerateTxFormat" and
    // "GenerateTxPaper".
    void GenerateTxFormat(RichText& txControl, int TableID, int Element) override;
    void GenerateTxPaper(RichText& txControl) override;

private:
    std::optional<QStringList> mCells;
};
