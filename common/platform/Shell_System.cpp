/*
 * Answers questions about folders, file sizes and the system, partly through Qt and partly with
 * fixed values. The procedures share no state and can be called in any order. Those that call into
 * Qt are guarded and fall back to an empty text or 0.
 */
#include "platform/Shell_System.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// cleanPath also resolves "." and ".." and doubled slashes: "/home/a//b/" becomes "/home/a/b". The
// root stays "/", the one result that still ends in a slash.
QString withoutTrailingSlash(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

} // namespace

QString Shell_BrowseFolder(const QVariant& prompt)
{
    return guarded(QStringLiteral("WinApi.Shell_BrowseFolder"), QString(), [&] {
        // Owned by the main window when there is one, so the picker cannot fall behind it.
        QWidget* owner = installedAppUi().mainWindow ? qobject_cast<QWidget*>(installedAppUi().mainWindow()) : nullptr;
        QFileDialog dialog(owner, prompt.toString(), QDir::homePath());
        dialog.setObjectName(QStringLiteral("Shell_BrowseFolder"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList picked = dialog.selectedFiles();
        return picked.isEmpty() ? QString() : withoutTrailingSlash(picked.first());
    });
}

QString Shell_GetFolderLocation(int32_t csidl)
{
    return guarded(QStringLiteral("WinApi.Shell_GetFolderLocation"), QString(), [&] {
        // Has no initial value, so each case must either set it or return.
        QStandardPaths::StandardLocation location;
        switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
            location = QStandardPaths::DesktopLocation;
            break;
        case CSIDL_PERSONAL:
            location = QStandardPaths::DocumentsLocation;
            break;
        case CSIDL_APPDATA:
        case CSIDL_LOCAL_APPDATA:
            // The generic location is the data root itself; AppDataLocation would add the
            // application's own subfolder.
            location = QStandardPaths::GenericDataLocation;
            break;
        case CSIDL_MYPICTURES:
            location = QStandardPaths::PicturesLocation;
            break;
        case CSIDL_PROGRAM_FILES:
            return QStringLiteral("/opt");
        default:
            return QString();
        }
        // The path is where the folder belongs; Qt does not promise that it exists, so callers
        // must check before using it.
        return withoutTrailingSlash(QStandardPaths::writableLocation(location));
    });
}

QString Shell_WindowsDirectory()
{
    return QStringLiteral("/usr");
}

QString Shell_SystemDirectory()
{
    return QStringLiteral("/usr/lib");
}

qint64 Shell_GetFileSize(const QString& path)
{
    return guarded(QStringLiteral("WinApi.Shell_GetFileSize"), qint64(0), [&] {
        const QFileInfo fi(path);
        // A directory gives 0 as well, and so does an empty file, so 0 alone does not prove that
        // the file is missing.
        return fi.isFile() ? fi.size() : qint64(0);
    });
}

int32_t Windows_Version()
{
    return 0;
}
