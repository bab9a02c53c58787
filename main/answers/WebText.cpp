#include "answers/WebText.h"

#include "host/CoreStringUtil.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "textlib/String_Escape.h"

namespace WebText {

QString attr(const QString& value)
{
    return CoreStringUtil::Enquote(EscapeHtmlAttribute(value));
}

QString scriptInAttr(const QString& text)
{
    return EscapeHtmlAttribute(EscapeJavaScript(text));
}

QString buttonType(IQuestion& question)
{
    const QString appearance = question.Properties()->Appearance;
    if (appearance == QLatin1String("radio") || appearance == QLatin1String("checkbox"))
        return appearance;
    return question.XMLType() == QLatin1String("multiple") ? QStringLiteral("checkbox") : QStringLiteral("radio");
}

} // namespace WebText
