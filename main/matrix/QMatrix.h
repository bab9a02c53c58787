// The matrix (table) question: its topics (the rows) crossed with one or more column groups
// (TextTable, ChoiceTable), plus the table-wide settings of its web table. It has no response
// field of its own; its fields are its groups' cells (Q5_A_3). XML type "matrix".
//
// File element: the common part of the Question element, then the attributes, in this order,
//   alignment, border, rules, topiccell, width, cellpadding, cellspacing, repeatcategories,
//   indicateoddeven ("True"/"False")
// then one "TopicList" child and one "TextTable" or "ChoiceTable" child per column group, in
// column order. A missing attribute reads as the new matrix's value, except indicateoddeven,
// which reads as true; an empty number or Boolean reads as its default too.
#pragma once

#include "answers/TopicList.h"
#include "model/IMatrixQuestion.h"
#include "model/IQuestionPane.h"
#include "model/ITableElement.h"
#include "questions/QuestionCore.h"

#include <cstdint>

class QMatrix : public QuestionCore, public IMatrixQuestion, public IQuestionPane {
public:
    // The property pane (QMatrixPane.cpp). AddHeading appends the question row; with any Level
    // but 1 also a row per column group (level 3: heading, group position, "0", the category as
    // plain text) and below a choice group a row per choice (level 4, the choice's position in
    // the third cell). Reported as "QMatrix.AddHeading". SetItemView shows the question tab for
    // Choice 0, else the table tab (FillIn 0) or the choice tab of group Choice, which fills it.
    // Stored rules the list cannot show become "none" and a destination it cannot show is
    // emptied, without marking the questionnaire changed. Reported as "QMatrix.SetItemView".
    void AddHeading(PaneRowList& HeadingList, int Level) override;
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;
    // A new matrix: rules "none", border 0, cell padding 3, and its property set.
    static std::shared_ptr<QMatrix> create();

    int16_t Border = 0;
    QString Rules = QStringLiteral("none"); // "none", "groups", "rows", "cols" or "all"
    QString TopicCell; // the text of the top-left cell; empty for none
    QString alignment; // empty: not written
    QString Width; // as written, such as "80%"; empty: not written
    int16_t CellPadding = 3;
    int16_t CellSpacing = 0;
    // Topic rows after which the web table begins again with its heading rows; 0 never.
    int16_t RepeatCategories = 0;
    bool IndicateOddEven = false; // rows alternate between the odd and the even style

    // The column groups in column order (the n-th has TableIndex n), created empty when first
    // read.
    std::shared_ptr<TableElementList> TableElements() override;
    // Handheld form lines: the last column group (null when there is none).
    std::shared_ptr<ITableElement> LastTableElement() override;
    std::vector<std::shared_ptr<ITableElement>> OrderedTableElements() override;
    // The topic list, created when first read; setting it replaces it.
    const std::shared_ptr<::TopicList>& TopicList();
    void setTopicList(const std::shared_ptr<::TopicList>& value) { mTopicList = value; }

    // Adopts the collection itself as the column groups: the n-th gets this matrix as its
    // Parent and TableIndex n. A null collection leaves the matrix without groups.
    void AddTables(const std::shared_ptr<TableElementList>& Tables);
    // The column group of a response field name: the first whose XmlHeading equals the name's
    // table part ignoring case; else, when the name's question part is this matrix's XmlHeading
    // (exact case), the first group ("Q5" and "Q5_3" name group A of matrix 5); else null.
    // Reported as "GetTableElement".
    std::shared_ptr<ITableElement> GetTableElement(const QString& QuestionHeading) override;
    // The group's XmlHeading & "_" & the name's sub-index ("Q5_B" gives "Q5_B_0"); empty when no
    // group owns the name. Reported as "FieldName".
    QString FieldName(const QString& QuestionHeading) override;

    // The choices of the choice column group that supplies the field; a text group has none to
    // count and throws AppError(438), as does a name no group supplies (AppError(91)).
    int GroupChoiceCount(const QString& FieldName) override;
    // Page scripts of rules: the choices of the choice column group that supplies the field
    // (QMatrixScripts.cpp); throws as GroupChoiceCount does.
    std::shared_ptr<ChoiceCollection> GroupChoices(const QString& FieldName) override;

    QString XMLType() const override { return QStringLiteral("matrix"); }
    // The same matrix of the previous parse gives its property set (shared, re-parented), the
    // topic list's width and wrap, the table settings except the top-left text, and each of its
    // groups' settings to the new group of the same XmlHeading (ignoring case). A group no longer
    // there gives its settings to none. RepeatCategories beyond the new topics becomes the
    // topics less one. Another type, or the matrix itself, changes nothing. Reported as
    // "AddProperties".
    void AddProperties(IQuestion& OldQuestion) override;
    void AddSpecified(const QString&) override { }
    // Each group's fields in column order. Reported as "AddFieldData".
    void AddFieldData(FieldCatalogue& FieldData) override;
    // The matrix's own choices are its groups': the same empty collection at every call, so that
    // a caller may keep a reference to it.
    std::shared_ptr<ChoiceCollection> Choices() override;
    std::shared_ptr<::ChoiceList> ChoiceList() override { return nullptr; }
    // Raises the not-implemented error.
    void setChoiceList(const std::shared_ptr<::ChoiceList>& cList) override;
    // A fresh cell preselection in every group, for the number of topics.
    void ClearPreselection() override;
    // The matrix's own destination, when set. Reported as "GetDestinations".
    QStringList GetDestinations() override;
    int GetItemIndex(const QString&) override { return 0; }
    // The text, CR LF CR LF and the field's topic as plain text; in a multiple group the cell
    // number is first turned into its row. Empty after a failure reported as
    // "QMatrix.GetQuestionText" (no group, a group without choices, no such topic).
    QString GetQuestionText(const QString& ColHeading_zs) override;
    // Whether some group's XmlHeading, or the heading of its own (with its "Q") that names its
    // cells, equals the name exactly (case included).
    bool MatchesHeading(const QString& QuestionHeading) override;
    // The names MatchesHeading accepts, all exact: every group's XmlHeading and the heading of its
    // own. False (asked in order instead) when a group cannot give its names.
    bool HeadingMatches(QStringList& exact, QStringList& prefixes) override;
    // A line "^GET DROPDOWN n, choice 1, ..., choice n, topic 1, ..." (separator ", "), or the
    // stored command of an older data dictionary (separator TAB, n the third item): one single
    // choice group of the n choices, the rest topics. With DROP-VALUE each choice keeps only the
    // text after its first ". ". Reported as "QMatrix.ParseCommandString".
    void ParseCommandString(const QString& CmdString_zs, const QString& Delimeter) override;
    // LEFTHEADING names group 1 (its category; its heading the matrix's & "Left"; rules "cols",
    // border 1), RIGHTHEADING group 2 (heading & "Right"). Reported as
    // "QMatrix.ParseFormatCommands"; a failure ends the walk.
    void ParseFormatCommands(const TextDictionary& FormatCommands) override;
    // Shows a stored answer in every group whose XmlHeading is the field's table part (ignoring
    // case). Reported as "SetPreselection".
    void ProfilePreselection(const QString& QuestionHeading, const QString& Preselection) override;
    void SetPreselection(const QString&, int) override { }
    int SubHeadingCount() override;
    // The topic list's topic texts (shared), or for a dynamic topic list DependentTopics.
    std::shared_ptr<CoreCollection> Topics() override;
    // Replaces the topic list's topics.
    void setTopics(const std::shared_ptr<CoreCollection>& cTopics) override;
    void GeneratePipedLabels(CoreStringBuilder& Buffer) override;

    // Web table and scripts (MatrixWeb.cpp, MatrixScripts.cpp, MatrixDynamicTopics.cpp).
    // The survey page: a hidden matrix writes one hidden field XmlHeading & "_" & n per topic,
    // holding the Preselection text; else the heading block and the table. Without column
    // groups there is no table. Reported as "GenerateHtml".
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    // The heading block and every group's results table (or chart); nothing for a hidden
    // matrix. Reported as "GenerateResultsPage".
    void GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool UseCharts) override;
    // Every group's checks in column order. Reported as "QMatrix.GenerateValidationScript".
    void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages) override;
    // Validation "ranked".
    bool UsesValidation() override;
    // A dynamic topic list or random row order. Reported as "QMatrix.IsDynamicQuestion".
    bool IsDynamicQuestion() override;
    // Dynamic topic list: the only stored topic is "%Q3%" (rows are the choices selected at
    // choose-many question Q3) or "%!Q3%" (the choices not selected). Row n always stands for
    // choice n of that question, so the load script and the checks can name it by number.
    // Reported as "QMatrix.IsDynamicTopicList"; false after a failure.
    bool IsDynamicTopicList() override;
    // The question the topic names, cached by its XmlHeading; null when none or after a failure
    // reported as "QMatrix.DependentQuestion".
    std::shared_ptr<IQuestion> DependentQuestion();
    // One topic per choice of the dependent question: its label, or for a choice with a specify
    // field the piped placeholder "%Q3Specified_2%" (selected rows) or the label (unselected
    // rows, where that row is never shown). A new collection each call; empty after a failure
    // reported as "QMatrix.DependentTopics".
    std::shared_ptr<CoreCollection> DependentTopics();
    // False when the stored topic begins with "%!".
    bool UseSelectedChoices();
    // A row of an unselected-choices list that stands for a choice with a specify field: written
    // to keep the numbering, never shown and never checked.
    bool RowAlwaysHidden(int TopicIndex);
    // The load-page lines that hide the rows that do not apply; a row missing from the page is
    // passed over. Reported as "QMatrix.GenerateTopicScript".
    void GenerateTopicScript(CoreStringBuilder& CodeBuffer) override;
    // A matrix writes no skip logic.
    void GenerateSkipLogic(CoreStringBuilder&, Questionnaire&) override { }
    // Data dictionary, imported values and SPSS (MatrixDataDictionary.cpp, MatrixSpss.cpp): each
    // call goes to the column groups in column order, or to the group that owns the field.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;
    void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) override;
    bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex) override;
    bool SPSSSetValue(Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName,
        const QString& Value) override;
    // Test data and the plain-text survey (MatrixTestData.cpp, MatrixTextEmail.cpp). Test data
    // goes to each group in column order; a failing group is reported as
    // "QMatrix.AddTestData" and the next group still gets its data. The text is the matrix's
    // text line (always; an empty line after it when not empty), then each group's block and an
    // empty line; the matrix has no "Q. " line of its own. A reply piece goes to the group its
    // name (the text before the first "|", with "Q" in front) names through GetTableElement.
    // Failures are reported as "QMatrix.ParseTextEmail".
    bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked) override;
    void GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport) override;
    void ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord) override;
    // Result slides (MatrixSlides.cpp): both requests go to each column group in column order,
    // with the matrix's topics and, for AddSlide, the title (the question text with
    // UseBodyForTitle, else "Question " and the heading). Errors go to the caller, which reports
    // them. A matrix gives no banner columns.
    void AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle,
        bool IncludeTextSlides) override;
    void AddBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& FilterCollection) override;
    void AddToBannerMatrix(const LastWizardAnswers&, QString&, QString&, QString&) override { }
    // Wizard language and server-side markup (MatrixWizLang.cpp, MatrixOstrunML.cpp): each goes
    // to the column groups in column order, the wizard steps with the questionnaire's validation
    // messages. Wizard failures are reported as "QMatrix.GenerateWizLang"; the markup's go to the
    // caller.
    void GenerateWizLang(CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services,
        bool ForDuduviDuzir) override;
    void GenerateOstrunML(CoreStringBuilder& Buffer) override;
    // Scanner markup: a matrix has no scanner element.
    ::XmlNode ACXmlNode(XmlDocument&, Questionnaire&) override { return {}; }
    // The designer's rich text (MatrixTx.cpp). Normal view: the heading line and text, then a
    // table of one row (topics and answers), two (the top-left text and the categories above)
    // or three (the column groups' question headings on top, when some group names another
    // question); its first column holds the stored topics, each further column one group. The
    // caret ends after the table. Paper form (nothing for a hidden matrix): the heading line and
    // text, a line end, then each group's paper form. Failures are reported as
    // "GenerateTxFormat" and "GenerateTxPaper"; a failing group does not stop the next one.
    void GenerateTxFormat(RichText& txControl) override;
    void GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire) override;
    // Handheld form (QMatrixHandheld.cpp): nothing for a hidden matrix; else each column group's
    // blocks in column order, the last group told that it is last. A failure here is reported as
    // "QMatrix.GenerateDuduviDuzir" and the groups after it are not written; more blocks than the
    // form can number throw AppError(6) to the form's writer.
    void GenerateDuduviDuzir(CoreStringBuilder& Buffer, Glossary& mGlossary, CoreCollection& Images,
        CoreCollection& Headings, int& TextBlockCount) override;

    // Reported as "QMatrix.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // Adds to what the matrix holds: the common part, the attributes, the topics (of the
    // TopicList child and of older bare Topic children) and the column groups, numbered by their
    // position; other children are passed over. A bad attribute or group is reported as
    // "QMatrix.XmlLoad" and the rest is read all the same. Linear in the element.
    void XmlLoad(const ::XmlNode& QstElement) override;

protected:
    QMatrix();

private:
    // The group of a name, failures to the caller.
    std::shared_ptr<ITableElement> findTableElement(const QString& QuestionHeading);
    // Makes the group this matrix's column at the position.
    void adopt(ITableElement& group, int position);

    // Web table (MatrixWeb.cpp): each reports under its own name and keeps what it appended.
    void GenerateTable(CoreStringBuilder& Buffer);
    void GenerateTableStart(CoreStringBuilder& Buffer);
    void GenerateHeading(CoreStringBuilder& Buffer);
    void GenerateRandomRows(CoreStringBuilder& Buffer);
    bool NeedsAutoWidths();
    // The stored topic made plain, when there is exactly one; else empty.
    QString dynamicTopicText();
    std::weak_ptr<IQuestion> mDependentQuestion;

    std::shared_ptr<TableElementList> mTableElements;
    std::shared_ptr<::TopicList> mTopicList;
    std::shared_ptr<ChoiceCollection> mNoChoices;
};
