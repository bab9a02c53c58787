/*
 * Builds the two XML documents of a scanner survey and bundles them with the settings lookups into
 * the services table. Both documents begin with the survey element that the settings object makes.
 * The full one then takes the question elements and the trigger and goes to a file, while the
 * deletion one holds the survey element alone and is returned as text.
 */
#include "handheld/ScannerPublishing.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"
#include "model/IPageElement.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

namespace {

// Throws instead of returning null, so callers need no check. The two document functions turn the
// error into their failure value through guarded; the lambdas of the services table let it reach
// their caller. The reference is good as long as the questionnaire keeps these settings.
ACScannerProperties& settingsOf(Questionnaire& questionnaire)
{
    const std::shared_ptr<ACScannerProperties>& settings = questionnaire.ScannerProperties();
    if (!settings)
        throw AppError(91, QStringLiteral("The questionnaire has no scanner survey settings."));
    return *settings;
}

// Page elements that are not questions, and questions without properties, count as visible.
bool isHiddenQuestion(IPageElement& element)
{
    auto* question = dynamic_cast<IQuestion*>(&element);
    if (!question)
        return false;
    const std::shared_ptr<QuestionProperties> properties = question->Properties();
    return properties && properties->HideQuestion;
}

} // namespace

bool AC_SaveXML(Questionnaire& questionnaire, const QString& OutputFile)
{
    return guarded(QStringLiteral("AC_SaveXML"), false, [&] {
        const ACScannerProperties& settings = settingsOf(questionnaire);
        XmlDocument document;
        document.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("UTF-8"));
        ::XmlNode survey = settings.ACXmlNode(document, false);
        if (survey.isNull())
            throw AppError(91, QStringLiteral("The survey element could not be made."));
        for (const auto& entry : *questionnaire.PageElements()) {
            // A hidden question is in no output; the next-question ids pass over it.
            if (isHiddenQuestion(*entry.item))
                continue;
            // An element may have nothing to write; a null node is passed over and the loop goes
            // on.
            const ::XmlNode element = entry.item->ACXmlNode(document, questionnaire);
            if (!element.isNull())
                survey.appendChild(element);
        }
        // Added after the loop so that the trigger follows all questions; a survey without a
        // trigger node gets none.
        const ::XmlNode trigger = settings.ACXmlTriggerNode(document, false);
        if (!trigger.isNull())
            survey.appendChild(trigger);
        document.appendChild(survey);
        // Saving comes last, so an error while the elements are built leaves an existing output
        // file untouched.
        document.save(OutputFile);
        return true;
    });
}

QString AC_DeletionXML(Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("AC_DeletionXML"), QString(), [&] {
        const ACScannerProperties& settings = settingsOf(questionnaire);
        XmlDocument document = XML_NewDocument(QStringLiteral("windows-1252"));
        // The second argument selects the deletion form; AC_SaveXML passes false for the full
        // survey.
        const ::XmlNode survey = settings.ACXmlNode(document, true);
        if (survey.isNull())
            throw AppError(91, QStringLiteral("The survey element could not be made."));
        document.appendChild(survey);
        return document.xml();
    });
}

ScannerServices ScannerPublishingServices(ACScannerProperties::Sources sources)
{
    // The lambdas hold their own copies of the sources, so the table can be kept after this call
    // returns.
    return ScannerServices {
        .ACNextQuestion = &ACNextQuestionOfQuestionnaire,
        .LanguageCode = [](Questionnaire& q) { return settingsOf(q).LanguageCode(); },
        .AC_SaveXML = &AC_SaveXML,
        .SurveyID = [](Questionnaire& q) { return settingsOf(q).SurveyID; },
        .SurveyType = [](Questionnaire& q) { return int(settingsOf(q).SurveyType); },
        .AC_DeletionXML = &AC_DeletionXML,
        .NewScannerProperties = [sources] { return std::make_shared<ACScannerProperties>(sources); },
        .ScannerPropertiesNode = [](const ACScannerProperties& settings, XmlDocument& document,
                                     bool SaveAll) { return settings.XmlNode(document, SaveAll); },
        .ReadScannerProperties =
            [sources](const ::XmlNode& element) {
                // Each read makes a new settings object, which has its sources before XmlLoad
                // fills it.
                auto settings = std::make_shared<ACScannerProperties>(sources);
                settings->XmlLoad(element);
                return settings;
            },
    };
}
