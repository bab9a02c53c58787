// The program's whole-file and line procedures: writing a text file in one call, reading a file
// as one text or as its lines, reading one line from an open file, deleting and moving files,
// and the existence check that explains a missing file to the user. Text in files is
// Windows-1252, one byte per character, with CR LF where a line end is written.
#pragma once

#include "host/CoreCollection.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;
class Prompter;

// Writes the text followed by CR LF. With `overwrite` the file's content is replaced (through a
// temporary file renamed over it, so a failure leaves the previous content); without it the
// line is appended, creating the file when missing. Failures are reported as "File_Write".
void File_Write(const QString& path, bool overwrite, const QString& text);
// Creates the file with exactly the text (no line end added), replacing it atomically when
// `overwrite` is set; without it an existing file is a failure. False after a reported failure.
bool File_Output(const QString& path, const QString& text, bool overwrite);
// The whole file's bytes, unconverted. Throws AppError with the file system's error number.
QByteArray File_ReadBytes(const QString& path);
// Replaces the file's content with exactly the bytes, through a temporary file renamed over it
// (as File_Output), so a failure leaves the previous content. Throws AppError with the file
// system's error number.
void File_ReplaceBytes(const QString& path, const QByteArray& bytes);
// The whole file as one text. A missing file is told to the user ("File Not Found" and the
// path, through `prompts`) rather than reported; other failures are reported as "File_Read". Empty
// on failure.
QString File_Read(Prompter& prompts, const QString& path);
// The next line of a file the caller opened for reading: the line ends at LF, which is
// consumed; every CR is dropped wherever it stands, so LF and CR LF lines read the same and a
// lone CR does not end a line. At the end of the file the result is empty.
QString File_LineInput(QIODevice& file);
// Every non-empty line of the text file in file order (lines end at LF or CR LF); no
// collection after a reported failure.
std::optional<CoreCollection> File_ToCollection(const QString& path);
// Deletes the file; every failure is ignored.
void File_Delete(const QString& path);
// Moves the source onto the target, replacing it. Never loses both: the target is replaced only
// by a rename or a complete copy, and the source is deleted only after the copy is in place.
// Failures are not reported; after one both files are as they were.
void File_Move(const QString& source, const QString& target);
// True when the file exists; otherwise explains in a "File Not Found" message and gives False.
bool File_CheckExists(Prompter& prompts, const QString& path);
// The same under another title (the refusals to open a document share one).
bool File_CheckExists(Prompter& prompts, const QString& path, const QString& title);
// Closes the file when it is open; a null device stands for "no file". Never fails.
void File_CloseIfOpen(QIODevice* file);
void File_CloseIfOpen(QIODevice& file);

// While one lives (held on the stack), the files File_Write and File_Output replace inside the
// folder or any folder below it are not synced to the disk one by one: for a folder of the
// program's own that is handed over and then thrown away (a survey being published, a
// preview), where a sync per file only makes the user wait. Each file is still written through
// a temporary file renamed over it, so nobody reads half a file. Files elsewhere are synced as
// always. Per thread; an inner one takes over until it ends. An empty folder changes nothing.
class File_UnsyncedFolder {
public:
    explicit File_UnsyncedFolder(const QString& folder);
    ~File_UnsyncedFolder();
    File_UnsyncedFolder(const File_UnsyncedFolder&) = delete;
    File_UnsyncedFolder& operator=(const File_UnsyncedFolder&) = delete;

    // True when a file at the path is written unsynced now.
    static bool covers(const QString& path);

private:
    QString mFolder; // absolute, clean, ending with "/"; empty for none
    File_UnsyncedFolder* mOuter;
};
