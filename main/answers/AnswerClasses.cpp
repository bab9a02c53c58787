/*
 * Fills a table of small functions that work on the concrete answer classes and hands it to the
 * question registry, together with a factory for images. Most of the functions forward to one
 * member of the object they are given; those that receive a more general type first check for the
 * concrete one and raise error 13 on a mismatch.
 */
#include "answers/AnswerClasses.h"

#include "answers/ChoiceResponse.h"
#include "answers/InputType.h"
#include "answers/SurveyImage.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "model/QuestionRegistry.h"

#include <memory>

namespace {

SurveyImage& surveyImage(const ISurveyImage& image)
{
    // The const is cast away so that one helper serves both the loader, which changes the image,
    // and the writer, which receives it const.
    auto* own = dynamic_cast<SurveyImage*>(const_cast<ISurveyImage*>(&image));
    if (!own)
        throw AppError(13, QStringLiteral("The image is not a survey image."));
    return *own;
}

} // namespace

void registerAnswerClasses()
{
    QuestionRegistry::registerImage(
        [](const QString& path) -> std::shared_ptr<ISurveyImage> { return std::make_shared<SurveyImage>(path); });

    AnswerParts parts;
    parts.readInputTypes = [](const XmlNode& element) {
        auto types = std::make_shared<InputTypeManager>();
        types->XmlLoad(element);
        return types;
    };
    parts.writeInputTypes
        = [](const InputTypeManager& types, XmlDocument& document) { return types.XmlNode(document); };
    parts.readImage = [](ISurveyImage& image, const XmlNode& element) { surveyImage(image).XmlLoad(element); };
    parts.writeImage
        = [](const ISurveyImage& image, XmlDocument& document) { return surveyImage(image).XmlNode(document, false); };
    parts.choiceDestination = [](ChoiceResponse& choice) { return choice.Destination; };
    parts.setChoiceDestination = [](ChoiceResponse& choice, const QString& value) { choice.Destination = value; };
    parts.choiceConditions = [](ChoiceResponse& choice) { return choice.Conditions(); };
    parts.isNumericField = [](const QVariant& field) {
        // A QVariant that holds no such pointer yields a null one, so a wrong type and an empty
        // pointer end in the same error.
        const auto text = field.value<std::shared_ptr<TextResponse>>();
        if (!text)
            throw AppError(13, QStringLiteral("The field is not a text field."));
        return text->IsNumericField();
    };
    parts.choiceFacts = [](ChoiceResponse& choice) {
        return ChoiceFacts { choice.Index, choice.Visibility, choice.DbValue() };
    };
    QuestionRegistry::registerAnswerParts(std::move(parts));
}
