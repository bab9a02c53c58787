/*
 * Lists what lies directly in one folder. Each public function runs inside guarded, checks the
 * folder first and gives nullopt when it is missing, the same value a reported failure gives; an
 * existing folder without matches gives an empty collection instead. The two file listings share
 * one filtering helper and differ only in the form of the items they add.
 */
#include "files/FileDir.h"

#include "files/FileName.h"
#include "host/Debug.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Unsorted: the order in which the file system enumerates the entries.
QStringList entries(const QString& folder, QDir::Filters kind)
{
    return QDir(folder).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
}

// An empty extension lets every file through. The comparison is exact and only the wanted side is
// upper-cased here, so "txt" is compared as "TXT" and matching in any case rests on FileName_Ext
// giving upper case.
QStringList matchingFiles(const QString& folder, const QString& extension)
{
    const QString wanted = extension.toUpper();
    QStringList names;
    for (const QString& name : entries(folder, QDir::Files)) {
        if (!QFileInfo(folder + u'/' + name).isFile())
            continue; // devices, pipes and sockets are no files to the program
        if (wanted.isEmpty() || FileName_Ext(name) == wanted)
            names.append(name);
    }
    return names;
}

// The empty path is ruled out first because QDir takes it for the current folder.
bool folderExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

std::optional<CoreCollection> Dir_GetSubFolders(const QString& folder)
{
    return guarded(
        QStringLiteral("Dir_GetSubFolders"), std::optional<CoreCollection>(), [&]() -> std::optional<CoreCollection> {
            if (!folderExists(folder))
                return std::nullopt;
            return CoreCollection::fromStringList(entries(folder, QDir::Dirs));
        });
}

std::optional<CoreCollection> Dir_GetFiles(const QString& folder, const QString& extension, bool baseNames)
{
    return guarded(
        QStringLiteral("Dir_GetFiles"), std::optional<CoreCollection>(), [&]() -> std::optional<CoreCollection> {
            if (!folderExists(folder))
                return std::nullopt;
            CoreCollection files;
            for (const QString& name : matchingFiles(folder, extension))
                files.Add(baseNames ? FileName_NoExt(name) : name);
            return files;
        });
}

std::optional<CoreCollection> Dir_GetFilePaths(const QString& folder, const QString& extension)
{
    return guarded(
        QStringLiteral("Dir_GetFilePaths"), std::optional<CoreCollection>(), [&]() -> std::optional<CoreCollection> {
            if (!folderExists(folder))
                return std::nullopt;
            // The slash is added only where it is missing: "/data" and "/data/" both give
            // "/data/a.txt".
            const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
            CoreCollection paths;
            for (const QString& name : matchingFiles(folder, extension))
                paths.Add(prefix + name);
            return paths;
        });
}
