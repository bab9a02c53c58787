#include "answers/AnswerClasses.h"

#include "answers/SurveyImage.h"
#include "model/QuestionRegistry.h"

#include <memory>

void registerAnswerClasses()
{
    QuestionRegistry::registerImage(
        [](const QString& path) -> std::shared_ptr<ISurveyImage> { return std::make_shared<SurveyImage>(path); });
}
