// What the SQL stores ask the user: a login when a data source does not open with the login of
// its descriptor and no whole login is stored in the enterprise settings, and the survey when a
// questionnaire names no data table. Both are windows above this folder; whoever makes a store
// hands it an SqlAsk beside its prompter (the program the login form and the table picker of the
// data view, bound once by its composition root; tests scripted ones). A store handed an empty
// member has nobody to ask: the open fails quietly and no table is picked, as after Cancel.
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

// A survey of the survey table manager, offered by the table picker.
struct SqlSurvey {
    QString name;
    QString projectId;
};

struct SqlAsk {
    // Asks for a login; no value when the user cancelled.
    std::function<std::optional<SqlLogin>()> login;
    // The chosen survey name among those of the survey table manager, or the empty text for Cancel.
    std::function<QString(const QList<SqlSurvey>& surveys)> tablePicker;

    // Asks through `login`; no value without one or after Cancel.
    std::optional<SqlLogin> askLogin() const;
    // Asks through `tablePicker`; the empty text without one.
    QString pickTable(const QList<SqlSurvey>& surveys) const;
};
