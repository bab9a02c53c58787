#include "appenv/App_Init.h"

#include "appenv/ApplicationData.h"
#include "files/AppProperties.h"
#include "files/Shell_Execute.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "host/xml/XmlDocument.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The designer's default font and the settings generation it was read at (0: not read yet, so
// empty before start-up).
QString gDefaultFontName;
uint64_t gDefaultFontGeneration = 0;

void readDefaultFontName()
{
    gDefaultFontName = AppCon_GetStr(QStringLiteral("QD.Default Font"), QStringLiteral("Arial"));
    gDefaultFontGeneration = SettingsStore::generation();
}

const QString kMissingTitle = QStringLiteral("Missing Component Detected");
// The maker's page about the components the program needs.
const QString kRequiredComponentsPage = QStringLiteral("https://www.velmora.example/support/components.htm");

bool missingComponent(Prompter& prompts, const QString& text)
{
    prompts.message({ text, kMissingTitle, PromptIcon::Information });
    Shell_OpenURL(prompts, kRequiredComponentsPage);
    return false;
}

// Runs one step of App_Init; a failure is reported and the next step runs.
template <typename F> void step(F&& f)
{
    guarded(QStringLiteral("App____x.bas.App_Init"), std::forward<F>(f));
}

} // namespace

bool App_CheckComponents(Prompter& prompts)
{
    const QString scriptRuntime = QStringLiteral("This Product requires the Microsoft Script Runtime");
    bool works = false;
    try {
        works = QDir(QDir::rootPath()).exists();
    } catch (...) {
    }
    if (!works)
        return missingComponent(prompts, scriptRuntime);

    works = false;
    try {
        const QRegularExpression re(QStringLiteral("^a+b$"), QRegularExpression::CaseInsensitiveOption);
        works = re.isValid() && re.match(QStringLiteral("AAb")).hasMatch();
    } catch (...) {
    }
    if (!works)
        return missingComponent(prompts, scriptRuntime);

    works = false;
    try {
        XmlDocument doc;
        works = doc.loadBytes(QByteArrayLiteral("<?xml version=\"1.0\"?><a b=\"c\"/>"));
    } catch (...) {
    }
    if (!works)
        return missingComponent(
            prompts, QStringLiteral("This Product requires the Microsoft XML Parser 3.0 Service Pack 2"));
    return true;
}

void App_Init()
{
    step([] { setQuoteChar(QStringLiteral("\"")); });
    // The program's random source (QRandomGenerator::global) is seeded by the system: no step.
    step([] { appProperties().Initialize(appData().UserFile(QStringLiteral("enterprise.ini"))); });
    step([] { AppCon_Init(); });
    step([] { readDefaultFontName(); });
    step([] { Debug_Trace(QStringLiteral("App_Init")); });
    step([] { Debug_Trace(QLatin1String("Version: ") + appData().FormattedVersion()); });
}

bool App_InDevelopmentMode()
{
    return false;
}

const QString& DefaultFontName()
{
    // Kept for the run; settings replaced as a whole since (another run in this process) are read
    // again.
    if (gDefaultFontGeneration != 0 && gDefaultFontGeneration != SettingsStore::generation())
        guarded(QStringLiteral("DefaultFontName"), [] { readDefaultFontName(); });
    return gDefaultFontName;
}

void setDefaultFontName(const QString& name)
{
    gDefaultFontName = name;
    gDefaultFontGeneration = SettingsStore::generation();
}
