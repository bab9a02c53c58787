// What the reader of older file sets needs of a choice question.
#include "questions/ChoiceQuestion.h"

void ChoiceQuestion::SetChoiceDestination(int Index, const QString& Destination)
{
    ChoiceList()->Choices()->Item(Index)->Destination = Destination;
}
