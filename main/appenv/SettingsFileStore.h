// The settings store over the user's settings file QUORVEXA.INI: the file's lines are read into
// memory once at start-up (load) and written back, whole, at exit (save). The file is
// Windows-1252 text, one line per entry ended by CR LF; saving replaces it atomically, so a write
// that fails leaves the previous file.
#pragma once

#include "host/SettingsStore.h"
#include "textlib/StrList.h"

#include <QString>

class SettingsFileStore : public MemorySettingsStore {
public:
    explicit SettingsFileStore(const QString& path);

    const QString& path() const { return mPath; }

    // Creates a missing file empty, then replaces the store by the file's lines (an empty file
    // gives one empty line). When the file cannot be read, the store holds one empty line and a
    // copy of the file is kept as QUORVEXA.IN1 beside it; when no copy can be made the file is
    // moved there, and when neither works the file is left alone and `save` will not replace it.
    // A file that cannot be created leaves the store empty. Failures throw AppError. A file read
    // starts a new settings generation (SettingsStore.h).
    void load() override;
    // Writes every line, sorted first when `sort` (the store keeps the sorted order). Throws
    // AppError when the file cannot be written, or when load kept an unreadable file that could
    // not be copied aside.
    void save(bool sort) override;

    // The path of the copy kept of a file that could not be read.
    QString backupPath() const;

protected:
    // Reads the file into `list` (Lst_Read); 0 or the error number.
    virtual int readLines(StrList& list);

private:
    QString mPath;
    bool mKeepFile = false;
};
