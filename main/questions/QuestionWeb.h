// The pieces of survey-page output that every question writer shares, the matrix's included:
// the heading block of a question and the statements of its page scripts (checks run before the
// page is sent, skip jumps, the hidden fields that carry choice labels to later pages).
//
// Conventions of the checks: a check is an if statement that is true when the answer is at
// fault, followed by the jump to the question's anchor with its message, "return false;" and
// "}". Messages are the questionnaire's templates with "%Q" replaced by the heading and "%1" by
// the number the check uses, escaped for a script string. Form fields are referred to through
// FormFieldReference, so a heading such as "5.1" still gives valid script.
#pragma once

#include <QString>
#include <QStringList>

class ChoiceResponse;
class CoreStringBuilder;
class IQuestion;
class Questionnaire;
class TextDictionary;

// The heading block. In an on-command survey only a positioned division holding the body.
// Otherwise, with accessible HTML, "<fieldset><legend>" on a line of its own; the anchor named
// XmlHeading (with the heading number and ". " unless HideHeading); the body in a
// "question-text" span; then "</legend>" with accessible HTML: the fieldset stays open for
// GenerateHtml_EndQuestion. Reported as "GenerateHtml_QuestionHeading".
void GenerateHtml_QuestionHeading(CoreStringBuilder& Buffer, Questionnaire& questionnaire, IQuestion& Question);
// "</fieldset>" when the questionnaire writes accessible HTML (and is no on-command survey, whose
// heading opens no fieldset); nothing otherwise.
void GenerateHtml_EndQuestion(CoreStringBuilder& Buffer, Questionnaire& questionnaire);

namespace QuestionScripts {

// The template of the key with "%Q" replaced by the heading; a missing key gives "".
QString messageTemplate(const TextDictionary& Messages, const QString& key, const QString& heading);
// VlmJumpToQuestion('#anchor', 'message'); with both texts escaped for a script string.
QString jumpStatement(const QString& anchor, const QString& message);
// The flat layout: the if line, then the jump and "return false;" with two leading blanks, "}".
void writeFlatCheck(CoreStringBuilder& Buffer, const QString& ifLine, const QString& anchor, const QString& message);
// The indented layout: the if line, one level more for the jump and "return false;", then "}".
void writeIndentedCheck(
    CoreStringBuilder& Buffer, const QString& ifLine, const QString& anchor, const QString& message);
// Each name in single quotes, escaped for a script string, joined by ", ": 'Q5_1', 'Q5_2'.
QString quotedList(const QStringList& names);
// Reads a total a question must reach: the trimmed text as a number (C locale, no thousands
// separators), written back as the shortest decimal text ("100", "99.5"). False, with number
// untouched, for an empty text or anything else that is no finite number.
bool readTotal(const QString& text, QString& number);

// The page number of the question that a skip destination names. A destination naming no
// question of the questionnaire, or a question not placed on a page, raises AppError 91 with a
// text naming the destination.
int destinationPageNumber(Questionnaire& questionnaire, const QString& Destination);
// Whether the choice gets a skip statement: it has a destination, is not hidden (Visibility 1)
// and the destination is "End" or a question on a later page than Question's. Raises as
// destinationPageNumber does, and AppError 91 when Question has no page.
bool writesSkipStatement(Questionnaire& questionnaire, IQuestion& Question, ChoiceResponse& Choice);
// "// if Choice #2 of question 5 selected then go to question 9." on a line of its own.
void writeSkipComment(CoreStringBuilder& Buffer, IQuestion& Question, ChoiceResponse& Choice);
// {document.VlmSurvey.VlmNextPage.value="survey003.htm"; return;} for the destination's page.
QString goToPageAction(Questionnaire& questionnaire, const QString& Destination);
// The two parts of ending the survey: the Next button loses its name, then the page to go to is
// cleared and the function returns.
QString endSurveyClearNext();
QString endSurveyClearPage();

// One hidden field per choice, hidden ones included, named XmlHeading & "LBL_" & Index with the
// choice's label (HTML-encoded by the hidden-field writer).
void writePipedLabels(CoreStringBuilder& Buffer, const QString& XmlHeading, IQuestion& Question);

} // namespace QuestionScripts
