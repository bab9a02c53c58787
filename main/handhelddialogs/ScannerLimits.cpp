#include "handhelddialogs/ScannerLimits.h"

#include "handheld/ACConfigParams.h"
#include "handheld/ScannerValidation.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "platform/TextPrompter.h"

#include <QFileInfo>

std::unique_ptr<ACConfigParams> AC_LoadConfigParams(const std::function<void(int tab)>& options)
{
    return guarded(QStringLiteral("frmQstWri_Ex.AC_LoadConfigParams"), std::unique_ptr<ACConfigParams>(), [&] {
        const QString path = AppCon_GetStr(QStringLiteral("AC Configurable Parameters File"), QString());
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            Prompt_Message(QStringLiteral("Configurable Parameters File Not Found"), appEnv().productNameLong(),
                PromptIcon::Warning);
            if (options)
                options(7);
            return std::unique_ptr<ACConfigParams>();
        }
        auto params = std::make_unique<ACConfigParams>();
        if (!params->XmlLoad(path, prompter())) {
            Prompt_Message(QStringLiteral("Invalid Configurable Parameters File"), appEnv().productNameLong(),
                PromptIcon::Critical);
            return std::unique_ptr<ACConfigParams>();
        }
        return params;
    });
}

bool AC_Validate(Questionnaire& questionnaire, const std::function<void(int tab)>& options)
{
    const std::unique_ptr<ACConfigParams> limits = AC_LoadConfigParams(options);
    if (!limits)
        return false;
    return guarded(QStringLiteral("frmQstWri_Ex.AC_Validate"), false, [&] {
        const QString problems = ScannerValidationText(questionnaire, *limits);
        if (problems.isEmpty())
            return true;
        TextPrompter().Af_Open(problems, QStringLiteral("Survey Contains Errors"), 3000);
        return false;
    });
}
