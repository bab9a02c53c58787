// The whole-file copy the settings store and the application data share: the settings backup and
// the first copy of a shipped file into the user's folders.
#pragma once

#include <QString>

namespace AppEnvFiles {

// Copies the file's bytes to `target` through a temporary file renamed over it, so an older copy
// stays until the new one is complete. False when the source cannot be read or the target not
// written; nothing is reported. The copy gets no more access than its folder lets others reach
// (HostPaths::limitToFolderAccess): in the user's private folders it is 0600.
bool copyReplacing(const QString& source, const QString& target);

} // namespace AppEnvFiles
