/*
 * Keeps one set of main window services, made on the first call, and shows the notice for
 * unavailable features.
 */
#include "mainwindow/MainWindowServices.h"

#include "host/AppEnvironment.h"
#include "host/Prompter.h"

MainWindowServices& mainWindowServices()
{
    static MainWindowServices services;
    return services;
}

void MainWindowServices_NotAvailable()
{
    Prompt_Message(
        QStringLiteral("This feature is not available yet."), appEnv().productNameLong(), PromptIcon::Information);
}
