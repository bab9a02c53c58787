#include "handhelddialogs/HandheldInstall.h"

#include "handheld/FieldtallyLink.h"
#include "handhelddialogs/RUVAdminDialog.h"
#include "handhelddialogs/RUVConfigurableParameters.h"
#include "handhelddialogs/RUVLoopingDialog.h"
#include "handhelddialogs/RUVRdcPropertiesDialog.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "handhelddialogs/ScannerTransfer.h"
#include "host/Prompter.h"

HandheldEntries Handheld_Install(
    HandheldTransferServices services, std::function<QWidget*()> dialogOwner, std::function<QIcon(int)> questionPicture)
{
    auto rdcProperties = [dialogOwner](Questionnaire& questionnaire) {
        RUVRdcPropertiesDialog dialog(dialogOwner ? dialogOwner() : nullptr);
        dialog.Af_Open(questionnaire);
    };
    if (!services.rdcProperties)
        services.rdcProperties = rdcProperties;
    if (!services.pocketPcLink)
        services.pocketPcLink = [] { return FieldtallyLink::fromSettings(prompter()); };
    const auto transfer = std::make_shared<HandheldTransferCommands>(services);
    return HandheldEntries {
        .transferToHandheld = [transfer](Questionnaire& q) { transfer->QD_TransferToHandheld(q); },
        .transferToRDCHandheld = [transfer](Questionnaire& q) { transfer->QD_TransferToRDCHandheld(q); },
        .rdcProperties = rdcProperties,
        .scannerProperties =
            [dialogOwner](Questionnaire& questionnaire, int tab) {
                RUVScannerDialog dialog(dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open(questionnaire, tab);
            },
        .transferToScanner = [scanner = ScannerTransferServices { services.panelLogin, services.options, dialogOwner }](
                                 Questionnaire& questionnaire,
                                 const QString& action) { AC_TransferToScanner(questionnaire, action, scanner); },
        .choosePlatform = [](const QString& title) { return Handheld_ChoosePlatform(title, prompter()); },
        .handheldLink = [link = services.pocketPcLink]() -> std::shared_ptr<HandheldLink> { return link(); },
        .questionLooping =
            [dialogOwner, questionPicture](Questionnaire& questionnaire) {
                RUVLoopingDialog dialog(questionPicture, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open(questionnaire);
            },
        .scannerParameters =
            [dialogOwner, options = services.options] {
                RUVConfigurableParameters dialog(options, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open();
            },
        .scannerAdministration =
            [dialogOwner, login = services.panelLogin] {
                RUVAdminDialog dialog(login, dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open();
            },
    };
}
