// The login prompt of the SQL stores: when a data source does not open with the login of its
// descriptor and no whole login is stored in the enterprise settings, the store asks the user.
// The prompt is a window above this folder; the program installs it at start-up, tests install a
// scripted one. Without one installed the store has nobody to ask and the open fails quietly, as
// after Cancel.
#pragma once

#include <QString>
#include <functional>
#include <optional>

// What the user typed; the password never leaves the store that asked.
struct SqlLogin {
    QString user;
    QString password;
    QString schema;
};

// Asks for a login; no value when the user cancelled.
using SqlLoginPrompt = std::function<std::optional<SqlLogin>()>;

// Installs the prompt (an empty one removes it); returns the one installed before.
SqlLoginPrompt setSqlLoginPrompt(SqlLoginPrompt prompt);
// Asks through the installed prompt; no value without one or after Cancel.
std::optional<SqlLogin> PromptSqlLogin();
