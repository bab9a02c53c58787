// quorvexer: the main program. Everything from the component check to the command line is the
// main window's start-up (frmMain::MDIForm_Load); closing the window runs the exit sequence.
#include "host/PrintSurface.h"
#include "host/Prompter.h"
#include "host/gui/QtPrintSurface.h"
#include "host/gui/QtPrompter.h"
#include "mainwindow/frmMain.h"
#include "platform/CommonDialog.h"
#include "platform/PlatformUi.h"
#include "wizard/WizardRun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvexer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));

    QtPrompter prompter;
    setPrompter(&prompter);
    installPlatformUi();
    Wizard_InstallServices();
    // Text printing goes to the printer the print dialogs set up.
    QtPrintSurface printSurface(CmnDlg().printer());
    setDefaultPrintSurface(&printSurface);

    int rc = 0;
    {
        frmMain window;
        if (window.MDIForm_Load() == frmMain::LoadResult::Ended)
            rc = window.exitCode();
        else
            rc = app.exec();
    }
    setDefaultPrintSurface(nullptr);
    setPrompter(nullptr);
    return rc;
}
