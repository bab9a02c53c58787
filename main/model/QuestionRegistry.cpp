#include "model/QuestionRegistry.h"

#include <QHash>

namespace {

struct Registry {
    QHash<QString, QuestionRegistry::QuestionMaker> questions;
    QuestionRegistry::ImageMaker image;
    AnswerParts parts;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

QuestionRegistry::QuestionMaker QuestionRegistry::registerType(const QString& typeName, QuestionMaker make)
{
    QuestionMaker before = registry().questions.value(typeName);
    if (make)
        registry().questions.insert(typeName, std::move(make));
    else
        registry().questions.remove(typeName);
    return before;
}

QuestionRegistry::QuestionMaker QuestionRegistry::maker(const QString& typeName)
{
    return registry().questions.value(typeName);
}

QStringList QuestionRegistry::typeNames()
{
    QStringList names = registry().questions.keys();
    names.sort();
    return names;
}

QuestionRegistry::ImageMaker QuestionRegistry::registerImage(ImageMaker make)
{
    ImageMaker before = std::move(registry().image);
    registry().image = std::move(make);
    return before;
}

QuestionRegistry::ImageMaker QuestionRegistry::imageMaker()
{
    return registry().image;
}

AnswerParts QuestionRegistry::registerAnswerParts(AnswerParts parts)
{
    AnswerParts before = std::move(registry().parts);
    registry().parts = std::move(parts);
    return before;
}

const AnswerParts& QuestionRegistry::answerParts()
{
    return registry().parts;
}
