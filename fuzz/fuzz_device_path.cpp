// A device path as the settings give it ("Pocket PC Survey Path" and a file name), mapped into the
// folder that stands for the Pocket PC: a path that is mapped lies inside the folder (the folder
// itself or below it) and holds no "." or ".." piece; the folder has links leading in and out.
#include "FuzzSupport.h"
#include "handheld/DeviceFolder.h"

#include <QDir>
#include <QFile>

namespace {
QString deviceRoot;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    deviceRoot = fuzz::root() + QStringLiteral("/device");
    QDir().mkpath(deviceRoot + QStringLiteral("/My Documents/My Surveys"));
    QDir().mkpath(fuzz::root() + QStringLiteral("/outside"));
    QFile::link(fuzz::root() + QStringLiteral("/outside"), deviceRoot + QStringLiteral("/My Documents/out"));
    QFile::link(deviceRoot + QStringLiteral("/My Documents/My Surveys"), deviceRoot + QStringLiteral("/in"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DeviceFolder device(deviceRoot);
    const std::optional<QString> local = device.localPath(fuzz::textOf(data, size));
    if (!local)
        return 0;
    const QString root = QDir::cleanPath(deviceRoot);
    fuzz::require(*local == root || local->startsWith(root + u'/'), "the path lies inside the device folder");
    const QStringList pieces = local->mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    fuzz::require(!pieces.contains(QStringLiteral("..")) && !pieces.contains(QStringLiteral(".")),
        "the path holds no . or .. piece");
    const QString out = root + QStringLiteral("/My Documents/out");
    fuzz::require(*local != out && !local->startsWith(out + u'/'), "no link leads out");
    return 0;
}
