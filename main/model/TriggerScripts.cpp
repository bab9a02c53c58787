// Page scripts of e-mail triggers: the statement each trigger adds to VlmTriggers(). A trigger
// that fires appends one "|"-terminated entry to each of the hidden fields VlmTriggerAddress,
// VlmTriggerMessage and VlmTriggerSendResults (entries belong together by position), or, for a
// redirect trigger, sets VlmThankYouPage to "Location:" and the address.
#include "model/Trigger.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/IPage.h"
#include "model/IQuestion.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "textlib/String_Escape.h"

namespace {

// A "|" would split the entry and shift every later entry against the other fields.
QString withoutSeparators(const QString& text, const QString& what)
{
    if (!text.contains(u'|'))
        return text;
    Debug_Log(5, QStringLiteral("The trigger's ") + what + QStringLiteral(" holds \"|\"; it is written as a blank."),
        QStringLiteral("Trigger.GenerateJS"));
    return QString(text).replace(u'|', u' ');
}

// The message as the response handler reads it: double quotes as two apostrophes and a line
// break (two line feeds) as the two characters "\r"; everything else escaped for the string.
QString messageText(const QString& message)
{
    QString text = withoutSeparators(message, QStringLiteral("message"));
    text.replace(u'"', QLatin1String("''"));
    QStringList parts = text.split(QStringLiteral("\n\n"));
    for (QString& part : parts)
        part = EscapeJavaScript(part);
    return parts.join(QStringLiteral("\\r"));
}

} // namespace

int16_t Trigger::StartPage(Questionnaire& questionnaire) const
{
    return guarded(QStringLiteral("StartPage"), int16_t(0), [&] {
        const auto& questions = questionnaire.Questions();
        if (questions->Count() == 0)
            throw AppError(9, QStringLiteral("The questionnaire has no questions."));
        int position = 1;
        for (const auto& entry : mCriteria)
            position = std::max(position, questionnaire.XmlHeadingPosition(Question_BaseHeading(entry.item->Heading)));
        const std::shared_ptr<IPage> page = questions->Item(position)->Page();
        if (!page)
            throw AppError(91, QStringLiteral("The question stands on no page."));
        return int16_t(page->PageNumber());
    });
}

void Trigger::GenerateJS(Questionnaire& questionnaire, CoreStringBuilder& builder, int PageNumber) const
{
    if (PageNumber < StartPage(questionnaire))
        return;
    guarded(QStringLiteral("Trigger.GenerateJS"), [&] {
        const int count = mCriteria.Count();
        if (count == 0)
            throw AppError(5, QStringLiteral("A trigger has no criteria; it is left out."));
        const QString address = EscapeJavaScript(withoutSeparators(EmailAddress, QStringLiteral("address")));
        const QString message = messageText(Message);
        const QString condition
            = BranchCriteria::ConditionJS(mCriteria, questionnaire, PageNumber, QStringLiteral("Trigger.GenerateJS"));
        builder.Indent();
        builder.Indent();
        builder.AppendLine(QStringLiteral("// Survey Trigger Instruction"));
        builder.Append(count > 1 ? QStringLiteral("if(") : QStringLiteral("if"));
        builder.Append(condition);
        builder.AppendLine(count > 1 ? QStringLiteral(")") : QString());
        builder.Indent();
        if (IsRedirect()) {
            builder.AppendLine(QStringLiteral("{document.VlmSurvey.VlmThankYouPage.value=")
                + CoreStringUtil::Enquote(EscapeJavaScript(QStringLiteral("Location:") + Location))
                + QStringLiteral(";}"));
            builder.Outdent();
        } else {
            builder.AppendLine(
                QStringLiteral(
                    "{document.VlmSurvey.VlmTriggerAddress.value=document.VlmSurvey.VlmTriggerAddress.value+\"")
                + address + QStringLiteral("|\";"));
            builder.AppendLine(
                QStringLiteral(
                    " document.VlmSurvey.VlmTriggerMessage.value=document.VlmSurvey.VlmTriggerMessage.value+\"")
                + message + QStringLiteral("|\";"));
            builder.Append(QStringLiteral(" document.VlmSurvey.VlmTriggerSendResults.value=document.VlmSurvey."
                                          "VlmTriggerSendResults.value+\""));
            builder.AppendLine((SendResults ? QStringLiteral("Y|") : QStringLiteral("N|")) + QStringLiteral("\";"));
            builder.Outdent();
            builder.AppendLine(QStringLiteral("}"));
        }
        builder.AppendLine();
        builder.Outdent();
        builder.Outdent();
    });
}
