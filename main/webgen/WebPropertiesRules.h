// The rules of the survey properties dialog that depend only on the values of its controls:
// which controls are enabled (collection options, survey type, confirmation page, tag line,
// respondent e-mail), the corrections of the project ID and the table name as they are typed,
// the recipient questions of the respondent e-mail, and the fields that must stay on one line.
// The dialog asks these after every change and applies the answer to its controls.
#pragma once

#include "websettings/WebEnvironment.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class Questionnaire;
class WebProperties;

namespace WebPropertiesRules {

// A text after a correction, with where the caret goes: the caret stays behind the characters
// that were before it and were kept.
struct Corrected {
    QString text;
    int caret = 0;
    bool operator==(const Corrected&) const = default;
};

// The project ID is upper-cased and loses \ / : * ? " < > | (it names the survey's files and
// folders on the server).
Corrected correctProjectId(const QString& text, int caret);
// The table name loses its leading digits, is upper-cased, its spaces become "_", and then keeps
// only A-Z, 0-9 and "_": it becomes a table of the survey's database, and anything else there
// (quotes, semicolons, points, letters with accents) would break or change the statements that
// use it. Digits that come to the front after that go too.
Corrected correctTableName(const QString& text, int caret);
// The table name box takes at most this many characters.
constexpr int kTableNameLength = 26;

// The collection options, for the current response handling h.
struct CollectionState {
    bool emailAddress = false; // "E-mail address:" and its box: while SendEmailResponse is ticked
    bool storeToTsv = false; // StoreToTSV: h is 1 or 2
    bool tsvFilename = false; // "File name:" and its box: StoreToTSV ticked and enabled
    bool storeToTable = false; // StoreToTable: h is 1
    bool tableName = false; // "Table name:" and its box: StoreToTable ticked and enabled
    bool operator==(const CollectionState&) const = default;
};
CollectionState collectionRule(int32_t handling, bool sendEmail, bool storeToTsv, bool storeToTable);

// The survey type, with P = (h is 1 and StoreToTable ticked). Disabled options keep their
// selection; the resume box loses its tick whenever it is disabled.
struct SurveyTypeState {
    bool restrictedTypes = false; // options 1 and 2: P
    bool allowRespEnterKey = false; // P and option 0 selected
    bool securityMessage = false; // label and box: P and option 1 or 2 selected
    bool updateMessage = false; // while ChkPreventMultipleCompletes is ticked
    bool operator==(const SurveyTypeState&) const = default;
};
SurveyTypeState surveyTypeRule(int32_t handling, bool storeToTable, int32_t surveyType, bool preventMultiple);

// The confirmation page option (-1 none selected).
struct ConfirmationState {
    bool standardPage = false; // heading, contents, logo: option 0
    bool redirect = false; // "URL:" and its box: option 3
    bool customPage = false; // the custom page box and "&Browse...": option 4
    bool operator==(const ConfirmationState&) const = default;
};
ConfirmationState confirmationRule(int32_t option);

// The custom tag line box: tag option 2.
inline bool customTagLineEnabled(int32_t tagOption)
{
    return tagOption == 2;
}
// The recipient question, subject and body with their labels: while SendRespondentEmail is
// ticked.
inline bool respondentEmailEnabled(bool sendRespondentEmail)
{
    return sendRespondentEmail;
}

// The recipient question list: an empty first entry, then for every fill-in question in order
// one entry per text field, "Q" + heading + "_" + the field's number (Q5_1, Q5_2).
QStringList emailQuestionEntries(Questionnaire& questionnaire);

// The environment rule for the name chosen in the list: the button reads "Edit" for an
// environment of the manager and "Add" for the questionnaire's own one, whose handling then
// comes from the web properties.
struct EnvironmentChoice {
    QString buttonCaption;
    int32_t handling = 0;
};
EnvironmentChoice environmentRule(
    const WebEnvironmentManager& manager, const QString& selectedName, const WebProperties& properties);

} // namespace WebPropertiesRules
