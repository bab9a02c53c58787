// The answer library's one start-up call: it registers the survey image class as the
// questionnaire's maker of new images (Questionnaire::GetImage), so the model folder links no
// answer class. QuestionRegistry::registerImage gives back the maker a call replaces, for
// callers (tests) that put it back.
#pragma once

void registerAnswerClasses();
