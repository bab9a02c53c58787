// Wizard answers: the lookup by question name, the answer file (".wzf"), the name=value export
// and the start-up removal of answer files whose shipped script changed.
//
// Answer file, Windows-1252, every line ended by CR LF:
//   [Overview] / WizDatFilVer=3 / WizScpFil=<script path> / QstCnt=<records> / (empty line)
//   then per record i: [Question i] / QstNam= / QstTxt= / ChoiceSer= / AnsTyp= / AnsFlg= /
//   AnsTxt= / AnsVal= / JmpSer= / (empty line)
// Record values are in caret codes (CaretStr_Encode) so each stays on one line; AnsTyp and AnsFlg
// are decimal with a blank before a number that is not negative (" 3", "-1", " 0"). DefKey and
// ReqTxt are not written. Lines are trimmed of blanks when read.
//
// Export file, same encoding: "VlmProjectID=", "VlmAppVer=<version>", then one line per accepted
// answer: name=text, name=choice number (choose one), name_<choice>=1 per ticked choice (choose
// all). Line breaks inside an answer are written as four blanks, so an answer is always one line
// and can never start another name=value pair.
#pragma once

#include "wizard/WizardQuestion.h"

#include <QString>
#include <cstdint>

class Prompter;

// The record number of the name (without regard to case); an unknown name is reported as a
// programmer error and gives 0 (no question): reading its answer gives "", setting it changes
// nothing, and a jump to it goes on to the next question.
int16_t Qst_GetNum(const QString& QstNam);
// Which 1: the answer text, 2: the answer value. "" for an unknown name and after a reported
// failure.
QString Wizard_GetAns(const QString& QstNam, int16_t Which);
// Wizard_GetAns as the code below the engine asks for answers (the lookup of LastWizardAnswers that
// the program's composition root makes).
QString Wizard_LookUpAnswer(const QString& QstNam, int Which);
// Which 1 sets the answer text; 2 the answer value, only when Value is a plain decimal number.
void Wizard_SetAns(const QString& QstNam, int16_t Which, const QString& Value);

// The answer-file text of the table.
QString WizardAnswers_Build(const WizardTable& table, const QString& scriptFile);
// Reads answer-file text into the table (made one empty record first). Returns 0 or the error
// number of the failure that ended the reading (the records read until then stay). A format
// version above 3 shows the later-version message once through `prompts`, naming `fileName`. This
// is the entry point for fuzzing the answer-file reader.
int WizardAnswers_Parse(Prompter& prompts, const QString& text, const QString& fileName, WizardTable& table);

// Reads the answer file into the program's table; a file that cannot be read (53 when missing)
// leaves the table untouched. The later-version message goes to `prompts`.
void Wizard_OpenAns(Prompter& prompts, const QString& FileName, int32_t& Error);
void Wizard_SaveAns(const QString& FileName, int32_t& Error);

// The export text of the table (without writing). A stored choice number beyond 64 bits is no
// choice: that answer is reported as invalid (Debug_Log, error 6, naming the question) and left
// out, and the other answers are exported.
QString WizardExport_Build(const WizardTable& table, const QString& version);
void Wizard_ExportNamVal(const QString& FileName, int32_t& Error);

// Where a script's answers are kept: the script's name with the extension "wzf", beside it; for a
// script of the installation, which is read-only, the same name in the user's data folder
// (HostPaths::userPathFor: "<install>/Reserved/autopres.wzu" keeps its answers in the per-user
// "Reserved/autopres.wzf").
QString Wizard_AnswerFileOf(const QString& ScriptFile);

// For every "*.wzu" in the reserved folder, the user's and the installation's, whose length
// differs from the setting "Wizard FileLen." + path: remembers the new length and deletes the
// script's answers (Wizard_AnswerFileOf).
void Wizard_DelAnsIfChanged();
