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

TEST(HostPathsTest, MakesPrivateFoldersWithTheMissingFoldersOnTheWay)
{
    const QString root = TestEnv::freshDir(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkpath(root + QLatin1String("/open")));
    ::chmod(QFile::encodeName(root + QLatin1String("/open")).constData(), 0755);
    ASSERT_TRUE(QDir().mkpath(root + QLatin1String("/made")));
    QFile file(root + QLatin1String("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(root + QLatin1String("/made"), root + QLatin1String("/link")));
    ::chmod(QFile::encodeName(root).constData(), 0751);
    const struct {
        const char* path; // under the test's folder
        bool made;
        const char* missingFirst; // the highest folder that was missing, made 0700 too
    } cases[] = {
        { "/made", true, nullptr }, // there already
        { "/open", true, nullptr }, // there, with room for others: closed
        { "/made/one", true, nullptr }, // its parent there
        { "/a/b/c/d", true, "/a" }, // several missing on the way
        { "/open/x/../y/z", true, "/open/y" }, // a path to clean first
        { "/file/sub", false, nullptr }, // a file in the way
        { "/file", false, nullptr }, // a file at its name
        { "/link", false, nullptr }, // a link at its name
    };
    for (const auto& c : cases) {
        const QString path = root + QLatin1String(c.path);
        EXPECT_EQ(HostPaths::makePrivateFolder(path), c.made) << c.path;
        if (!c.made)
            continue;
        EXPECT_TRUE(isPrivateRealDir(QDir::cleanPath(path))) << c.path;
        if (c.missingFirst) {
            EXPECT_TRUE(isPrivateRealDir(root + QLatin1String(c.missingFirst))) << c.path;
        }
    }
    // A folder above that was there is left as it was.
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(root).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0751u);
}

namespace {

// What the program writes beside a file of the installation goes to the same place in the
// user's data folder; other paths stay. A link into the installation counts as inside it.
TEST(HostPathsTest, AFileOfTheInstallationIsWrittenInTheUsersDataFolder)
{
    const QString install = TestEnv::freshDir(QStringLiteral("install"));
    QDir().mkpath(install + QStringLiteral("/Reserved"));
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", install);
    const QString data = HostPaths::userDataDir();
    const QString elsewhere = TestEnv::freshDir(QStringLiteral("documents"));
    const QString link = elsewhere + QStringLiteral("/shipped");
    ASSERT_TRUE(QFile::link(install + QStringLiteral("/Reserved"), link));
    const struct {
        QString path;
        QString user; // "" : not inside the installation, given back as it is
    } cases[] = {
        { install + QStringLiteral("/Reserved/autopres.wzf"), data + QStringLiteral("/Reserved/autopres.wzf") },
        { install + QStringLiteral("/Reserved/new/answers.wzf"), data + QStringLiteral("/Reserved/new/answers.wzf") },
        { install + QStringLiteral("/./Reserved/../Reserved/x.wzf"), data + QStringLiteral("/Reserved/x.wzf") },
        { install, data },
        { link + QStringLiteral("/invite.wzf"), data + QStringLiteral("/Reserved/invite.wzf") },
        { install + QStringLiteral("-other/Reserved/x.wzf"), QString() },
        { elsewhere + QStringLiteral("/survey.wzf"), QString() },
        { data + QStringLiteral("/Reserved/autopres.wzf"), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(HostPaths::insideInstallation(c.path), !c.user.isEmpty());
        EXPECT_EQ(HostPaths::userPathFor(c.path), c.user.isEmpty() ? c.path : c.user);
    }
}

} // namespace
