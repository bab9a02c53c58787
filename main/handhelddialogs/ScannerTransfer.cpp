/*
 * Joins the deployment to the dialogs and limit checks it needs, by handing ScannerDeployment a
 * set of callbacks and running the action on it.
 */
#include "handhelddialogs/ScannerTransfer.h"

#include "handheld/ACConfigParams.h"
#include "handheld/ScannerDeployment.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "handhelddialogs/ScannerLimits.h"
#include "host/Prompter.h"

void AC_TransferToScanner(
    Prompter& prompter, Questionnaire& questionnaire, const QString& action, const ScannerTransferServices& services)
{
    // The lambdas hold references to this function's arguments, which works because the deployment
    // is a local that ends with the call.
    ScannerDeployment deployment(
        ScannerDeploymentServices {
            .validate = [&](Questionnaire& q) { return AC_Validate(prompter, q, services.options); },
            .loadLimits = [&] { return AC_LoadConfigParams(prompter, services.options); },
            .settings =
                [&](Questionnaire& q, int tab) {
                    // A new dialog for each request, its owner asked for at that moment.
                    RUVScannerDialog dialog(prompter, services.dialogOwner ? services.dialogOwner() : nullptr);
                    dialog.Af_Open(q, tab);
                },
            .login = services.login,
            .sqlAsk = services.sqlAsk,
        },
        prompter);
    deployment.AC_TransferToScanner(questionnaire, action);
}
