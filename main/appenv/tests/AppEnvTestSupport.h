// Helpers shared by the application-environment tests: the diagnostics file, a settings store
// over a file installed as the environment, and an installation folder of the test's own.
#pragma once

#include "ProgramDataGuard.h"
#include "appenv/ApplicationData.h"
#include "appenv/SettingsFileStore.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QString>

namespace AppEnvTest {

using TestEnv::diagnostics;

// Whether a diagnostics line was written for the procedure with the error number.
inline bool reported(const QString& procedure, int number)
{
    return diagnostics().contains(TestEnv::report(procedure, number));
}

// A settings store over `path` that tells the user through `prompts`, installed as the
// environment for the object's lifetime.
class StoreEnvironment : public AppEnvironment {
public:
    StoreEnvironment(Prompter& prompts, const QString& path)
        : mStore(prompts, path)
        , mPrevious(setAppEnv(this))
    {
    }
    ~StoreEnvironment() override { setAppEnv(mPrevious); }
    SettingsStore& settings() override { return mStore; }
    SettingsFileStore& store() { return mStore; }

private:
    SettingsFileStore mStore;
    AppEnvironment* mPrevious;
};

// Points the installation's data folder at a fresh folder of the test (QUORVEX_DATA_DIR) for the
// object's lifetime.
class InstallFolder {
public:
    explicit InstallFolder(const QString& name)
        : path(TestEnv::freshDir(name))
    {
        mEnv.set("QUORVEX_DATA_DIR", path);
    }
    const QString path;

private:
    TestEnv::ScopedEnv mEnv;
};

} // namespace AppEnvTest
