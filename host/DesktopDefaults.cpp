#include "host/DesktopDefaults.h"

#include <QProcess>
#include <QStandardPaths>

QString Desktop_DefaultSchemeHandler(const QString& scheme)
{
    constexpr int kQueryWaitMs = 10000;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(
        xdgMime, { QStringLiteral("query"), QStringLiteral("default"), QLatin1String("x-scheme-handler/") + scheme });
    if (!query.waitForFinished(kQueryWaitMs)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().section(u'\n', 0, 0).trimmed();
}
