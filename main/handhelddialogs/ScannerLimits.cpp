/*
 * Finds the file of limits, loads it and checks a questionnaire against it, each step resting on
 * the one before. AC_Validate gets its limits from AC_LoadConfigParams, which takes the path from
 * AC_ConfigParamsFile; a null or empty result ends the work early. Loading and checking each run
 * inside guarded with a fallback that means failure, null or false. The path found is kept in the
 * application's settings, which later calls read first.
 */
#include "handhelddialogs/ScannerLimits.h"

#include "appenv/ApplicationData.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ScannerValidation.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"

#include <QFileInfo>

namespace {

const QString kSetting = QStringLiteral("AC Configurable Parameters File");
// The file the installation ships in its settings folder with the default limits.
const QString kDefaultFile = QStringLiteral("ConfigurableParameters.xml");

} // namespace

QString AC_ConfigParamsFile()
{
    const QString named = AppCon_GetStr(kSetting, QString());
    if (!named.isEmpty())
        return named;
    // The installation may not be written: the user's own copy is the one read and saved.
    const QString own = appData().UserFile(kDefaultFile);
    if (!QFileInfo(own).isFile())
        return QString();
    AppCon_SetVal(kSetting, own);
    return own;
}

std::unique_ptr<ACConfigParams> AC_LoadConfigParams(Prompter& prompter, const std::function<void(int tab)>& options)
{
    return guarded(QStringLiteral("frmQstWri_Ex.AC_LoadConfigParams"), std::unique_ptr<ACConfigParams>(), [&] {
        const QString path = AC_ConfigParamsFile();
        // A path taken from the setting comes back without a look at the disk, so a file moved or
        // deleted since is caught here.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            prompter.message({ QStringLiteral("Configurable Parameters File Not Found"), appEnv().productNameLong(),
                PromptIcon::Warning });
            if (options)
                options(7);
            // The lambda's return type is deduced, so each return must have this same type; a bare
            // nullptr would not compile beside the others.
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
        // Empty text is the only sign of a pass; any text at all is shown and fails the check.
        if (problems.isEmpty())
            return true;
        prompter.editText(PromptText { QStringLiteral("Survey Contains Errors"), problems, 3000 });
        return false;
    });
}
