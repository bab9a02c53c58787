/*
 * Walks the driver manager's enumeration and judges what it finds by the driver description alone;
 * no data source is connected to. ODBC_DataSources does the walk, and the filtered list and the
 * lookup by name both call it anew, so nothing is kept between calls. It lets an error out, while
 * those two callers wrap it in guarded and answer with an empty result.
 */
#include "appenv/DataSources.h"

#include "appenv/OdbcLibrary.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "textlib/Ser_Series.h"

namespace {

// Frees the ODBC environment however the enumeration ends.
class OdbcEnvironment {
public:
    OdbcEnvironment()
        : mOdbc(odbc())
    {
        // A null handle is the sign of failure: ODBC_DataSources tests it and the destructor then
        // frees nothing.
        if (mOdbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mHandle) != SQL_SUCCESS) {
            mHandle = SQL_NULL_HENV;
            return;
        }
        // The version must be declared before the first SQLDataSources call, which the driver
        // manager otherwise rejects as out of sequence.
        mOdbc.SQLSetEnvAttr(mHandle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~OdbcEnvironment()
    {
        if (mHandle != SQL_NULL_HENV)
            mOdbc.SQLFreeHandle(SQL_HANDLE_ENV, mHandle);
    }
    // A copy would free the same handle a second time.
    OdbcEnvironment(const OdbcEnvironment&) = delete;
    OdbcEnvironment& operator=(const OdbcEnvironment&) = delete;

    const OdbcFunctions& functions() const { return mOdbc; }
    SQLHENV handle() const { return mHandle; }

private:
    const OdbcFunctions& mOdbc;
    SQLHENV mHandle = SQL_NULL_HENV;
};

} // namespace

QString DefaultSupportedDrivers()
{
    return QStringLiteral("MySQL|SQL Server|IBM DB2 ODBC DRIVER|MariaDB Unicode");
}

QList<QPair<QString, QString>> ODBC_DataSources()
{
    QList<QPair<QString, QString>> result;
    OdbcEnvironment env;
    if (env.handle() == SQL_NULL_HENV)
        return result;
    constexpr SQLSMALLINT kBuffer = 1024;
    SQLCHAR name[kBuffer];
    SQLCHAR description[kBuffer];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    // In a fresh environment the first SQL_FETCH_NEXT starts at the first source, so no
    // SQL_FETCH_FIRST is needed.
    while (env.functions().SQLDataSources(
               env.handle(), SQL_FETCH_NEXT, name, kBuffer, &nameLength, description, kBuffer, &descriptionLength)
        == SQL_SUCCESS) {
        result.append({ QString::fromLocal8Bit(reinterpret_cast<const char*>(name)),
            QString::fromLocal8Bit(reinterpret_cast<const char*>(description)) });
    }
    return result;
}

CoreCollection GetValidDSNEntries()
{
    return guarded(QStringLiteral("GetValidDSNEntries"), CoreCollection(), [] {
        const QString supported = AppCon_GetStr(QStringLiteral("SupportedDrivers"), DefaultSupportedDrivers());
        CoreCollection entries;
        for (const auto& [name, driver] : ODBC_DataSources()) {
            // A description holding "|" skips the list test, since "|" separates the entries
            // there: "MySQL|SQL Server" is no single driver.
            const bool listed = driver.contains(QLatin1String("Oracle")) || driver.contains(QLatin1String("Sybase"))
                || (!driver.isEmpty() && !driver.contains(u'|') && Ser_Find(supported, driver) > 0);
            if (listed)
                entries.Add(name, name + QLatin1String(" - ") + driver);
        }
        entries.Sort();
        return entries;
    });
}

QString DatabaseKindOfDriver(const QString& description)
{
    // clang-format off
    static const QList<QPair<QLatin1String, QLatin1String>> words = {
        { QLatin1String("Oracle"),     QLatin1String("Oracle") },
        { QLatin1String("SQL Server"), QLatin1String("SQL Server") },
        { QLatin1String("MySQL"),      QLatin1String("MySQL") },
        { QLatin1String("MariaDB"),    QLatin1String("MySQL") },
        { QLatin1String("DB2"),        QLatin1String("DB2") },
        { QLatin1String("Sybase"),     QLatin1String("Sybase") },
    };
    // clang-format on
    for (const auto& [word, kind] : words) {
        // "IBM DB2 ODBC DRIVER" passes the first four words and stops at "DB2".
        if (description.contains(word))
            return kind;
    }
    return QString();
}

QString GetDatabaseForDSN(const QString& DSN)
{
    return guarded(QStringLiteral("GetDatabaseForDSN"), QString(), [&] {
        for (const auto& [name, driver] : ODBC_DataSources()) {
            // The first source of that name decides, even when its driver is of no known kind.
            if (name.compare(DSN, Qt::CaseInsensitive) == 0)
                return DatabaseKindOfDriver(driver);
        }
        return QString();
    });
}
