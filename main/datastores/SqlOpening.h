// Opening an ODBC data source by a connection descriptor with the suite's login, one routine for
// every store that opens one (the SQL response stores and the panel store):
//
//   the descriptor "DSN|user|password|schema", its parts taken by position (one to four);
//   the descriptor's own login first; when the data source refuses it, the login stored in the
//   enterprise settings (Username and Password of [Enterprise], both given); without one, the
//   login prompt (the SqlAsk's login, Cancel: no message), followed by the application role when
//   EnableAppRole is "yes" in any letter case (a server without roles refuses the statement
//   with SQLSTATE 42000, which is no reason to refuse the login).
//
// A descriptor of no part or of five or more ("|" inside a user name, password or schema) is
// refused with a message before anything is opened. A failed open leaves the connection closed.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DbConnection;
class Prompter;
struct SqlAsk;

struct SqlOpening {
    QString dataSource; // the descriptor's first part
    QString dbmsKind; // GetDatabaseForDSN of the data source: "SQL Server", "MySQL", ... or ""
    QString schema; // the schema the opening found (its last step's)
    bool opened = false;
};

// The descriptor's parts; no value, after the message in the "Database Error" box (through the
// prompter) reported under `procedure`, when it has none or more than four.
std::optional<QStringList> db_DescriptorParts(Prompter& prompts, const QString& descriptor, const QString& procedure);

// Opens the connection with the parts' data source and the login above (asked through `ask`). Every failure but
// Cancel is shown in the "Database Error" box (through the prompter) under `procedure`; `opened`
// tells the outcome.
SqlOpening db_OpenWithLogin(
    Prompter& prompts, const SqlAsk& ask, DbConnection& connection, const QStringList& parts, const QString& procedure);
