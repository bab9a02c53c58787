// Registers the answer classes (the questionnaire's text, which the piped-question search reads,
// needs them) and puts back what was registered before.
#pragma once

#include "answers/AnswerClasses.h"
#include "model/QuestionRegistry.h"

struct AnswerClassesGuard {
    AnswerClassesGuard()
        : image(QuestionRegistry::imageMaker())
        , parts(QuestionRegistry::answerParts())
    {
        registerAnswerClasses();
    }
    ~AnswerClassesGuard()
    {
        QuestionRegistry::registerImage(image);
        QuestionRegistry::registerAnswerParts(parts);
    }
    AnswerClassesGuard(const AnswerClassesGuard&) = delete;
    AnswerClassesGuard& operator=(const AnswerClassesGuard&) = delete;

    QuestionRegistry::ImageMaker image;
    AnswerParts parts;
};
