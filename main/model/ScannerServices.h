// What the scanner XML of answers and questions needs of the scanner publishing subsystem, which
// lies above the model: the scanner id of the question a respondent goes to next. The scanner
// subsystem installs it at start-up; until then the scanner XML cannot be written.
#pragma once

#include <QString>
#include <functional>

class Questionnaire;

struct ScannerServices {
    // The scanner id of the question that follows the question with the heading when the answer
    // leads to the destination (a heading, "End" or empty for the next question).
    std::function<QString(Questionnaire& questionnaire, const QString& Heading, const QString& Destination)>
        ACNextQuestion;
};

// The installed services (empty until installed).
ScannerServices& scannerServices();
