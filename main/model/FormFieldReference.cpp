/*
 * Makes field names usable in page scripts, either as a reference to a form field or as a piece of
 * a function name.
 */
#include "model/FormFieldReference.h"

#include "textlib/String_Escape.h"

bool IsScriptIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit is accepted anywhere but first, so "Q5" passes and "5Q" takes the bracket form.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString FormFieldReference(const QString& FieldName)
{
    static const QString form = QStringLiteral("document.VlmSurvey");
    if (IsScriptIdentifier(FieldName))
        return form + u'.' + FieldName;
    return form + QLatin1String("['") + EscapeJavaScript(FieldName) + QLatin1String("']");
}

QString ScriptNamePart(const QString& name)
{
    QString part;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        // "$" is escaped as well, although identifiers allow it, because it introduces an escape
        // here: "a$" gives "a$0024". That keeps different names different.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            part += ch;
        else
            part += u'$' + QStringLiteral("%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
    return part;
}
