/*
 * Converts an e-mail trigger's message and addresses between edited and stored form, working on
 * copies and keeping no state between calls.
 */
#include "ruleedit/TriggerTexts.h"

namespace TriggerTexts {

QString MessageForEditing(const QString& stored)
{
    QString edited = stored;
    return edited.replace(QLatin1String("\n\n"), QLatin1String("\r\n"));
}

QString MessageForStoring(const QString& edited)
{
    QString stored = edited;
    return stored.replace(QLatin1String("\r\n"), QLatin1String("\n\n"));
}

QString AddressesForStoring(const QString& edited)
{
    QString stored;
    stored.reserve(edited.size());
    for (const QChar c : edited) {
        if (!c.isSpace())
            stored.append(c);
    }
    return stored;
}

QString AppendPickedAddresses(const QString& box, const QStringList& picked)
{
    QString out = box;
    // Taken by value, since remove() changes the string in place.
    for (QString address : picked) {
        // An empty box gets no leading ",".
        if (!out.isEmpty())
            out += u',';
        out += address.remove(QStringLiteral("SMTP:"), Qt::CaseSensitive);
    }
    return out;
}

} // namespace TriggerTexts
