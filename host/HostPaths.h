// The folders the program reads and writes. Setting QUORVEX_ROOT moves every folder the program
// writes (settings, per-user data, temporary files) under that one root, which is how tests keep
// away from the real home folder.
//
// The settings and per-user data folders hold the user's credentials (enterprise.ini keeps a
// database password) and the diagnostics file: they are made 0700, and a file the program writes
// there gets no more access than the folder lets others reach (limitToFolderAccess), so 0600.
#pragma once

#include <QString>
#include <memory>

class CopyTempFolder;
class QFileDevice;

namespace HostPaths {

// The user's settings folder (the XDG config folder's "quorvex"), made private (0700).
QString configDir();
// The per-user data folder, made private (0700): everything the program writes beside itself
// goes here.
QString userDataDir();
// The user's private temporary folder under the system's temp (0700, carrying the program's
// mark, CopyTempFolder::kMarker); when that name is taken by something not ours (a link, another
// user's folder), a fresh folder of this process's own. Every running copy works in a folder of
// its own inside it. AppError 75 when no folder can be made.
QString userTempDir();
// This running copy's own temporary folder in userTempDir(), made on first use and locked for as
// long as the process runs (processTempFolder()).
QString tempDir();
// The object behind tempDir(): made again when the user's temporary folder moved (QUORVEX_ROOT
// changed) or the folder is gone (the exit clean-up removed it).
std::shared_ptr<CopyTempFolder> processTempFolder();
// The installation's read-only data folder: QUORVEX_DATA_DIR, else share/quorvex beside the
// program's bin folder, else the source tree's data folder.
QString installDataDir();

// Whether the path names the installation's data folder or something inside it (links on the
// way resolved as far as they exist).
bool insideInstallation(const QString& path);
// Where the program writes what belongs beside a file of the installation (the answers of a
// shipped wizard script, a copy of a shipped list): a path inside installDataDir() gives the same
// path under userDataDir(), "<install>/Reserved/autopres.wzf" the per-user
// "<data>/Reserved/autopres.wzf"; any other path is given back as it is. The installation is
// read-only: nothing the program writes at run time goes there.
QString userPathFor(const QString& path);

// Makes the folder and every missing folder above it (each 0700) and makes the folder itself
// 0700 when it is a real folder of this user's; true when it is such a folder afterwards.
bool makePrivateFolder(const QString& path);
// Takes away from the open file (about to be, or just, written at `path`) what its folder does
// not let group and others reach: in a folder only the user can enter, the file is at most 0600,
// whatever the umask or the mode of the file it replaces. Elsewhere the mode stays. Done on the
// open file, so a file saved through a temporary one is never readable by others under its name.
void limitToFolderAccess(QFileDevice& file, const QString& path);

} // namespace HostPaths
