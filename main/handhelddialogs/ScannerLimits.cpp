#include "handhelddialogs/ScannerLimits.h"

#include "handheld/ACConfigParams.h"
#include "handheld/ScannerValidation.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"

#include <QFileInfo>

std::unique_ptr<ACConfigParams> AC_LoadConfigParams(Prompter& prompter, const std::function<void(int tab)>& options)
{
    return guarded(QStringLiteral("frmQstWri_Ex.AC_LoadConfigParams"), std::unique_ptr<ACConfigParams>(), [&] {
        const QString path = AppCon_GetStr(QStringLiteral("AC Configurable Parameters File"), QString());
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            prompter.message({ QStringLiteral("Configurable Parameters File Not Found"), appEnv().productNameLong(),
                PromptIcon::Warning });
            if (options)
                options(7);
            return std::unique_ptr<ACConfigParams>();
        }
        auto params = std::make_unique<ACConfigParams>();
        if (!params->XmlLoad(path, prompter)) {
            prompter.message({ QStringLiteral("Invalid Configurable Parameters File"), appEnv().productNameLong(),
                PromptIcon::Critical });
            return std::unique_ptr<ACConfigParams>();
        }
        return params;
    });
}

bool AC_Validate(Prompter& prompter, Questionnaire& questionnaire, const std::function<void(int tab)>& options)
{
    const std::unique_ptr<ACConfigParams> limits = AC_LoadConfigParams(prompter, options);
    if (!limits)
        return false;
    return guarded(QStringLiteral("frmQstWri_Ex.AC_Validate"), false, [&] {
        const QString problems = ScannerValidationText(questionnaire, *limits);
        if (problems.isEmpty())
            return true;
        prompter.editText(PromptText { QStringLiteral("Survey Contains Errors"), problems, 3000 });
        return false;
    });
}
