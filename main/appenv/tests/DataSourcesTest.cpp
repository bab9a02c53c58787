// The ODBC data sources: which the program offers and which kind of database each reaches, read
// through unixODBC from a fixture odbcinst.ini (ODBCSYSINI, which also holds the machine's
// odbc.ini) and a user odbc.ini (ODBCINI).
#include "appenv/DataSources.h"
#include "AppEnvTestSupport.h"
#include "ScopedLibraryName.h"
#include "appenv/ApplicationData.h"
#include "appenv/OdbcLibrary.h"
#include "host/AppCon.h"
#include "host/Runtime.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Points unixODBC at copies of the fixture files under the test root; restores both variables.
class OdbcFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString dir = TestEnv::freshDir("odbc");
        const QString fixtures = QStringLiteral(QUORVEX_TEST_DATA_DIR "/odbc/");
        for (const char* name : { "odbcinst.ini", "odbc.ini", "user-odbc.ini" })
            ASSERT_TRUE(QFile::copy(fixtures + name, dir + '/' + name));
        mEnv.set("ODBCSYSINI", dir).set("ODBCINI", dir + "/user-odbc.ini");
        appData().Initialize(prompter());
    }

private:
    TestEnv::ScopedEnv mEnv;
};

} // namespace

TEST_F(OdbcFixture, EveryDataSourceIsEnumerated)
{
    EXPECT_EQ(ODBC_DataSources().size(), 7);
}

TEST_F(OdbcFixture, UsableDataSourcesAreListedSorted)
{
    const CoreCollection entries = GetValidDSNEntries();
    QStringList items, keys;
    for (int i = 1; i <= entries.Count(); ++i) {
        items << entries.Item(i).toString();
        keys << entries.key(i);
    }
    // "SQL Server Native Client 11.0" and "Text Files" are not whole names of the setting.
    EXPECT_EQ(items, QStringList({ "alpha stock", "Both Kinds", "Legacy", "Mid Survey", "Zeta Sales" }));
    EXPECT_EQ(keys.at(0), "alpha stock - Oracle in OraClient11g_home1");
    EXPECT_EQ(keys.at(3), "Mid Survey - MariaDB Unicode");
    EXPECT_EQ(keys.at(4), "Zeta Sales - SQL Server");
    EXPECT_EQ(AppCon_GetStr("SupportedDrivers", ""), DefaultSupportedDrivers());
}

TEST_F(OdbcFixture, TheSettingNamesTheDriversOffered)
{
    AppCon_SetVal("SupportedDrivers", "Text Files");
    const CoreCollection entries = GetValidDSNEntries();
    QStringList items;
    for (int i = 1; i <= entries.Count(); ++i)
        items << entries.Item(i).toString();
    EXPECT_EQ(items, QStringList({ "alpha stock", "Both Kinds", "Legacy", "Plain Text" }));
}

TEST_F(OdbcFixture, DatabaseKindOfADataSource)
{
    // clang-format off
    const QList<QPair<QString, QString>> cases = {
        { "zeta sales",  "SQL Server" }, // the name's case does not matter
        { "ALPHA STOCK", "Oracle" },
        { "Both Kinds",  "Oracle" },     // Oracle is tested before DB2
        { "Mid Survey",  "MySQL" },      // MariaDB counts as MySQL
        { "Legacy",      "Sybase" },
        { "Native",      "SQL Server" },
        { "Plain Text",  "" },
        { "Nowhere",     "" },
    };
    // clang-format on
    for (const auto& [dsn, kind] : cases)
        EXPECT_EQ(GetDatabaseForDSN(dsn), kind) << dsn.toStdString();
}

// The driver manager's library is loaded on the first listing: where it cannot be, the listing
// fails naming the library, the offered sources are empty with the failure reported, and the
// next listing after it is back finds every source.
TEST_F(OdbcFixture, AMissingDriverManagerIsReportedByItsLibrarysName)
{
    {
        const AppEnvTest::ScopedLibraryName missing(odbcLibrary(), QStringLiteral("quorvex-missing-odbc"));
        QString text;
        try {
            ODBC_DataSources();
        } catch (const AppError& e) {
            text = e.text();
        }
        EXPECT_TRUE(text.contains(QLatin1String("libquorvex-missing-odbc.so.2"))) << text.toStdString();
        EXPECT_EQ(GetValidDSNEntries().Count(), 0);
        EXPECT_TRUE(AppEnvTest::reported(QStringLiteral("GetValidDSNEntries"), Rt::ErrCannotCreateObject));
        EXPECT_EQ(GetDatabaseForDSN(QStringLiteral("Zeta Sales")), QString());
    }
    EXPECT_EQ(ODBC_DataSources().size(), 7);
}
