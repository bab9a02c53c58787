// The answer part of a choice question: the ordered choices with their group headings (anchors)
// and the settings of their web layout; the preselection, look-up and fixed-position rules and
// the display order every web layout uses.
//
// File element "ChoiceList" (a child of the question's element) with the attributes cols
// (default 1), layout (default 0) and showlabels (default "True"), then one "Anchor" child per
// anchor and one "Choice" child per choice; anchors always come first. Choices read from the file
// are keyed by their index ("1", "2", ...), anchors by their label; every look-up goes by
// position.
//
// Fixed choices keep their place when the choices are reversed or shuffled. They form a leading
// run (positions 1..L) and a trailing run (T..Count); IsFixable and SetFixed keep that shape.
#pragma once

#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceResponse.h"
#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"
#include "model/IQuestionPane.h"
#include "model/ModelTypes.h"

#include <QString>
#include <cstdint>
#include <memory>

class CoreCollection;
class CoreStringBuilder;
class IQuestion;
class TextDictionary;

using AnchorList = KeyedList<ChoiceAnchor>;

class ChoiceList : public IQuestionPane {
public:
    int32_t Layout = 0; // 0 list, 1 columns, 2 rows, 3 table row, 4 scale
    int16_t Cols = 1; // columns of the columns layout
    bool ShowChoiceLabels = true;
    // The owning question, not owned: its XMLType, properties and questionnaire.
    std::weak_ptr<IQuestion> Parent;

    // Created empty when first read; shared with a matrix column group that takes them over.
    const std::shared_ptr<AnchorList>& Anchors();
    void setAnchors(std::shared_ptr<AnchorList> anchors) { mAnchors = std::move(anchors); }
    const std::shared_ptr<ChoiceCollection>& Choices();
    void setChoices(std::shared_ptr<ChoiceCollection> choices) { mChoices = std::move(choices); }

    // Appends a choice made from one item of a question's command text. A " [Go to question "
    // marker (in any letter case) splits it: the label is the text before it, the destination
    // "Q" and the text after it without "]". Failures are reported as "AddChoice".
    void AddChoice(const QString& ChoiceText, int16_t ChoiceIndex);
    // Reads the first ChoiceList element below the question's element. Failures are reported as
    // "ChoiceList.XmlLoad": a bad list attribute leaves the rest of the attributes at their
    // defaults, a bad choice or anchor keeps what it read; the other choices and anchors are
    // read all the same. Linear in the element.
    void XmlLoad(const ::XmlNode& QstElement);
    // A new ChoiceList element; the null node after a failure reported as "ChoiceList.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc);
    // Takes the layout settings over from the list of the same question of the previous parse,
    // and, when both hold as many choices, each choice's settings from the old choice at its
    // place whose display text is the same (ignoring case). Failures are reported as
    // "AddProperties".
    void AddProperties(ChoiceList& OldChoiceList);

    // The property pane (ChoiceListPane.cpp). AddHeading appends one row per choice after the
    // question's own: the question's heading, the choice's position, "0" and its display text,
    // with the picture of the question's type, an outline node at level 3; a failure ends the
    // rows and is reported as "ChoiceList.AddHeading". SetItemView fills the choice tab for the
    // choice at the position Choice: its destination list (a destination that cannot be shown is
    // emptied, without marking the questionnaire changed), Exclusive (choose-many), the answer
    // code list (choose-one; the special codes -1 to -3 offered while no other choice has them,
    // read without storing any choice's code), Fixed Position, Preselected (choose-many) and the
    // visibility options ("Conditional" and its button only for the maker's own brand). A failure
    // is reported as "ChoiceList.SetItemView" and ends the fill.
    void AddHeading(PaneRowList& HeadingList, int Level) override;
    void SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t Choice, int32_t FillIn) override;

    void ClearPreselection();
    // The position of the last preselected choice; 0 when none.
    int16_t GetPreselection();
    // Preselects the choice at the position; a choose-one question ("single") first clears the
    // others.
    void SetPreselection(int16_t Index);

    // The choice whose answer code equals the value, else the choice at that position; null
    // when neither. Failures are reported as "GetChoiceFromValue".
    std::shared_ptr<ChoiceResponse> GetChoiceFromValue(int16_t ChoiceValue);
    // The same rule over any collection of choices (a matrix group's shares its list's); no
    // report of its own.
    static std::shared_ptr<ChoiceResponse> ChoiceWithValue(const ChoiceCollection& choices, int16_t ChoiceValue);
    // The position of the first choice whose label equals the text ignoring case; 0 when none.
    // Failures are reported as "GetChoiceIndex".
    int16_t GetChoiceIndex(const QString& ChoiceLabel);
    // Any choice with a specify field; false after a failure reported as
    // "ChoiceList.ContainsSpecifies".
    bool ContainsSpecifies();
    // Any choice with a destination; false after a failure reported as
    // "ChoiceList.ContainsDestinations".
    bool ContainsDestinations();
    // Any choice whose answer code equals the value.
    bool ContainsValue(int16_t value);
    // The number of choices shown without condition (Visibility 0).
    int16_t VoVisibleCount();
    // Any choice with a condition.
    bool IsDynamic();
    // Whether the choice at the position may be marked fixed: the first and the last, and any
    // choice whose neighbours on one side are all fixed.
    bool IsFixable(int16_t Index);
    // Sets or clears the fixed flag; clearing also clears every fixed choice no longer joined to
    // the start or the end of the list.
    void SetFixed(int16_t Index, bool Fixed);
    // A new collection of the choices to show (not hidden), in display order: list order, or,
    // when the question reverses its choices, the leading and trailing fixed runs in place and
    // the choices between them reversed.
    std::shared_ptr<ChoiceCollection> DisplayChoices();

    // Web page: the answer inputs of the question, a select box or one button per shown choice
    // in the list's layout (0 list, 1 columns, 2 rows, 3 table row, 4 scale; others write
    // nothing). Reported as "GenerateHtml".
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire);
    // Page scripts: the check that the question is answered (with the "ReqAns" message), the
    // check that every ticked choice with a specify field has its text ("ReqSpecify"), and the
    // load-script statements that hide conditional choices whose condition holds. A question
    // none of whose choices can be shown gets no required check: it could never be answered.
    void GenerateRequiredAnswer(CoreStringBuilder& Buffer, const TextDictionary& Messages);
    void GenerateRequiredSpecifies(CoreStringBuilder& Buffer, const TextDictionary& Messages);
    void GenerateConditionalChoiceScript(Questionnaire& questionnaire, CoreStringBuilder& Buffer);
    // Results page: the table of counts and percentages (with a total row when IncludeTotal) and
    // the bar chart, as placeholders %Q5_1CNT%, %Q5_1PCT% and %Q5CNT% that the results
    // generator fills. Reported as "GenerateTableResults" and "GenerateChartResults".
    void GenerateTableResults(CoreStringBuilder& Buffer, bool IncludeTotal);
    void GenerateChartResults(CoreStringBuilder& Buffer);

    // Scanner XML (ChoiceListOnCommand.cpp): one "ans" element per choice shown without
    // condition, in list order, appended to the question's element: acde, the answer code
    // ("1" to "9", then "A" to "Z" by the choice's Index; "-1", reported as a condition failure,
    // beyond 35), nxq, the scanner id of the next question (by the choice's destination, or by
    // the question's own destination for a choose-many question), and a child LTX (lang "en")
    // with the label as plain text. Failures are reported as "ACXmlNode"; the answers appended
    // before stay.
    void ACXmlNode(XmlDocument& XmlDoc, ::XmlNode& QstElement, Questionnaire& questionnaire);

    // Result slides (ChoiceListSlides.cpp). Only when IncludeTextSlides: for each choice at
    // position i with a specify field, one text slide listing the typed answers of the field
    // XmlHeading & "Specified_" & i, titled with the question and choice texts (UseBodyForTitle)
    // or "Question " & Heading & "Specified_" & i. Failures are reported as
    // "ChoiceList.AddSlides"; the slides added before stay, the one being built is dropped.
    void AddSlides(CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides);
    // Plain-text survey (ChoiceListText.cpp). One line per choice in list order, hidden and
    // conditional choices too, so that a reply has one box per choice: five blanks, "(" for
    // "single" else "[", the mark ("X " for a preselected choice in a profile report, else two
    // blanks), ")  " or "]  ", the display text, and for a choice with a specify field " [", its
    // preselection in a profile report when not empty, else Size blanks, and "]". Then one empty
    // line. Failures are reported as "GenerateText"; the lines written before stay.
    void GenerateText(CoreStringBuilder& Buffer, const QString& XMLType, bool IsProfileReport);

    // The designer's rich text (ChoiceListTx.cpp), inserted at the caret after the question's
    // heading and text; each choice is a line of the quick style "Choose Many" when the question
    // is "multiple", else "Choose One", its label, and for a specify field a blank and Size
    // underscores. Normal view: every anchor a "Choice Group" line followed by the choices its
    // span covers; choices no span covers follow the last anchor. Failures are reported as
    // "GenerateTxFormat"; what was inserted stays.
    void GenerateTxFormat(RichText& txControl);
    // The paper form: in reverse order when the question reverses its choices, each choice with
    // the questionnaire's goto text (its "%Q" replaced by the destination) when it has a
    // destination; an anchor heads a run of its span (or, for no span or one of every choice,
    // its share of the choices) as a tab and its label in bold, the last anchor without a span
    // every choice left. Reversed anchors head runs of the reversed order, from its start.
    // Failures are reported as "GenerateTxPaper".
    void GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire);

private:
    // Web page layouts.
    void GenerateLayout(Questionnaire& questionnaire, CoreStringBuilder& Buffer);
    void LayoutList(Questionnaire& questionnaire, CoreStringBuilder& Buffer);
    void LayoutColumns(Questionnaire& questionnaire, CoreStringBuilder& Buffer);
    void LayoutRow(Questionnaire& questionnaire, CoreStringBuilder& Buffer, bool Scale);
    void LayoutTableRow(Questionnaire& questionnaire, CoreStringBuilder& Buffer);
    void GenerateList(Questionnaire& questionnaire, CoreStringBuilder& Buffer);
    void CreateListButtons(
        Questionnaire& questionnaire, CoreStringBuilder& Buffer, ChoiceCollection& Display, int First, int Last);
    void CreateRandomButtons(Questionnaire& questionnaire, CoreStringBuilder& Buffer, ChoiceCollection& Display);
    // On-command pages (ChoiceListOnCommand.cpp): one question per screen, the choices as
    // positioned boxes; a click on a choose-one box stores the choice and submits the page.
    void CreateOnCommandButtons(
        Questionnaire& questionnaire, CoreStringBuilder& Buffer, ChoiceCollection& Display, int First, int Last);
    void GenerateOnCommandRadioButton(
        CoreStringBuilder& Buffer, ChoiceResponse& Choice, int Position, IQuestion& Question, const QString& Label);
    std::shared_ptr<IQuestion> parentQuestion() const;
    // One run of choice lines, from position First to Last by Step (1 or -1); positions outside
    // the list are passed over. With GotoTexts a choice with a destination gets the goto text.
    // A failure is reported as "CreateTxButtons" and ends the run.
    void CreateTxButtons(RichText& txControl, int QuickStyle, int First, int Last, int Step, bool GotoTexts,
        Questionnaire* questionnaire);

    QString parentXmlType() const;
    bool parentReverses() const;
    Questionnaire* parentQuestionnaire(std::shared_ptr<Questionnaire>& holder) const;
    // The last position of the leading run of fixed choices, 0 when the first is not fixed.
    int leadingRunEnd();
    // The first position of the trailing run of fixed choices after `after`; Count + 1 when none.
    int trailingRunStart(int after);

    std::shared_ptr<AnchorList> mAnchors;
    std::shared_ptr<ChoiceCollection> mChoices;
};
