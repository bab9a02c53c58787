// What the questionnaire needs of a choose-one or choose-many question beyond IQuestion when it
// reads an older file set: setting a choice's skip destination. The choice question classes
// implement it beside IQuestion; callers find it with dynamic_cast on the question.
#pragma once

#include <QString>

class IChoiceQuestion {
public:
    virtual ~IChoiceQuestion() = default;

    // The choice at the position (from 1) leads to the destination. A position without a
    // choice throws AppError(9).
    virtual void SetChoiceDestination(int Index, const QString& Destination) = 0;
};
