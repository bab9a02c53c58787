// The sqlite3 command-line shell, for reading back what the stores wrote without our own layer:
// the tests that use it skip themselves when the shell is not installed.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace Sqlite3Shell {

inline QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// The rows the query gives in the file, each row's values joined by "|" (the shell's list mode);
// a null value is written as "<null>". Lines end with "\n".
inline QString query(const QString& file, const QString& sql)
{
    QProcess shell;
    shell.start(program(),
        { QStringLiteral("-batch"), QStringLiteral("-readonly"), QStringLiteral("-nullvalue"), QStringLiteral("<null>"),
            file, sql });
    if (!shell.waitForFinished(30000) || shell.exitCode() != 0)
        return QLatin1String("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput());
}

} // namespace Sqlite3Shell
