// What the wizard-language writers of the questions need of the questionnaire's outputs, which
// lie above the question classes: the name of the step a skip destination leads to. The outputs
// install it at start-up (the program binds GetWizlangDestination); until then a jump cannot be
// written.
#pragma once

#include <QString>
#include <functional>

class Questionnaire;

struct WizLangServices {
    // The first step of the question with the heading ("End" stays "End"); the empty text after
    // a reported failure, such as a heading that names no question.
    std::function<QString(Questionnaire& questionnaire, const QString& Heading, bool ForDuduviDuzir)>
        GetWizlangDestination;
};

// The installed services (empty until installed).
WizLangServices& wizLangServices();
