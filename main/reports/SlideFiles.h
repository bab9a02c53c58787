// The bytes of the presentation model's files (content files, slide files): read whole, and
// written through a temporary file renamed over the target, so a failed write leaves what was
// there. Both throw AppError with the file system's error number.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray SlideFile_Read(const QString& path);
void SlideFile_Write(const QString& path, const QByteArray& bytes);
