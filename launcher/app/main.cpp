// quorvex: the program a user starts. It shows the splash picture and hands over to quorvexer.
#include "LauncherServices.h"
#include "launcher/Launcher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Taken before QApplication removes the toolkit options it recognises.
    const QStringList arguments = Launcher::argumentsOf(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvex"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);

    const LauncherServices services(arguments);
    services.launcher().start();
    return app.exec();
}
