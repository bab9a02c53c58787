// What the scanner XML of answers and questions needs of the scanner publishing subsystem, which
// lies above the model: the scanner id of the question a respondent goes to next and the language
// code of the scanner survey. The program's composition root makes one from the scanner subsystem
// and hands it to every questionnaire (QuestionnaireServices); where a slot is empty (a test, a
// tool without the scanner subsystem) the scanner XML cannot be written.
#pragma once

#include "host/xml/XmlNode.h"
#include "model/ModelTypes.h"

#include <QString>
#include <functional>
#include <memory>

class Questionnaire;
class XmlDocument;

struct ScannerServices {
    // The scanner id of the question that follows the question with the heading when the answer
    // leads to the destination (a heading, "End" or empty for the next question).
    std::function<QString(Questionnaire& questionnaire, const QString& Heading, const QString& Destination)>
        ACNextQuestion;
    // The language code of the questionnaire's scanner properties (ACScannerProperties): "en",
    // "es" or "fr" for an English, Spanish or French survey, the empty text for another language.
    std::function<QString(Questionnaire& questionnaire)> LanguageCode;
    // Writes the questionnaire as the scanner's XML to the path (the designer's XML view in the
    // scanner variant); false when it was not written.
    std::function<bool(Questionnaire& questionnaire, const QString& path)> AC_SaveXML;
    // The scanner survey's id and type (0 trigger survey, 1 e-survey, 2 administrative survey) of
    // the questionnaire's scanner properties, and its deletion document.
    std::function<QString(Questionnaire& questionnaire)> SurveyID;
    std::function<int(Questionnaire& questionnaire)> SurveyType;
    std::function<QString(Questionnaire& questionnaire)> AC_DeletionXML;
    // The scanner variant's survey settings of a questionnaire (ACScannerProperties): new ones
    // for a new questionnaire; their ScannerProperties element of the questionnaire file (the
    // survey's own values only with SaveAll, which the user's defaults file is written without);
    // new ones read from such an element.
    std::function<std::shared_ptr<ACScannerProperties>()> NewScannerProperties;
    std::function<::XmlNode(const ACScannerProperties& settings, XmlDocument& document, bool SaveAll)>
        ScannerPropertiesNode;
    std::function<std::shared_ptr<ACScannerProperties>(const ::XmlNode& element)> ReadScannerProperties;
};

// The scanner id of the next question by the questionnaire alone (ACNextQuestion): "0" for the destination "End";
// another destination without its first character (the "Q" of an XML heading); for the empty destination the heading of
// the question after the one with the heading (hidden questions passed over, as is a destination that names a hidden
// question), except that a question inside a scanner loop (a loop parent of more than one character, not the loop's
// start) whose next question lies outside its loop goes back to its loop parent (without the "Q"); after the last
// question (or for a heading no question has) the loop parent without the "Q", or "0" without one. The empty text after
// a failure reported as "ACNextQuestion".
QString ACNextQuestionOfQuestionnaire(Questionnaire& questionnaire, const QString& Heading, const QString& Destination);
