// quorvex: the program a user starts. It shows the splash picture and hands over to quorvexer.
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

    Launcher launcher(QCoreApplication::applicationDirPath(), arguments);
    QObject::connect(
        &launcher, &Launcher::finished, &app, [](bool started) { QCoreApplication::exit(started ? 0 : 1); });
    launcher.start();
    return app.exec();
}
