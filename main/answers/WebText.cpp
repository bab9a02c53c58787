/*
 * Works out the input type of a question's buttons and the accessible name of a control. The name
 * is collected as plain text, with body and parts going through visibleText, and is escaped once,
 * after joining.
 */
#include "answers/WebText.h"

#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"

#include <QStringList>

namespace WebText {

QString visibleText(const QString& authoredHtml)
{
    return AuthoredPlainText(authoredHtml).simplified();
}

QString ariaLabel(IQuestion& question, const QStringList& parts)
{
    QStringList name;
    const QString body = visibleText(question.Body());
    // Without a body the heading stands alone, with no trailing ". " after it.
    name.append(body.isEmpty() ? question.Heading() : question.Heading() + QLatin1String(". ") + body);
    for (const QString& part : parts) {
        const QString text = visibleText(part);
        // An empty part is skipped, as it would leave two separators in a row.
        if (!text.isEmpty())
            name.append(text);
    }
    return QLatin1String(" aria-label=") + QuotedHtmlAttribute(name.join(QLatin1String(", ")));
}

QString buttonType(IQuestion& question)
{
    const QString appearance = question.Properties()->Appearance;
    if (appearance == QLatin1String("radio") || appearance == QLatin1String("checkbox"))
        return appearance;
    return question.XMLType() == QLatin1String("multiple") ? QStringLiteral("checkbox") : QStringLiteral("radio");
}

} // namespace WebText
