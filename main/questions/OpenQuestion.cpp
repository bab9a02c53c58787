#include "questions/OpenQuestion.h"

#include "model/QuestionX.h"

std::shared_ptr<ChoiceCollection> OpenQuestion::Choices()
{
    // Empty at every read: a caller that added to it keeps what it added, the next one gets a
    // fresh collection.
    if (!mNoChoices || !mNoChoices->isEmpty())
        mNoChoices = std::make_shared<ChoiceCollection>();
    return mNoChoices;
}

QString OpenQuestion::FieldValue(const QString&, const QString& ImportValue)
{
    return ClearPipedPlaceholder(ImportValue);
}
