/*
 * Keeps the question makers, the image maker and the answer parts in one object that lives as long
 * as the process. Each registration puts the new value in and returns the old one, which the
 * caller can register again to restore the earlier state. An empty maker stands for "none" both as
 * an argument and as a result.
 */
#include "model/QuestionRegistry.h"

#include <QList>
#include <utility>

namespace {

struct Registry {
    // A handful of types, looked up once per question read: a short list compared in place
    // costs less than hashing the name.
    QList<std::pair<QString, QuestionRegistry::QuestionMaker>> questions;

    qsizetype find(const QString& typeName) const
    {
        for (qsizetype i = 0; i < questions.size(); ++i)
            if (questions.at(i).first == typeName)
                return i;
        return -1;
    }
    QuestionRegistry::ImageMaker image;
    AnswerParts parts;
};

// Built on first use, so a registration made during static initialisation already finds it.
Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

QuestionRegistry::QuestionMaker QuestionRegistry::registerType(const QString& typeName, QuestionMaker make)
{
    Registry& r = registry();
    const qsizetype at = r.find(typeName);
    // Taken as a copy before the list changes, because the replacement or removal below destroys
    // the stored maker.
    QuestionMaker before = at < 0 ? QuestionMaker() : r.questions.at(at).second;
    // An unknown name is appended, a known one is replaced in place, and an empty maker removes a
    // known name and does nothing for an unknown one.
    if (make && at < 0)
        r.questions.append({ typeName, std::move(make) });
    else if (make)
        r.questions[at].second = std::move(make);
    else if (at >= 0)
        r.questions.removeAt(at);
    return before;
}

QuestionRegistry::QuestionMaker QuestionRegistry::maker(const QString& typeName)
{
    const Registry& r = registry();
    const qsizetype at = r.find(typeName);
    return at < 0 ? QuestionMaker() : r.questions.at(at).second;
}

QStringList QuestionRegistry::typeNames()
{
    QStringList names;
    for (const auto& entry : registry().questions)
        names << entry.first;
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

// The reference leads to the live object, so a later registerAnswerParts changes what its holder
// sees.
const AnswerParts& QuestionRegistry::answerParts()
{
    return registry().parts;
}
