#include "handhelddialogs/HandheldInstall.h"

#include "designer/QuestionnaireDesigner.h"
#include "handheld/FieldtallyLink.h"
#include "handhelddialogs/RUVRdcPropertiesDialog.h"
#include "handhelddialogs/RUVScannerDialog.h"

HandheldEntries Handheld_Install(HandheldTransferServices services, std::function<QWidget*()> dialogOwner)
{
    auto rdcProperties = [dialogOwner](Questionnaire& questionnaire) {
        RUVRdcPropertiesDialog dialog(dialogOwner ? dialogOwner() : nullptr);
        dialog.Af_Open(questionnaire);
    };
    if (!services.rdcProperties)
        services.rdcProperties = rdcProperties;
    if (!services.pocketPcLink)
        services.pocketPcLink = [] { return FieldtallyLink::fromSettings(); };
    const auto transfer = std::make_shared<HandheldTransferCommands>(services);
    return HandheldEntries {
        .transferToHandheld = [transfer](Questionnaire& q) { transfer->QD_TransferToHandheld(q); },
        .transferToRDCHandheld = [transfer](Questionnaire& q) { transfer->QD_TransferToRDCHandheld(q); },
        .rdcProperties = rdcProperties,
        .scannerProperties =
            [dialogOwner](QuestionnaireDesigner& window, int tab) {
                if (!window.questionnaire())
                    return;
                RUVScannerDialog dialog(dialogOwner ? dialogOwner() : nullptr);
                dialog.Af_Open(*window.questionnaire(), tab);
            },
        .choosePlatform = &Handheld_ChoosePlatform,
        .handheldLink = [link = services.pocketPcLink]() -> std::shared_ptr<HandheldLink> { return link(); },
    };
}
