// The application data: its folders under a test root and on a temporary home, the per-user
// copies of shipped files, the lookup of program files, free temporary names, emptying the
// temporary folder, registry values, the tag line, and the settings kept from one run to the next.
#include "appenv/ApplicationData.h"
#include "AppEnvTestSupport.h"
#include "appenv/FileCopy.h"
#include "appenv/SettingsFileStore.h"
#include "files/AppProperties.h"
#include "files/Base64File.h"
#include "files/File_ReadWrite.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/CopyTempFolder.h"
#include "host/CoreRandom.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/Lst_Files.h"
#include "textlib/StrList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace AppEnvTest;

namespace {

// The folder fields; TempDir only up to this copy's own folder in the user's temporary folder
// ("run-<pid>-<random>/"), whose name differs from run to run.
QMap<QString, QString> foldersOf(const ApplicationData& d)
{
    QString temp = d.TempDir;
    const QString copy = CopyTempFolder::kPrefix + QString::number(getpid()) + '-';
    const qsizetype at = temp.lastIndexOf('/' + copy);
    if (at >= 0 && temp.endsWith('/') && temp.size() == at + 1 + copy.size() + 6 + 1)
        temp = temp.left(at + 1) + "<copy>/";
    return {
        { "BackupDir", d.BackupDir },
        { "ReservedDir", d.ReservedDir },
        { "AutoDropdownDir", d.AutoDropdownDir },
        { "DictionaryDir", d.DictionaryDir },
        { "SamplesDir", d.SamplesDir },
        { "SettingsDir", d.SettingsDir },
        { "StylesDir", d.StylesDir },
        { "TemplatesDir", d.TemplatesDir },
        { "TempDir", temp },
        { "LibrariesDir", d.LibrariesDir },
        { "LanguagesDir", d.LanguagesDir },
        { "UserDir", d.UserDir },
    };
}

QMap<QString, QString> expectedFolders(const QString& data, const QString& config, const QString& temp)
{
    return {
        { "BackupDir", data + "/Backup/" },
        { "ReservedDir", data + "/Reserved/" },
        { "AutoDropdownDir", data + "/Auto Dropdown/" },
        { "DictionaryDir", data + "/Dictionaries/" },
        { "SamplesDir", data + "/Samples/" },
        { "SettingsDir", data + "/Settings/" },
        { "StylesDir", data + "/Styles/" },
        { "TemplatesDir", data + "/Templates/" },
        { "TempDir", temp + "/<copy>/" },
        { "LibrariesDir", data + "/Libraries/" },
        { "LanguagesDir", data + "/Settings/Languages/" },
        { "UserDir", config + "/" },
    };
}

void write(const QString& path, const QByteArray& bytes)
{
    TestEnv::writeBytes(path, bytes);
}

void setAge(const QString& path, int days)
{
    const time_t t = time(nullptr) - time_t(days) * 24 * 3600;
    const utimbuf times { t, t };
    utime(QFile::encodeName(path).constData(), &times);
}

} // namespace

TEST(ApplicationData, FoldersUnderTheTestRoot)
{
    const QString root = TestEnv::root();
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    EXPECT_EQ(foldersOf(data), expectedFolders(root + "/data", root + "/config", root + "/tmp"));
    for (const QString& dir : foldersOf(data).values() + QStringList { data.TempDir })
        EXPECT_TRUE(QFileInfo(dir).isDir() || dir.endsWith("<copy>/")) << dir.toStdString();
    EXPECT_EQ(QFileInfo(data.TempDir).permissions() & 0x0077, 0); // nobody else's

    // The lower layers now see this object and its store over the user's QUORVEXA.INI.
    EXPECT_EQ(&appEnv(), &data);
    EXPECT_EQ(data.Inifile(), root + "/config/QUORVEXA.INI");
    EXPECT_EQ(dynamic_cast<SettingsFileStore&>(appEnv().settings()).path(), data.Inifile());
    EXPECT_EQ(appEnv().reservedFile("TUNEUP.VLM"), data.ReservedDir + "TUNEUP.VLM");
}

TEST(ApplicationData, FoldersOnATemporaryHome)
{
    const QString home = TestEnv::freshDir("home");
    QDir().mkpath(home + "/tmp");
    TestEnv::ScopedEnv env;
    env.unset("QUORVEX_ROOT")
        .set("XDG_CONFIG_HOME", home + "/.config")
        .set("XDG_DATA_HOME", home + "/.local/share")
        .set("TMPDIR", home + "/tmp");
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    EXPECT_EQ(foldersOf(data),
        expectedFolders(home + "/.local/share/quorvex", home + "/.config/quorvex",
            home + "/tmp/quorvexer-" + QString::number(getuid())));
    EXPECT_TRUE(QFileInfo(data.UserDir).isDir());
}

TEST(ApplicationData, SettingsFolderThatCannotBeMadeStopsInitialize)
{
    write(TestEnv::root() + "/config", "a file where the settings folder belongs");
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    try {
        data.Initialize(quiet);
        FAIL() << "Initialize went on without a settings folder";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    EXPECT_NE(&appEnv(), &data);
    EXPECT_TRUE(data.UserDir.isEmpty());
}

TEST(ApplicationData, TemporaryFolderThatIsALinkIsNotUsed)
{
    const QString root = TestEnv::root();
    const QString elsewhere = TestEnv::freshDir("elsewhere");
    write(elsewhere + "/precious.txt", "keep");
    TestEnv::removeTree(root + "/tmp");
    ASSERT_TRUE(QFile::link(elsewhere, root + "/tmp"));
    TestEnv::ScopedEnv env("TMPDIR", QFile::encodeName(TestEnv::freshDir("systemp")));

    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    EXPECT_TRUE(data.TempDir.startsWith(TestEnv::root() + "/work/systemp/quorvexer-")) << data.TempDir.toStdString();
    EXPECT_FALSE(QFileInfo(data.TempDir.chopped(1)).isSymLink());
    write(data.TempDir + "mine.tmp", "x");
    data.EmptyTempDir();
    EXPECT_FALSE(QFile::exists(data.TempDir + "mine.tmp"));
    EXPECT_EQ(TestEnv::readBytes(elsewhere + "/precious.txt"), "keep");
}

TEST(ApplicationData, UserFileCopiesTheShippedFileOnFirstUseOnly)
{
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    write(install + "/Settings/user.xml", "shipped");
    write(install + "/Settings/Environment.XML", "environments");
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);

    const QString user = data.UserFile("user.xml");
    EXPECT_EQ(user, data.UserDir + "user.xml");
    EXPECT_EQ(TestEnv::readBytes(user), "shipped");

    write(user, "changed by the user");
    write(install + "/Settings/user.xml", "a newer shipped file");
    EXPECT_EQ(data.UserFile("user.xml"), user);
    EXPECT_EQ(TestEnv::readBytes(user), "changed by the user");

    // The shipped file is found whatever the case of its name.
    EXPECT_EQ(TestEnv::readBytes(data.UserFile("environment.xml")), "environments");

    // Nothing shipped: the path, and nothing made.
    EXPECT_EQ(data.UserFile("ChartFormat.cht"), data.UserDir + "ChartFormat.cht");
    EXPECT_FALSE(QFile::exists(data.UserDir + "ChartFormat.cht"));
}

TEST(ApplicationData, ProgramFilesComeFromTheUserThenTheInstallation)
{
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    write(install + "/Reserved/only shipped.htm", "i");
    write(install + "/Reserved/both.htm", "i");
    write(install + "/Reserved/Help/Index.HTM", "i");
    write(install + "/Styles/default.css", "i");
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    write(data.ReservedDir + "both.htm", "u");
    write(data.ReservedDir + "MIXED.txt", "u");
    const QString in = install + "/";

    const struct {
        QString path;
        QString expected;
    } cases[] = {
        { data.ReservedFile("only shipped.htm"), in + "Reserved/only shipped.htm" },
        { data.ReservedFile("both.htm"), data.ReservedDir + "both.htm" },
        { data.ReservedFile("mixed.TXT"), data.ReservedDir + "MIXED.txt" },
        { data.ReservedFile("help\\index.htm"), in + "Reserved/Help/Index.HTM" },
        { data.ReservedFile("new.txt"), data.ReservedDir + "new.txt" },
        { data.DefaultStyleSheet(), in + "Styles/default.css" },
        { data.DefaultDictionaryFile(), data.DictionaryDir + "English (U.S.).DCT" },
        { data.Language("English (U.S.).xml"), data.LanguagesDir + "English (U.S.).xml" },
        { data.TempFile("x.htm"), data.TempDir + "x.htm" },
        { data.DefaultStyleEditor(), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, c.expected);

    for (const QString& name : { QStringLiteral("../x"), QStringLiteral("a\\..\\..\\x") }) {
        try {
            data.ReservedFile(name);
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 52);
        }
    }
}

TEST(ApplicationData, RandomFileNeverNamesAnExistingEntry)
{
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    data.seedRandom(7);
    CoreRandom same(7);
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names.append(same.RandomText(8) + ".htm");
    write(data.TempDir + names[0], "a file");
    QDir().mkpath(data.TempDir + names[1]);
    ASSERT_TRUE(QFile::link(data.TempDir + "nowhere", data.TempDir + names[2])); // a dangling link

    const QStringList before = QDir(data.TempDir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    EXPECT_EQ(data.RandomFile("htm"), data.TempDir + names[3]);
    EXPECT_EQ(QDir(data.TempDir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
    EXPECT_EQ(data.RandomFile("../x"), "");
}

TEST(ApplicationData, EmptyingTheTemporaryFolderTouchesNothingOutsideIt)
{
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    const QString outside = TestEnv::freshDir("outside");
    write(outside + "/file.txt", "keep");
    write(outside + "/sub/deep.txt", "keep");
    const QString t = data.TempDir;
    write(t + "page.htm", "x");
    write(t + ".hidden", "x");
    QFile::link(outside + "/file.txt", t + "link to file");
    QFile::link(outside, t + "link to folder");
    write(t + "recent/a.htm", "x");
    write(t + "old/a.htm", "x");
    QFile::link(outside, t + "old/link to folder");
    QDir().mkpath(t + "old/inner");
    setAge(t + "old", 11);
    write(t + "nine days/a.htm", "x");
    setAge(t + "nine days", 9);

    data.EmptyTempDir();
    EXPECT_EQ(QDir(t).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { CopyTempFolder::kLockName, "nine days", "recent" }));
    EXPECT_TRUE(QFile::exists(t + "recent/a.htm"));
    EXPECT_EQ(TestEnv::readBytes(outside + "/file.txt"), "keep");
    EXPECT_EQ(TestEnv::readBytes(outside + "/sub/deep.txt"), "keep");

    // A folder without the program's mark is never emptied.
    QFile::remove(HostPaths::userTempDir() + "/" + ApplicationData::kTempMarker);
    write(t + "page.htm", "x");
    data.EmptyTempDir();
    EXPECT_TRUE(QFile::exists(t + "page.htm"));
    ApplicationData never;
    never.EmptyTempDir(); // not initialised: no folder at all
    EXPECT_EQ(never.UserFile("user.xml"), ""); // never a name relative to wherever the program runs
}

TEST(ApplicationData, TemporaryFolderSwappedForALinkIsNotEmptied)
{
    // Another folder that carries the mark, reached through a link put in the place of the
    // copy's own folder or of the user's temporary folder.
    for (const bool wholeFolder : { false, true }) {
        SCOPED_TRACE(wholeFolder ? "the user's temporary folder" : "the copy's folder");
        ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
        ApplicationData data(std::make_shared<CopyTempFolder>(HostPaths::userTempDir()));
        data.Initialize(quiet);
        const QString outside = TestEnv::freshDir("marked elsewhere");
        write(outside + "/" + ApplicationData::kTempMarker, "x");
        write(outside + "/file.txt", "keep");
        write(outside + "/old/deep.txt", "keep");
        setAge(outside + "/old", 11);
        write(outside + "/run-1-gone/file.txt", "keep"); // looks like the folder of a copy that ended
        write(outside + "/run-1-gone/.lock", "");
        QString t = data.TempDir;
        t.chop(1);
        if (wholeFolder)
            t = HostPaths::userTempDir();
        ASSERT_TRUE(TestEnv::removeTree(t));
        ASSERT_TRUE(QFile::link(outside, t));

        data.EmptyTempDir();
        EXPECT_EQ(TestEnv::readBytes(outside + "/file.txt"), "keep");
        EXPECT_EQ(TestEnv::readBytes(outside + "/old/deep.txt"), "keep");
        EXPECT_EQ(TestEnv::readBytes(outside + "/run-1-gone/file.txt"), "keep");
        QFile::remove(t);
    }
}

TEST(ApplicationData, MarkOfTheTemporaryFolderIsNeverWrittenThroughALink)
{
    const QString outside = TestEnv::freshDir("outside") + "/made through the link";
    const QString temp = HostPaths::userTempDir() + "/";
    ASSERT_TRUE(QFile::link(outside, temp + ApplicationData::kTempMarker)); // dangling

    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    ASSERT_TRUE(data.TempDir.startsWith(temp));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo(temp + ApplicationData::kTempMarker).isSymLink());
    write(data.TempDir + "page.htm", "x");
    data.EmptyTempDir(); // the folder carries a real mark again
    EXPECT_FALSE(QFile::exists(data.TempDir + "page.htm"));
}

TEST(ApplicationData, RegistryValuesComeFromTheMachineThenTheUser)
{
    ScriptedPrompter prompts;
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    write(install + "/registry.reg",
        "[Software\\Velmora\\Quorvex\\6]\n\"UserName\"=\"\"\n\"CompanyName\"=\"Machine "
        "Co\"\n\"Variant\"=\"DOZedorid\"\n"
        "[Software\\Velmora\\Quorvex\\6\\Sub]\n\"Fieldtally\"=\"Installed\"\n");
    {
        ApplicationData first;
        first.Initialize(prompts);
        EXPECT_EQ(first.SetRegistryValue("UserName", "Ann", true, ""), "True");
        EXPECT_EQ(first.SetRegistryValue("CompanyName", "User Co", true, ""), "True");
        EXPECT_EQ(first.SetRegistryValue("Fieldtally", "Installed", true, ""), "True");
        EXPECT_EQ(first.SetRegistryValue("Fieldtally", "no", true, "Sub"), "True");
        EXPECT_EQ(first.SetRegistryValue("UserName", "Machine", false, ""), "False");
        EXPECT_TRUE(reported("SetRegistryValue", 70));
    }
    ApplicationData data;
    data.Initialize(prompts);
    EXPECT_EQ(data.CustomerName, "Ann"); // the machine's is empty
    EXPECT_EQ(data.CustomerCompany, "Machine Co"); // the machine's wins
    EXPECT_TRUE(data.IsDOZedorid);
    EXPECT_FALSE(data.IsDOZedoridRDC);
    EXPECT_EQ(data.GetRegistryValue("Fieldtally", "Sub"), "Installed");
    EXPECT_TRUE(data.IsFieldtallyInstalled());
    EXPECT_EQ(data.GetRegistryValue("Missing", ""), "");
}

// On Linux the handheld product is set up either by the installation's registry value or by
// naming the Pocket PC's device folder (Tools, Options, Fieldtally).
TEST(ApplicationData, HandheldCountsAsInstalledByTheRegistryOrADeviceFolder)
{
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    ASSERT_FALSE(AppCon_IsPresent("Pocket PC Device Folder"));
    EXPECT_FALSE(data.IsFieldtallyInstalled());
    EXPECT_FALSE(AppCon_IsPresent("Pocket PC Device Folder")) << "asking adds no key";
    const struct {
        const char* registry;
        const char* folder;
        bool installed;
    } cases[] = {
        { "", "", false },
        { "", "   ", false },
        { "", "/media/ppc", true },
        { "Installed", "", true },
        { "installed", "", false }, // the value is matched exactly
        { "No", "/mnt/pocket pc/", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.registry) + " | " + c.folder);
        ASSERT_EQ(data.SetRegistryValue("Fieldtally", c.registry, true, ""), "True");
        AppCon_SetVal("Pocket PC Device Folder", c.folder);
        EXPECT_EQ(data.IsFieldtallyInstalled(), c.installed);
    }
    EXPECT_EQ(ApplicationData::FieldtallyMissingReason(),
        "Fieldtally, the handheld software, is not set up on this computer. To use a Pocket PC, choose its device "
        "folder in Tools, Options, Fieldtally.");
}

TEST(ApplicationData, TagLineVariantsCoverTheirRanges)
{
    const QString link = "https://x.example/e?a";
    const struct {
        int r;
        const char* linkText;
    } cases[] = {
        { 0, "online surveys" },
        { 182, "customer satisfaction surveys" },
        { 183, "customer satisfaction surveys" },
        { 362, "employee satisfaction survey" },
        { 844, "market research companies" },
        { 1000, "market research companies" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_TRUE(ApplicationData::TagLineVariant(c.r, link, false)
                        .endsWith(QString("<a href=\"%1\" target=\"_blank\">%2</a></span>").arg(link, c.linkText)));
    }
    EXPECT_EQ(ApplicationData::TagLineVariant(0, link, true), "Powered by Quorvex: Conduct your own online surveys");
    EXPECT_EQ(ApplicationData::TagLineVariant(700, link, true), "Powered by Quorvex survey software");

    // An address typed by the user cannot leave the attribute.
    const QString html = ApplicationData::TagLineVariant(0, "a\"><script>", false);
    EXPECT_FALSE(html.contains("<script>"));

    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    const QString standard = data.GenerateTagLine(false, "");
    EXPECT_TRUE(standard.contains("href=\"https://www.velmora.example/fromsurv.htm\"")) << standard.toStdString();
    const QString affiliate = data.GenerateTagLine(true, "Ann@Example.com");
    EXPECT_TRUE(affiliate.contains("href=\"https://www.velmora.example/e?zmm@vcznkov.xln\""))
        << affiliate.toStdString();
}

TEST(ApplicationData, FieldtallyFolderIsFoundOrExplained)
{
    ScriptedPrompter prompts;
    ApplicationData data;
    data.Initialize(prompts);
    EXPECT_EQ(data.FieldtallyDir(prompts, false), "");
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(data.FieldtallyDir(prompts, true), "");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].title, "DuduviDuzir Error");
    EXPECT_TRUE(
        prompts.messages()[0].text.startsWith("Quorvex could not determine the location of your Palm software."));

    const QString palm = TestEnv::freshDir("palm");
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key("Software\\U.S. Robotics\\Pilot Desktop\\Core");
    key.Value("Path", palm);
    EXPECT_EQ(data.FieldtallyDir(prompts, true), "");
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[1].text.contains("Fieldtally software."));
    QDir().mkpath(palm + "/VLFT");
    EXPECT_EQ(data.FieldtallyDir(prompts, true), palm + "/VLFT/");
}

TEST(ApplicationData, DatabaseComponentsAreCheckedOnceThenTrusted)
{
    ScriptedPrompter prompts;
    ApplicationData data;
    data.Initialize(prompts);
    EXPECT_TRUE(data.IsMdacInstalled(prompts)); // Qt's SQLite driver is installed
    EXPECT_EQ(AppCon_GetStr("Verified MDAC", ""), "YES");
    EXPECT_EQ(AppCon_GetStr("Reported Missing MDAC", ""), "NO");

    AppCon_SetVal("Verified MDAC", "NO");
    AppCon_SetVal("Reported Missing MDAC", "yes");
    EXPECT_TRUE(data.IsMdacInstalled(prompts));
    EXPECT_EQ(AppCon_GetStr("Verified MDAC", ""), "NO");
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(ApplicationData, SettingsChangedInOneRunAreThereInTheNext)
{
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    {
        ApplicationData run;
        run.Initialize(quiet);
        AppCon_Init();
        EXPECT_EQ(AppCon_GetStr("QD.Default Font", "Arial"), "Arial");
        AppCon_SetVal("QD.Default Font", "Georgia");
        AppCon_Save(true);
    }
    // The first run's object is gone and no longer serves the lower layers.
    EXPECT_EQ(dynamic_cast<SettingsFileStore*>(&appEnv().settings()), nullptr);
    {
        ApplicationData run;
        run.Initialize(quiet);
        AppCon_Init();
        EXPECT_EQ(AppCon_GetStr("QD.Default Font", "Arial"), "Georgia");
    }
}

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(ApplicationData, TwoRunningCopiesKeepEachOthersTemporaryFiles)
{
    // Two copies of the program in one process: each has a temporary folder of its own, locked for
    // as long as it runs.
    const QString base = HostPaths::userTempDir();
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData first(std::make_shared<CopyTempFolder>(base));
    first.Initialize(quiet);
    ApplicationData second(std::make_shared<CopyTempFolder>(base));
    second.Initialize(quiet);
    ASSERT_NE(first.TempDir, second.TempDir);
    write(first.TempDir + "preview.htm", "first");
    write(second.TempDir + "preview.htm", "second");
    write(second.TempDir + "pages/page1.htm", "second");

    // Left behind by copies that ended: the folder of one that crashed (its lock is free again), a
    // file of an older version in the shared folder, and an 11 days old folder.
    QString crashed;
    {
        CopyTempFolder gone(base);
        crashed = gone.path();
        write(crashed + "/macro.txt", "x");
        write(crashed + "/old pages/a.htm", "x");
        setAge(crashed + "/old pages", 11);
    }
    QString stillUsed;
    {
        CopyTempFolder gone(base);
        stillUsed = gone.path();
        write(stillUsed + "/recent pages/a.htm", "x"); // a sub-folder keeps its 10 days
    }
    write(base + "/loose.htm", "x");
    write(base + "/loose old.htm", "x");
    setAge(base + "/loose old.htm", 11);
    write(base + "/old folder/a.htm", "x");
    setAge(base + "/old folder", 11);

    const QStringList before = entriesOf(base);
    first.EmptyTempDir();
    EXPECT_EQ(TestEnv::readBytes(second.TempDir + "preview.htm"), "second");
    EXPECT_EQ(TestEnv::readBytes(second.TempDir + "pages/page1.htm"), "second");
    EXPECT_FALSE(QFileInfo::exists(first.TempDir)); // nothing was left in it: it went
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_EQ(entriesOf(stillUsed), (QStringList { CopyTempFolder::kLockName, "recent pages" }));
    // Everything else stays: the second copy's folder, the folder of the copy that ended with a
    // young sub-folder, and the young file of an older version.
    QStringList expected = before;
    for (const QString& gone : { QFileInfo(first.TempDir.chopped(1)).fileName(), QFileInfo(crashed).fileName(),
             QStringLiteral("loose old.htm"), QStringLiteral("old folder") })
        EXPECT_EQ(expected.removeAll(gone), 1) << gone.toStdString();
    EXPECT_EQ(entriesOf(base), expected);

    // The second copy is still at work: its folder is still its own, and it empties it at its exit.
    write(second.TempDir + "later.htm", "second");
    second.EmptyTempDir();
    EXPECT_FALSE(QFileInfo::exists(second.TempDir + "later.htm"));
    EXPECT_TRUE(QFileInfo::exists(second.TempDir + "pages/page1.htm")); // a young sub-folder stays
}

TEST(ApplicationData, SettingsAndUserDataArePrivateToTheUser)
{
    const mode_t oldMask = umask(022);
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    write(install + "/Settings/enterprise.ini", "[Enterprise]\r\nUsername=\r\nPassword=\r\n");
    QFile::setPermissions(install + "/Settings/enterprise.ini",
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ReadUser
            | QFile::WriteUser);
    // A settings folder an older version made readable for every local user.
    QDir().mkpath(TestEnv::root() + "/config");
    chmod(QFile::encodeName(TestEnv::root() + "/config").constData(), 0755);
    const QString documents = TestEnv::freshDir("documents");
    chmod(QFile::encodeName(documents).constData(), 0755);

    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    AppCon_Init();
    AppCon_SetVal("Survey Folder", documents);
    AppCon_Save(true);
    const QString enterprise = data.UserFile("enterprise.ini");
    appProperties().Initialize(enterprise);
    EXPECT_TRUE(appProperties().SetValue("Enterprise", "Password", "secret"));
    AppEnvFiles::copyReplacing(data.Inifile(), data.UserDir + "QUORVEXA.IN1");
    File_Write(data.ReservedDir + "notes.txt", true, "a list the program keeps");
    File_Write(documents + "/export.txt", true, "a file the user saves for others");
    // The other writers of the program's own files: lists, appended lists, decoded files and
    // the diagnostics file.
    Lst_Write(data.ReservedDir + "list.txt", true, StrList { "a", "b" });
    Lst_Write(data.ReservedDir + "appended.txt", false, StrList { "a" });
    Base64DecodeToFile("YQ==", data.ReservedDir + "decoded.bin");
    Debug_Log(5, "a report for the diagnostics file", "SettingsAndUserDataArePrivateToTheUser");
    Lst_Write(documents + "/list.txt", true, StrList { "a" });
    appProperties().Initialize(QString());
    umask(oldMask);

    const QString config = TestEnv::root() + "/config";
    const QString userData = TestEnv::root() + "/data";
    const struct {
        QString path;
        int mode;
    } cases[] = {
        { config, 0700 },
        { userData, 0700 },
        { userData + "/Reserved", 0700 },
        { userData + "/Settings", 0700 },
        { HostPaths::userTempDir(), 0700 },
        { data.TempDir, 0700 },
        { data.TempDir + CopyTempFolder::kLockName, 0600 },
        { data.Inifile(), 0600 },
        { data.UserDir + "QUORVEXA.IN1", 0600 },
        { enterprise, 0600 },
        { data.ReservedDir + "notes.txt", 0600 },
        { data.ReservedDir + "list.txt", 0600 },
        { data.ReservedDir + "appended.txt", 0600 },
        { data.ReservedDir + "decoded.bin", 0600 },
        { appEnv().reservedFile("TUNEUP.VLM"), 0600 },
        // Outside the user's private folders the usual mode stays.
        { documents + "/export.txt", 0644 },
        { documents + "/list.txt", 0644 },
    };
    for (const auto& c : cases) {
        struct stat st { };
        ASSERT_EQ(lstat(QFile::encodeName(c.path).constData(), &st), 0) << c.path.toStdString();
        EXPECT_EQ(int(st.st_mode & 07777), c.mode) << c.path.toStdString();
    }
    EXPECT_TRUE(TestEnv::readBytes(enterprise).contains("Password=secret"));
}
