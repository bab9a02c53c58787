// quorvexer: the main program.
#include "AppCon.h"
#include "AppEnvironment.h"
#include "AppError.h"
#include "App_CommandLine.h"
#include "App_Init.h"
#include "App_Spelling.h"
#include "ApplicationBranding.h"
#include "ApplicationData.h"
#include "Debug.h"
#include "InstallationFacts.h"
#include "MainWindow.h"
#include "PlatformUi.h"
#include "Prompter.h"
#include "QtPrompter.h"

#include <QApplication>

#include <cstdlib>

namespace {

// What the command-bar set-up and the menu state read of the installation, answered by the
// application data and the branding.
class ApplicationFacts final : public InstallationFacts {
public:
    QString formattedVersion() const override { return appData().FormattedVersion(); }
    QString getRegistryValue(const QString& name) const override { return appData().GetRegistryValue(name, QString()); }
    bool setRegistryValue(const QString& name, const QString& value, bool useLocalUser) override
    {
        return appData().SetRegistryValue(name, value, useLocalUser, QString()) == QLatin1String("True");
    }
    QString productNameBase() const override { return appBranding().ProductNameBase; }
    bool isVelmora() const override { return appBranding().IsVelmora(); }
    bool isDOZedorid() const override { return appData().IsDOZedorid; }
    bool isFieldtallyInstalled() const override { return appData().IsFieldtallyInstalled(); }
    QString userFile(const QString& name) const override { return appData().UserFile(name); }
};

// The command line's requests until the main window opens documents itself.
class NoDocuments final : public CommandLineHandler {
public:
    void Win_FileOpen(const QString&) override { Debug_NotImplemented(); }
    void printActiveDocument() override { throw AppError(91, QStringLiteral("There is no document to print.")); }
    void endProgram() override { std::exit(0); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvexer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));

    QtPrompter prompter;
    setPrompter(&prompter);
    installPlatformUi();

    if (!App_CheckComponents())
        return 1;
    if (!appBranding().LoadBrandingXML()) {
        Prompt_Message(QLatin1String("The application is missing one or more files.\r\n")
                + QLatin1String("You may need to repair or reinstall the installation."),
            QStringLiteral("Missing File"), PromptIcon::Critical);
        return 1;
    }
    QGuiApplication::setApplicationDisplayName(appBranding().ProductNameLong);
    try {
        appData().Initialize();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("Main___s.frm.MDIForm_Load"));
        Debug_ErrorDialog(e.number(), e.text(), QStringLiteral("starting the program."));
        return 1;
    }
    App_Init();
    ApplicationFacts facts;
    InstallationFacts::install(&facts);

    int rc = 0;
    {
        MainWindow window;
        window.show();
        SetSpellCheck();
        NoDocuments documents;
        ParseCommandLine(documents);
        rc = app.exec();
    }

    AppCon_Save(true);
    appData().EmptyTempDir();
    Debug_Trace(QStringLiteral("Program_Exit"));
    InstallationFacts::install(nullptr);
    setAppEnv(nullptr);
    setPrompter(nullptr);
    return rc;
}
