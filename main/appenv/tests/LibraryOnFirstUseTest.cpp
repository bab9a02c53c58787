// Libraries loaded on first use: the functions come typed from the library, a missing library or
// function fails the use with an error naming it (and naming the function), and a later use
// tries again, so that the library installed afterwards, or named back, is found.
#include "host/LibraryOnFirstUse.h"
#include "ScopedLibraryName.h"
#include "appenv/OdbcLibrary.h"
#include "host/AppError.h"
#include "host/Runtime.h"

#include <gtest/gtest.h>

namespace {

struct WithMissingFunction {
    decltype(&::SQLAllocHandle) SQLAllocHandle = nullptr;
    decltype(&::SQLFreeHandle) missing = nullptr;
};

void fillWithMissing(WithMissingFunction& f, LibraryResolver& from)
{
    from.take(f.SQLAllocHandle, "SQLAllocHandle");
    from.take(f.missing, "SQLQuorvexNoSuchFunction");
}

// The error of the call, or an empty text when it succeeded.
QString failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Rt::ErrCannotCreateObject);
        return e.text();
    }
    return QString();
}

} // namespace

TEST(LibraryOnFirstUse, AMissingLibraryIsNamedAndTriedAgainAtTheNextUse)
{
    const OdbcFunctions& loaded = odbc();
    ASSERT_NE(loaded.SQLAllocHandle, nullptr);
    {
        const AppEnvTest::ScopedLibraryName missing(odbcLibrary(), QStringLiteral("quorvex-missing-odbc"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString text = failureOf([] { odbc(); });
            EXPECT_TRUE(text.contains(QLatin1String("libquorvex-missing-odbc.so.2"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("unixODBC"))) << text.toStdString();
        }
        // What was taken before stays usable. (A null handle: an environment made here would
        // have unixODBC read and keep the machine's configuration for the rest of the run, and
        // the data-source tests point it at their own files.)
        EXPECT_EQ(loaded.SQLFreeHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE), SQL_INVALID_HANDLE);
    }
    EXPECT_EQ(odbc().SQLAllocHandle, loaded.SQLAllocHandle);
}

TEST(LibraryOnFirstUse, AMissingFunctionIsNamedWithItsLibrary)
{
    LibraryOnFirstUse<WithMissingFunction> library(
        QStringLiteral("odbc"), 2, QStringLiteral("ODBC driver manager"), fillWithMissing);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString text = failureOf([&] { library.functions(); });
        EXPECT_TRUE(text.contains(QLatin1String("SQLQuorvexNoSuchFunction"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("libodbc.so.2"))) << text.toStdString();
    }
}
