// The program's command line: a document to open, or "/p" and a document to print before the
// program ends. What the line asks for is done by the main window through CommandLineHandler.
#pragma once

#include <QString>
#include <QStringList>

class CommandLineHandler {
public:
    virtual ~CommandLineHandler() = default;
    // Opens the file in the window its extension calls for, telling the user when it cannot.
    virtual void Win_FileOpen(const QString& path) = 0;
    // Prints the active window's rich text with the printer dialog; throws AppError when the
    // active window has none.
    virtual void printActiveDocument() = 0;
    // Ends the program at once, without the exit sequence (nothing is saved).
    virtual void endProgram() = 0;
};

// Reads the program's arguments (QCoreApplication::arguments() without the program itself).
// None: nothing happens. When one argument is "/p" (exact case), the arguments after it, joined
// by blanks, name a document that is opened, printed, and the program ends; arguments before it
// are ignored. Otherwise all the arguments, joined by blanks, name the document to open. Names
// arrive unquoted, one argument each. A failure is reported as "ParseCommandLine"; after a failed
// print the program stays open.
void ParseCommandLine(CommandLineHandler& handler);
void ParseCommandLine(CommandLineHandler& handler, const QStringList& arguments);
