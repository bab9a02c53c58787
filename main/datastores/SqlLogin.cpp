/*
 * Runs the caller's login and table callbacks, treating an unset one as Cancel.
 */
#include "datastores/SqlLogin.h"

std::optional<SqlLogin> SqlAsk::askLogin() const
{
    if (!login)
        return std::nullopt;
    return login();
}

QString SqlAsk::pickTable(const QList<SqlSurvey>& surveys) const
{
    return tablePicker ? tablePicker(surveys) : QString();
}
