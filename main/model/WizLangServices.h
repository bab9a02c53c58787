// What the wizard-language writers of the page elements need of the questionnaire's outputs,
// which lie above the question classes: the name of the step a skip destination leads to. The
// script writer of the outputs hands it to every element it asks for its steps
// (IPageElement::GenerateWizLang); a member left empty cannot write a jump.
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
