// A response store's failure is reported under the procedure that owns it and under no other
// store's name: a report under the wrong name sends whoever reads the diagnostics to the wrong
// store. Used by the tests over the file stores (StoreReportNamesTest.cpp) and over MariaDB
// (mariadb/StoreReportNamesMariaDbTest.cpp).
#pragma once

#include "host/Debug.h"
#include "testsupport/TestHelpers.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <span>

namespace StoreReportNames {

// One failure of a store and the procedure it must be reported under.
struct Case {
    const char* what;
    std::function<void()> fail;
    QString procedure;
};

// Makes each case fail and checks the diagnostics: they name the case's procedure, and none of
// `storeNames` ("JetDataConnection." ...) but the one the procedure starts with.
inline void expectEachReportedUnderItsName(std::span<const Case> cases, const QStringList& storeNames)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case a run of its own: the channel drops a fourth report of one number in a row.
        Debug_ResetRun();
        TestEnv::clearDiagnostics();
        c.fail();
        const QString told = TestEnv::diagnostics();
        EXPECT_TRUE(told.contains(c.procedure)) << told.toStdString();
        for (const QString& name : storeNames) {
            if (!c.procedure.startsWith(name)) {
                EXPECT_FALSE(told.contains(name)) << told.toStdString();
            }
        }
    }
}

} // namespace StoreReportNames
