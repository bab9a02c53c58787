// The questionnaire as a wizard-language script: the interview script that the response-data
// window runs in the wizard window to type interviews into a response store, with a variant for
// handheld forms. Every page element writes its own steps; this frames them and resolves the
// jumps to the next question.
//
// Script: "N:Interactive Survey", the elements' steps in page order, then the closing step
// "Q:End", "E:" with the survey's thank-you text and "A:". A jump target "%NQ%" left after the
// last element becomes "End". The file is Windows-1252 text with CR LF line ends.
#pragma once

#include <QString>

class Questionnaire;

// The whole script text, ending with the line "A:" and its line break. Errors go to the caller.
QString WizLangScript(Questionnaire& questionnaire, bool ForDuduviDuzir);

// Writes the script to FileName, replacing the file (through a temporary file, so a failure
// leaves the previous file as it was). False after a failure, reported as "GenWizLang" or by the
// file writer; no file is then written.
bool GenWizLang(Questionnaire& questionnaire, const QString& FileName, bool ForDuduviDuzir);

// The step a jump to the question with the heading leads to: "End" (exactly) stays "End"; a
// fill-in question gives its first step (XmlHeading & "_1", or XmlHeading for the handheld's one
// step); a matrix the first step of its first single-choice or text column group; any other
// question its XmlHeading. A question that writes no step (a matrix without such a group, rows
// or groups, a fill-in without fields) leads to the first step of the next question that has
// one, or to "End". A heading that names no question is reported as "GetWizlangDestination" and
// gives the empty text.
QString GetWizlangDestination(Questionnaire& questionnaire, const QString& Heading, bool ForDuduviDuzir);
