#include "appenv/App_CommandLine.h"

#include "host/Debug.h"

#include <QCoreApplication>

void ParseCommandLine(CommandLineHandler& handler)
{
    ParseCommandLine(handler, QCoreApplication::arguments().mid(1));
}

void ParseCommandLine(CommandLineHandler& handler, const QStringList& arguments)
{
    guarded(QStringLiteral("ParseCommandLine"), [&] {
        if (arguments.join(u' ').isEmpty())
            return;
        const qsizetype print = arguments.indexOf(QStringLiteral("/p"));
        if (print < 0) {
            handler.Win_FileOpen(arguments.join(u' '));
            return;
        }
        handler.Win_FileOpen(arguments.mid(print + 1).join(u' '));
        handler.printActiveDocument();
        handler.endProgram();
    });
}
