#include "HostPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace HostPaths {
namespace {

QString root()
{
    return qEnvironmentVariable("QUORVEX_ROOT");
}

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

} // namespace

QString configDir()
{
    const QString r = root();
    return ensured(r.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + QLatin1String("/quorvex")
                       : r + QLatin1String("/config"));
}

QString userDataDir()
{
    const QString r = root();
    return ensured(r.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QLatin1String("/quorvex")
                       : r + QLatin1String("/data"));
}

QString tempDir()
{
    const QString r = root();
    const QString path = r.isEmpty()
                             ? QDir::tempPath() + QLatin1String("/quorvexer-") + QString::number(getuid())
                             : r + QLatin1String("/tmp");
    ensured(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QDir::cleanPath(path);
}

QString installDataDir()
{
    const QString env = qEnvironmentVariable("QUORVEX_DATA_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/../share/quorvex");
        if (QDir(beside).exists())
            return QDir::cleanPath(beside);
    }
    return QDir::cleanPath(QStringLiteral(QUORVEX_SOURCE_DATA_DIR));
}

} // namespace HostPaths
