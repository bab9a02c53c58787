// The settings store over the user's settings file QUORVEXA.INI: the file's lines are read into
// memory once at start-up (load) and written back, whole, at exit (save). Saving replaces the
// file atomically, so a write that fails leaves the previous file; the file is private to the
// user (0600 in the private settings folder).
//
// File format: Windows-1252 text, one entry per line, every line ended by CR LF; on reading, a
// line ends at CR LF or at a lone CR. A value may hold characters that cannot stand in such a
// line as themselves: a line break would start a new setting at the next start (a folder name
// carrying a CR would switch on whatever setting follows it), and a character outside the code
// page would come back as "?". These are written as an escape sequence that starts with the ESC
// control character (code 27), which no settings file of earlier versions holds:
//   ESC "r"          CR
//   ESC "n"          LF
//   ESC "e"          ESC itself
//   ESC "u" XXXX     the UTF-16 code unit XXXX (4 hexadecimal digits), for characters outside
//                    Windows-1252
// Reading turns them back into the characters; ESC followed by anything else is read as it
// stands, and so is a lone LF inside a line (which older files may hold). Every value therefore
// reads back exactly as it was set, and a file read and saved again is saved byte for byte the
// same.
#pragma once

#include "host/SettingsStore.h"
#include "textlib/StrList.h"

#include <QString>

class Prompter;

class SettingsFileStore : public MemorySettingsStore {
public:
    // What the user is told (a file that cannot be read or saved) goes to `prompts`, which must
    // outlive the store.
    SettingsFileStore(Prompter& prompts, const QString& path);

    const QString& path() const { return mPath; }

    // Creates a missing file empty, then replaces the store by the file's lines (an empty file
    // gives none). When the file cannot be read, the store holds one empty line and a
    // copy of the file is kept as QUORVEXA.IN1 beside it; when no copy can be made the file is
    // moved there, and when neither works the file is left alone and `save` will not replace it.
    // The user is told once what happened and where the old file is, and the failure is written
    // to the diagnostics file (as "AppCon_Init"), not thrown. A file that cannot be created
    // leaves the store empty and throws AppError. A file read starts a new settings generation
    // (SettingsStore.h).
    void load() override;
    // Writes every line, sorted first when `sort` (the store keeps the sorted order; lines that
    // differ only in letter case keep their order, so a saved file sorts to itself). A file that
    // cannot be written is told to the user (once per store) and written to the diagnostics file
    // as "AppCon_Save"; the previous file stays. Throws AppError when load kept an unreadable
    // file that could not be copied aside (the user was told then).
    void save(bool sort) override;

    // The path of the copy kept of a file that could not be read.
    QString backupPath() const;

    // A line as the file holds it, and back (format above).
    static QString encodeLine(const QString& line);
    static QString decodeLine(const QString& line);

protected:
    // Reads the file into `list`; 0, or the error number with `list` one empty line.
    virtual int readLines(StrList& list);

private:
    Prompter& mPrompts;
    QString mPath;
    bool mKeepFile = false;
    bool mSaveFailureTold = false;
};
