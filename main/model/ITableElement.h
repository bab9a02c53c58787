// A column group of a matrix question (the text and the choice column groups): the interface
// through which the matrix and every generator talk to it. Its variables come first, each a get
// and set pair, then the operations, in this fixed order.
//
// Field naming: a group's XmlHeading is its stem ("Q" & its own heading when it has one, else the
// matrix's XmlHeading), "_" and the column letters of its TableIndex (A to Z, then AA to YZ); a
// cell adds "_" and the topic number, or in a multiple choice group the running number
// (topic - 1) x choices + choice: Q5_A_3.
#pragma once

#include "host/xml/XmlNode.h"
#include "model/ModelTypes.h"

#include <QString>
#include <cstdint>
#include <memory>

class CoreCollection;
class CoreStringBuilder;
class FieldDictionary;
class Prompter;
class LastWizardAnswers;
class TextDictionary;
class XmlDocument;

class ITableElement {
public:
    virtual ~ITableElement();

    // The label above the group, an HTML fragment.
    virtual QString Category() const = 0;
    virtual void setCategory(const QString& value) = 0;
    // The group's own question heading, without "Q".
    virtual QString Heading() const = 0;
    virtual void setHeading(const QString& value) = 0;
    virtual QString Appearance() const = 0;
    virtual void setAppearance(const QString& value) = 0;
    // The group's column position, from 1.
    virtual int TableIndex() const = 0;
    virtual void setTableIndex(int value) = 0;
    virtual int32_t Layout() const = 0;
    virtual void setLayout(int32_t value) = 0;
    // The group's share of the table width in percent; 0 = automatic.
    virtual int Width() const = 0;
    virtual void setWidth(int value) = 0;
    // Cell text may wrap.
    virtual bool Wrap() const = 0;
    virtual void setWrap(bool value) = 0;
    // "text", "single" or "multiple".
    virtual QString XmlType() const = 0;
    virtual void setXmlType(const QString& value) = 0;

    // 1.
    virtual void AddFieldData(FieldCatalogue& FieldData) = 0;
    // 2. Topics: the matrix's topic texts in row order; Wizard: the presentation wizard's answers.
    virtual void AddBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& FilterCollection, const CoreCollection& Topics)
        = 0;
    // 3. Takes settings over from the group of the same name in the previous parse.
    virtual void AddProperties(ITableElement& OldElement) = 0;
    // 4.
    virtual void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& Topics, const QString& Title, bool IncludeTextSlides)
        = 0;
    // 5. Index is the running row number.
    virtual void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) = 0;
    // 6.
    virtual bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked)
        = 0;
    // 7. The label that lists show for the group.
    virtual QString DescriptiveHeading() = 0;
    // 8.
    virtual QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) = 0;
    // 9.-13. The group's share of the web table's heading rows, chart results and column groups.
    virtual void GenerateAnchorRow(CoreStringBuilder& Buffer) = 0;
    virtual void GenerateCategoryRow(CoreStringBuilder& Buffer) = 0;
    virtual void GenerateChartResults(CoreStringBuilder& Buffer) = 0;
    virtual void GenerateChoiceRow(CoreStringBuilder& Buffer) = 0;
    virtual void GenerateColgroup(CoreStringBuilder& Buffer, int ElementPercentage) = 0;
    // 14.
    virtual void GenerateOstrunML(CoreStringBuilder& Buffer) = 0;
    // 15. The group's cells in the row of one topic.
    virtual void GenerateHtml(CoreStringBuilder& Buffer, int TopicIndex) = 0;
    // 16.
    virtual void GenerateTableResults(CoreStringBuilder& Buffer) = 0;
    // 17. Element: the group's position, from 1.
    virtual void GenerateTxFormat(RichText& txControl, int TableID, int Element) = 0;
    // 18.
    virtual void GenerateTxPaper(RichText& txControl) = 0;
    // 19.
    virtual void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages) = 0;
    // 20.
    virtual void GenerateWizLang(
        CoreStringBuilder& Buffer, bool ForDuduviDuzir, const TextDictionary& ValidationMessages)
        = 0;
    // 21.-23. Which heading rows the group needs.
    virtual bool NeedsAnchorRow() = 0;
    virtual bool NeedsCategoryRow() = 0;
    virtual bool NeedsChoiceRow() = 0;
    // 24. Gives the group its matrix. Not owned: the matrix owns its groups.
    virtual void setParent(const std::shared_ptr<IQuestion>& value) = 0;
    // 25. A fresh, empty cell preselection for the number of topics.
    virtual void ClearPreselection(int TopicCount) = 0;
    // 26. The preselection of one cell, named by its full field name.
    virtual void SetPreselection(const QString& QuestionHeading, const QString& Preselection) = 0;
    // 27. The group's response field stem.
    virtual QString XmlHeading() = 0;
    // 28. The group's element; the null node after a reported failure.
    virtual ::XmlNode XmlNode(XmlDocument& XmlDoc) = 0;
    // 29.
    virtual void XmlLoad(const ::XmlNode& XmlElement) = 0;
    // 30., 31. FieldList maps field name to SPSS variable name; refusals are told through `prompts`.
    virtual bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
        = 0;
    virtual bool SPSSSetValue(
        Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& Value)
        = 0;
    // 32.
    virtual void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) = 0;
    // 33.
    virtual void ParseTextEmail(const QString& Text, FieldDictionary& CurrentRecord) = 0;
    // 34. The group's handheld form lines.
    virtual void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount, bool LastTableElement)
        = 0;
    // 35. The hidden piped-label fields (a text group writes nothing).
    virtual void GeneratePipedLabels(CoreStringBuilder& Buffer) = 0;
};
