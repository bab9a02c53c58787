#include "invitations/core/FieldMapping.h"

namespace {

// A name as the first guess compares it: case-folded, without blanks, hyphens and underscores
// ("E-mail", "e_mail" and "EMail" are one name).
QString comparable(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (!c.isSpace() && c != u'-' && c != u'_')
            out += c;
    }
    return out.toCaseFolded();
}

} // namespace

QStringList AutoMapFields(const QStringList& fromFields, const QStringList& toFields)
{
    QStringList chosen;
    QStringList targets;
    for (const QString& to : toFields) {
        chosen << QString();
        targets << comparable(to);
    }
    for (const QString& from : fromFields) {
        const QString name = comparable(from);
        // A name of nothing but blanks, hyphens and underscores says nothing about its column.
        if (name.isEmpty() && !from.isEmpty())
            continue;
        for (qsizetype row = 0; row < targets.size(); ++row) {
            const QString& to = targets.at(row);
            if (to.contains(name) || name.contains(to)) {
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
