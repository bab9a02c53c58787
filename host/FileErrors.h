// Translation of file-system failures into the runtime error numbers that the file procedures
// report (53 file not found, 76 path not found, 70 permission denied, 61 disk full, ...), so a
// diagnostics line names the same cause whichever file call failed.
#pragma once

#include "host/AppError.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace FileErrors {

// The error for a file that could not be opened. `systemError` is errno as it stood right
// after the failed open (0 when unknown); the file system is inspected for the common causes.
AppError openError(const QString& path, bool forWriting, int systemError);
// The error for a failed read or write, from errno as it stood right after the failure;
// `fallback` when the code says nothing more specific.
AppError ioError(int systemError, int fallback);
// Writes every byte or throws the error of the failed write (errno read right after it).
// Files the program writes are opened Unbuffered: with Qt's write buffer, a short write on a
// full disk at close or commit can lose the tail of the file and still report success.
void writeAll(QIODevice& file, const QByteArray& bytes);

} // namespace FileErrors
