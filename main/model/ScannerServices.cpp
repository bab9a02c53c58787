#include "model/ScannerServices.h"

#include "host/Debug.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

namespace {

bool hidden(IQuestion& question)
{
    const std::shared_ptr<QuestionProperties> properties = question.Properties();
    return properties && properties->HideQuestion;
}

// The scanner id after the question at the position (1-based; 0 for none): the next question that
// is shown, unless that leaves the question's loop.
QString nextAfter(const QuestionList& questions, int position)
{
    QString loopParent;
    if (position > 0) {
        QuestionProperties& own = *questions.Item(position)->Properties();
        loopParent = own.ACLoopParent;
        int next = position + 1;
        while (next <= questions.Count() && hidden(*questions.Item(next)))
            ++next;
        if (next <= questions.Count()) {
            IQuestion& shown = *questions.Item(next);
            if (loopParent.size() > 1 && !own.ACLoopStart && shown.Properties()->ACLoopParent != loopParent)
                return loopParent.mid(1);
            return shown.Heading();
        }
    }
    return loopParent.size() > 1 ? loopParent.mid(1) : QStringLiteral("0");
}

} // namespace

QString ACNextQuestionOfQuestionnaire(Questionnaire& questionnaire, const QString& Heading, const QString& Destination)
{
    return guarded(QStringLiteral("ACNextQuestion"), QString(), [&] {
        if (Destination == QLatin1String("End"))
            return QStringLiteral("0");
        const std::shared_ptr<QuestionList>& questions = questionnaire.Questions();
        if (!Destination.isEmpty()) {
            // A hidden question is not on the panel: its place goes to what follows it.
            const QString target = Destination.mid(1);
            const int position = questions->IndexOfKey(target);
            if (position > 0 && hidden(*questions->Item(position)))
                return nextAfter(*questions, position);
            return target;
        }
        return nextAfter(*questions, questions->IndexOfKey(Heading));
    });
}
