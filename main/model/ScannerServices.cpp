#include "model/ScannerServices.h"

#include "host/Debug.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

ScannerServices& scannerServices()
{
    static ScannerServices services;
    return services;
}

QString ACNextQuestionOfQuestionnaire(Questionnaire& questionnaire, const QString& Heading, const QString& Destination)
{
    return guarded(QStringLiteral("ACNextQuestion"), QString(), [&] {
        if (Destination == QLatin1String("End"))
            return QStringLiteral("0");
        if (!Destination.isEmpty())
            return Destination.mid(1);
        const std::shared_ptr<QuestionList>& questions = questionnaire.Questions();
        const int position = questions->IndexOfKey(Heading);
        QString loopParent;
        if (position > 0) {
            QuestionProperties& own = *questions->Item(position)->Properties();
            loopParent = own.ACLoopParent;
            if (position < questions->Count()) {
                IQuestion& next = *questions->Item(position + 1);
                if (loopParent.size() > 1 && !own.ACLoopStart && next.Properties()->ACLoopParent != loopParent)
                    return loopParent.mid(1);
                return next.Heading();
            }
        }
        return loopParent.size() > 1 ? loopParent.mid(1) : QStringLiteral("0");
    });
}
