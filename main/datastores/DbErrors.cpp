#include "datastores/DbErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

AppError dbError(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QLatin1String(": ") + text;
    if (text.isEmpty())
        text = QStringLiteral("The database gave no description of the error.");
    const QString code = error.nativeErrorCode().trimmed();
    if (!code.isEmpty())
        text += QLatin1String(" (") + code + QLatin1Char(')');
    return AppError(kDbErrorNumber, text);
}

QString db_SqlState(const QSqlError& error)
{
    // Qt's ODBC driver hands on the database's own error number, not the SQLSTATE; the numbers
    // of MySQL-kind servers map to their SQLSTATE one to one (the server sends both).
    static const QHash<QString, QString> mysqlStates {
        { QStringLiteral("1064"), QStringLiteral("42000") }, // syntax error
        { QStringLiteral("1146"), QStringLiteral("42S02") }, // no such table
        { QStringLiteral("1050"), QStringLiteral("42S01") }, // table exists
        { QStringLiteral("1054"), QStringLiteral("42S22") }, // no such column
        { QStringLiteral("1045"), QStringLiteral("28000") }, // login refused
        { QStringLiteral("1062"), QStringLiteral("23000") }, // duplicate key
        { QStringLiteral("1048"), QStringLiteral("23000") }, // null where none may be
        { QStringLiteral("1053"), QStringLiteral("08S01") }, // server shutting down
        { QStringLiteral("1927"), QStringLiteral("08S01") }, // connection killed
        { QStringLiteral("2002"), QStringLiteral("08001") }, // cannot reach the server
        { QStringLiteral("2003"), QStringLiteral("08001") },
        { QStringLiteral("2006"), QStringLiteral("08S01") }, // server gone away
        { QStringLiteral("2013"), QStringLiteral("08S01") }, // connection lost
        { QStringLiteral("2055"), QStringLiteral("08S01") },
    };
    const QString code = error.nativeErrorCode().trimmed();
    static const QRegularExpression sqlState(QStringLiteral("^[0-9A-Z]{5}$"));
    if (sqlState.match(code).hasMatch() && !code.front().isDigit())
        return code;
    if (auto found = mysqlStates.find(code); found != mysqlStates.end())
        return *found;
    if (error.type() == QSqlError::ConnectionError)
        return QStringLiteral("08001");
    const QString text = error.databaseText();
    if (text.contains(QLatin1String("gone away"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("Lost connection"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("Communication link failure"), Qt::CaseInsensitive))
        return QStringLiteral("08S01");
    if (sqlState.match(code).hasMatch())
        return code;
    return QString();
}
