// The survey and question wizards of the designer: the wizard scripts "autosurv.wzu" and
// "question.wzu" of the reserved folder run in the wizard engine, and the questions they describe
// are built as question objects that write their own styled text at the Normal view's caret.
//
// Survey wizard output, one line per CR LF, each cut at its first ":" into a tag and a value (the
// value unchanged): Q starts a question (its heading), E its text (caret codes), C a choice, T a
// topic, A the answer type that ends the question (CHOOSEONE, CHOOSEALL, FILLBLANK, FILLNUMBER,
// ESSAYQST or ESSAY, REPEATEDSCALE). Blank lines are ignored; other tags and types are reported
// and skipped, and the other questions are still built.
//
// Question wizard answers, read by question name: QstHeading, QstTxt, ResponseStyle, ChooseOne,
// ChooseAll, FillBlank, RepeatedScale, CustomTxtScale, CustomTxtScaleTopics, StdScaleTopics,
// CustomNumScale, CustomNumScaleLow, CustomNumScaleHigh, CustomNumScaleTopics, LeftHeading,
// RightHeading. Lists are one item per line.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Prompter;
class QuestionBase;
class Questionnaire;

// The largest numeric scale the question wizard builds; a larger one is cut to this size and the
// user is told.
constexpr int kWizardNumericScaleMax = 100;

// The questions of survey wizard output, in the order of the text, made by the questionnaire's
// question factory (fill-in numbers take its input type "float" when it has input types).
QList<std::shared_ptr<QuestionBase>> DesignerWizard_OutputQuestions(const QString& output, Questionnaire& factory);

// The fields of the fill-in questions under the headings take the questionnaire's input type
// "float" (nothing changes without input types): the parse of the text the wizard wrote gives
// them back as plain text fields.
void DesignerWizard_GiveNumberTypes(Questionnaire& questionnaire, const QStringList& headings);

// The question the question wizard's answers describe; null for a style it does not know
// (reported). A numeric scale cut to the largest size is told through `prompts`.
std::shared_ptr<QuestionBase> DesignerWizard_AnsweredQuestion(
    Prompter& prompts, const std::function<QString(const QString& question)>& answer, Questionnaire& factory);
