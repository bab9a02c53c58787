// The list of recently used document files, kept in the user's registry hive under
// "Software\<CompanyNameShort>\<ProductNameLong>\RecentFiles": one text value per entry named
// by its position ("1" the most recent, then "2", "3" ... without gaps), at most 50. The newest
// entries show as the tools "miFRecentFile1" to "miFRecentFile9" of the File menu, as many as
// the setting "RecentlyUsedFiles" says (0 to 9, default 4).
//
// Only documents the program opens again are listed: files of a kind a document window opens
// (DocumentWindows::kindOfExtension) and chart formats (".chf", which the chart format picker
// offers); an export (a slide show, a web page, a workbook) is not.
//
// Entries are the exact absolute paths of the files: on this system a name's case matters, so
// an entry is never rewritten into a display form that might name another file or none, and
// two paths are one entry only when they are equal. The menu shows each file's own name.
// Every operation opens the key anew; nothing is kept between calls.
#pragma once

#include "host/CoreCollection.h"

#include <QString>
#include <QStringList>
#include <optional>

class CommandBar;

namespace RecentFiles {
constexpr int kMaxEntries = 50;
constexpr int kMenuTools = 9;
// "Software\<CompanyNameShort>\<ProductNameLong>\RecentFiles".
QString keyPath();
// The entries in list order (for tests and pickers).
QStringList entries();
// Whether the file is a document the list takes: its extension is one a document window opens,
// or a chart format's.
bool listable(const QString& path);
// "&<n> " and the name with every "&" doubled, so the menu shows one ampersand and n is the
// access key.
QString menuCaption(int n, const QString& path);
} // namespace RecentFiles

// Entry N (from 1), or "" when fewer than N are stored. Reported as "RecentFiles.RecentFiles_Name".
QString RecentFiles_Name(int N);
// Puts the file first: an equal entry moves up, the 51st drops off; then the menu is updated.
// A path that names no file, or a file the list does not take (RecentFiles::listable), is not
// added. Reported as "RecentFiles.RecentFiles_Add".
void RecentFiles_Add(const QString& Path);
// Deletes the whole key, then updates the menu. Reported as "RecentFiles.RecentFiles_Clear".
void RecentFiles_Clear();
// Shows min(entries, "RecentlyUsedFiles") entries in the File menu and hides the other tools.
// Each failed step is reported as "RecentFiles.RecentFileList_Update" and the next runs. Works
// on the main window's command bar (nothing without one) or the bar given.
void RecentFileList_Update();
void RecentFileList_Update(CommandBar& bar);
// The entries of the extension offered in the list dialog with "Open other file..." after
// them; that choice, or no entry of the extension, goes on to the open-file dialog titled
// "Open <DocKind>". The chosen path, or "" after Cancel. Existence is not tested.
// Reported as "RecentFiles.RecentFiles_OpenDlg".
QString RecentFiles_OpenDlg(const QString& DocKind, const QString& Extension, const QString& Title);
// The entries of the extension (any case; empty: all) in list order; no collection after a
// failure ("RecentFiles.RecentFiles_GetCollection").
std::optional<CoreCollection> RecentFiles_GetCollection(const QString& Extension);
