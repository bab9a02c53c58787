// Judging a file by its content: whether a text file looks tab- or comma-separated, and the
// e-mail addresses found in a text file.
#pragma once

#include "host/CoreCollection.h"

#include <QString>
#include <optional>

class Prompter;

// True when both of the first two lines hold more than 3 tabs (commas) and the first holds at
// least as many as the second. A line ends at CR LF, CR or LF. A file of fewer than two lines is
// reported under the procedure's name and gives False.
bool File_IsTsv(const QString& path);
bool File_IsCsv(const QString& path);
// The e-mail addresses in the text file, lower-cased, in text order; with `unique` each address
// once. Shows the count in the main window's status bar. A missing file shows "File Not Found"
// (through `prompts`) and gives an empty collection; no collection after a reported failure.
std::optional<CoreCollection> File_HarvestEmailAddresses(Prompter& prompts, const QString& path, bool unique);
