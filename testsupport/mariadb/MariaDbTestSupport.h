// The private MariaDB server of the test run (scripts/mariadb-server.sh, names in QUORVEX_MARIADB_*)
// seen through ODBC as the program sees a data source: the test writes its own odbcinst.ini and
// odbc.ini under the test root and points unixODBC at them (ODBCSYSINI, ODBCINI), makes a
// database of its own for the data source "Sales" and drops it afterwards. Without the server
// the test skips and says why.
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/SqlLogin.h"
#include "files/AppProperties.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace MariaDbTest {

inline QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The rows a query gives, each value as text and a NULL as "<null>".
inline QList<QStringList> rowsOf(DbConnection& db, const QString& sql, const QVariantList& values = {})
{
    QList<QStringList> rows;
    DbReader reader = db.read(sql, values);
    while (reader.next()) {
        QStringList row;
        for (int f = 0; f < reader.fieldCount(); ++f)
            row.append(reader.value(f).isNull() ? QStringLiteral("<null>") : reader.value(f).toString());
        rows.append(row);
    }
    return rows;
}

// A scripted login prompt for the stores: the stores made with its ask() count their calls in
// `calls` and get `answer` (none: Cancel). It must outlive those stores.
class ScriptedLogin {
public:
    explicit ScriptedLogin(std::optional<SqlLogin> answer)
        : answer(std::move(answer))
    {
    }
    ScriptedLogin(const ScriptedLogin&) = delete;
    ScriptedLogin& operator=(const ScriptedLogin&) = delete;
    SqlAsk ask()
    {
        return SqlAsk { .login =
                            [this]() {
                                ++calls;
                                return answer;
                            },
            .tablePicker = {} };
    }
    std::optional<SqlLogin> answer;
    int calls = 0;
};

class MariaDbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("QUORVEX_MARIADB_PORT").isEmpty() || env("QUORVEX_MARIADB_DRIVER").isEmpty())
            GTEST_SKIP() << "No MariaDB server for the tests: scripts/test.sh starts one through "
                            "scripts/mariadb-server.sh (packages mariadb-server and odbc-mariadb).";
        // One database name per test program: unixODBC keeps what it read of odbc.ini for the
        // life of the process, so the file must say the same for every test of the process. The
        // database is made before and dropped after each test.
        database = QStringLiteral("qx_%1").arg(QCoreApplication::applicationPid());
        const QString dir = TestEnv::freshDir(QStringLiteral("odbc"));
        TestEnv::writeBytes(dir + QLatin1String("/odbcinst.ini"),
            "[MariaDB Unicode]\nDescription=MariaDB Connector/ODBC\nDriver=" + qgetenv("QUORVEX_MARIADB_DRIVER")
                + "\n");
        QByteArray ini;
        for (const auto& [dsn, db] : { std::pair { QStringLiteral("QuorvexAdmin"), env("QUORVEX_MARIADB_DATABASE") },
                 std::pair { QStringLiteral("Sales"), database } })
            ini += "[" + dsn.toUtf8() + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort="
                + qgetenv("QUORVEX_MARIADB_PORT") + "\nDatabase=" + db.toUtf8() + "\n\n";
        TestEnv::writeBytes(dir + QLatin1String("/odbc.ini"), ini);
        mEnv.emplace();
        mEnv->set("ODBCSYSINI", dir);
        mEnv->set("ODBCINI", dir + QLatin1String("/odbc.ini"));
        mPreviousProperties = appProperties().filePath();
        appProperties().Initialize(TestEnv::freshDir(QStringLiteral("settings")) + QLatin1String("/enterprise.ini"));
        admin.openDataSource(QStringLiteral("QuorvexAdmin"), user(), password(), DbKind::MySql);
        admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + database);
        admin.execute(QLatin1String("CREATE DATABASE ") + database);
        mMadeDatabase = true;
    }
    void TearDown() override
    {
        if (mMadeDatabase) {
            try {
                if (!admin.isOpen())
                    admin.openDataSource(QStringLiteral("QuorvexAdmin"), user(), password(), DbKind::MySql);
                admin.execute(QLatin1String("DROP DATABASE ") + database);
            } catch (const AppError& error) {
                ADD_FAILURE() << "The test database could not be dropped: " << error.text().toStdString();
            }
        }
        admin.close();
        if (mEnv)
            appProperties().Initialize(mPreviousProperties);
        mEnv.reset();
    }

    static QString user() { return env("QUORVEX_MARIADB_USER"); }
    static QString password() { return env("QUORVEX_MARIADB_PASSWORD"); }
    // The descriptor of the test's data source with the right login.
    static QString descriptor() { return QLatin1String("Sales|") + user() + u'|' + password(); }

    // The survey table manager as the scanner panel administration makes it.
    void makeManagerTable(const QString& name = QStringLiteral("SURVEY_TABLE_MANAGER"))
    {
        admin.execute(QLatin1String("CREATE TABLE ") + database + u'.' + name
            + QLatin1String(" (survey_name VARCHAR(255), num_fields INT, next_sequence INT, VLMVLMAppVer "
                            "VARCHAR(255), VLMVLMAdminEmlAdr VARCHAR(255), project_id VARCHAR(255), status "
                            "VARCHAR(255), is_scanner INT, owner VARCHAR(255))"));
    }

    QString database;
    DbConnection admin; // on the run's own database, for looking at what the store did

private:
    std::optional<TestEnv::ScopedEnv> mEnv;
    QString mPreviousProperties;
    bool mMadeDatabase = false;
};

} // namespace MariaDbTest
