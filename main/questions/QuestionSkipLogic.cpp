// The skip jumps of the choice questions in the page's next-page function, their piped label
// fields and whether the page scripts their conditional choices. A statement sets the page to
// go to and returns, so the first selected choice with a statement decides.
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/FormFieldReference.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QuestionWeb.h"
#include "textlib/String_Escape.h"

using namespace QuestionScripts;

void ChoiceQuestion::GeneratePipedLabels(CoreStringBuilder& Buffer)
{
    writePipedLabels(Buffer, XmlHeading(), *this);
}

bool ChoiceQuestion::IsDynamicQuestion()
{
    return ChoiceList()->IsDynamic() && ChoiceList()->Layout == 0;
}

void QChooseOne::GenerateSkipLogic(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("QChooseOne.GenerateSkipLogic"), [&] {
        const QString field = XmlHeading();
        const QString appearance = Properties()->Appearance;
        // The same test as the page's inputs: a select box for "list" and "combobox", buttons
        // otherwise, so the condition always names an element the page has.
        const bool selectBox = appearance == QLatin1String("list") || appearance == QLatin1String("combobox");
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            ChoiceResponse& choice = *choices->Item(i);
            if (!writesSkipStatement(questionnaire, *this, choice))
                continue;
            writeSkipComment(Buffer, *this, choice);
            // An on-command box stores the choice's answer code in the field, so that code is
            // what the field holds when this choice was taken.
            if (questionnaire.IsOnCommandSurvey())
                Buffer.Append(QStringLiteral("if(") + FormFieldReference(field) + QStringLiteral(".value==")
                    + CoreStringUtil::Quote(EscapeJavaScript(QString::number(choice.DbValue()))) + u')');
            else if (selectBox)
                Buffer.Append(QStringLiteral("if(") + FormFieldReference(field) + QStringLiteral(".options[")
                    + FormFieldReference(field) + QStringLiteral(".selectedIndex].value==")
                    + CoreStringUtil::Quote(QString::number(choice.DbValue())) + u')');
            else
                Buffer.Append(QStringLiteral("if(VlmAnyButtonSelected('")
                    + EscapeJavaScript(field + u'_' + QString::number(choice.Index)) + QStringLiteral("'))"));
            if (choice.Destination != QLatin1String("End")) {
                Buffer.AppendLine(goToPageAction(questionnaire, choice.Destination));
            } else {
                Buffer.Append(endSurveyClearNext());
                Buffer.AppendLine(endSurveyClearPage());
            }
            Buffer.AppendLine(QString());
        }
    });
}

void QChooseMany::GenerateSkipLogic(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("QChooseMany.GenerateSkipLogic"), [&] {
        // Choice positions ordered by their destination's page, nearest first; "End" last.
        CoreCollection sorted;
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            ChoiceResponse& choice = *choices->Item(i);
            if (choice.Destination.isEmpty())
                continue;
            if (choice.Destination == QLatin1String("End")) {
                sorted.Add(i);
                continue;
            }
            // A destination that cannot be placed has been reported; only that choice loses
            // its jump, the others keep theirs.
            const int16_t position = FindPagePosition(questionnaire, sorted, choice);
            if (position > 0)
                sorted.Insert(i, position);
        }
        for (int k = 1; k <= sorted.Count(); ++k) {
            ChoiceResponse& choice = *choices->Item(sorted.Item(k).toInt());
            if (!writesSkipStatement(questionnaire, *this, choice))
                continue;
            writeSkipComment(Buffer, *this, choice);
            Buffer.Append(QStringLiteral("if("));
            Buffer.Append(FormFieldReference(XmlHeading() + u'_' + QString::number(choice.Index)));
            Buffer.Append(QStringLiteral(".checked)"));
            if (choice.Destination != QLatin1String("End")) {
                Buffer.AppendLine(goToPageAction(questionnaire, choice.Destination));
            } else {
                Buffer.AppendLine(QString());
                Buffer.Indent();
                Buffer.Append(endSurveyClearNext());
                Buffer.AppendLine(endSurveyClearPage());
                Buffer.Outdent();
            }
            Buffer.AppendLine(QString());
        }
    });
}

int16_t QChooseMany::FindPagePosition(Questionnaire& questionnaire, CoreCollection& Sorted, ChoiceResponse& Choice)
{
    return guarded(QStringLiteral("QChooseMany.FindPagePosition"), int16_t(0), [&] {
        const int page = destinationPageNumber(questionnaire, Choice.Destination);
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        int16_t position = 1;
        for (int k = 1; k <= Sorted.Count(); ++k, ++position) {
            const ChoiceResponse& item = *choices->Item(Sorted.Item(k).toInt());
            if (item.Destination == QLatin1String("End")
                || destinationPageNumber(questionnaire, item.Destination) > page)
                break;
        }
        return position;
    });
}
