/*
 * Passes slide file reads and writes to the shared whole-file byte routines.
 */
#include "reports/SlideFiles.h"

#include "files/File_ReadWrite.h"

QByteArray SlideFile_Read(const QString& path)
{
    return File_ReadBytes(path);
}

void SlideFile_Write(const QString& path, const QByteArray& bytes)
{
    File_ReplaceBytes(path, bytes);
}
