/*
 * Keeps the process-wide links from lower layers to the running program: an installed environment
 * and an installed set of main-window functions, both plain pointers to objects owned elsewhere.
 * appEnv() and installedAppUi() look them up at each call and fall back to a default object, so
 * callers have no null to test. The App_ functions that report to the window call the matching
 * function when it is set and swallow what it throws, so a failing window does not stop the work
 * that reports to it.
 */
#include "host/AppEnvironment.h"

#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/SettingsStore.h"

#include <algorithm>

namespace {
AppEnvironment* gInstalled = nullptr;
// The installed main-window services (AppUiInstall); nullptr: none.
const AppUi* gInstalledUi = nullptr;
QString gQuoteChar;
QString gLastStatus;
} // namespace

AppEnvironment::AppEnvironment()
    : mDefaultSettings(new MemorySettingsStore)
{
}

AppEnvironment::~AppEnvironment()
{
    delete mDefaultSettings;
}

SettingsStore& AppEnvironment::settings()
{
    return *mDefaultSettings;
}

QString AppEnvironment::formattedVersion() const
{
    return QString::number(QUORVEX_VERSION_MAJOR) + QLatin1Char('.') + QString::number(QUORVEX_VERSION_MINOR)
        + QLatin1Char('.') + Rt::zeroPad(QUORVEX_VERSION_PATCH, 3);
}

QString AppEnvironment::reservedDir() const
{
    return HostPaths::userDataDir() + QLatin1String("/Reserved/");
}

QString AppEnvironment::reservedFile(const QString& name) const
{
    // Goes through the virtual reservedDir(), so an environment that overrides the folder moves
    // its files too; the override must keep the final slash.
    return reservedDir() + name;
}

QString AppEnvironment::productNameLong() const
{
    return QStringLiteral("Quorvexer");
}

QString AppEnvironment::productNameShort() const
{
    return QStringLiteral("Quorvex");
}

QString AppEnvironment::companyNameShort() const
{
    return QStringLiteral("Velmora");
}

QString AppEnvironment::fileExtension() const
{
    return QStringLiteral("que");
}

namespace {

AppEnvironment& defaultAppEnv()
{
    // Made at first use, so it is ready even for code that runs during static initialisation.
    static AppEnvironment defaults;
    return defaults;
}

} // namespace

AppEnvironment& appEnv()
{
    return gInstalled ? *gInstalled : defaultAppEnv();
}

AppEnvironment* setAppEnv(AppEnvironment* env)
{
    AppEnvironment* old = gInstalled;
    gInstalled = env;
    // Installing the same environment again keeps the generation; the pointer is changed first, so
    // the new generation already belongs to the new environment.
    if (old != env)
        SettingsStore::newGeneration();
    return old;
}

void App_ResetRun()
{
    // Empties the default environment's store even while another is installed, and leaves both
    // installed pointers alone.
    if (auto* store = dynamic_cast<MemorySettingsStore*>(&defaultAppEnv().settings()))
        store->setLines({});
    SettingsStore::newGeneration();
    gQuoteChar.clear();
    gLastStatus.clear();
}

const AppUi& installedAppUi()
{
    static const AppUi none;
    return gInstalledUi ? *gInstalledUi : none;
}

const AppUi* setAppUi(const AppUi* ui)
{
    const AppUi* old = gInstalledUi;
    gInstalledUi = ui;
    return old;
}

// Registers the address of its own member, so mUi must be declared, and thus built, before
// mPrevious, and the object cannot be copied.
AppUiInstall::AppUiInstall(AppUi ui)
    : mUi(std::move(ui))
    , mPrevious(setAppUi(&mUi))
{
}

AppUiInstall::~AppUiInstall()
{
    setAppUi(mPrevious);
}

const QString& QuoteChar()
{
    return gQuoteChar;
}

void setQuoteChar(const QString& q)
{
    gQuoteChar = q;
}

void App_ShowWaitCursor(const QString& status)
{
    try {
        if (installedAppUi().setWaitCursor)
            installedAppUi().setWaitCursor(true);
    } catch (...) {
    }
    // Outside the try block, so the text is still set when the cursor function throws.
    App_SetStatusText(status.isEmpty() ? QStringLiteral("Please wait...") : status);
}

void App_RestoreCursor()
{
    try {
        if (installedAppUi().setWaitCursor)
            installedAppUi().setWaitCursor(false);
    } catch (...) {
    }
    App_SetStatusText(QString());
}

void App_SetStatusText(const QString& text)
{
    try {
        if (text == gLastStatus)
            return;
        // Remembered before the call, so a text counts as set even with no window installed, and a
        // nested call with the same text returns at once.
        gLastStatus = text;
        if (installedAppUi().setStatusMessage)
            installedAppUi().setStatusMessage(text);
    } catch (...) {
    }
}

void App_ProgressOpen(const QString& title, const QString& message, bool allowCancel)
{
    try {
        if (installedAppUi().openProgress)
            installedAppUi().openProgress(title, message, allowCancel);
    } catch (...) {
    }
}

void App_ProgressSet(double fraction)
{
    try {
        // Gives 0 for -0.2 and 1 for 1.7. The test against 0 must come first, since std::min would
        // pass NaN through.
        if (installedAppUi().setProgress)
            installedAppUi().setProgress(fraction >= 0 ? std::min(fraction, 1.0) : 0.0); // NaN gives 0
    } catch (...) {
    }
}

void App_ProgressMessage(const QString& message)
{
    try {
        if (installedAppUi().setProgressMessage)
            installedAppUi().setProgressMessage(message);
    } catch (...) {
    }
}

bool App_ProgressCancelled()
{
    try {
        // The first test matters because calling an empty std::function throws.
        return installedAppUi().progressCancelled && installedAppUi().progressCancelled();
    } catch (...) {
        // A failing window counts as not cancelled, so the work goes on.
        return false;
    }
}

void App_ProgressHide()
{
    try {
        if (installedAppUi().hideProgress)
            installedAppUi().hideProgress();
    } catch (...) {
    }
}
