// The folder picker, special folders, file sizes and what the program knows of the system it runs
// on. Each procedure reports its own failures under "WinApi." and its name and gives an empty text
// or 0. The system folders and the version code callers ask for are answered as noted below.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// Special-folder identifiers the program asks for.
constexpr int32_t CSIDL_DESKTOP = 0x00;
constexpr int32_t CSIDL_PERSONAL = 0x05;
constexpr int32_t CSIDL_DESKTOPDIRECTORY = 0x10;
constexpr int32_t CSIDL_APPDATA = 0x1A;
constexpr int32_t CSIDL_LOCAL_APPDATA = 0x1C;
constexpr int32_t CSIDL_PROGRAM_FILES = 0x26;
constexpr int32_t CSIDL_MYPICTURES = 0x27;

// The folder the user picks (the prompt as the picker's title), without a trailing "/"; empty
// when cancelled.
QString Shell_BrowseFolder(const QVariant& prompt);
// The special folder's path, without a trailing "/"; empty for an identifier without one.
// Roaming and local application data are both the user's data folder (XDG data home);
// program files is "/opt", where add-on programs are installed.
QString Shell_GetFolderLocation(int32_t csidl);
// The system's folder is its own installation "/usr"; the system library folder is "/usr/lib".
QString Shell_WindowsDirectory();
QString Shell_SystemDirectory();
// The file's size in bytes (64-bit: files of 2 GB and more have their size too); 0 when there
// is no such file.
qint64 Shell_GetFileSize(const QString& path);
// The system version code callers test for: 0, "none of the listed systems", on every system
// this runs on.
int32_t Windows_Version();
