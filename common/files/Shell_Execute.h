// Opening documents, folders and web addresses with the program the desktop associates with them,
// and starting a program and waiting for it while the event loop runs. Failures of the target
// (missing file, no associated program, a program that cannot start) are shown to the user; any
// other failure is reported under the procedure's name ("WinApi.Shell_...") and gives False.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class Prompter;

// The show state callers pass for a normal window. The desktop decides how windows appear, so
// show states are accepted and not used.
constexpr int SW_SHOWNORMAL = 1;

// Opens `target` (a file, folder or address) with the verb "" / "open" / "edit" / "explore":
// a document or folder with its associated program, an executable file (ELF or "#!") started
// with `parameters` as its arguments, an address ("http:", "mailto:", ...) with the desktop's
// handler. Shows "File Not Found", "Path Not Found" or "No Application associated for the
// Selected File Type" (titled with the product's long name, through `prompts`) and gives False
// when it cannot.
bool Shell_Execute(
    Prompter& prompts, const QString& target, const QString& parameters, const QString& verb, int showState);
bool Shell_OpenFile(Prompter& prompts, const QString& file);
bool Shell_EditFile(Prompter& prompts, const QString& file);
bool Shell_OpenURL(Prompter& prompts, const QString& address);

// Starts the program with its arguments and returns when it has ended; timers and window events
// of the program run meanwhile, so anything may happen during the call. The program and its
// arguments are passed apart (never through a shell), so blanks in either are safe. The text
// form splits `arguments` at blanks outside double quotes ("a b" stays one argument; """ is a
// literal quote). A program that cannot be started shows "Unable to launch application " and its
// path and gives False. The exit code is not examined.
bool Shell_ExecuteWait(Prompter& prompts, const QString& program, const QString& arguments, int showState);
bool Shell_ExecuteWait(Prompter& prompts, const QString& program, const QStringList& arguments, int showState);

// Tests replace how addresses are handed to the desktop (QDesktopServices::openUrl by default).
// Returns the previous opener; an empty function restores the default.
using ShellUrlOpener = std::function<bool(const QUrl&)>;
ShellUrlOpener Shell_SetUrlOpener(ShellUrlOpener opener);
