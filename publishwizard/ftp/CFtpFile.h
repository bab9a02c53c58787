// One entry of a remote directory listing: a file or a folder with what the listing line told of
// it. A new entry holds false, 0, no date and empty texts.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

class CFtpFile {
public:
    bool IsDirectory = false;
    int32_t FileSize = 0;
    QDateTime LastWriteTime; // null: the listing gave no date that could be read
    QString FileName;
    QString FilePath; // the target of a symbolic link
    QString Permissions;
    QString Owner;
    QString Group;
};
