// Self-registration of component libraries into the class registry, and the errors handed back
// when a file is missing, no library, or has no entry point.
#include "files/Shell_ComRegistration.h"
#include "host/AppError.h"
#include "host/ClassRegistry.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The class that the test component registers. The registry ignores case when it looks up a name,
// as the differently spelt create call below relies on.
const QString kClassId = QStringLiteral("QuorvexTest.Component");

// Built beside the tests (<build>/lib) by the registry folder's CMake.
QString testComponent()
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QLatin1String("/../lib/libquorvex_test_component.so"));
}

// A real library without the entry points.
QString libraryWithoutEntryPoints()
{
    // dladdr tells which file holds a given address. That of qVersion leads to the Qt library
    // already loaded by this program, so it exists on any machine that runs the test.
    Dl_info info {};
    dladdr(reinterpret_cast<void*>(&qVersion), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

TEST(ShellComRegistrationTest, ComponentRegistersAndUnregistersItsClasses)
{
    // Checked first, since a component that was not built would otherwise look like a failed
    // registration.
    ASSERT_TRUE(QFileInfo::exists(testComponent())) << "build the target quorvex_test_component";
    // Both results start with values that success must overwrite with 0 and an empty text.
    int32_t number = 99;
    QString text = QStringLiteral("stale");
    // Blanks around the path are ignored.
    EXPECT_TRUE(RegisterComEx(QLatin1String("  ") + testComponent() + QLatin1String(" "), number, text));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(ClassRegistry::instance().create(QStringLiteral("quorvextest.COMPONENT"))->objectName(), kClassId);

    EXPECT_TRUE(UnregisterComEx(testComponent(), number, text));
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(kClassId));
    // The exception is caught by hand so that its number can be checked, and reaching the line
    // after create counts as a failure.
    try {
        ClassRegistry::instance().create(kClassId);
        ADD_FAILURE() << "an unregistered class must not be created";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 429);
    }

    // An entry point that fails hands back its own result.
    {
        // The variable is set for this block only and makes the component's entry point fail. Its
        // result, 5, arrives unchanged in number, and the class stays unregistered.
        TestEnv::ScopedEnv fail("QUORVEX_TEST_COMPONENT_FAIL", "1");
        EXPECT_FALSE(RegisterComEx(testComponent(), number, text));
    }
    EXPECT_EQ(number, 5);
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(kClassId));
}

TEST(ShellComRegistrationTest, FailuresSayWhy)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("components"));
    const QString notALibrary = dir + QLatin1String("/not a library.so");
    TestEnv::writeBytes(notALibrary, "just text");
    struct Case {
        const char* what;
        QString path;
        int32_t number;
        QString text; // empty: any non-empty text
    };
    // The numbers tell the stages apart: -1 if there is no such file, which includes a folder, 126
    // if the file cannot be loaded, 127 if it loads but lacks the entry point. The text for -1
    // names the path without its outer blanks.
    const Case cases[] = {
        { "missing file", QStringLiteral("  ") + dir + QLatin1String("/pCom.dll "), -1,
            QLatin1String("The file specified '") + dir + QLatin1String("/pCom.dll' could not be found") },
        { "folder", dir, -1, QLatin1String("The file specified '") + dir + QLatin1String("' could not be found") },
        { "no library", notALibrary, 126, QString() },
        { "no entry point", libraryWithoutEntryPoints(), 127, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Registering and unregistering share one signature and must fail alike.
        for (auto call : { &RegisterComEx, &UnregisterComEx }) {
            // Declared afresh for each call, so that no result of the previous one can satisfy the
            // checks.
            int32_t number = 0;
            QString text;
            EXPECT_FALSE(call(c.path, number, text));
            EXPECT_EQ(number, c.number);
            if (c.text.isEmpty()) {
                EXPECT_FALSE(text.isEmpty());
            } else {
                EXPECT_EQ(text, c.text);
            }
        }
    }
}

} // namespace
