// Procedures on whole files: reading a file's raw bytes with one repair and retry, replacing
// stray control characters in a text file after backing it up, numbered backup copies, emptying
// a folder of its files, and scrambling or unscrambling a text file.
#pragma once

#include <QString>

// The whole file, one character per byte (Windows-1252, so Win1252::encode gives the bytes
// back exactly). A failure is reported as "File_ReadBinary(<path>)" and gives "". When the file
// turns out shorter than its size said (input past end, 62), it is repaired with File_FixTxt and
// read once more; a second shortfall is recorded as a programmer error "File repair on <path>
// not successful". A missing file is reported (53) and not created.
QString File_ReadBinary(const QString& path);
// For a file with a text extension (FileName_IsTxtExt): backs it up (File_Backup, code "BK"),
// then replaces every byte below 32 other than TAB, CR and LF by a blank and, when any was
// replaced, writes the trace "File_FixTxt repaired <n> characters in file <path>". The new
// content replaces the file atomically. Other files are left alone. Failures are reported as
// "File_FixTxt".
void File_FixTxt(const QString& path);
// Deletes every file directly in the folder whose extension is `extension` (any case), every
// file when it is empty. Subfolders and their content stay; so does whatever a symbolic link
// points at. A folder that does not exist deletes nothing and is reported as
// "File___x.File_KillAll".
void File_KillAll(const QString& folder, const QString& extension);
// Keeps up to nine copies of the file beside it, named after it with the extension replaced by
// the two-character code and a digit: Report.txt with "BK" gives Report.BK1 (the newest) to
// Report.BK9. The copies move up one number to make room for the new copy 1; when all nine exist,
// the higher of the first two neighbours (from 9 down) of equal length is dropped as a likely
// duplicate, else copy 9. A missing file does nothing; a code that is not two characters is a
// condition failure "File_Backup". Failures while moving copies are reported as "File_Backup";
// a failure of the final copy is not.
void File_Backup(const QString& path, const QString& code);
// Scrambles or unscrambles a text file (String_Endecode is its own inverse, so one procedure
// does both): every byte from 32 up is transformed, control bytes and so line ends stay exactly
// as they are. Source and target may be the same file; the target is replaced atomically. Shows
// "Endecoding the file <name>..." as the status text. Empty paths are asserted against. Nothing
// is reported here: a failure throws AppError (53 for a missing source) and leaves the target
// as it was.
void File_Endecode(const QString& sourcePath, const QString& targetPath);
