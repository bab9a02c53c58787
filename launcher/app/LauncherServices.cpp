/*
 * Makes the Launcher and ties its finished signal to the exit of the application object, which
 * must therefore exist before the constructor runs.
 */
#include "LauncherServices.h"

#include "launcher/Launcher.h"

#include <QCoreApplication>

LauncherServices::LauncherServices(const QStringList& arguments)
    : mLauncher(std::make_unique<Launcher>(QCoreApplication::applicationDirPath(), arguments))
{
    QObject::connect(
        mLauncher.get(), &Launcher::finished, qApp, [](bool started) { QCoreApplication::exit(started ? 0 : 1); });
}

// Defined here, where Launcher is a complete type, because the unique_ptr needs that to delete it.
LauncherServices::~LauncherServices() = default;
