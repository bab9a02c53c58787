/*
 * Asks the desktop's xdg-mime command which program opens a link or a file. Schemes and file
 * extensions are first turned into MIME types, so one function starts and reads the process for
 * both.
 */
#include "host/DesktopDefaults.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

QString Desktop_DefaultSchemeHandler(const QString& scheme)
{
    return Desktop_DefaultTypeHandler(QLatin1String("x-scheme-handler/") + scheme);
}

QString Desktop_DefaultTypeHandler(const QString& mimeType)
{
    constexpr int kQueryWaitMs = 10000;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(xdgMime, { QStringLiteral("query"), QStringLiteral("default"), mimeType });
    // The wait also fails when the process could not start. After a timeout the killed process is
    // waited for, so that query is not destroyed while it still runs.
    if (!query.waitForFinished(kQueryWaitMs)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().section(u'\n', 0, 0).trimmed();
}

bool Desktop_HasProgramForExtension(const QString& extension)
{
    const QString mime
        = QMimeDatabase().mimeTypeForFile(QLatin1String("x.") + extension, QMimeDatabase::MatchExtension).name();
    // The general binary type is what Qt names for an unknown extension, so it counts as no type.
    if (mime.isEmpty() || mime == QLatin1String("application/octet-stream"))
        return false;
    return !Desktop_DefaultTypeHandler(mime).isEmpty();
}
