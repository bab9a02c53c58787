// quorvexer: the main program. Everything from the component check to the command line is the
// main window's start-up (frmMain::MDIForm_Load); closing the window runs the exit sequence.
#include "PlatformUi.h"
#include "Prompter.h"
#include "QtPrompter.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvexer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));

    QtPrompter prompter;
    setPrompter(&prompter);
    installPlatformUi();

    int rc = 0;
    {
        frmMain window;
        if (window.MDIForm_Load() == frmMain::LoadResult::Ended)
            rc = window.exitCode();
        else
            rc = app.exec();
    }
    setPrompter(nullptr);
    return rc;
}
