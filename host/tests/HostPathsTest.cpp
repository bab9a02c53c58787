#include "host/HostPaths.h"

#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the system temp folder at a folder of the test and takes QUORVEX_ROOT away for the
// guard's lifetime, so tempDir() takes the path real installations use.
struct SystemTempFolder {
    explicit SystemTempFolder(const QString& dir) { env.unset("QUORVEX_ROOT").set("TMPDIR", dir); }
    TestEnv::ScopedEnv env;
};

bool isPrivateRealDir(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 0777) == 0700;
}

QString sharedName(const QString& tmp)
{
    return tmp + QLatin1String("/quorvexer-") + QString::number(::getuid());
}

} // namespace

TEST(HostPathsTest, TempDirIsCreatedPrivateUnderTheSystemTemp)
{
    const QString tmp = TestEnv::freshDir(QStringLiteral("systmp"));
    SystemTempFolder guard(tmp);
    const QString dir = HostPaths::userTempDir();
    EXPECT_EQ(dir, QDir::cleanPath(sharedName(tmp)));
    EXPECT_TRUE(isPrivateRealDir(dir));
    // This running copy works in a private folder of its own inside it.
    const QString own = HostPaths::tempDir();
    EXPECT_EQ(QFileInfo(own).absolutePath(), dir);
    EXPECT_TRUE(isPrivateRealDir(own));
}

// Someone who creates the well-known name first (here a link into a folder they can read) must
// not receive the program's temporary files.
TEST(HostPathsTest, TempDirDoesNotFollowALinkPlantedAtItsName)
{
    const QString tmp = TestEnv::freshDir(QStringLiteral("systmp"));
    const QString foreign = TestEnv::freshDir(QStringLiteral("foreign"));
    ASSERT_TRUE(QFile::link(foreign, sharedName(tmp)));
    ::chmod(QFile::encodeName(foreign).constData(), 0777);
    SystemTempFolder guard(tmp);

    const QString dir = HostPaths::userTempDir();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(isPrivateRealDir(dir)) << qPrintable(dir);
    EXPECT_FALSE(QFileInfo(dir).canonicalFilePath().startsWith(QFileInfo(foreign).canonicalFilePath()))
        << qPrintable(dir);
    EXPECT_TRUE(QDir(foreign).isEmpty());
    EXPECT_EQ(HostPaths::userTempDir(), dir); // the same folder for the rest of the run
    EXPECT_TRUE(HostPaths::tempDir().startsWith(dir + '/'));
}
