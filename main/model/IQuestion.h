// The interface of the five question classes, through which everything outside them (the
// questionnaire, the page generator, the stores, the data window, the property pane, the
// presentation wizards, the importers) works with a question. Its members come in this fixed
// order: the five properties, then the operations.
//
// Response field naming, which every output and every store relies on (heading "5"):
//   the question's own field        Q5             (XmlHeading: "Q" & Heading)
//   choose-many choice n, fill-in n Q5_2           (IndexedFieldName)
//   specify text of choice i        Q5Specified_2
//   piped label of choice i         Q5LBL_2
//   matrix column group and cell    Q5_A_3         (column letters, then the cell number)
// Question_BaseHeading, Question_TableHeading and Question_SubIndex read such names back.
#pragma once

#include "model/ModelTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class CoreCollection;
class CoreStringBuilder;
class FieldDictionary;
class Prompter;
class LastWizardAnswers;
class TextDictionary;

class IQuestion {
public:
    virtual ~IQuestion();

    // 1. The question text as written in the designer; may hold HTML markup and entities.
    virtual QString Body() const = 0;
    virtual void setBody(const QString& value) = 0;
    // 2. The heading without the "Q" ("5", "12a", "Age"); the question's key in its questionnaire.
    virtual QString Heading() const = 0;
    virtual void setHeading(const QString& value) = 0;
    // 3. Kept with the question and returned unchanged.
    virtual QString HeadingDelimiter() const = 0;
    virtual void setHeadingDelimiter(const QString& value) = 0;
    // 4. The web page the question stands on; the same as IPageElement::Page of the same object.
    // Not owned: null before the first run and after the run's pages are gone.
    virtual std::shared_ptr<IPage> Page() const = 0;
    virtual void setPage(const std::shared_ptr<IPage>& value) = 0;
    // 5. The questionnaire that holds the question. Not owned: null when the question stands in
    // no questionnaire, or after the questionnaire is gone.
    virtual std::shared_ptr<Questionnaire> Parent() const = 0;
    virtual void setParent(const std::shared_ptr<Questionnaire>& value) = 0;

    // 6. One entry per response field: field name to the object that supplies it.
    virtual void AddFieldData(FieldCatalogue& FieldData) = 0;
    // 7. Takes settings over from the same question of the previous parse (possibly itself).
    virtual void AddProperties(IQuestion& OldQuestion) = 0;
    // 8. Reads an older command line that gives choices specify text fields.
    virtual void AddSpecified(const QString& Choices) = 0;
    // 9. Appends the banner slide markup; FilterCollection holds one text per banner column.
    // Wizard: the answers of the presentation wizard that asked for the slides.
    virtual void AddBannerSlide(
        const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, const CoreCollection& FilterCollection)
        = 0;
    // 10. Appends the result slide markup, as the wizard's answers choose.
    virtual void AddSlide(
        const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
        = 0;
    // 11. Adds the question to a banner table, as the wizard's answers choose.
    virtual void AddToBannerMatrix(
        const LastWizardAnswers& Wizard, QString& ChoiceText, QString& QstHeading, QString& Responses)
        = 0;
    // 12. Appends the data-dictionary statements of the question's fields; Index is the running
    // row number.
    virtual void AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index) = 0;
    // 13. Writes test answers into the records whose keys RecordKeys holds, in order.
    virtual bool AddTestData(IDataConnection& DataConnection, const CoreCollection& RecordKeys, bool EqualDistribution,
        bool IncludeNotAnswered, bool IncludeNotAsked)
        = 0;
    // 14. The question's choices; an empty collection (never null) for questions without choices.
    virtual std::shared_ptr<ChoiceCollection> Choices() = 0;
    // 15. The choice list; null for questions without one.
    virtual std::shared_ptr<::ChoiceList> ChoiceList() = 0;
    // 16. Replaces the choice list.
    virtual void setChoiceList(const std::shared_ptr<::ChoiceList>& cList) = 0;
    // 17. Removes every preselected answer.
    virtual void ClearPreselection() = 0;
    // 18. The name of the question's main response field.
    virtual QString DbHeading() const = 0;
    // 19. The question text for the data dictionary.
    virtual QString DDPlainText() const = 0;
    // 20. The question text as plain display text.
    virtual QString DisplayText() const = 0;
    // 21. The stored value of an imported answer for one field.
    virtual QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) = 0;
    // 22. The hidden fields that carry choice labels for piping.
    virtual void GeneratePipedLabels(CoreStringBuilder& Buffer) = 0;
    // 23. The question's skip-logic script.
    virtual void GenerateSkipLogic(CoreStringBuilder& Buffer, Questionnaire& questionnaire) = 0;
    // 24. The question's client validation script; Messages holds the message templates.
    virtual void GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages) = 0;
    // 25. Skip destinations of the question and its choices, in order, duplicates kept; empty
    // (never "no list") after a reported failure.
    virtual QStringList GetDestinations() = 0;
    // 26. Position of the choice or field with the label, 0 when none.
    virtual int GetItemIndex(const QString& Item) = 0;
    // 27. The question text for one response column.
    virtual QString GetQuestionText(const QString& ColHeading_zs) = 0;
    // 28. Whether the page must script the question's choices or rows at run time.
    virtual bool IsDynamicQuestion() = 0;
    // 29. Whether a field name belongs to this question beyond its plain forms.
    virtual bool MatchesHeading(const QString& QuestionHeading) = 0;
    // 30. Reads the answer list of an older command line.
    virtual void ParseCommandString(const QString& CmdString_zs, const QString& Delimeter) = 0;
    // 31. Reads the format settings of an older questionnaire file.
    virtual void ParseFormatCommands(const TextDictionary& FormatCommands) = 0;
    // 32. Reads the question's answers from a returned plain-text survey; only adds entries.
    virtual void ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord) = 0;
    // 33. The question's settings, created when first read (never null).
    virtual std::shared_ptr<QuestionProperties> Properties() = 0;
    // 34. The number of sub-fields.
    virtual int SubHeadingCount() = 0;
    // 35. Marks a preselected answer.
    virtual void SetPreselection(const QString& Preselection, int Index) = 0;
    // 36. Shows a stored answer (Preselection, of the response field QuestionHeading) as the
    // preselection.
    virtual void ProfilePreselection(const QString& QuestionHeading, const QString& Preselection) = 0;
    // 37. Defines the question's SPSS variables; FieldList maps field name to variable name. A
    // refusal of the library is told through `prompts` (as in 38).
    virtual bool SPSSCreateHeading(
        Prompter& prompts, int32_t FileHandle, FieldDictionary& FieldList, int32_t& FieldIndex)
        = 0;
    // 38. Writes one value into the SPSS case.
    virtual bool SPSSSetValue(
        Prompter& prompts, int32_t FileHandle, const QString& Heading, const QString& FieldName, const QString& value)
        = 0;
    // 39. The question's topics (texts) or fields (TextResponse objects); an empty collection
    // (never null) for questions without them.
    virtual std::shared_ptr<CoreCollection> Topics() = 0;
    // 40. Replaces the topics or fields.
    virtual void setTopics(const std::shared_ptr<CoreCollection>& cTopics) = 0;
    // 41. Whether the question needs a validation script.
    virtual bool UsesValidation() = 0;
    // 42. "Q" followed by the heading.
    virtual QString XmlHeading() const = 0;
    // 43. The class's type name: "single", "multiple", "textarea", "text" or "matrix".
    virtual QString XMLType() const = 0;

    // What MatchesHeading accepts, for the lookups that index the questions instead of asking
    // each in turn (QuestionFinder): the names it accepts as they are (letter case included) into
    // `exact`, and into `prefixes` the texts every name that starts with one of them (without
    // regard to case) is accepted for. Returns false when the question cannot list them; the
    // index then asks MatchesHeading.
    virtual bool HeadingMatches(QStringList& exact, QStringList& prefixes)
    {
        Q_UNUSED(exact);
        Q_UNUSED(prefixes);
        return false;
    }
};
