// quorvexer: the main program.
#include "AppEnvironment.h"
#include "Debug.h"
#include "MainWindow.h"
#include "PlatformUi.h"
#include "QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvexer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));

    setQuoteChar(QStringLiteral("\""));
    QtPrompter prompter;
    setPrompter(&prompter);
    installPlatformUi();
    Debug_Trace(QStringLiteral("App_Init"));
    Debug_Trace(QLatin1String("Version: ") + appEnv().formattedVersion());

    MainWindow window;
    window.show();
    const int rc = app.exec();
    Debug_Trace(QStringLiteral("Program_Exit"));
    setPrompter(nullptr);
    return rc;
}
