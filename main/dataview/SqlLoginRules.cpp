/*
 * Keeps the list of remembered data source names in the settings, merges it with the machine's
 * entries for the login, and joins what was typed into one text separated by "|". That text is
 * built without escaping, so refusal has to be asked before descriptor.
 */
#include "dataview/SqlLoginRules.h"

#include "host/AppCon.h"

QStringList DbLoginRules::BuildDsnCollection()
{
    QStringList names;
    // A count that is no number reads as 0 and gives an empty list.
    const int count = AppCon_GetStr(QStringLiteral("DSN Count"), QStringLiteral("0")).trimmed().toInt();
    for (int i = 1; i <= count; ++i)
        names.append(AppCon_GetStr(QStringLiteral("DSN(%1)").arg(i), QString()));
    return names;
}

void DbLoginRules::SaveDsnCollection(const QStringList& names)
{
    // After a shorter list, older entries beyond the new count may remain stored, but they are no
    // longer read.
    AppCon_SetVal(QStringLiteral("DSN Count"), QString::number(names.size()));
    for (int i = 0; i < names.size(); ++i)
        AppCon_SetVal(QStringLiteral("DSN(%1)").arg(i + 1), names.at(i));
}

QStringList DbLoginRules::addRecent(QStringList names, const QString& name)
{
    names.removeAll(name);
    names.prepend(name);
    return names;
}

QStringList DbLoginRules::offeredDsns(const QStringList& remembered, const QStringList& machineEntries)
{
    QStringList offered;
    const auto add = [&](const QString& name) {
        // Remembered names are added first, so their order and spelling win over a machine entry
        // differing only in case.
        if (!name.isEmpty() && !offered.contains(name, Qt::CaseInsensitive))
            offered.append(name);
    };
    for (const QString& name : remembered)
        add(name);
    for (const QString& entry : machineEntries)
        add(dsnOfChoice(entry));
    return offered;
}

QString DbLoginRules::initialDsn(const QString& enterpriseDsn, const QStringList& names)
{
    if (!enterpriseDsn.isEmpty())
        return enterpriseDsn;
    return names.value(0);
}

QString DbLoginRules::dsnOfChoice(const QString& choice)
{
    // "Sales - Driver" gives "Sales"; a hyphen without a space before it, as in "my-data", does
    // not cut.
    const int at = choice.indexOf(QLatin1String(" -"));
    return at < 0 ? choice : choice.left(at);
}

QString DbLoginRules::descriptor(const Typed& typed)
{
    QString result = typed.dsn;
    if (typed.user.isEmpty() || typed.trusted)
        return result;
    result += QLatin1Char('|') + typed.user;
    // An empty password keeps its place when a schema follows: "dsn|user||schema".
    if (!typed.password.isEmpty() || !typed.schema.isEmpty())
        result += QLatin1Char('|') + typed.password;
    if (!typed.schema.isEmpty())
        result += QLatin1Char('|') + typed.schema;
    return result;
}

QString DbLoginRules::refusal(const Typed& typed)
{
    if (typed.dsn.contains(u'|'))
        return QStringLiteral("The name of a data source cannot contain \"|\".");
    // A trusted login leaves these fields out of the descriptor, so their content does not matter.
    if (typed.trusted)
        return QString();
    if (typed.user.contains(u'|') || typed.password.contains(u'|') || typed.schema.contains(u'|'))
        return QStringLiteral("A user name, password or schema name cannot contain \"|\". Please type it without.");
    return QString();
}

QList<QStringList> TableSelectorRules::rows(const QList<SurveyEntry>& surveys)
{
    QList<QStringList> rows;
    for (const SurveyEntry& survey : surveys)
        rows.append({ survey.projectId, survey.name });
    return rows;
}
