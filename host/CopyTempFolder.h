// One running copy's own folder in the user's temporary folder, and the clean-up at exit that
// empties it without touching the folders of other copies that still run.
//
// Layout of the user's temporary folder (HostPaths::userTempDir()):
//   .quorvex-temp            the program's mark: a folder without it is never emptied
//   run-<pid>-<6 random>/    one per running copy (0700)
//     .lock                  locked with flock() by the copy for as long as it runs
// A copy is running exactly while its lock is held: the kernel drops the lock when the process
// ends in any way, so a folder whose lock can be taken is a leftover of a copy that is gone. The
// lock file is locked under a temporary name and only then renamed to ".lock", so no other copy
// ever sees an unlocked ".lock" of a copy that is starting.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class CopyTempFolder {
public:
    static const QString kMarker; // ".quorvex-temp"
    static const QString kLockName; // ".lock"
    static const QString kPrefix; // "run-"

    // Makes a new folder of this copy in `base` (which must exist) and takes its lock; marks
    // `base` as the program's when it is not yet (never writing through a link). Throws
    // AppError 75 when no folder can be made.
    explicit CopyTempFolder(const QString& base);
    // Lets the lock go; the folder stays for the clean-up.
    ~CopyTempFolder();
    CopyTempFolder(const CopyTempFolder&) = delete;
    CopyTempFolder& operator=(const CopyTempFolder&) = delete;

    const QString& base() const { return mBase; }
    // The folder's name in `base`, and its full path (without a final "/").
    const QString& name() const { return mName; }
    QString path() const { return mBase + u'/' + mName; }
    // Whether the folder is still there: a real folder (not a link) that holds the lock.
    bool intact() const;

    // The clean-up at exit, in the user's temporary folder `base` (nothing happens unless it is
    // a real folder carrying the mark as a plain file):
    // - this copy's folder (`own`, may be null) and the folder of every copy that no longer runs:
    //   every file and link in it is deleted, and each sub-folder last changed before `limit`
    //   with all it holds; a folder left with nothing but its lock is removed (for `own` the
    //   lock is then let go);
    // - the folders of copies that still run are not touched;
    // - everything else in `base` (files and folders not made by a copy) goes when last changed
    //   before `limit`.
    // Links are deleted, never followed: every step works relative to a folder opened without
    // following links. Returns the paths that could not be deleted.
    static QStringList cleanUp(const QString& base, CopyTempFolder* own, const QDateTime& limit);

private:
    QString mBase;
    QString mName;
    int mLockFd = -1;
};
