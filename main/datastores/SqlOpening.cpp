/*
 * Turns a connection descriptor into an open DbConnection in two calls: db_DescriptorParts checks
 * and splits the text, and db_OpenWithLogin takes the resulting list and tries one login after
 * another. Refusals of the connection arrive as AppError and end here, as a report or a fall-back,
 * so callers read the outcome from SqlOpening. Its schema is rewritten as the steps advance and
 * has to be read together with the opened flag.
 */
#include "datastores/SqlOpening.h"

#include "appenv/DataSources.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbConnection.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "files/AppProperties.h"
#include "host/AppEnvironment.h"
#include "host/Prompter.h"

namespace {

QString enterprise(const QString& key)
{
    return appProperties().GetValue(QStringLiteral("Enterprise"), key, QString());
}

} // namespace

std::optional<QStringList> db_DescriptorParts(Prompter& prompts, const QString& descriptor, const QString& procedure)
{
    // Splitting an empty text yields a list with one empty part, so the size test alone would let
    // it through. "DSN|u|p|s" gives four parts and passes; one more separator gives five and is
    // refused.
    const QStringList parts = descriptor.split(u'|');
    if (descriptor.isEmpty() || parts.size() > 4) {
        db_ReportError(prompts, 3125,
            QStringLiteral("A connection to a database names its ODBC data source, then at most a user name, a "
                           "password and a schema, separated by \"|\"; a user name, password or schema may not "
                           "contain \"|\"."),
            QStringLiteral("The database connection is not valid."), procedure);
        return std::nullopt;
    }
    return parts;
}

SqlOpening db_OpenWithLogin(
    Prompter& prompts, const SqlAsk& ask, DbConnection& connection, const QStringList& parts, const QString& procedure)
{
    SqlOpening opening;
    opening.dataSource = parts.value(0);
    opening.dbmsKind = GetDatabaseForDSN(opening.dataSource);
    const DbKind kind = db_KindOfDbms(opening.dbmsKind);
    if (opening.dbmsKind == QLatin1String("SQL Server"))
        opening.schema = enterprise(QStringLiteral("SchemaName"));
    try {
        // value() returns an empty text for a position the list lacks, so a bare "DSN" is tried
        // with empty user and password.
        connection.openDataSource(opening.dataSource, parts.value(1), parts.value(2), kind);
        // A fourth part replaces the enterprise schema even when empty, as in "DSN|u|p|"; with
        // three parts the earlier value stays.
        if (parts.size() == 4)
            opening.schema = parts.at(3);
        opening.opened = true;
        return opening;
    } catch (const AppError&) {
        // The first refusal is quiet; only the fall-back's outcome is reported.
    }
    App_RestoreCursor();
    const QString storedUser = enterprise(QStringLiteral("Username"));
    const QString storedPassword = enterprise(QStringLiteral("Password"));
    // Once both values are stored they are the last attempt: a refusal returns from this branch
    // and the user is not prompted.
    if (!storedUser.isEmpty() && !storedPassword.isEmpty()) {
        opening.schema = enterprise(QStringLiteral("SchemaName"));
        try {
            connection.openDataSource(opening.dataSource, storedUser, storedPassword, kind);
        } catch (const AppError& error) {
            db_ReportError(prompts, error.number(), error.text(),
                QStringLiteral("Error connecting to the database using stored username/password values."), procedure);
            return opening;
        }
        opening.opened = true;
        return opening;
    }
    const std::optional<SqlLogin> login = ask.askLogin();
    if (!login)
        return opening;
    opening.schema = login->schema;
    try {
        connection.openDataSource(opening.dataSource, login->user, login->password, kind);
    } catch (const AppError& error) {
        db_ReportError(prompts, error.number(), error.text(),
            QLatin1String("Error connecting to the database using ") + opening.dataSource
                + QLatin1String(" as the DSN."),
            procedure);
        return opening;
    }
    if (enterprise(QStringLiteral("EnableAppRole")).toUpper() == QLatin1String("YES")) {
        try {
            connection.execute(QStringLiteral("EXEC sp_setapprole 'quorvex', @password='videvez'"));
        } catch (const AppError& error) {
            // A server without application roles refuses the statement (SQLSTATE 42000); that
            // is no reason to refuse the login.
            if (connection.lastSqlState() != QLatin1String("42000")) {
                db_ReportError(
                    prompts, error.number(), error.text(), QStringLiteral("Error setting an App Role."), procedure);
                // The login itself succeeded, so the connection is open here and is closed to
                // agree with an opened flag still false.
                connection.close();
                return opening;
            }
        }
    }
    opening.opened = true;
    return opening;
}
