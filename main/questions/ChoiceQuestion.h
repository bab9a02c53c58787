// The members that the choose-one and choose-many questions share: the owned choice list, the
// choices' skip destinations, the label look-up, the specify fields (named XmlHeading &
// "Specified_" & the choice's index) and the readers of the older command format.
//
// File element: the common part of the Question element, then the ChoiceList element as its
// child.
#pragma once

#include "answers/ChoiceList.h"
#include "model/IChoiceQuestion.h"
#include "model/IQuestionPane.h"
#include "questions/QuestionCore.h"

class ChoiceQuestion : public QuestionCore, public IChoiceQuestion, public IQuestionPane {
public:
    std::shared_ptr<ChoiceCollection> Choices() override;
    // The owned list, created when first read (never null); its Parent is this question.
    std::shared_ptr<::ChoiceList> ChoiceList() override;
    // The given list becomes the question's list, with this question as its Parent; a null list
    // is replaced by a new empty one.
    void setChoiceList(const std::shared_ptr<::ChoiceList>& cList) override;
    void ClearPreselection() override;
    // The question's own destination when set, then each choice's destination in choice order.
    // Empty after a failure reported as "GetDestinations".
    QStringList GetDestinations() override;
    // The position of the first choice whose label equals the item ignoring case; 0 when none.
    int GetItemIndex(const QString& Item) override;
    // Whether the name begins with XmlHeading & "Specified", ignoring case.
    bool MatchesHeading(const QString& QuestionHeading) override;
    // Every name starting with the XML heading and "Specified": the specify fields.
    bool HeadingMatches(QStringList& exact, QStringList& prefixes) override;
    // "^GET MULTITEXT" lines give the choices they name a specify field; see AddSpecified.
    void AddSpecified(const QString& Choices) override;
    // The items of the command from its first double quote on, split at the delimiter outside
    // double quotes, each appended as a choice whose Index is its position among the items.
    void ParseCommandString(const QString& CmdString_zs, const QString& Delimeter) override;
    void ParseFormatCommands(const TextDictionary&) override { }
    // Index 0 looks the choice up by its label (ignoring case). When neither names a choice,
    // nothing changes: the marks already set stay.
    void SetPreselection(const QString& Preselection, int Index) override;
    std::shared_ptr<CoreCollection> Topics() override;
    void setTopics(const std::shared_ptr<CoreCollection>&) override { }

    // Older file sets (ChoiceQuestionLegacy.cpp): the choice at the position leads to the
    // destination; a position without a choice throws AppError(9).
    void SetChoiceDestination(int Index, const QString& Destination) override;

    // The property pane (ChoiceQuestionPane.cpp). AddHeading: the question's row, then its choice
    // list's rows. SetItemView: the question tab for Choice 0, the choice tab (the choice list's
    // view) for a choice, the fill-in tab (the specify field's view) for FillIn 1 and then the
    // question tab as well. The question tab: the common boxes, the controls of the class
    // (questionControls), the destination list, then the randomize, reverse-order and scanner
    // controls. A list that cannot show its stored value is left without a selection and
    // reported, and the fill goes on. Failures are reported as className() & ".AddHeading" or
    // ".SetItemView" and end the operation.
    void AddHeading(PaneRowList& HeadingList, int Level) override;
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;

    ::XmlNode XmlNode(XmlDocument& XmlDoc) override;
    // Linear in the element: the common part, then the first ChoiceList child.
    void XmlLoad(const ::XmlNode& QstElement) override;

    // Data dictionary (QuestionDataDictionary.cpp): the question's row (choices and their answer
    // codes each followed by "|"), then one "text" row per specify field in choice order.
    // Failures are reported as className() & ".AddDataDictionaryCmd"; the rows added before stay.
    void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) override;

    // Survey page (QuestionWeb.cpp, QuestionSkipLogic.cpp): the results page shows nothing for a
    // hidden question, else the heading block and the choice list's chart or table (with a total
    // row for a choose-one question); failures are reported as "GenerateResultsPage". Piped
    // labels: one hidden field XmlHeading & "LBL_" & Index per choice, hidden ones included.
    // Dynamic when the list has conditional choices in the plain list layout.
    void GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool UseCharts) override;
    void GeneratePipedLabels(CoreStringBuilder& Buffer) override;
    bool IsDynamicQuestion() override;
    // The designer's rich text (QuestionTx.cpp): the heading line and text, then the choice
    // list's Normal view or paper form; on paper nothing for a hidden question. Failures are
    // reported as "GenerateTxFormat" and "GenerateTxPaper"; what was inserted stays.
    void GenerateTxFormat(RichText& txControl) override;
    void GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire) override;

    // Banner presentations (QuestionSlides.cpp). AddBannerSlide: one banner slide with a row per
    // choice, each banner column counting the choice's bannerValue in its bannerField; then, for
    // a class that counts unanswered questions and the wizard answer "Responses" "Yes", a "Not
    // Answered" row counting 0 in XmlHeading. AddToBannerMatrix: one banner column per choice
    // (and "Not Answered" as above). Failures are reported under className() and the
    // operation's name; what was added before stays.
    void AddBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
        const CoreCollection& FilterCollection) override;
    void AddToBannerMatrix(
        const LastWizardAnswers& Wizard, QString& ChoiceText, QString& QstHeading, QString& Responses) override;
    // Survey page (QuestionWeb.cpp): a hidden question writes its hidden fields
    // (generateHiddenHtml); otherwise the heading block, the choice list and the question's end.
    // Failures are reported as "GenerateHtml".
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire) override;
    // Whether the page checks the specify texts: RequireSpecifies with a choice that has one
    // (QuestionValidation.cpp).
    bool UsesValidation() override;
    // SPSS (QuestionSpss.cpp): a specify field's value is written by its choice's specify field;
    // a value of the question's own numeric variables as the number it is, or as
    // spssNumberForText for a value that is no number. Failures are reported as className() &
    // ".SPSSSetValue" and give false.
    bool SPSSSetValue(Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName,
        const QString& value) override;
    // Scanner XML (QuestionScannerXml.cpp): "q" of type scannerType() with the choices' "ans"
    // elements. Failures are reported as className() & ".ACXmlNode" and give the null node.
    ::XmlNode ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire) override;

protected:
    // The banner cells of the choice at the position (from 1): the field they count and the
    // value they count there; whether a "Not Answered" row and column follow the choices.
    virtual QString bannerField(int position) const = 0;
    virtual QString bannerValue(ChoiceResponse& choice) const = 0;
    virtual bool bannerCountsNotAnswered() const = 0;
    // The hidden fields of a hidden question on the survey page.
    virtual void generateHiddenHtml(CoreStringBuilder& Buffer) = 0;
    // The scanner question type: "FIXED" for one answer, "MCMA" for many.
    virtual QString scannerType() const = 0;
    // The number an SPSS variable of the question gets for a value that is no number (the empty
    // text included).
    virtual double spssNumberForText(int32_t FileHandle, const QString& value) = 0;

    // SPSS export (QuestionSpss.cpp): a ...Specified_k field is written by choice k's specify
    // field; a k naming no choice is shown as out of range. False after a failure.
    bool spssSetSpecified(
        Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value);
    // The variables of choice j's specify field (XmlHeading & "Specified_" & j); true when the
    // choice has none.
    bool spssCreateSpecified(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex, int j);

    // The question tab's controls from the type list to the custom validation, in the order the
    // pane's views set them; whether randomizing may be switched.
    virtual void questionControls(IPaneView& pane, const QString& procedure) = 0;
    virtual bool randomizeEnabled() = 0;

    // The class name used in reports ("QChooseOne", "QChooseMany").
    virtual QString className() const = 0;
    // Whether each command item is cut to the text after its first ". " ("1. Yes" gives Yes).
    virtual bool cutsValueNumbers(const QString& CmdString_zs) const = 0;
    // For a field named ...Specified_n: choice n's specify field shows the value. Returns false
    // for any other field name. A choice or field that does not exist raises error 9.
    bool profileSpecified(const QString& QuestionHeading, const QString& Preselection);
    // The type check and the take-over shared by both classes; false when nothing more is to be
    // done (another type, or the question itself).
    bool adoptChoices(IQuestion& OldQuestion);

    std::shared_ptr<::ChoiceList> mChoiceList;
};
