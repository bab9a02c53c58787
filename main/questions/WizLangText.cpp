/*
 * Fits texts into single script lines by replacing line breaks and two placeholders. Labels, plain
 * texts and messages all pass through WizLang_LineText, so the blank for a break is decided in one
 * place. Jumps are settled in two stages: WizLang_DestinationStep hands out "%NQ%" where no step
 * is known, and a later WizLang_OpenSteps on the same builder turns that marker into a real step
 * name.
 */
#include "questions/WizLangText.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "model/WizLangServices.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"

namespace {

const QString kNextQuestion = QStringLiteral("%NQ%");

// Every line break (CR LF first, then a lone CR or LF) replaced by the text.
QString replaceLineBreaks(const QString& text, const QString& by)
{
    QString out = text;
    // With CR or LF replaced first, a CR LF pair would count as two breaks, and one line end would
    // give "^p^p^p^p" instead of "^p^p".
    out.replace(QLatin1String("\r\n"), by);
    out.replace(u'\r', by);
    out.replace(u'\n', by);
    return out;
}

} // namespace

void WizLang_OpenSteps(CoreStringBuilder& Buffer, const QString& FirstStep)
{
    if (!Buffer.Text().contains(kNextQuestion))
        return;
    Buffer.SetText(QString(Buffer.Text()).replace(kNextQuestion, FirstStep));
}

QString WizLang_QuestionText(const QString& text)
{
    return replaceLineBreaks(text, QStringLiteral("^p^p"));
}

QString WizLang_LineText(const QString& text)
{
    return replaceLineBreaks(text, QStringLiteral(" "));
}

QString WizLang_PlainText(const QString& html)
{
    // Tags and entities go first, so that a line break which appears only on decoding still
    // becomes a blank.
    return WizLang_LineText(AuthoredPlainText(html));
}

QString WizLang_RequiredMessage(const TextDictionary* Messages, const QString& Step)
{
    QString message = Messages ? Messages->Item(QStringLiteral("ReqAns")) : QString();
    if (message.isEmpty())
        message = QStringLiteral("Please answer question %Q.");
    return WizLang_LineText(message.replace(QLatin1String("%Q"), Step));
}

QString WizLang_DestinationStep(
    Questionnaire& questionnaire, const WizLangServices& services, const QString& Destination, bool ForDuduviDuzir)
{
    const auto& resolve = services.GetWizlangDestination;
    // Checked before the call, because calling an empty std::function would throw
    // std::bad_function_call instead of an AppError.
    if (!resolve)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No wizard-language destinations are installed."));
    const QString step = resolve(questionnaire, Destination, ForDuduviDuzir);
    return step.isEmpty() ? kNextQuestion : step;
}
