// The survey processor's configuration file and the questionnaire queries that decide the key
// fields tying a response to a panel member or to keys the respondent types. These are the
// questionnaire's operations, kept here so the model does not link the page generator.
//
// File "<file root>.vlm" in the output folder, written for response handling 1: Windows-1252,
// no byte-order mark, one line "key=value" per key (no blanks around "="), CR LF after each, in
// this order, a key only when its condition holds:
//   VlmObject          Base64 of the table name (with the enterprise prefix)  handling 1 and StoreToTable
//   VlmConfigID        the configuration id            as VlmObject, and the id is not empty
//   VlmInfuseKeys      ZazareziKeys                    as VlmObject, and UsesZazarezi
//   VlmPreventUpdate   PreventMultipleCompletes        as VlmInfuseKeys
//   VlmLastPageResume  LastPageResume                  as VlmInfuseKeys
//   VlmAllowUserKeys   "False" (survey types 1, 2) or AllowUserKeys (type 0)   as VlmInfuseKeys
//   VlmGetDemoInfo     PipesFromPanelTable             as VlmInfuseKeys, survey type 1
//   VlmAppVer          the program version (6.0.012)   always
//   VlmAdminEmlAdr     Base64 of the administrator address (empty gives empty)  always
//   VlmEmailAddress    Base64 of the copy address      SendEmailResponse
//   VlmSvrFil          the delimited file's name       StoreToTSV
//   VlmRspEmlAdrQstHdg the respondent-address field    SendRespondentEmail
//   VlmRspEmlSub       the respondent mail's subject   SendRespondentEmail
// Flags are "True" or "False". Base64 is of the value's Windows-1252 bytes, with CR LF after
// every 76 characters, so a long value continues on the lines after its key. Plain values are
// written as they are, "=" included, except CR and LF, which are removed: a line break in a
// value would start a line of its own and could set another key for the processor.
#pragma once

#include <QString>

class CoreStringBuilder;
class Questionnaire;

// Writes the file named RootFilename + ".vlm" into RootPath in one piece, replacing an existing
// one; nothing is written before the whole text is built, so a failure leaves no file. False
// after a failure reported as "SaveSurveyConfig" (or by the file writer).
bool SaveSurveyConfig(Questionnaire& questionnaire, const QString& RootPath, const QString& RootFilename);
// The file's whole text (SaveSurveyConfig writes exactly this). Failures reach the caller.
QString SurveyConfigText(Questionnaire& questionnaire);
// Appends key "=" value and CR LF.
void AddConfigLine(CoreStringBuilder& Buffer, const QString& Key, const QString& Value);

// Response handling 1, and a survey type other than open participation or AllowUserKeys set.
// Failures reach the caller.
bool UsesZazarezi(Questionnaire& questionnaire);
// A master-panel survey whose first question is a fill-in with exactly one text field, of the
// input type whose xml type is "password". Reported as "HasPasswordField"; false then.
bool HasPasswordField(Questionnaire& questionnaire);
// The key fields, separated by ";": for a master panel "VlmPanelId", followed by ";" and the
// password field's name (Q1_1) when HasPasswordField; for a list-member survey, or an open one
// with AllowUserKeys, the fields of a first question that is a fill-in (Q1_1;Q1_2;...);
// otherwise "". Reported as "ZazareziKeys"; "" then.
QString ZazareziKeys(Questionnaire& questionnaire);
