/*
 * Turns the arguments into handler calls: open alone, or open, print and end, in that order, with
 * printing skipped when opening fails.
 */
#include "appenv/App_CommandLine.h"

#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

#include <QCoreApplication>

void ParseCommandLine(Prompter& prompts, CommandLineHandler& handler)
{
    ParseCommandLine(prompts, handler, QCoreApplication::arguments().mid(1));
}

void ParseCommandLine(Prompter& prompts, CommandLineHandler& handler, const QStringList& arguments)
{
    guarded(QStringLiteral("ParseCommandLine"), [&] {
        // Tests the joined text, so a single empty argument also counts as none.
        if (arguments.join(u' ').isEmpty())
            return;
        // For the arguments /p, My, Doc.rtf the index is 0 and the file becomes "My Doc.rtf".
        const qsizetype print = arguments.indexOf(QStringLiteral("/p"));
        if (print < 0) {
            handler.Win_FileOpen(arguments.join(u' '));
            return;
        }
        // A print run is a command, not a session: it ends whether or not the print worked,
        // after the user has been told why it did not.
        const QString file = arguments.mid(print + 1).join(u' ');
        if (!handler.Win_FileOpen(file)) {
            handler.endProgram(1);
            return;
        }
        // Caught here, not left to guarded, so that the user gets the reason and endProgram is
        // still reached.
        try {
            handler.printActiveDocument();
        } catch (const AppError& e) {
            Debug_Log(e.number(), e.text(), QStringLiteral("ParseCommandLine"));
            QString reason = e.text().isEmpty() ? Rt::errorText(e.number()) : e.text();
            // The message puts its own full stop after the bracket, so "No printer." becomes "(No
            // printer).".
            if (reason.endsWith(u'.'))
                reason.chop(1);
            prompts.message({ QLatin1String("The file ") + file + QLatin1String(" cannot be printed (") + reason
                    + QLatin1String(")."),
                QStringLiteral("Cannot Print"), PromptIcon::Warning });
            handler.endProgram(1);
            return;
        }
        handler.endProgram(0);
    });
}
