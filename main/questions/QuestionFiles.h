// Question helpers that need the answer classes or the file system: the specify fields of an
// older command line, and the moving of an old questionnaire's files into a backup folder when
// the questionnaire is converted to the current format.
#pragma once

#include <QString>

class ChoiceList;
class Prompter;

// For a line that begins (exact case) with "^GET MULTITEXT": each double-quoted item after the
// command word, split at ", " outside double quotes, that equals a choice's label (ignoring case)
// gives that choice a new specify field labelled with the item (replacing any it had); items
// naming no choice are skipped. Any other line changes nothing. Failures, among them a
// "^GET MULTITEXT" line without a double quote, are reported as "AddSpecified"; choices changed
// so far stay changed.
void AddSpecified(const QString& Choices, ChoiceList& list);

// A new folder name & "-" & n in the backup folder of the application data, for the first n
// (1, 2, ...) whose folder does not exist yet; its path. Failures go to the caller.
QString CreateBackupFolder(const QString& Name);

// Moves the files base.QUE, base.QML, base.QUW and base.XML (base: the file name of the path
// without folder and extension; the extension matched in any letter case) from the path's folder
// into a new backup folder named after the base, each under its base name and upper-case
// extension, then tells the user where they went ("Survey Converted", to `prompts`). False,
// without a message, after any failure; files moved before it stay moved.
bool BackupOldVersionFiles(Prompter& prompts, const QString& Path);
