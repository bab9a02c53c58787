/*
 * Creates a question's property set on demand and keeps its Parent on the question that holds it,
 * also when the set passes from an old question to a new one.
 */
#include "questions/QuestionCore.h"

std::shared_ptr<QuestionProperties> QuestionCore::Properties()
{
    if (!mProperties)
        mProperties = std::make_shared<QuestionProperties>();
    // self() is null during construction, so a missing Parent is set on a later call.
    if (!mProperties->Parent())
        mProperties->setParent(self());
    return mProperties;
}

std::shared_ptr<IQuestion> QuestionCore::self()
{
    return weak_from_this().lock();
}

void QuestionCore::adoptProperties(IQuestion& OldQuestion)
{
    if (&OldQuestion == static_cast<IQuestion*>(this))
        return;
    std::shared_ptr<QuestionProperties> taken = OldQuestion.Properties();
    if (!taken)
        return;
    mProperties = std::move(taken);
    mProperties->setParent(self());
}

QStringList QuestionCore::ownDestination()
{
    const QString own = Properties()->Destination;
    return own.isEmpty() ? QStringList() : QStringList { own };
}
