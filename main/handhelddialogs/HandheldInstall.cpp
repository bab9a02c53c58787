/*
 * Builds the table of handheld entries that the rest of the program calls. It first fills the gaps
 * in the services with defaults, then gives the completed services to one shared
 * HandheldTransferCommands and wraps each dialog or command in a lambda. The lambdas hold the
 * prompter by reference and copy everything else, so they stay usable after the install returns
 * for as long as the prompter lives.
 */
#include "handhelddialogs/HandheldInstall.h"

#include "handheld/FieldtallyLink.h"
#include "handhelddialogs/RUVAdminDialog.h"
#include "handhelddialogs/RUVConfigurableParameters.h"
#include "handhelddialogs/RUVLoopingDialog.h"
#include "handhelddialogs/RUVRdcPropertiesDialog.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "handhelddialogs/ScannerTransfer.h"
#include "host/Prompter.h"

HandheldEntries Handheld_Install(Prompter& prompter, HandheldTransferServices services,
    std::function<QWidget*()> dialogOwner, std::function<QIcon(int)> questionPicture)
{
    // Asks for the owner window at each opening rather than at install time, so the dialog gets
    // whichever window is current then.
    auto rdcProperties = [&prompter, dialogOwner](Questionnaire& questionnaire) {
        RUVRdcPropertiesDialog dialog(prompter, dialogOwner ? dialogOwner() : nullptr);
        dialog.Af_Open(questionnaire);
    };
    // A service that is given replaces the dialog for the transfers alone; the rdcProperties entry
    // below opens the built-in dialog either way.
    if (!services.rdcProperties)
        services.rdcProperties = rdcProperties;
    // Must be set before the commands and the handheldLink entry copy it; that entry calls its
    // copy without testing it.
    if (!services.pocketPcLink)
        services.pocketPcLink = [&prompter] { return FieldtallyLink::fromSettings(prompter); };
    // Shared because both transfer entries hold it: it lives until the last of them is gone.
    const auto transfer = std::make_shared<HandheldTransferCommands>(prompter, services);
    return HandheldEntries {
        .transferToHandheld = [transfer](Questionnaire& q) { transfer->QD_TransferToHandheld(q); },
        .transferToRDCHandheld = [transfer](Questionnaire& q) { transfer->QD_TransferToRDCHandheld(q); },
        .rdcProperties = rdcProperties,
        .scannerProperties =
            [&prompter, dialogOwner](Questionnaire& questionnaire, int tab) {
                RUVScannerDialog dialog(prompter, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open(questionnaire, tab);
            },
        .transferToScanner
        = [&prompter,
              scanner = ScannerTransferServices { services.panelLogin, services.options, dialogOwner,
                  services.sqlAsk }](Questionnaire& questionnaire,
              const QString& action) { AC_TransferToScanner(prompter, questionnaire, action, scanner); },
        .choosePlatform = [&prompter](const QString& title) { return Handheld_ChoosePlatform(title, prompter); },
        .handheldLink = [link = services.pocketPcLink]() -> std::shared_ptr<HandheldLink> { return link(); },
        .questionLooping =
            [dialogOwner, questionPicture](Questionnaire& questionnaire) {
                RUVLoopingDialog dialog(questionPicture, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open(questionnaire);
            },
        .scannerParameters =
            [&prompter, dialogOwner, options = services.options] {
                RUVConfigurableParameters dialog(prompter, options, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open();
            },
        .scannerAdministration =
            [&prompter, dialogOwner, login = services.panelLogin, ask = services.sqlAsk] {
                RUVAdminDialog dialog(prompter, login, ask, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open();
            },
    };
}
