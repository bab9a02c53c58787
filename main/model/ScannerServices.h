// What the scanner XML of answers and questions needs of the scanner publishing subsystem, which
// lies above the model: the scanner id of the question a respondent goes to next and the language
// code of the scanner survey. The scanner subsystem installs them at start-up; until then the
// scanner XML cannot be written.
#pragma once

#include <QString>
#include <functional>

class Questionnaire;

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
};

// The installed services (empty until installed).
ScannerServices& scannerServices();

// The scanner id of the next question by the questionnaire alone, for ACNextQuestion until the
// scanner publishing brings its own: "0" for the destination "End"; another destination without
// its first character (the "Q" of an XML heading); for the empty destination the heading of the
// question after the one with the heading, except that a question inside a scanner loop (a loop
// parent of more than one character, not the loop's start) whose next question lies outside its
// loop goes back to its loop parent (without the "Q"); after the last question (or for a heading
// no question has) the loop parent without the "Q", or "0" without one. The empty text after a
// failure reported as "ACNextQuestion".
QString ACNextQuestionOfQuestionnaire(Questionnaire& questionnaire, const QString& Heading, const QString& Destination);
