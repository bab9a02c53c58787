// The start-up services: App_Init and its carrying on past a failed step, the component check,
// the command line, the spelling settings handed to the spelling component, the status text and
// wait cursor, and a settings change that survives a restart of the program.
#include "AppEnvTestSupport.h"
#include "appenv/App_CommandLine.h"
#include "appenv/App_Init.h"
#include "appenv/App_Spelling.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/SettingsFileStore.h"
#include "appenv/tests/RecordingSpelling.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace AppEnvTest;

// Start-up is checked by its traces: each value expected below differs from what the test left
// behind or from the default, so it can only be there if App_Init put it there or read it from a
// file.
TEST(StartUp, AppInitReadiesTheProgram)
{
    ApplicationData& data = appData();
    data.Initialize(prompter());
    // The settings line must be in the file before App_Init reads it. Georgia is chosen because it
    // is not the default; the next test shows Arial when no setting can be read.
    TestEnv::writeBytes(data.Inifile(), "QD.Default Font=Georgia\r\n");
    // Emptied first, so that the double quote found afterwards comes from App_Init and not from an
    // earlier test in the same process.
    setQuoteChar(QString());
    App_Init();

    EXPECT_EQ(QuoteChar(), "\"");
    EXPECT_EQ(DefaultFontName(), "Georgia");
    // The enterprise settings come from the shipped file, copied to the user's folder.
    EXPECT_EQ(appProperties().filePath(), data.UserDir + "enterprise.ini");
    // The %table% placeholder is expected back as it stands: reading the value does not fill it
    // in.
    EXPECT_EQ(appProperties().GetValue("Enterprise", "Grant", ""), "grant all on %table% to public");
    EXPECT_EQ(appProperties().GetValue("Enterprise", "Import time_submitted", ""), "NO");
    const QString trace = diagnostics();
    EXPECT_TRUE(trace.contains("'App_Init', 9999,"));
    EXPECT_TRUE(trace.contains("'Version: " + data.FormattedVersion() + "', 9999,"));
}

TEST(StartUp, AppInitCarriesOnPastAFailedStep)
{
    // Initialize comes first because UserDir is taken from it, and the folder is removed only
    // then, so that App_Init meets a program whose folder has gone.
    ApplicationData& data = appData();
    data.Initialize(prompter());
    // The settings file cannot be made: the store stays empty and the later steps still run.
    TestEnv::removeTree(data.UserDir);
    App_Init();
    EXPECT_TRUE(reported("AppCon_Init", 75));
    // With an empty store the font falls back to its default, which shows that a failed settings
    // read does not keep the font step from running.
    EXPECT_EQ(DefaultFontName(), "Arial");
    EXPECT_TRUE(diagnostics().contains("'App_Init', 9999,"));
}

TEST(StartUp, ComponentsTheProgramNeedsAreThere)
{
    // A prompter of the test's own collects whatever the check tells the user; when nothing is
    // missing it must return true and stay silent.
    ScriptedPrompter prompts;
    EXPECT_TRUE(App_CheckComponents(prompts));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(App_InDevelopmentMode());
}

namespace {

// Takes the place of the program's window for ParseCommandLine. Calls of all three kinds go into
// one list as text, so comparing the list checks their order as well as their arguments, and a
// call too many fails the case.
class RecordingHandler final : public CommandLineHandler {
public:
    QStringList calls;
    // The two switches script the outcome: opens is what Win_FileOpen returns, and hasDocument set
    // to false makes printing raise error 91.
    bool opens = true;
    bool hasDocument = true;
    bool Win_FileOpen(const QString& path) override
    {
        calls << "open " + path;
        return opens;
    }
    void printActiveDocument() override
    {
        // Noted before the error is raised, so a print that fails is still seen as attempted.
        calls << "print";
        if (!hasDocument)
            throw AppError(91, "its window has no text to print");
    }
    void endProgram(int exitCode) override { calls << QString("end %1").arg(exitCode); }
};

} // namespace

// Only an argument that is exactly "/p" asks for printing: "/P" and "/pa.que" are taken as text to
// open. Arguments after "/p" are joined with one blank into a single path, so "my" and
// "survey.que" open "my survey.que", while those before it are dropped. Without "/p" all the
// arguments form the path and the program is not ended. An empty argument gives no call, and
// quotes are passed on as they are.
TEST(CommandLine, OpensOrPrintsWhatTheArgumentsName)
{
    const struct {
        QStringList arguments;
        QStringList calls;
    } cases[] = {
        { {}, {} },
        { { "" }, {} },
        { { "survey.que" }, { "open survey.que" } },
        { { "/home/ann/my survey.que" }, { "open /home/ann/my survey.que" } },
        { { "\"quoted.que\"" }, { "open \"quoted.que\"" } },
        { { "/p", "/home/ann/my survey.que" }, { "open /home/ann/my survey.que", "print", "end 0" } },
        { { "before", "/p", "a.que" }, { "open a.que", "print", "end 0" } },
        { { "/p", "my", "survey.que" }, { "open my survey.que", "print", "end 0" } },
        { { "/P", "a.que" }, { "open /P a.que" } },
        { { "/pa.que" }, { "open /pa.que" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        // A new handler for each case, since its list of calls is not emptied in between.
        RecordingHandler handler;
        ParseCommandLine(prompter(), handler, c.arguments);
        EXPECT_EQ(handler.calls, c.calls);
    }
}

// A print run has to end the program whatever happens, with 0 after printing and 1 after a
// failure. If opening returns false, printing is not tried; if printing raises an error,
// ParseCommandLine catches it, tells the user and still calls endProgram.
TEST(CommandLine, APrintRunEndsTheProgramWhenTheFileCannotBePrinted)
{
    const struct {
        const char* name;
        bool opens;
        bool hasDocument;
        QStringList calls;
        QStringList messages; // what the print run itself tells the user
    } cases[] = {
        { "printed", true, true, { "open notes.txt", "print", "end 0" }, {} },
        // The opening told the user why (missing, a folder, unreadable ...): nothing more to say.
        { "file cannot be opened", false, true, { "open notes.txt", "end 1" }, {} },
        { "window without text", true, false, { "open notes.txt", "print", "end 1" },
            { "The file notes.txt cannot be printed (its window has no text to print)." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        // The last check of the loop also expects that no error 91 is reported in the other cases,
        // so reports left from before must go first.
        TestEnv::clearDiagnostics();
        RecordingHandler handler;
        handler.opens = c.opens;
        handler.hasDocument = c.hasDocument;
        ParseCommandLine(prompts, handler, { "/p", "notes.txt" });
        EXPECT_EQ(handler.calls, c.calls);
        QStringList told;
        for (const PromptMessage& m : prompts.messages())
            told << m.text;
        EXPECT_EQ(told, c.messages);
        // Only the window without text leaves a report: a file that could not be opened is not
        // reported here as a failed print.
        EXPECT_EQ(reported("ParseCommandLine", 91), !c.hasDocument);
    }
}

// Each case lists the calls the spelling component must get, in order. The custom dictionary is
// first cleared with an empty name and then set, so a case that ends with "custom " is one where
// no custom dictionary was handed on.
TEST(Spelling, SetSpellCheckHandsTheSettingsOn)
{
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    TestEnv::writeBytes(install + "/Dictionaries/English (U.S.).DCT", "en_US");
    TestEnv::writeBytes(install + "/Dictionaries/rogets.the", "th_en_US_v2");
    TestEnv::writeBytes(install + "/Dictionaries/Francais.DCT", "fr_FR");
    ApplicationData& data = appData();
    data.Initialize(prompter());
    AppCon_Init();
    const QString shipped = install + "/Dictionaries/";
    const QString custom = data.DictionaryDir + "custom.dic";

    struct Case {
        const char* name;
        QStringList settings; // key=value lines set before the call
        QStringList calls;
        // Only the lines worth checking are listed; other defaults added by the call are not
        // looked at.
        QStringList after; // key=value lines expected after it
    };
    // In the second case "1 (on)" counts as 1, while "2" and the empty text give 0, so only a
    // leading number equal to 1 switches an option on. Check As You Type is handed on as 2 or 0.
    // The name francais.dct finds Francais.DCT whatever its case: the component gets the name as
    // it is on disk, the setting keeps its spelling.
    const Case cases[] = {
        { "defaults: the custom dictionary is made", {},
            { "check 2", "uppercase 1", "mixed 1", "numbers 1", "main " + shipped + "English (U.S.).DCT",
                "thesaurus " + shipped + "rogets.the", "custom ", "custom " + custom },
            { "Spelling.Dictionary=English (U.S.).DCT", "Spelling.Thesaurus=" + shipped + "rogets.the",
                "Spelling.Custom Dictionary=" + custom } },
        { "switches off; a leading number counts",
            { "Spelling.Check As You Type=0", "Spelling.Ignore Uppercase=1 (on)", "Spelling.Ignore Mixed Case=2",
                "Spelling.Ignore Numbers=", "Spelling.Dictionary=francais.dct" },
            { "check 0", "uppercase 1", "mixed 0", "numbers 0", "main " + shipped + "Francais.DCT",
                "thesaurus " + shipped + "rogets.the", "custom ", "custom " + custom },
            { "Spelling.Dictionary=francais.dct" } },
        { "missing dictionary and thesaurus are emptied",
            { "Spelling.Check As You Type=1", "Spelling.Dictionary=Klingon.DCT", "Spelling.Thesaurus=/no/such.the" },
            { "check 2", "uppercase 1", "mixed 1", "numbers 1", "main ", "thesaurus ", "custom ", "custom " + custom },
            { "Spelling.Dictionary=", "Spelling.Thesaurus=" } },
        { "main dictionary only",
            { "Spelling.Main Dictionary Only=1", "Spelling.Custom Dictionary=" + data.DictionaryDir + "other.dic" },
            { "check 2", "uppercase 1", "mixed 1", "numbers 1", "main " + shipped + "English (U.S.).DCT",
                "thesaurus " + shipped + "rogets.the", "custom " },
            { "Spelling.Custom Dictionary=" + data.DictionaryDir + "other.dic" } },
        { "custom dictionary that cannot be made",
            { "Spelling.Main Dictionary Only=0", "Spelling.Custom Dictionary=/no/such/folder/c.dic" },
            { "check 2", "uppercase 1", "mixed 1", "numbers 1", "main " + shipped + "English (U.S.).DCT",
                "thesaurus " + shipped + "rogets.the", "custom " },
            { "Spelling.Custom Dictionary=" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed for each case, so that a custom.dic found afterwards was made by this case's
        // call.
        QFile::remove(custom);
        // Replaces all lines of the store, so defaults added during one case do not reach the
        // next. The cast to a reference throws if the installed store is of another type.
        dynamic_cast<SettingsFileStore&>(appEnv().settings()).setLines(c.settings);
        RecordingSpelling spell;
        SetSpellCheck(spell);
        EXPECT_EQ(spell.calls, c.calls);
        // The default "?" tells a missing key from one that is set to the empty text. The value is
        // everything after the first equal sign.
        for (const QString& line : c.after)
            EXPECT_EQ(AppCon_GetStr(line.section('=', 0, 0), "?"), line.section('=', 1));
        // The dictionary made for the user's own words is the user's alone.
        if (QFile::exists(custom)) {
            EXPECT_EQ(QFile::permissions(custom)
                    & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                QFile::Permissions());
        }
    }
    // The case with the main dictionary only names this file; it must not be made when it is not
    // going to be used.
    EXPECT_FALSE(QFile::exists(data.DictionaryDir + "other.dic"));

    // The custom dictionary is never replaced; a component that refuses it stops the steps.
    TestEnv::writeBytes(custom, "myword\r\n");
    AppCon_SetVal("Spelling.Custom Dictionary", custom);
    RecordingSpelling refusing;
    // The component now refuses the custom dictionary: the attempt must be the last call, error 5
    // must be reported, and the user's word must still be in the file.
    refusing.refuseCustom = true;
    SetSpellCheck(refusing);
    EXPECT_EQ(refusing.calls.last(), "custom " + custom);
    EXPECT_TRUE(reported("App____x.bas.SetSpellCheck", 5));
    EXPECT_EQ(TestEnv::readBytes(custom), "myword\r\n");
}

// A word list shipped in the installation is the user's to add to: the user gets a copy of it in
// the dictionaries folder and the setting names the copy; the installation's stays as shipped.
TEST(Spelling, AShippedCustomDictionaryIsUsedThroughTheUsersCopy)
{
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    TestEnv::writeBytes(install + "/Dictionaries/English (U.S.).DCT", "en_US");
    TestEnv::writeBytes(install + "/Dictionaries/custom.dic", "shipped\r\n");
    ApplicationData& data = appData();
    data.Initialize(prompter());
    AppCon_Init();
    const QString own = data.DictionaryDir + "custom.dic";
    // A copy left by an earlier test would be kept rather than replaced, and the copying would go
    // untested.
    QFile::remove(own);
    const struct {
        const char* name;
        // Empty stands for no line in the store at all, so the default name is used.
        QString setting;
    } cases[] = {
        { "the default", QString() },
        { "named in the settings", install + "/Dictionaries/custom.dic" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dynamic_cast<SettingsFileStore&>(appEnv().settings())
            .setLines(c.setting.isEmpty() ? QStringList() : QStringList { "Spelling.Custom Dictionary=" + c.setting });
        RecordingSpelling spell;
        SetSpellCheck(spell);
        EXPECT_EQ(spell.calls.last(), "custom " + own);
        EXPECT_EQ(AppCon_GetStr("Spelling.Custom Dictionary", "?"), own);
        EXPECT_EQ(TestEnv::readBytes(own), "shipped\r\n");
        // The user's words already there are kept.
        TestEnv::writeBytes(own, "shipped\r\nmine\r\n");
        // By now the setting names the user's copy. A second call must find it there and not copy
        // the shipped list over the added word.
        SetSpellCheck(spell);
        EXPECT_EQ(TestEnv::readBytes(own), "shipped\r\nmine\r\n");
        // The next case must have to make the copy again.
        QFile::remove(own);
    }
    EXPECT_EQ(TestEnv::readBytes(install + "/Dictionaries/custom.dic"), "shipped\r\n");
}

// A dictionary named after the document's language wins over the setting: Deutsch gives
// Deutsch.DCT although English is set. Espanol has no file, so the setting decides, and if that is
// empty too the component is still called, with an empty name.
TEST(Spelling, DocumentLanguageChoosesTheMainDictionary)
{
    const InstallFolder installFolder("install");
    const QString& install = installFolder.path;
    TestEnv::writeBytes(install + "/Dictionaries/English (U.S.).DCT", "en_US");
    TestEnv::writeBytes(install + "/Dictionaries/Deutsch.DCT", "de_DE");
    ApplicationData& data = appData();
    data.Initialize(prompter());
    AppCon_Init();
    const QString shipped = install + "/Dictionaries/";
    const struct {
        const char* language;
        const char* setting;
        QString main;
    } cases[] = {
        { "Deutsch", "English (U.S.).DCT", shipped + "Deutsch.DCT" },
        { "Espanol", "English (U.S.).DCT", shipped + "English (U.S.).DCT" },
        { "Espanol", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        AppCon_SetVal("Spelling.Dictionary", c.setting);
        RecordingSpelling spell;
        SetDictionaryLanguage(spell, c.language);
        EXPECT_EQ(spell.calls, QStringList { "main " + c.main });
    }
}

// A text equal to the last one is not shown again, so "Saving" appears once. Two wait calls switch
// the cursor on twice, but a single restore switches it off and clears the text.
TEST(StatusText, ShownOnceAndTheWaitCursorDoesNotNest)
{
    QStringList shown;
    QList<bool> cursor;
    AppUi ui;
    ui.setStatusMessage = [&](const QString& t) { shown << t; };
    ui.setWaitCursor = [&](bool wait) { cursor << wait; };
    {
        const AppUiInstall installed(ui);
        App_SetStatusText("Saving");
        App_SetStatusText("Saving");
        App_ShowWaitCursor(QString());
        App_ShowWaitCursor("Publishing");
        App_RestoreCursor();
        {
            AppUi failing = ui;
            // The error must not leave App_SetStatusText. The text counts as the current one all
            // the same, which is why setting it again after this block shows nothing.
            failing.setStatusMessage = [&](const QString&) { throw AppError(5, "no status bar"); };
            const AppUiInstall noStatusBar(std::move(failing));
            App_SetStatusText("Remembered although not shown");
        }
        App_SetStatusText("Remembered although not shown");
    }
    EXPECT_EQ(shown, (QStringList { "Saving", "Please wait...", "Publishing", "" }));
    EXPECT_EQ(cursor, (QList<bool> { true, true, false }));
}

namespace {

// One run of the program as its start-up and exit sequences run it, made in a process of its own
// by the test below: QUORVEX_RUN_ROOT names the folders the runs share, QUORVEX_RUN_STEP what the
// run does.
void oneRun(const QByteArray& step)
{
    // Must come before anything that looks up the program's folders: both runs have to work in the
    // shared root, not in the test root of their own process.
    TestEnv::ScopedEnv runRoot("QUORVEX_ROOT", qgetenv("QUORVEX_RUN_ROOT"));
    ScriptedPrompter prompts;
    // A failed assertion only leaves this function, but it marks the test as failed, and the
    // parent sees that in the exit code.
    ASSERT_TRUE(App_CheckComponents(prompts));
    ASSERT_TRUE(appBranding().LoadBrandingXML(prompts));
    appData().Initialize(prompter());
    App_Init();
    if (step == "change") {
        AppCon_SetVal("QD.Default Font", "Georgia");
        // Gives EmptyTempDir something to remove at the end of the run; the parent checks that it
        // has gone.
        QFile page(appData().RandomFile("htm")); // in the run's folders, outside this process's test root
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("a page");
        page.close();
    } else {
        // The parent looks for this line among the test framework's own output.
        std::printf("font=%s\n", qPrintable(DefaultFontName()));
    }
    // AppCon_SetVal changes only the lines in memory, so without this the next run would not see
    // the new font.
    AppCon_Save(true);
    appData().EmptyTempDir();
}

} // namespace

TEST(ProgramRun, SettingsChangedInOneRunAreThereInTheNext)
{
    // The same test is both parent and child. With a step in the environment it does that one run
    // and returns; without this check each child would start further children.
    const QByteArray step = qgetenv("QUORVEX_RUN_STEP");
    if (!step.isEmpty())
        return oneRun(step);

    const QString root = TestEnv::freshDir("runs");
    // Starts this test program again with only this test selected. The checks inside are EXPECT
    // and not ASSERT because the lambda returns a value, which ASSERT does not allow.
    const auto run = [&](const QString& step) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUORVEX_RUN_ROOT", root);
        env.insert("QUORVEX_RUN_STEP", step);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            { "--gtest_filter=ProgramRun.SettingsChangedInOneRunAreThereInTheNext" });
        EXPECT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        return output;
    };
    run("change");
    // Looked at between the two runs, so that a failure to save can be told from a failure to
    // load.
    EXPECT_TRUE(TestEnv::readBytes(root + "/config/QUORVEXA.INI").contains("QD.Default Font=Georgia\r\n"));
    // Hidden files are listed too, so a leftover of that kind would also fail the check; only the
    // marker file may remain.
    EXPECT_EQ(QDir(root + "/tmp").entryList(QDir::Files | QDir::Hidden), QStringList { ApplicationData::kTempMarker });
    EXPECT_TRUE(run("read").contains("font=Georgia\n"));
}
