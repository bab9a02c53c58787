// The pieces that every question and column group writes into a wizard-language script: the
// opening that points the earlier "%NQ%" jumps at the new steps, the texts made fit for one
// script line, the required message, and the step a skip destination leads to.
//
// A script is a text of lines "code:value" that the wizard reads line by line, split at CR LF;
// the caret code "^p" stands for a line break inside a text.
#pragma once

#include <QString>

class CoreStringBuilder;
class Questionnaire;
class TextDictionary;
struct WizLangServices;

// Every "%NQ%" already in the builder becomes FirstStep, the name of the first step the caller
// is about to write, so that jumps "to the next question" written earlier land on it.
void WizLang_OpenSteps(CoreStringBuilder& Buffer, const QString& FirstStep);

// The question text of an "E:" line: every line break (CR LF, or a lone CR or LF) as "^p^p".
QString WizLang_QuestionText(const QString& text);

// A choice, label, topic or bound for one line: every line break becomes a blank, so that the
// text cannot start a script line of its own.
QString WizLang_LineText(const QString& text);

// An HTML fragment (a field label, a category, a topic) as plain text for one line: entities
// decoded, tags removed, line breaks as blanks.
QString WizLang_PlainText(const QString& html);

// The "R:" line's message: the template "ReqAns" with every "%Q" replaced by the step name.
// The wizard treats an empty "R:" as "not required", so a questionnaire without the template
// (no message set, or an empty one) gets the default text "Please answer question %Q." instead
// of losing the rule.
QString WizLang_RequiredMessage(const TextDictionary* Messages, const QString& Step);

// The step a skip destination (a question's heading or "End") leads to, through the resolver the
// script writer handed in (GetWizlangDestination of the questionnaire's outputs). A destination
// that names no step (the resolver reported it and gave the empty text) continues with the next
// question: "%NQ%". Throws AppError 91 when the services hold no resolver.
QString WizLang_DestinationStep(
    Questionnaire& questionnaire, const WizLangServices& services, const QString& Destination, bool ForDuduviDuzir);
