/*
 * Pure functions that turn option codes and stored text into what the settings dialog enables,
 * keeps and stores. They share no state and can be called in any order.
 */
#include "handhelddialogs/ScannerSettingsRules.h"

namespace ScannerSettingsRules {

GeneralOptions generalOptions(std::optional<int> surveyType, std::optional<int> criterion)
{
    GeneralOptions options;
    // An optional without a value equals no code, so with no survey type selected the expiration
    // stays enabled.
    const bool administrative = surveyType == kAdministrativeSurvey;
    options.expiration = !administrative;
    options.occurrences = !administrative && (criterion == kTotalOccurrences || criterion == kOccurrencesPerMember);
    options.triggerTab = surveyType == kTriggerSurvey;
    options.allPanelists = surveyType != kTriggerSurvey;
    return options;
}

TriggerOptions triggerOptions(int trigger)
{
    TriggerOptions options;
    options.popupPoint = trigger == 2;
    options.keepUpc = trigger == 0;
    options.keepCodebook = trigger == 1;
    options.keepStore = trigger == 2;
    return options;
}

int storedOption(std::optional<int> selected, int stored)
{
    return selected.value_or(stored);
}

QStringList methodOfPaymentCodes(const QString& stored)
{
    // Empty text gives a list with one empty string, not an empty list.
    return stored.split(u'|');
}

QString methodOfPayments(const QStringList& tickedCodes)
{
    return tickedCodes.join(u'|');
}

QString tableName(const QString& surveyId)
{
    return u'T' + surveyId;
}

} // namespace ScannerSettingsRules
