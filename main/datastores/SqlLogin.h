// The login prompt of the SQL stores: when a data source does not open with the login of its
// descriptor and no whole login is stored in the enterprise settings, the store asks the user.
// The prompt is a window above this folder; the program installs it at start-up, tests install a
// scripted one. Without one installed the store has nobody to ask and the open fails quietly, as
// after Cancel.
#pragma once

#include <QList>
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

// The table picker: when a questionnaire names no data table, the user picks the survey among
// those of the survey table manager. Installed like the login prompt.
struct SqlSurvey {
    QString name;
    QString projectId;
};
// The chosen survey name, or the empty text for Cancel.
using SqlTablePicker = std::function<QString(const QList<SqlSurvey>& surveys)>;
// Installs the picker (an empty one removes it); returns the one installed before.
SqlTablePicker setSqlTablePicker(SqlTablePicker picker);
// Asks through the installed picker; the empty text without one.
QString PickSqlTable(const QList<SqlSurvey>& surveys);
