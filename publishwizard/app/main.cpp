// The publishing wizard `sendwright`: the main program starts it with the folder of a freshly
// generated web survey ("-fiwnup" and the folder) and waits until it ends. It reports success and
// failure to the user itself and hands nothing back.
#include "publishwizard/CommonRoutines.h"
#include "publishwizard/ScriptedUi.h"
#include "publishwizard/SendwrightForm.h"
#include "publishwizard/SendwrightRules.h"

#include "host/Prompter.h"
#include "host/gui/QtPrompter.h"
#include "host/gui/ToolPictures.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("sendwright"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication app(argc, argv);
    // One name and the suite's icon on every window and box of the program.
    QApplication::setApplicationDisplayName(CommonRoutines::kProgramName);
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    // Tests stand in for the user with a script of answers and clicks.
    std::unique_ptr<ScriptedUi> script;
    QtPrompter boxes;
    const QString scriptPath = qEnvironmentVariable("QUORVEX_UI_SCRIPT");
    if (!scriptPath.isEmpty()) {
        script = std::make_unique<ScriptedUi>(scriptPath);
        setPrompter(script.get());
    } else {
        setPrompter(&boxes);
    }

    SendwrightForm form;
    if (script)
        script->drive(&form);
    QObject::connect(&form, &QDialog::finished, &app, &QCoreApplication::quit);
    int status = 0;
    if (form.Form_Load(SendwrightRules::CommandLineText(QCoreApplication::arguments().mid(1))))
        status = app.exec();
    setPrompter(nullptr);
    return status;
}
