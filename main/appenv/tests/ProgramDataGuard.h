// For the tests of every folder that uses the program's application data: the appData() that a
// test initialises is the installed environment until the test ends; the next test starts
// without it. Included by each folder's test support, so the rule is registered once.
#pragma once

#include "appenv/ApplicationData.h"
#include "host/AppEnvironment.h"
#include "testsupport/TestEnvironment.h"

namespace AppEnvTest {

inline const bool kProgramDataUninstalled = TestEnv::restoredAfterEveryTest([] {
    return std::function<void()>([] {
        AppEnvironment* installed = setAppEnv(nullptr);
        if (installed != &appData())
            setAppEnv(installed);
    });
});

} // namespace AppEnvTest
