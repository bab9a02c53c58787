// Putting a file written through QSaveFile in place. Qt's commit() renames the new file over the
// old one even when writing out its last buffered bytes fails (a full disk, a file-size limit),
// which leaves a cut-off file where a whole one was. The buffer is written out, and checked,
// first: when that fails the old file stays as it was and the new one goes with the QSaveFile.
#pragma once

#include <QSaveFile>

inline bool commitWhole(QSaveFile& file)
{
    return file.flush() && file.commit();
}
