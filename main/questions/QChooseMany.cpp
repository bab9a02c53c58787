/*
 * Creates a check-box question, takes over another question's settings and finds the choice behind
 * a response field name. The number that Question_SubIndex reads from the name serves as a 1-based
 * position in Choices(), for question text, preselection and label alike.
 */
#include "questions/QChooseMany.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/QuestionX.h"
#include "textlib/String_Numbers.h"

std::shared_ptr<QChooseMany> QChooseMany::create()
{
    std::shared_ptr<QChooseMany> question(new QChooseMany);
    question->ChoiceList();
    question->Properties()->Appearance = QStringLiteral("checkbox");
    return question;
}

void QChooseMany::AddProperties(IQuestion& OldQuestion)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        if (!adoptChoices(OldQuestion))
            return;
        const QString rule = Properties()->Validation.trimmed();
        for (const char* prefix : { "Choose At Least", "Choose At Most", "Choose Exactly" }) {
            const QString start = QString::fromLatin1(prefix);
            if (!rule.startsWith(start))
                continue;
            // In "Choose At Most 5" the text behind the prefix and its blank is "5"; with four
            // visible choices, 5 > 4 empties the rule.
            int32_t count = 0;
            QString message;
            String_ConvertToNumber(rule.mid(start.size() + 1).toLower(), count, message);
            // Text that is no number counts as 0, which is not above the visible count, so such a
            // rule stays as it is.
            if (!message.isEmpty())
                count = 0;
            if (count > ChoiceList()->VoVisibleCount())
                Properties()->Validation.clear();
            return;
        }
    });
}

QString QChooseMany::GetQuestionText(const QString& ColHeading_zs)
{
    return guarded(QStringLiteral("QChooseMany.GetQuestionText"), QString(), [&] {
        const int n = Question_SubIndex(ColHeading_zs);
        if (n == 0)
            return DisplayText();
        return DisplayText() + QLatin1String("\r\n\r\n\t") + Choices()->Item(n)->DisplayText();
    });
}

void QChooseMany::ProfilePreselection(const QString& QuestionHeading, const QString& Preselection)
{
    if (profileSpecified(QuestionHeading, Preselection))
        return;
    // Tested after the specify fields, whose typed text may itself be "0".
    if (Preselection.isEmpty() || Preselection == QLatin1String("0"))
        return;
    Choices()->Item(Question_SubIndex(QuestionHeading))->Preselected = true;
}

QString QChooseMany::GetCurrentChoice(const QString& FieldName)
{
    return Choices()->Item(Question_SubIndex(FieldName))->Label;
}
