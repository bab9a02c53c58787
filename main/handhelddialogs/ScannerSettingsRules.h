// The scanner settings dialog's rules without its window: what the survey type and expiration
// criterion enable, what a trigger keeps of the list-file names, the codes of the ticked payment
// methods, and the value an option group stores.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ScannerSettingsRules {

// The option codes of the survey type, expiration criteria, trigger and panel groups.
enum SurveyTypeCode { kTriggerSurvey = 0, kESurvey = 1, kAdministrativeSurvey = 2 };
enum CriteriaCode { kExpirationDate = 0, kTotalOccurrences = 1, kOccurrencesPerMember = 2 };
enum PanelCode { kAllPanelists = 0, kPanelistList = 1 };

// What the selected survey type and expiration criterion (none selected: no value) enable.
struct GeneralOptions {
    bool expiration = true; // the expiration date with its label, the criteria with their label
    bool occurrences = false; // the number of occurrences with its label
    bool triggerTab = false; // the "Trigger Options" tab
    bool allPanelists = true; // the "All Panelists" option; false also selects "List"
};
GeneralOptions generalOptions(std::optional<int> surveyType, std::optional<int> criterion);

// What the selected trigger enables and which list-file names it keeps.
struct TriggerOptions {
    bool popupPoint = false;
    bool keepUpc = false;
    bool keepCodebook = false;
    bool keepStore = false;
};
TriggerOptions triggerOptions(int trigger);

// The value an option group stores: the selected option's code, or the stored value when none is
// selected (a paper survey, which the dialog does not offer, keeps its type).
int storedOption(std::optional<int> selected, int stored);

// The stored payment-method codes as a set: the text split at "|".
QStringList methodOfPaymentCodes(const QString& stored);
// The ticked codes in list order joined by "|"; empty when none is ticked.
QString methodOfPayments(const QStringList& tickedCodes);

// The response table of the survey: "T" and the survey id.
QString tableName(const QString& surveyId);

} // namespace ScannerSettingsRules
