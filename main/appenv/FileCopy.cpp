#include "appenv/FileCopy.h"

#include "host/HostPaths.h"
#include "host/SaveFile.h"

#include <QFile>
#include <QSaveFile>

namespace AppEnvFiles {

bool copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A shipped file copied into the user's private folders (enterprise.ini holds a password)
    // takes the folder's privacy, not the installation's mode.
    HostPaths::limitToFolderAccess(out, target);
    if (out.write(bytes) != bytes.size())
        return false;
    return commitWhole(out);
}

} // namespace AppEnvFiles
