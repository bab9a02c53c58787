// quorvexer: the main program. The application and its style, then the program's services from
// its composition root (QuorvexerServices), then the main window, whose start-up
// (frmMain::MDIForm_Load) runs everything from the component check to the command line; closing
// the window runs the exit sequence.
#include "QuorvexerServices.h"
#include "host/ProcessMemory.h"
#include "host/gui/QtPrompter.h"
#include "host/gui/ToolPictures.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebEngineModule.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    // The browser engine's flags are read once, when it first starts: they are set before
    // anything else. The check of the engine is this program started again with its argument.
    BrowserEngine::prepareProcess();
    if (BrowserEngine::isCheckRun(argc, argv)) {
        WebEngineModule browserModule;
        return BrowserEngine::runCheck(browserModule, argc, argv);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvexer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    // The style Qt picks, with the toolbars' extension pictures made when first shown (each
    // toolbar would otherwise read the style's picture files as it is made).
    QApplication::setStyle(ToolBarPicturesStyle_Create());

    // Survey pages, exports and documents are built in large buffers one after another: freed
    // ones stay in the process for the next instead of being faulted in afresh.
    ProcessMemory_KeepLargeBlocks();

    // Every question to the user is asked in the platform's dialogs.
    QtPrompter prompter;
    QuorvexerServices services(prompter);
    // The windows that show web pages make a browser only once a check has found that the
    // engine starts (a failing engine would end the whole program); meanwhile they show their
    // pages without it. The check itself starts once the main window has been painted.
    BrowserEngineCheck& browserCheck = services.browserCheck();
    browserCheck.expectCheck();
    int rc = 0;
    {
        const std::unique_ptr<frmMain> main = services.makeMainWindow();
        frmMain& window = *main;
        // The check of the browser engine runs a second copy of the program that starts the
        // engine: started after the main window's first paint, it does not slow the window down.
        // The home page's browser comes once the check has passed; it draws like every other
        // widget of the window (WebBrowser.h), so the window needs nothing from OpenGL before
        // its first paint and keeps its native window when the browser arrives.
        window.afterFirstPaint([&browserCheck] { browserCheck.startCheck(QCoreApplication::applicationFilePath()); });
        if (window.MDIForm_Load() == frmMain::LoadResult::Ended)
            rc = window.exitCode();
        else
            rc = app.exec();
    }
    return rc;
}
