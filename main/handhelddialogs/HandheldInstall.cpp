#include "handhelddialogs/HandheldInstall.h"

#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "handhelddialogs/RUVScannerDialog.h"

void Handheld_Install(DesignerServices& services, std::function<QWidget*()> owner)
{
    services.scannerProperties = [owner](QuestionnaireDesigner& window, int tab) {
        if (!window.questionnaire())
            return;
        RUVScannerDialog dialog(owner ? owner() : nullptr);
        dialog.Af_Open(*window.questionnaire(), tab);
    };
}
