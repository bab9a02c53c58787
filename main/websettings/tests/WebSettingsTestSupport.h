// Helpers shared by the publishing-settings tests: a fixture that readies the branding and the
// application data, gives the test's own environment manager a file of the test's choice and
// puts back what it changed (the user's environment file, the prompter, the customer name and
// the enterprise settings file).
#pragma once

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "files/AppProperties.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "websettings/WebEnvironment.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace WebSettingsTest {

inline QString dataFile(const QString& name)
{
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name;
}

inline QByteArray dataBytes(const QString& name)
{
    return TestEnv::readBytes(dataFile(name));
}

// Whether a diagnostics line was written for the procedure with the error number.
inline bool reported(const QString& procedure, int number)
{
    return TestEnv::diagnostics().contains(TestEnv::report(procedure, number));
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter()));
        appData().Initialize(prompter());
        mCustomerName = appData().CustomerName;
        mCustomerCompany = appData().CustomerCompany;
        mEnterprise = appProperties().filePath();
        mPrompter = std::make_unique<ScriptedPrompter>();
        // The manager reads the user's file before a test changes it: the first reading copies
        // the shipped file when the user has none.
        mManager = std::make_shared<WebEnvironmentManager>();
        mManager->ReInit(*mPrompter);
        TestEnv::clearDiagnostics();
    }

    void TearDown() override
    {
        QFile::remove(environmentFile());
        mManager.reset();
        appData().CustomerName = mCustomerName;
        appData().CustomerCompany = mCustomerCompany;
        appProperties().Initialize(mEnterprise);
        mPrompter.reset();
    }

    static QString environmentFile() { return appData().UserDir + QLatin1String("environment.xml"); }

    // The manager reads `bytes` as the user's environment file.
    WebEnvironmentManager& managerWith(const QByteArray& bytes)
    {
        TestEnv::writeBytes(environmentFile(), bytes);
        mManager->ReInit(prompts());
        return *mManager;
    }
    WebEnvironmentManager& managerWithFixture(const QString& name) { return managerWith(dataBytes(name)); }

    ScriptedPrompter& prompts() { return *mPrompter; }
    // The test's own environment manager, read from the user's file at the start.
    WebEnvironmentManager& manager() { return *mManager; }

private:
    QString mCustomerName;
    QString mCustomerCompany;
    QString mEnterprise;
    std::unique_ptr<ScriptedPrompter> mPrompter;
    std::shared_ptr<WebEnvironmentManager> mManager;
};

} // namespace WebSettingsTest
