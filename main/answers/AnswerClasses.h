// The answer library's one start-up call: it registers the survey image class as the
// questionnaire's maker of new images (Questionnaire::GetImage) and the answer parts the
// questionnaire file and its checks reach (input types, image elements, choice destinations and
// conditions, numeric text fields), so the model folder links no answer class.
// QuestionRegistry::registerImage and registerAnswerParts give back what a call replaces, for
// callers (tests) that put it back.
#pragma once

void registerAnswerClasses();
