/*
 * Creates a single-answer question, takes over another question's settings and turns a stored
 * value into a preselection. Stored values are answer codes, not positions, so ProfilePreselection
 * searches the choices by DbValue and passes the list the position it found.
 */
#include "questions/QChooseOne.h"

#include "host/Debug.h"
#include "host/Runtime.h"

#include <cmath>

std::shared_ptr<QChooseOne> QChooseOne::create()
{
    std::shared_ptr<QChooseOne> question(new QChooseOne);
    question->ChoiceList();
    question->Properties()->Appearance = QStringLiteral("radio");
    return question;
}

void QChooseOne::AddProperties(IQuestion& OldQuestion)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        if (!adoptChoices(OldQuestion))
            return;
        // Has to follow adoptChoices, which brings in the old properties and would replace an
        // appearance set earlier.
        if (ChoiceList()->ContainsSpecifies())
            Properties()->Appearance = QStringLiteral("radio");
    });
}

QString QChooseOne::GetQuestionText(const QString&)
{
    QString text = DisplayText() + QLatin1String("\r\n\r\n");
    const std::shared_ptr<ChoiceCollection> choices = Choices();
    for (const auto& entry : *choices)
        text += QLatin1Char('\t') + entry.item->DisplayText() + QLatin1String("\r\n");
    return text;
}

void QChooseOne::ProfilePreselection(const QString& QuestionHeading, const QString& Preselection)
{
    guarded(QStringLiteral("QChooseOne.ProfilePreselection"), [&] {
        if (profileSpecified(QuestionHeading, Preselection))
            return;
        if (!Rt::isNumeric(Preselection))
            return;
        // A half goes to the even neighbour: "2.5" looks for code 2, "3.5" for code 4.
        const double value = Rt::roundHalfEven(Rt::valUnbounded(Preselection.trimmed()));
        // The range test protects the int16_t casts below: 40000 does not fit and could match a
        // wrong code.
        if (!std::isfinite(value) || value == 0 || value < Rt::kInt16Min || value > Rt::kInt16Max)
            return;
        // The stored value is the choice's answer code, which is its position unless the choice
        // has a code of its own.
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        // With codes 10, 20 and 30 the value "20" stops at n = 2; if codes repeat, the first
        // choice wins.
        for (int n = 1; n <= choices->Count(); ++n)
            if (choices->Item(n)->DbValue() == int16_t(value)) {
                ChoiceList()->SetPreselection(int16_t(n));
                return;
            }
    });
}

bool QChooseOne::cutsValueNumbers(const QString& CmdString_zs) const
{
    return CmdString_zs.contains(QLatin1String("CHOICE-VALUE"));
}
