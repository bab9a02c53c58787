// Listings of one folder: its direct subfolders and its files, optionally only those of one
// extension (compared without regard to case). Items come in the order the file system lists
// them. A folder that does not exist gives no collection, which callers must allow for.
#pragma once

#include "host/CoreCollection.h"

#include <QString>
#include <optional>

// The names (not paths) of the folder's direct subfolders, hidden ones included.
std::optional<CoreCollection> Dir_GetSubFolders(const QString& folder);
// The names of the files directly in the folder whose extension is `extension` (any case), or of
// all files when it is empty; with `baseNames` each name without its extension.
std::optional<CoreCollection> Dir_GetFiles(const QString& folder, const QString& extension, bool baseNames);
// As Dir_GetFiles, each item the file's full path (folder, "/", name).
std::optional<CoreCollection> Dir_GetFilePaths(const QString& folder, const QString& extension);
