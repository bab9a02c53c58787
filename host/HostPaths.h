// The folders the program reads and writes. Setting QUORVEX_ROOT moves every folder the
// program writes (settings, per-user data, temporary files) under that one root, which is how
// tests keep away from the real home folder.
#pragma once

#include <QString>

namespace HostPaths {

// The user's settings folder (the XDG config folder's "quorvex").
QString configDir();
// The per-user data folder: everything the program writes beside itself goes here.
QString userDataDir();
// The program's private temporary folder under the system's temp (created 0700 on first use);
// when that name is taken by something not ours (a link, another user's folder), a fresh
// folder of this run's own. AppError 75 when no folder can be made.
QString tempDir();
// The installation's read-only data folder: QUORVEX_DATA_DIR, else share/quorvex beside the
// program's bin folder, else the source tree's data folder.
QString installDataDir();

} // namespace HostPaths
