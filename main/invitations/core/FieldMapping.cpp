#include "invitations/core/FieldMapping.h"

QStringList AutoMapFields(const QStringList& fromFields, const QStringList& toFields)
{
    QStringList chosen;
    for (qsizetype i = 0; i < toFields.size(); ++i)
        chosen << QString();
    for (const QString& from : fromFields) {
        for (qsizetype row = 0; row < toFields.size(); ++row) {
            const QString& to = toFields.at(row);
            if (to.contains(from, Qt::CaseInsensitive) || from.contains(to, Qt::CaseInsensitive)) {
                chosen[row] = from;
                break;
            }
        }
    }
    return chosen;
}

QStringList FreeFileColumns(const QStringList& fromFields, const QStringList& chosen, int row)
{
    QStringList list { QStringLiteral(" ") };
    for (const QString& from : fromFields) {
        const qsizetype at = chosen.indexOf(from);
        if (at < 0 || at == row)
            list << from;
    }
    return list;
}

FieldMapping MappedFields(const QStringList& toFields, const QStringList& chosen)
{
    FieldMapping mapping;
    for (qsizetype row = 0; row < toFields.size() && row < chosen.size(); ++row)
        if (!chosen.at(row).trimmed().isEmpty())
            mapping.append({ chosen.at(row), toFields.at(row) });
    return mapping;
}
