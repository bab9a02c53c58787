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
