// The program's command line: a document to open, or "/p" and a document to print before the
// program ends. What the line asks for is done by the main window through CommandLineHandler.
#pragma once

#include <QString>
#include <QStringList>

class Prompter;

class CommandLineHandler {
public:
    virtual ~CommandLineHandler() = default;
    // Opens the file in the window its extension calls for, telling the user when it cannot;
    // true when a window took the file.
    virtual bool Win_FileOpen(const QString& path) = 0;
    // Prints the active window's rich text with the printer dialog; throws AppError when the
    // active window has none.
    virtual void printActiveDocument() = 0;
    // Ends the program at once, without the exit sequence (nothing is saved); 0 after a print,
    // 1 when the file could not be printed.
    virtual void endProgram(int exitCode) = 0;
};

// Reads the program's arguments (QCoreApplication::arguments() without the program itself).
// None: nothing happens. When one argument is "/p" (exact case), the arguments after it, joined
// by blanks, name a document that is opened, printed, and the program ends; arguments before it
// are ignored. Otherwise all the arguments, joined by blanks, name the document to open. Names
// arrive unquoted, one argument each. A print run always ends the program: a file that cannot
// be opened ends it after the opening's own message, a document that cannot be printed after
// the message "The file <name> cannot be printed (<reason>)." (also reported as
// "ParseCommandLine"), both with exit code 1. Other failures are reported as "ParseCommandLine".
// `prompts` tells the user why a document cannot be printed.
void ParseCommandLine(Prompter& prompts, CommandLineHandler& handler);
void ParseCommandLine(Prompter& prompts, CommandLineHandler& handler, const QStringList& arguments);
