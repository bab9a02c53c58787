// Test main: every test process gets a fresh temporary root for all folders the program writes
// and a QApplication on the offscreen platform. Each test starts as in a process of its own (the
// root empty, the in-memory settings, the error channel's run, the quote character and the status
// text fresh),
// and a test that leaves the environment or an installed service changed fails the program, so
// the tests pass the same way whether they run case by case, whole, filtered or shuffled.
// Built with QUORVEX_TEST_CORE_ONLY (testsupportcore) it makes a QCoreApplication and links no
// Qt Gui or Widgets, for the tests of libraries that must run without them.
#include "host/AppEnvironment.h"
#include "host/ClassRegistry.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/PrintSurface.h"
#include "host/Prompter.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <gmock/gmock.h>
#include <unistd.h>

#ifdef QUORVEX_TEST_CORE_ONLY
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
using TestApplication = QApplication;
#endif

extern char** environ;

namespace {

using Environment = QMap<QByteArray, QByteArray>;

Environment environment()
{
    Environment env;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const qsizetype eq = entry.indexOf('=');
        // QtWebEngine sets this one for its GPU code the first time a web view starts, once per
        // process: no test sets it, and taking it away would not undo anything.
        if (eq > 0 && entry.left(eq) != "force_s3tc_enable")
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env;
}

template <typename T> T* installed(T* (*install)(T*))
{
    T* current = install(nullptr);
    install(current);
    return current;
}

// Starts every test afresh and checks after it that it put back what it changed.
class ProcessStateCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mEnvironment = environment();
        mClasses = ClassRegistry::instance().identifiers();
        TestEnv::emptyRoot();
        App_ResetRun();
        Debug_ResetRun();
        TestEnv::saveRegisteredState();
    }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        TestEnv::restoreRegisteredState();
        QStringList left;
        const Environment now = environment();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (mEnvironment.value(it.key(), QByteArray("\x01")) != it.value())
                left << QLatin1String("environment variable ") + QString::fromLocal8Bit(it.key());
        for (auto it = mEnvironment.cbegin(); it != mEnvironment.cend(); ++it) {
            if (!now.contains(it.key()))
                left << QLatin1String("environment variable ") + QString::fromLocal8Bit(it.key()) + " removed";
            qputenv(it.key().constData(), it.value());
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!mEnvironment.contains(it.key()))
                qunsetenv(it.key().constData());
        if (installed(&setPrompter)) {
            left << QStringLiteral("prompter");
            setPrompter(nullptr);
        }
        if (installed(&setAppEnv)) {
            left << QStringLiteral("application environment (appEnv)");
            setAppEnv(nullptr);
        }
        if (installed(&setAppUi)) {
            left << QStringLiteral("main-window services (installed AppUi)");
            setAppUi(nullptr);
        }
#ifndef QUORVEX_TEST_CORE_ONLY
        if (QGuiApplication::overrideCursor()) {
            left << QStringLiteral("wait cursor (override cursor)");
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
#endif
        if (ClassRegistry::instance().identifiers() != mClasses)
            left << QStringLiteral("registered classes");
        if (left.isEmpty())
            return;
        mFailed = true;
        ADD_FAILURE() << test.test_suite_name() << '.' << test.name()
                      << " left process state changed for the tests after it: " << left.join(", ").toStdString();
    }

    bool failed() const
    {
        return mFailed;
    }

private:
    Environment mEnvironment;
    QStringList mClasses;
    bool mFailed = false;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root(QDir::tempPath() + QLatin1String("/quorvex-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QByteArray r = root.path().toLocal8Bit();
    qputenv("QUORVEX_ROOT", r);
    TestEnv::adoptRoot(root.path());
    qputenv("XDG_CONFIG_HOME", r + "/xdg-config");
    qputenv("XDG_DATA_HOME", r + "/xdg-data");
    qputenv("XDG_CACHE_HOME", r + "/xdg-cache");
    qputenv("XDG_RUNTIME_DIR", r + "/xdg-runtime");
    QDir().mkpath(root.path() + QLatin1String("/xdg-runtime"));
    QFile::setPermissions(
        root.path() + QLatin1String("/xdg-runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleMock(&argc, argv);
    TestApplication app(argc, argv);
#ifndef QUORVEX_TEST_CORE_ONLY
    // The response marks' font under the family name documents store, as the program registers
    // it at start-up (MarksFont_Register in main/richtext, which this folder does not link).
    if (QFontDatabase::addApplicationFont(HostPaths::installDataDir() + QLatin1String("/Fonts/QuorvexMarks.ttf")) >= 0)
        QFont::insertSubstitution(QStringLiteral("Wingdings"), QStringLiteral("Quorvex Marks"));
#endif
    auto* check = new ProcessStateCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check); // owned by the list
    const int result = RUN_ALL_TESTS();
    return result == 0 && check->failed() ? 1 : result;
}
