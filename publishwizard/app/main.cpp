// The publishing wizard `sendwright`: the main program starts it with the folder of a freshly
// generated web survey ("-fiwnup" and the folder) and waits until it ends. It reports success and
// failure to the user itself and hands nothing back.
#include "SendwrightServices.h"
#include "publishwizard/CommonRoutines.h"
#include "publishwizard/SendwrightForm.h"
#include "publishwizard/SendwrightRules.h"

#include "host/gui/ToolPictures.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("sendwright"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication app(argc, argv);
    // One name and the suite's icon on every window and box of the program.
    QApplication::setApplicationDisplayName(CommonRoutines::kProgramName);
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    const SendwrightServices services;
    SendwrightForm form(services.prompts());
    services.drive(&form);
    QObject::connect(&form, &QDialog::finished, &app, &QCoreApplication::quit);
    int status = 0;
    if (form.Form_Load(SendwrightRules::CommandLineText(QCoreApplication::arguments().mid(1))))
        status = app.exec();
    return status;
}
