#include "appenv/FileCopy.h"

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
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

} // namespace AppEnvFiles
