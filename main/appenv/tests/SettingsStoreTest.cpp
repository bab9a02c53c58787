// The settings store: the lookup rule, defaults added on first read, the integer reads with
// their range rules, the sorted write-back, and what becomes of a settings file that cannot be
// read, created or written.
#include "AppEnvTestSupport.h"
#include "appenv/SettingsFileStore.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace AppEnvTest;

namespace {

struct Case {
    const char* name;
    QStringList before;
    std::function<QVariant()> call;
    QVariant result;
    QStringList after;
    const char* reportedAs = nullptr; // procedure of the expected error report
    int errorNumber = 0;
};

QString settingsPath()
{
    return TestEnv::freshDir(QStringLiteral("settings")) + QLatin1String("/QUORVEXA.INI");
}

// The diagnostics switch is read once per run, and again for a store installed since: read it
// once the store under test is installed, before the lines under test are set, so that reading
// it adds no line to them.
void readDiagnosticsSwitch()
{
    Debug_Trace(QStringLiteral("settings test"));
}

} // namespace

TEST(SettingsStore, LookupDefaultsAndRangesFollowTheirRules)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    StoreEnvironment env(quiet, settingsPath());
    readDiagnosticsSwitch();
    const QStringList none;
    const Case cases[] = {
        { "missing text is added", { "A=1" }, [] { return AppCon_GetStr("X", ""); }, "", { "A=1", "X=" } },
        { "missing integer is added with its sign position", none, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 5,
            { "X= 5" } },
        { "negative default", none, [] { return int(AppCon_GetInt("X", -3, -5, 10)); }, -3, { "X=-3" } },
        { "integer above the range gives the default", { "X=12" }, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 5,
            { "X=12" } },
        { "blank before the number", { "X= 7" }, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 7, { "X= 7" } },
        { "half goes to the even number", { "X=2.5" }, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 2,
            { "X=2.5" } },
        { "text is a conversion error", { "X=abc" }, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 0, { "X=abc" },
            "AppCon_GetInt", 13 },
        { "empty is a conversion error", { "X=" }, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 0, { "X=" },
            "AppCon_GetInt", 13 },
        { "beyond 16 bits is an overflow", { "X=40000" }, [] { return int(AppCon_GetInt("X", 5, 0, 10)); }, 0,
            { "X=40000" }, "AppCon_GetInt", 6 },
        { "long above the range is clamped", { "Y=12" }, [] { return AppCon_GetLong("Y", 5, 0, 10); }, 10, { "Y=12" } },
        { "long below the range is clamped", { "Y=-3" }, [] { return AppCon_GetLong("Y", 5, 0, 10); }, 0, { "Y=-3" } },
        { "long default is not range-checked", none, [] { return AppCon_GetLong("Y", 99, 0, 10); }, 10, { "Y= 99" } },
        { "long beyond 32 bits", { "Y=3000000000" }, [] { return AppCon_GetLong("Y", 5, 0, 10); }, 0,
            { "Y=3000000000" }, "AppCon_GetLong", 6 },
        { "missing yes/no is added as YES", none, [] { return AppCon_IsYes("Z"); }, true, { "Z=YES" } },
        { "yes in any case", { "Z=yes" }, [] { return AppCon_IsYes("Z"); }, true, { "Z=yes" } },
        { "Y is not yes", { "Z=Y" }, [] { return AppCon_IsYes("Z"); }, false, { "Z=Y" } },
        { "blank before YES is not yes", { "Z= YES" }, [] { return AppCon_IsYes("Z"); }, false, { "Z= YES" } },
        { "first of two lines differing in case", { "A=1", "a=2" }, [] { return AppCon_GetStr("A", "d"); }, "1",
            { "A=1", "a=2" } },
        { "change goes to the first line, in the caller's case", { "A=1", "a=2" },
            [] {
                AppCon_SetVal("a", "3");
                return QVariant();
            },
            QVariant(), { "a=3", "a=2" } },
        { "missing key changed is appended", { "A=1" },
            [] {
                AppCon_SetVal("B", "2");
                return QVariant();
            },
            QVariant(), { "A=1", "B=2" } },
        { "presence adds nothing", { "A=1" }, [] { return AppCon_IsPresent("X"); }, false, { "A=1" } },
        { "value keeps further equal signs", { "K=x=y=z" }, [] { return AppCon_GetStr("K", ""); }, "x=y=z",
            { "K=x=y=z" } },
        { "value keeps its blanks", { "K=  v  " }, [] { return AppCon_GetStr("K", ""); }, "  v  ", { "K=  v  " } },
        { "indented line is found", { " \tK=1" }, [] { return AppCon_GetStr("k", ""); }, "1", { " \tK=1" } },
        { "blanks around the key are ignored", { "K=1" }, [] { return AppCon_GetStr(" K", ""); }, "1", { "K=1" } },
        { "blank before = is part of the key", { "K =1" }, [] { return AppCon_GetStr("K", "d"); }, "d",
            { "K =1", "K=d" } },
        { "longer key is not found", { "KEY=1" }, [] { return AppCon_IsPresent("K"); }, false, { "KEY=1" } },
        { "keys with blanks and points", { "QD.Default Font=Times" },
            [] { return AppCon_GetStr("qd.default font", "Arial"); }, "Times", { "QD.Default Font=Times" } },
        { "blank lines stay and are passed over", { "", "A=1" }, [] { return AppCon_GetStr("A", "d"); }, "1",
            { "", "A=1" } },
        { "change replaces indentation with the caller's key", { "  K=1" },
            [] {
                AppCon_SetVal("K", "2");
                return QVariant();
            },
            QVariant(), { "K=2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.store().setLines(c.before);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(env.store().lines(), c.after);
        if (c.reportedAs) {
            EXPECT_TRUE(reported(QString::fromLatin1(c.reportedAs), c.errorNumber)) << diagnostics().toStdString();
        }
        TestEnv::clearDiagnostics();
    }
}

TEST(SettingsStore, SaveWritesEveryLineSortedOrAsTheyStand)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    const QString path = settingsPath();
    StoreEnvironment env(quiet, path);
    const struct {
        bool sort;
        QByteArray file;
    } cases[] = {
        { true, "\r\nA=2\r\nb=1\r\n\xC9t\xE9=\x80\r\n" },
        { false, "b=1\r\n\r\nA=2\r\n\xC9t\xE9=\x80\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        env.store().setLines({ "b=1", "", "A=2", QString::fromUtf8("Été=€") });
        AppCon_Save(c.sort);
        EXPECT_EQ(TestEnv::readBytes(path), c.file);
    }
}

TEST(SettingsStore, InitCreatesAMissingFileAndReadsEveryLine)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    const QString path = settingsPath();
    StoreEnvironment env(quiet, path);
    env.store().setLines({ "old=1" });
    AppCon_Init();
    EXPECT_TRUE(QFileInfo(path).isFile());
    // An empty file holds no line, so the file saved at exit does not start with a blank line.
    EXPECT_EQ(env.store().lines(), QStringList());
    AppCon_SetVal("Key", "value");
    AppCon_Save(true);
    EXPECT_EQ(TestEnv::readBytes(path), "Key=value\r\n");

    TestEnv::writeBytes(path, "b=1\r\n\r\n\tA=\xE9\rC=3\nD\r\n");
    AppCon_Init();
    EXPECT_EQ(env.store().lines(), (QStringList { "b=1", "", "\tA=\u00E9", "C=3\nD" }));
    EXPECT_EQ(AppCon_GetStr("a", ""), QString::fromUtf8("é"));
}

TEST(SettingsStore, FileThatCannotBeCreatedLeavesTheStoreEmpty)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    StoreEnvironment env(quiet, TestEnv::root() + QLatin1String("/no such folder/QUORVEXA.INI"));
    readDiagnosticsSwitch();
    env.store().setLines({ "old=1" });
    AppCon_Init();
    EXPECT_TRUE(reported(QStringLiteral("AppCon_Init"), 75));
    EXPECT_TRUE(env.store().lines().isEmpty());
    EXPECT_EQ(AppCon_GetStr("X", "d"), "d");
}

namespace {

// A settings file whose reading fails the way an unreadable file does.
class FailingReadStore final : public SettingsFileStore {
public:
    using SettingsFileStore::SettingsFileStore;
    int readLines(StrList& list) override
    {
        list = StrList { QString() };
        return 57;
    }
};

class FailingReadEnvironment final : public AppEnvironment {
public:
    FailingReadEnvironment(Prompter& prompts, const QString& path)
        : store(prompts, path)
        , previous(setAppEnv(this))
    {
    }
    ~FailingReadEnvironment() override { setAppEnv(previous); }
    SettingsStore& settings() override { return store; }
    FailingReadStore store;
    AppEnvironment* previous;
};

} // namespace

TEST(SettingsStore, UnreadableFileIsKeptAsIN1AndTheRunStartsFromDefaults)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    const QString path = settingsPath();
    const QString in1 = QFileInfo(path).dir().filePath(QStringLiteral("QUORVEXA.IN1"));
    TestEnv::writeBytes(path, "Kept=1\r\n");
    TestEnv::writeBytes(in1, "older copy\r\n");
    FailingReadEnvironment env(quiet, path);
    AppCon_Init();
    EXPECT_EQ(env.store.lines(), QStringList { "" });
    EXPECT_EQ(TestEnv::readBytes(in1), "Kept=1\r\n");

    AppCon_SetVal("New", "2");
    AppCon_Save(true);
    EXPECT_EQ(TestEnv::readBytes(path), "\r\nNew=2\r\n");
    EXPECT_EQ(TestEnv::readBytes(in1), "Kept=1\r\n");
}

TEST(SettingsStore, FolderInPlaceOfTheFileIsMovedAside)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    const QString path = settingsPath();
    QDir().mkpath(path + QLatin1String("/inside"));
    StoreEnvironment env(quiet, path);
    AppCon_Init();
    EXPECT_EQ(env.store().lines(), QStringList { "" });
    const QString in1 = QFileInfo(path).dir().filePath(QStringLiteral("QUORVEXA.IN1"));
    EXPECT_TRUE(QFileInfo(in1 + QLatin1String("/inside")).isDir());
    AppCon_SetVal("New", "2");
    AppCon_Save(true);
    EXPECT_EQ(TestEnv::readBytes(path), "\r\nNew=2\r\n");
}

TEST(SettingsStore, UnreadableFileThatCannotBeSetAsideIsNeverReplaced)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    readDiagnosticsSwitch();
    const QString path = settingsPath();
    const QString in1 = QFileInfo(path).dir().filePath(QStringLiteral("QUORVEXA.IN1"));
    TestEnv::writeBytes(path, "Only=copy\r\n");
    QDir().mkpath(in1 + QLatin1String("/blocks the copy"));
    FailingReadEnvironment env(quiet, path);
    AppCon_Init();
    EXPECT_TRUE(reported(QStringLiteral("AppCon_Init"), 57));
    AppCon_SetVal("New", "2");
    AppCon_Save(true);
    EXPECT_TRUE(reported(QStringLiteral("AppCon_Save"), 75));
    EXPECT_EQ(TestEnv::readBytes(path), "Only=copy\r\n");
}

TEST(SettingsStore, WriteThatFailsHalfWayLeavesThePreviousFile)
{
    ScriptedPrompter prompts; // a full disk is shown to the user
    readDiagnosticsSwitch();
    const QString path = settingsPath();
    TestEnv::writeBytes(path, "Previous=1\r\n");
    StoreEnvironment env(prompts, path);
    AppCon_Init();
    for (int i = 0; i < 500; ++i)
        AppCon_SetVal(QStringLiteral("Key %1").arg(i), QStringLiteral("a value long enough to fill the file"));

    // Files may not grow beyond 1 KB for this process: the write stops part-way through.
    {
        TestEnv::FileSizeLimit limit(1024); // the limit and the ignored signal end with the block
        AppCon_Save(true);
    }

    EXPECT_EQ(TestEnv::readBytes(path), "Previous=1\r\n");
    EXPECT_TRUE(diagnostics().contains(QLatin1String("'AppCon_Save', "))) << diagnostics().toStdString();
    const QStringList left = QFileInfo(path).dir().entryList(QDir::Files);
    EXPECT_EQ(left, QStringList { "QUORVEXA.INI" }); // no temporary file stays behind
}

TEST(SettingsStore, PositionsBeyond32767AreAnOverflow)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    StoreEnvironment env(quiet, settingsPath());
    readDiagnosticsSwitch();
    QStringList lines(32767, QStringLiteral("filler=1"));
    lines.append(QStringLiteral("Far=1"));
    env.store().setLines(lines);
    EXPECT_EQ(AppCon_GetStr("Far", "d"), "");
    EXPECT_TRUE(reported(QStringLiteral("AppCon_GetStr"), 6));
    AppCon_SetVal("Far", "2");
    EXPECT_TRUE(reported(QStringLiteral("AppCon_SetVal"), 6));
    EXPECT_EQ(env.store().lines(), lines);

    // A full store takes no new line; the lines it has are still read.
    lines.removeLast();
    lines.last() = QStringLiteral("Last=9");
    env.store().setLines(lines);
    EXPECT_EQ(AppCon_GetStr("New", "d"), "");
    EXPECT_EQ(env.store().lines().size(), 32767);
    EXPECT_EQ(AppCon_GetStr("Last", "d"), "9");
}

TEST(SettingsStore, LineBreaksInAValueNeverStartANewSetting)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    const QString path = settingsPath();
    // A folder name picked in a dialog may carry a line break; what follows it must stay part of
    // the value, never become a setting of its own at the next start.
    const QStringList values = {
        "/home/ann/Surveys\rLoad layout changes=YES",
        "/home/ann/Surveys\nLoad layout changes=YES",
        "/home/ann/Surveys\r\nLoad layout changes=YES",
        "\rLoad layout changes=YES\r",
    };
    for (const QString& value : values) {
        SCOPED_TRACE(QString(value).replace('\r', "<CR>").replace('\n', "<LF>").toStdString());
        TestEnv::writeBytes(path, "b=1\r\n");
        {
            StoreEnvironment run(quiet, path);
            AppCon_Init();
            AppCon_SetVal("Survey Folder", value);
            AppCon_Save(true);
        }
        StoreEnvironment next(quiet, path);
        AppCon_Init();
        EXPECT_FALSE(AppCon_IsPresent("Load layout changes"));
        EXPECT_EQ(AppCon_GetStr("Survey Folder", ""), value);
        EXPECT_EQ(next.store().lines().size(), 2);
    }
}

TEST(SettingsStore, EveryValueReadsBackAsItWasSet)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    const QString path = settingsPath();
    // clang-format off
    const QStringList values = {
        "plain",
        "line\rbreaks\nof\r\nevery kind",
        QString("escape \x1B in the text, \x1Br and \x1Bu0041 typed as they are, and at the end \x1B"),
        QString::fromUtf8("outside the code page: \u03A9 \u4E2D \U0001F600"),
        QString::fromUtf8("inside it: \u00E9\u20AC and the undefined \u0081\u009D"),
        " blanks and = signs = kept ",
        "",
    };
    // clang-format on
    for (int i = 0; i < values.size(); ++i) {
        StoreEnvironment run(quiet, path);
        run.store().setLines({});
        AppCon_SetVal(QString("Value %1").arg(i), values.at(i));
        AppCon_Save(false);
        AppCon_Init();
        EXPECT_EQ(AppCon_GetStr(QString("Value %1").arg(i), "missing"), values.at(i)) << i;
        // What the file holds is plain Windows-1252 lines: nothing but CR LF ends a line.
        const QByteArray bytes = TestEnv::readBytes(path);
        EXPECT_EQ(bytes.count('\r'), 1) << i;
        EXPECT_EQ(bytes.count('\n'), 1) << i;
        EXPECT_FALSE(bytes.contains('?')) << i;
    }
}

TEST(SettingsStore, ASavedFileLoadsAndSavesToTheSameBytes)
{
    ScriptedPrompter quiet; // what the store tells is not looked at here
    // Older files hold a lone LF inside a line and the five undefined bytes; this one also holds
    // escaped line breaks and characters, an unknown escape and two keys differing only in case.
    const QString path = settingsPath();
    TestEnv::writeBytes(path, TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/settings-round-trip.INI")));
    StoreEnvironment env(quiet, path);
    AppCon_Init();
    const QStringList loaded = env.store().lines();
    EXPECT_EQ(AppCon_GetStr("Folder", ""), "/home/ann/Surveys\r\nKept=YES");
    EXPECT_FALSE(AppCon_IsPresent("Kept"));
    EXPECT_EQ(AppCon_GetStr("Name", ""), QString::fromUtf8("Ren\u00E9e \u03A9 \U0001F600"));
    EXPECT_EQ(AppCon_GetStr("Old", ""), "a lone\nline feed");
    EXPECT_EQ(AppCon_GetStr("Esc", ""), QString("\x1Bx not an escape, \x1B one"));
    EXPECT_EQ(AppCon_GetStr("Undefined", ""), QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D"));

    AppCon_Save(true);
    const QByteArray first = TestEnv::readBytes(path);
    AppCon_Init();
    EXPECT_EQ(env.store().lines().size(), loaded.size());
    for (const QString& line : loaded)
        EXPECT_TRUE(env.store().lines().contains(line)) << line.toStdString();
    AppCon_Save(true);
    EXPECT_EQ(TestEnv::readBytes(path), first);
    AppCon_Init();
    AppCon_Save(false);
    EXPECT_EQ(TestEnv::readBytes(path), first);
}

TEST(SettingsStore, TheUserIsToldWhenSettingsAreLostThroughTheHandedPrompter)
{
    readDiagnosticsSwitch();
    const QString path = settingsPath();
    const QString in1 = QFileInfo(path).dir().filePath(QStringLiteral("QUORVEXA.IN1"));
    const struct {
        const char* name;
        bool blockCopy; // something in the way of QUORVEXA.IN1
        bool failSave;
        QStringList told;
    } cases[] = {
        { "unreadable, kept as IN1", false, false,
            { "Your settings could not be read from the file " + path
                + " (error 57: Device I/O error).\r\n\r\nThe program starts with its default settings. The old file is "
                  "kept as "
                + in1 + "." } },
        { "unreadable and cannot be set aside", true, false,
            { "Your settings could not be read from the file " + path
                + " (error 57: Device I/O error).\r\n\r\nThe program starts with its default settings. The old file "
                  "could not be set aside, so it is left as it is, and the settings changed in this session will not "
                  "be saved." } },
        { "cannot be saved at exit, told once", false, true,
            { "Your settings could not be saved to the file " + path
                + " (error 61: Disk full).\r\n\r\nThe settings changed in this session are lost; the file keeps the "
                  "settings it held before." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv::removeTree(in1);
        QFile::remove(in1);
        TestEnv::writeBytes(path, "Kept=1\r\n");
        if (c.blockCopy)
            QDir().mkpath(in1 + "/blocks the copy");
        ScriptedPrompter prompts; // handed to the store
        ScriptedPrompter installed; // made last: the one installed while the store runs
        TestEnv::clearDiagnostics();
        if (c.failSave) {
            StoreEnvironment env(prompts, path);
            AppCon_Init();
            for (int i = 0; i < 200; ++i)
                AppCon_SetVal(QString("Key %1").arg(i), QString(40, 'x'));
            TestEnv::FileSizeLimit full(4096); // room for the diagnostics, not for the settings
            AppCon_Save(true);
            AppCon_Save(true);
        } else {
            FailingReadEnvironment env(prompts, path);
            AppCon_Init();
            AppCon_Save(true);
        }
        QStringList told;
        for (const PromptMessage& m : prompts.messages()) {
            told << m.text;
            EXPECT_EQ(m.icon, PromptIcon::Warning);
        }
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(installed.messages().isEmpty());
        EXPECT_EQ(TestEnv::readBytes(c.blockCopy || c.failSave ? path : in1), "Kept=1\r\n");
        // Where the settings of the run are lost, the diagnostics file keeps the failure too.
        if (c.blockCopy || c.failSave) {
            EXPECT_TRUE(reported(c.failSave ? "AppCon_Save" : "AppCon_Init", c.failSave ? 61 : 57));
        }
    }
}
