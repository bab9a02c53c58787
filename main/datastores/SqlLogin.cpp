#include "datastores/SqlLogin.h"

namespace {

SqlLoginPrompt& installedPrompt()
{
    static SqlLoginPrompt prompt;
    return prompt;
}

} // namespace

SqlLoginPrompt setSqlLoginPrompt(SqlLoginPrompt prompt)
{
    SqlLoginPrompt before = std::move(installedPrompt());
    installedPrompt() = std::move(prompt);
    return before;
}

std::optional<SqlLogin> PromptSqlLogin()
{
    const SqlLoginPrompt& prompt = installedPrompt();
    if (!prompt)
        return std::nullopt;
    return prompt();
}

namespace {

SqlTablePicker& installedPicker()
{
    static SqlTablePicker picker;
    return picker;
}

} // namespace

SqlTablePicker setSqlTablePicker(SqlTablePicker picker)
{
    SqlTablePicker before = std::move(installedPicker());
    installedPicker() = std::move(picker);
    return before;
}

QString PickSqlTable(const QList<SqlSurvey>& surveys)
{
    const SqlTablePicker& picker = installedPicker();
    return picker ? picker(surveys) : QString();
}
