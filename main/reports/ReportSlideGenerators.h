// The report engine's slide generators: the slide markup of every question of a questionnaire
// (its own AddSlide), of banners and crosstabs (AddBannerSlide over the columns of a banner
// definition), and of the gap analyses of matrix questions, which are written here through one
// template-filling procedure; the question lists of the analysis wizards; and the zero-padded
// hexadecimal text of identifiers.
//
// Every text placed into markup is encoded for it (answers/SlideMarkup.h): a banner's title as
// element text, its filter as a double-quoted attribute value ("&quot;" for a double quote, which
// the evaluator decodes when it reads the filter), and the texts ResRpt_AddSlide and GapGenTable
// place with "&", "<", ">" and the double quote as references.
//
// Each procedure reports its own failure under its own name; what it added before the failure
// stays added.
#pragma once

#include "host/CoreCollection.h"

#include <QString>
#include <cstdint>
#include <optional>

class IQuestion;
class LastWizardAnswers;
class Questionnaire;
class StrList;

// The banner slides of every question, in the questionnaire's order, over the columns of the
// banner definition (ResRpt_ParseBanners). A definition that gives no collection is reported and
// makes no slide; one without a usable column makes none either. The wizard's answers choose what
// the slides show.
void ResRpt_GenBannerSlides(
    const LastWizardAnswers& wizard, Questionnaire& questionnaire, CoreCollection& slides, const QString& bannerText);
// The banner slide of the one question, the same way.
void ResRpt_GenCrosstabSlide(
    const LastWizardAnswers& wizard, IQuestion& question, CoreCollection& slides, const QString& bannerText);

// The banner columns of a banner definition: caret codes decoded, lines separated by CR LF, cells
// by tabs; line 1 the column titles, line 2 the response fields, lines 3 on the answers that make
// up each column. A column with an empty title, with a line 2 without any tab, with an empty
// field or without any answer is left out; every other gives the item: the filter "field=a|b|"
// as a double-quoted attribute value, ">" and the title as element text. An empty text gives no
// collection; so does a definition of one line or a line with fewer cells than line 1 has
// columns (an empty line, such as the one after a final CR LF, has none), after a report.
std::optional<CoreCollection> ResRpt_ParseBanners(const QString& bannerText);

// The slides of every question (IQuestion::AddSlide with the wizard's answers and the two flags),
// in order. A question that fails is reported and the walk goes on with the next.
void ResRpt_GenXMLSlides(const LastWizardAnswers& wizard, CoreCollection& slides, Questionnaire& questionnaire,
    bool titleFlag, bool verbatimsFlag);

// Fills the template's placeholders and appends its slides to the list. The question text has its
// CR, LF and tabs as blanks and its double quotes as apostrophes; the title is that text when
// textAsTitle is set, else "Question " and the heading. Every "_QstTitle", "_QstHdg", "_QstTxt"
// and (when a choice text is given) "_ChoTxt" is replaced, in that order, exactly as written,
// each text encoded for the markup. The result is cut at each "<slide>" (in any case): the text
// before the first is dropped, and each slide is appended beginning with "<slide>". An empty
// template is a condition failure and adds nothing.
void ResRpt_AddSlide(StrList& slideList, const QString& slideTemplate, const QString& heading,
    const QString& questionText, bool textAsTitle, const std::optional<QString>& choiceText = std::nullopt);

// The wizard choice lines "C:" + XmlHeading + ": " + the question text of every question whose
// XMLType is an item of the "|" series (letter case counts) and, when limit is above 0, that has
// at most limit choices. A line break in the text becomes a blank, so the line stays one line of
// the wizard's script.
CoreCollection ResRpt_QuestionListForWizard(Questionnaire& questionnaire, const QString& types, int32_t limit);

// The gap slides of every matrix question whose first two column groups are both of choose-one
// answers: kind 1 a chart slide and a table slide, 2 the chart slide, 3 the table slide. Other
// questions are passed over; another kind adds nothing, after ResRpt_AddSlide's report.
void ResRpt_GenGapSlides(Questionnaire& questionnaire, StrList& slideList, int32_t kind);
// The template with the question's gap table rows (GapGenTable) in front of every "</table>".
QString Gap_PopulateXML(IQuestion& question, const QString& slideTemplate);
// The gap table rows of a matrix question: a header row of "Topic" and the averages of its first
// two column groups (each named by its category, else by its field stem), then per topic its
// text and an average cell of each group's field for the topic; every row ends with CR LF. The
// empty text after a failure.
QString GapGenTable(IQuestion& question);

// The value's upper-case hexadecimal digits (a negative value's 32-bit two's complement), padded
// with "0" in front to the width.
QString ResRpt_PaddedHex(int32_t value, int16_t width);
