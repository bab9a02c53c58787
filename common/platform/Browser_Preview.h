// Showing generated pages in the web browser the user chose once (kept in the settings), the
// list of known browsers found on this system, the help page for a missing component, the check
// that a file the program needs is present, and the search for an outside program's file.
//
// Settings: "Web Browser" (the program file used for previews), "Number Of Added Browsers" and,
// for i from 1, "Browser Name(i)" and "Browser Path(i)"; a program found by asking the user is
// stored under its own path text as the key.
#pragma once

#include <QString>
#include <functional>

class Prompter;

// The "file:" address of a local file, with every character an address cannot hold
// percent-encoded ("/tmp/a b#1.htm" gives "file:///tmp/a%20b%231.htm"). "\" separates folders
// as "/" does; a relative path is taken from the current folder.
QString PathToFileUrl(const QString& path);

// Numbers the browsers of the known-browsers file ("browsers.txt" in the reserved folder, else
// the installation's) whose program is found on this system, from 1 without gaps, into the
// settings, and stores their count. Failures are reported as "File_DetectBrowsers".
void File_DetectBrowsers();
// Asks which browser previews use (the numbered entries, sorted, and "Open other file...", which
// adds a program the user picks and names) and stores it as "Web Browser". False when the user
// cancelled (nothing is changed) or after a failure reported as "File_SetDefaultBrowser".
bool File_SetDefaultBrowser(Prompter& prompts);
// Starts the chosen browser with the file's address as its one argument. Asks for a browser
// first with `chooseBrowser`, or when the stored one no longer exists; a cancelled choice
// previews nothing. A failure is told to the user ("Browser Error", through `prompts`, as is a
// browser that closes at once), not reported.
void File_PreviewInBrowser(Prompter& prompts, const QString& path, bool chooseBrowser);
// Fills the installation's help template "Missing Windows component.htm" (placeholders
// %COMPONENT% and %FILE%) and opens the page, written as "Missing <component>.htm" into the help
// folder of the user's data folder. Failures are reported as "File_DownloadWindowsComponent".
void File_DownloadWindowsComponent(Prompter& prompts, const QString& component, const QString& installerFile);
// True when the file exists. Otherwise the user is told which file is missing (a bare file name
// is one of the program's own files, in the installation's data folder) and the result is False.
// Failures are reported as "File_VerifiedInstalled" and give False.
bool File_VerifiedInstalled(Prompter& prompts, const QString& path);
// The full path of an outside program's file: the path itself when a file is there, else under
// the add-on programs folder (/opt), else the program of that name on the search path (a name
// ending in ".exe" is also looked for without it). With `ask`, then the file stored for the path
// in the settings, else the user is told and asked to pick the file, which is stored. "" when
// none is found; failures are reported as "File_ProgramPath". The user is told through `prompts`.
QString File_ProgramPath(Prompter& prompts, const QString& path, bool ask);

// How the user is asked for a program file (title, extensions as for Prompt_FileOpen): the
// common open dialog unless replaced. Returns the previous picker; an empty one restores the
// dialog.
using ProgramFilePicker = std::function<QString(const QString& title, const QString& extensions)>;
ProgramFilePicker File_SetProgramFilePicker(ProgramFilePicker picker);
