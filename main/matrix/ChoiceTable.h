// A choice column group of a matrix. A "single" group gives each topic row one answer among its
// choices (radio buttons or a drop-down box), its cells numbered by row (Q5_A_3); a "multiple"
// group gives each row one check box per choice, its cells numbered row by row over the choices,
// (row - 1) x choices + choice (4 choices: row 3, choice 2 is Q5_A_10). As the view of a single
// group's cells it supplies the grid's value list.
//
// File element "ChoiceTable" below the matrix's Question element: the text is the category, the
// attributes, in this order, are heading (the own heading with its "Q"), xmltype ("single" when
// missing), appearance ("radio" when missing), showlabels, layout, width and wrap (Booleans true
// when missing or empty), then one "Anchor" child per anchor and one "Choice" child per choice.
#pragma once

#include "answers/ChoiceList.h"
#include "matrix/TableElementCore.h"
#include "model/IDataView.h"

#include <QList>
#include <optional>

class ChoiceTable : public TableElementCore, public IDataView {
public:
    // The choice labels are shown above the columns.
    bool ShowChoices = true;

    // The property pane (TableElementPane.cpp). FillIn 0: the table tab for the group (input type,
    // the matrix's one drop-down caption, preselection, handheld layout, "Hide Choice Labels").
    // FillIn n > 0: the choice tab for choice n, whose answer codes -1, -2 and -3 are offered to
    // one choice of this group only (other groups of the matrix do not count). A failure is
    // reported as "ChoiceTable.SetItemView" and ends the fill.
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;

    // Created empty when first read; a choice list's collections taken over by setChoiceList are
    // shared, not copied. Choices are keyed by their label or index, anchors by their label; a
    // second item with a key already present is kept without a key.
    const std::shared_ptr<AnchorList>& Anchors();
    const std::shared_ptr<ChoiceCollection>& Choices();

    QString Appearance() const override { return mAppearance; }
    void setAppearance(const QString& value) override { mAppearance = value; }
    QString XmlType() const override { return mXmlType; }
    // "multiple" also makes the appearance "checkbox"; "single" leaves it as it is.
    void setXmlType(const QString& value) override;

    // Takes the list's choices and anchors themselves as the group's.
    void setChoiceList(const std::shared_ptr<::ChoiceList>& list);
    // Appends a choice with the label and index, keyed by the label.
    void AddChoice(const QString& ChoiceText, int16_t ChoiceIndex);
    // The position of the last preselected choice; 0 when none.
    int16_t GetPreselection();
    // Preselects the choice at the position; a "single" group first clears the others.
    void SetPreselection(int16_t Index);
    // Clears Preselected on every choice.
    void ClearPreselection();
    // "Radio Buttons" or "Dropdown Boxes" for the pane; another appearance is reported as an
    // illegal case and gives "".
    QString GetDescriptiveAppearance();
    // The reverse; another text is reported as an illegal case and changes nothing.
    void SetDescriptiveAppearance(const QString& DescriptiveText);
    // The Index of the first choice whose label equals the text exactly; 0 when none.
    // Failures are reported as "GetChoiceIndex".
    int16_t GetChoiceIndex(const QString& ChoiceLabel);
    // The choice whose answer code equals the value, else the choice at that position; null
    // when neither. Failures are reported as "GetChoiceFromValue".
    std::shared_ptr<ChoiceResponse> GetChoiceFromValue(int16_t ChoiceValue);
    // Whether some choice's answer code equals the value (the pane offers the special codes
    // -1, -2 and -3 only while no choice has them).
    bool ChoiceValueExists(int16_t Value);

    // Single: one entry per row, the group itself as its item; multiple: one per row and choice,
    // the choice as its item. Failures are reported as "ChoiceTable.AddFieldData"; the entries
    // added before stay.
    void AddFieldData(FieldCatalogue& FieldData) override;
    // From a group of the same kind: appearance, layout, width, wrap and ShowChoices, and with as
    // many choices each choice's settings from the old choice at its place when their display
    // texts match ignoring case. Reported as "ChoiceTable.AddProperties".
    void AddProperties(ITableElement& OldElement) override;
    // A fresh array of cells, all 0: one per row (single) or one per row and choice (multiple).
    // Reported as "ChoiceTable.ClearPreselection".
    void ClearPreselection(int TopicCount) override;
    // The cell named by the field's sub-index. Single: the position of the choice the stored
    // answer code names (see GetChoiceFromValue; a value that is no number, names no choice or
    // is rounded from a fraction accordingly), 0 when none; multiple: 1 for any non-empty value,
    // an empty one leaves the cell as it is. No array or a cell outside it is reported as
    // "ChoiceTable.SetPreselection" and changes nothing.
    void SetPreselection(const QString& QuestionHeading, const QString& Preselection) override;
    // Single: the choice position per row; multiple: 1 or 0 per cell (index 0 is cell 1); none
    // before ClearPreselection.
    const std::optional<QList<int16_t>>& CellPreselections() const { return mCells; }
    // The stem and column letters; empty after a failure reported as "ChoiceTable.XmlHeading".
    QString XmlHeading() override;
    // Reported as "ChoiceTable.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // Reads the category, the attributes (the kind without its appearance rule), then the anchors
    // and choices; failures are reported as "ChoiceTable.XmlLoad", and a bad choice or anchor
    // keeps what it read while the others are read all the same. Linear in the element.
    void XmlLoad(const ::XmlNode& XmlElement) override;
    // Anchors, unless shown as drop-down boxes.
    bool NeedsAnchorRow() override;
    // Shown choice labels, unless shown as drop-down boxes.
    bool NeedsChoiceRow() override;

    // IDataView of a single group's cells: "N", and the value list of a choose-one question over
    // the group's choices.
    QString ColComboList(bool ViewAsText) override;
    QString FieldType() override { return QStringLiteral("N"); }

    // Web table and scripts (TableElementWeb.cpp, MatrixScripts.cpp). Choices with a value
    // above 0 are the scale; one of 0 or less stands apart in a "coded-choice" column group with
    // a blank anchor cell. With the matrix's ReverseChoices the labels and cells run from the
    // last choice to the first; names, ids, column groups and anchors keep the stored order. A
    // group without choices writes no column group and no results and reports it
    // ("GenerateColgroup", "GenerateTableResults").
    void GenerateAnchorRow(CoreStringBuilder& Buffer) override;
    void GenerateCategoryRow(CoreStringBuilder& Buffer) override;
    void GenerateChartResults(CoreStringBuilder& Buffer) override;
    void GenerateChoiceRow(CoreStringBuilder& Buffer) override;
    void GenerateColgroup(CoreStringBuilder& Buffer, int ElementPercentage) override;
    // Buttons Q5_A_3 with ids Q5_A_3_2 (single), boxes Q5_A_10 (multiple) or one drop-down per
    // row. Reported as "GenerateHtml".
    void GenerateHtml(CoreStringBuilder& Buffer, int TopicIndex) override;
    // The table of "%Q5_A_3_2PCT%" placeholders, one row per topic. Reported as
    // "GenerateTableResults".
    void GenerateTableResults(CoreStringBuilder& Buffer) override;
    // With the matrix Required a check per row (rows of a dynamic topic list only while shown);
    // a single group of a ranked matrix also the rank check. Reported as
    // "ChoiceTable.GenerateValidationScript".
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages) override;
    // A hidden field per cell holding the choice's label: Q5_A_3LBL_2 (single), Q5_ALBL_10
    // (multiple).
    void GeneratePipedLabels(CoreStringBuilder& Buffer) override;
    // Data dictionary, imported values and SPSS (MatrixDataDictionary.cpp, MatrixSpss.cpp). A
    // single group has one numeric variable per row named after its cell, with the choices'
    // answer codes as value labels; a multiple group one per row and choice, named "F" & the
    // field index, which runs through the whole export.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName,
        const QString& Value) override;
    // Test data and the plain-text survey (MatrixTestData.cpp, MatrixTextEmail.cpp). Test data,
    // row by row and within a row record by record: a single group writes one of the choices'
    // answer codes (then "0" with IncludeNotAnswered and "" with IncludeNotAsked) into the row's
    // cell; a multiple group writes one of "1", "0" (and "" with IncludeNotAsked) into every cell
    // of the row under Equal distribution, and under Random distribution leaves a row out one
    // time in ten and draws "0" or "1" per cell. A group without any value is reported as
    // "ChoiceTable.AddTestData" and writes nothing. The block: "Q. " and XmlHeading without its
    // "Q", the category, the instruction "ChooseOnePerTopic" or "ChooseManyPerTopic", then per
    // row the topic and one line with a "(  )" or "[  ]" box per choice, marked in a profile
    // report from the cell preselections. The reply reader walks the boxes row by row, choice by
    // choice (a remark in parentheses of four characters or more is passed over): a marked box
    // of a single group stores the choice's answer code under the row's cell, the first mark of
    // a row winning; of a multiple group "1" under the box's cell. Reported as
    // "ChoiceTable.ParseTextEmail".
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& Text, FieldDictionary& CurrentRecord) override;
    // Result slides (MatrixSlides.cpp), by XmlType: a chart and a table slide with one row per
    // topic, and one banner slide per topic. Another XmlType adds nothing and is reported as an
    // illegal case. IncludeTextSlides is not used.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, const CoreCollection& Topics,
        const QString& Title, bool IncludeTextSlides) override;
    void AddBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& FilterCollection, const CoreCollection& Topics) override;
    // Wizard language and server-side markup (MatrixWizLang.cpp, MatrixOstrunML.cpp). A
    // "multiple" group writes neither; its wizard steps are reported as not supported (number 0,
    // "GenerateWizLang"). Wizard: one step per cell with the choices and "A:CHOOSEONE", or on the
    // handheld with Layout 0 one step for the group with the choices, one "T:" line per topic and
    // "A:CHOOSEONEFOREACH". Markup: "S:" and the matrix's text, "A:" per topic, then "CH:" and the
    // choices joined by ";". Failures are reported as "ChoiceTable." and the operation's name.
    void GenerateWizLang(
        CoreStringBuilder& Buffer, bool ForDuduviDuzir, const TextDictionary& ValidationMessages) override;
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    // Handheld form (QMatrixHandheld.cpp). A "single" group with Layout 0: one block keyed
    // XmlHeading, a line per row and the choices with their stored values. Any other: a block per
    // row, keyed XmlHeading & "_" & the row for a "single" group (its appearance and preselection)
    // and XmlHeading for every row of a "multiple" group (its row number and preselected
    // choices). The matrix's destination only on the group's last block when it is the last
    // group. Reported as "ChoiceTable.GenerateDuduviDuzir"; the lines written stay. More blocks
    // than the form can number throw AppError(6) to the form's writer.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount, bool LastTableElement) override;
    // The designer's rich text (MatrixTx.cpp). Normal view, in column Element + 1 of the
    // matrix's table: in a three-row table the group's heading line on top, in a two- or
    // three-row table its category above the answer row, and in the answer row its anchors
    // ("Choice Group" lines, each followed by the choices of its span) and choices ("Choose
    // Many" marks for a "multiple" group, else "Choose One"), a line break between lines.
    // Paper form: the category, then a ruled grid of the matrix's topics by the choices with an
    // empty mark in every answer cell. Reported as "GenerateTxFormat" and "GenerateTxPaper".
    void GenerateTxFormat(RichText& txControl, int TableID, int Element) override;
    void GenerateTxPaper(RichText& txControl) override;

private:
    // Choices First to Last, each its mark and label, a line break after every one but the
    // group's last choice. A failure is reported as "CreateTxButtons" and ends the run.
    void CreateTxButtons(RichText& txControl, int Symbol, int First, int Last);
    // Client checks (MatrixScripts.cpp), reported under "ChoiceTable." and their names.
    void GenerateRequiredAnswer(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages);
    void GenerateRankOrder(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages);
    // The choices in the order the page shows them (reversed with the matrix's ReverseChoices),
    // each with its stored position.
    QList<QPair<int, std::shared_ptr<ChoiceResponse>>> shownChoices();

    // Adds without a key when the key is empty or present already, so no item is refused.
    template <class T> static void addKeepingAll(KeyedList<T>& list, std::shared_ptr<T> item, const QString& key)
    {
        list.Add(std::move(item), key.isEmpty() || list.ExistsKey(key) ? QString() : key);
    }
    Questionnaire* questionnaire(std::shared_ptr<Questionnaire>& holder) const;

    // Result slides (MatrixSlides.cpp). Each reports its failures under "ChoiceTable." and its
    // name and stops: the slides added before stay, the one being built is dropped.
    void AddSingleChoiceSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& Topics, const QString& Title);
    void AddMultipleChoiceSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& Topics, const QString& Title);
    void AddSingleChoiceBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& FilterCollection, const CoreCollection& Topics);
    void AddMultipleChoiceBannerSlide(
        CoreCollection& SlideCollection, const CoreCollection& FilterCollection, const CoreCollection& Topics);
    // The slides' title: String_FromHTM of Title, " - " and the category as plain text, or the
    // group's column letter when it has no category.
    QString slideTitle(const QString& Title) const;
    // The opening lines of a chart slide (chart and table elements; its type the wizard's answer)
    // or of a table slide.
    void appendChoiceSlideHead(const LastWizardAnswers& Wizard, CoreStringBuilder& slide, const QString& title,
        const QString& parentHeading, bool chart);
    // The cell of a topic and a choice in a multiple group.
    QString runningCellField(int topic, int choice, int choiceCount);

    std::shared_ptr<AnchorList> mAnchors;
    std::shared_ptr<ChoiceCollection> mChoices;
    std::optional<QList<int16_t>> mCells;
    QString mAppearance = QStringLiteral("radio");
    QString mXmlType;
};
