// ConfigureActiveBar: the rule that decides whether the user's layout changes are read, the
// set-up of captions, visibility, bands, the zoom list, panes and the progress bar, and what a
// failed step does.
#include "CommandBarTestSupport.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

enum class Setting { Absent, No, Yes };
enum class File { Absent, Saved, Damaged, MenusTaken };
enum class Version { Same, Other, Never };

// Writes a layout-changes file whose mark is one How-do-I tool in the pop-up band; when asked,
// the main menu bar is emptied too.
void writeSavedChanges(const QString& path, bool withoutMenus = false)
{
    BarWindow w;
    w.bar->band(QStringLiteral("popHowDoI"))
        .insertTool(
            0, &w.bar->addTool(1, QStringLiteral("bHowDoI"), QStringLiteral("Other"), QStringLiteral("Saved entry")));
    if (withoutMenus)
        w.bar->band(QStringLiteral("barMain")).setTools({});
    w.bar->saveLayoutChanges(path);
}

QStringList menuBarTexts(const BarWindow& w)
{
    QStringList texts;
    for (QAction* a : w.window->menuBar()->actions())
        texts.append(a->text());
    return texts;
}

TEST(ConfigureActiveBar, LoadsTheUsersChangesOnlyUnderTheRule)
{
    const int reportsBefore = reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar"));
    const QString saved = TestEnv::root() + QStringLiteral("/saved.chg");
    writeSavedChanges(saved);
    const QByteArray savedBytes = TestEnv::readBytes(saved);
    const QString noMenus = TestEnv::root() + QStringLiteral("/no-menus.chg");
    writeSavedChanges(noMenus, true);

    const struct {
        Setting setting;
        File file;
        Version version;
        bool loaded;
        bool fileKept;
        const char* currentVersion; // afterwards; "" when never written
        const char* settingAfter;
    } cases[] = {
        // First run: the setting is added as NO, nothing is read or written.
        { Setting::Absent, File::Absent, Version::Never, false, false, "", "NO" },
        // The default NO: the file (written at every exit) is never read, never deleted.
        { Setting::Absent, File::Saved, Version::Same, false, true, "6.0.001", "NO" },
        { Setting::No, File::Saved, Version::Same, false, true, "6.0.001", "NO" },
        { Setting::No, File::Saved, Version::Other, false, true, "5.0.004", "NO" },
        // YES and the same version: the saved changes appear.
        { Setting::Yes, File::Saved, Version::Same, true, true, "6.0.001", "YES" },
        // YES after an update: the file goes, the built-in layout is used, the version is recorded.
        { Setting::Yes, File::Saved, Version::Other, false, false, "6.0.001", "YES" },
        { Setting::Yes, File::Saved, Version::Never, false, false, "6.0.001", "YES" },
        // YES without a file: the version is not written.
        { Setting::Yes, File::Absent, Version::Other, false, false, "5.0.004", "YES" },
        { Setting::Yes, File::Absent, Version::Never, false, false, "", "YES" },
        // A file the command bar cannot load is deleted without a report; start-up goes on.
        { Setting::Yes, File::Damaged, Version::Same, false, false, "6.0.001", "YES" },
        // So is one that would take the menus from the main menu bar for good.
        { Setting::Yes, File::MenusTaken, Version::Same, false, false, "6.0.001", "YES" },
    };
    for (const auto& c : cases) {
        const std::string label = "case " + std::to_string(&c - cases);
        resetSettings();
        if (c.setting != Setting::Absent)
            AppCon_SetVal(QStringLiteral("Load layout changes"),
                c.setting == Setting::Yes ? QStringLiteral("YES") : QStringLiteral("NO"));
        FakeInstallation facts;
        if (c.version == Version::Same)
            facts.registry.insert(QStringLiteral("CurrentVersion"), QStringLiteral("6.0.001"));
        else if (c.version == Version::Other)
            facts.registry.insert(QStringLiteral("CurrentVersion"), QStringLiteral("5.0.004"));
        const QString file = facts.userFile(QStringLiteral("UserChanges.chg"));
        QFile::remove(file);
        if (c.file == File::Saved)
            TestEnv::writeBytes(file, savedBytes);
        else if (c.file == File::Damaged)
            TestEnv::writeBytes(file, QByteArray("{\"format\": \"Quorvex command-bar changes\", \"version\": 1"));
        else if (c.file == File::MenusTaken)
            TestEnv::writeBytes(file, TestEnv::readBytes(noMenus));

        BarWindow w;
        CommandBarConfig(*w.bar, facts, w.windows()).ConfigureActiveBar();

        EXPECT_EQ(w.bar->band(QStringLiteral("popHowDoI")).toolCount(), c.loaded ? 1 : 0) << label;
        EXPECT_EQ(w.bar->findTool(QStringLiteral("bHowDoI"), 1) != nullptr, c.loaded) << label;
        EXPECT_EQ(QFile::exists(file), c.fileKept) << label;
        EXPECT_EQ(facts.registry.value(QStringLiteral("CurrentVersion")), QString::fromLatin1(c.currentVersion))
            << label;
        EXPECT_EQ(AppCon_GetStr(QStringLiteral("Load layout changes"), QStringLiteral("?")),
            QString::fromLatin1(c.settingAfter))
            << label;
        // The set-up always runs to its end, and the main menu bar keeps its menus.
        EXPECT_EQ(w.bar->tool(QStringLiteral("miVZoomCombo")).list().size(), 8) << label;
        EXPECT_EQ(menuBarTexts(w),
            (QStringList { QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Tools"),
                QStringLiteral("&Window"), QStringLiteral("&Help") }))
            << label;
        // Nothing is left aside.
        EXPECT_FALSE(QFile::exists(CommandBarConfig::setAsideFile(file))) << label;
    }
    EXPECT_EQ(reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar")), reportsBefore);
}

// While the changes are applied the file stands aside; it is back once they are.
TEST(ConfigureActiveBar, TheFileStandsAsideWhileItIsApplied)
{
    resetSettings({ QStringLiteral("Load layout changes=YES") });
    FakeInstallation facts;
    facts.registry.insert(QStringLiteral("CurrentVersion"), QStringLiteral("6.0.001"));
    const QString file = facts.userFile(QStringLiteral("UserChanges.chg"));
    writeSavedChanges(file);

    BarWindow w;
    QStringList during;
    QObject::connect(&w.bar->band(QStringLiteral("popHowDoI")), &CommandBarBand::toolsChanged, [&] {
        during << QStringLiteral("file %1, aside %2")
                      .arg(QFile::exists(file))
                      .arg(QFile::exists(CommandBarConfig::setAsideFile(file)));
    });
    CommandBarConfig(*w.bar, facts, w.windows()).ConfigureActiveBar();
    EXPECT_EQ(during, QStringList { QStringLiteral("file 0, aside 1") });
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(CommandBarConfig::setAsideFile(file)));
    EXPECT_EQ(w.bar->band(QStringLiteral("popHowDoI")).toolCount(), 1);
    QFile::remove(file);
    resetSettings();
}

// A file whose changes end the program (here: the program is made to end while it applies
// them) is never applied again: the next start keeps it aside as ".bad", reports it, and runs
// with the installed layout.
TEST(ConfigureActiveBarDeathTest, AFileThatEndedTheProgramIsNeverAppliedAgain)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must share the test's folders
    resetSettings({ QStringLiteral("Load layout changes=YES") });
    FakeInstallation facts;
    facts.registry.insert(QStringLiteral("CurrentVersion"), QStringLiteral("6.0.001"));
    const QString file = facts.userFile(QStringLiteral("UserChanges.chg"));
    writeSavedChanges(file);
    const QByteArray bytes = TestEnv::readBytes(file);
    const int reportsBefore = reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar"));

    EXPECT_DEATH(
        {
            BarWindow w;
            QObject::connect(
                &w.bar->band(QStringLiteral("popHowDoI")), &CommandBarBand::toolsChanged, [] { std::abort(); });
            CommandBarConfig(*w.bar, facts, w.windows()).ConfigureActiveBar();
        },
        "");
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(QFile::exists(CommandBarConfig::setAsideFile(file)));

    BarWindow next;
    CommandBarConfig(*next.bar, facts, next.windows()).ConfigureActiveBar();
    EXPECT_EQ(next.bar->band(QStringLiteral("popHowDoI")).toolCount(), 0);
    EXPECT_FALSE(QFile::exists(CommandBarConfig::setAsideFile(file)));
    EXPECT_EQ(TestEnv::readBytes(CommandBarConfig::stoppedFile(file)), bytes);
    EXPECT_EQ(reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar")), reportsBefore + 1);
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("they are not applied again")));
    QFile::remove(CommandBarConfig::stoppedFile(file));
    resetSettings();
}

TEST(ConfigureActiveBar, SetsCaptionsAndVisibilityFromTheInstallation)
{
    const struct {
        bool velmora;
        bool doZedorid;
        const char* base;
    } cases[] = {
        { true, false, "Quorvex" },
        { false, false, "Partner Survey" },
        { true, true, "Quorvex" },
    };
    for (const auto& c : cases) {
        const std::string label = c.base + std::string(c.doZedorid ? " scanner" : "");
        FakeInstallation facts;
        facts.velmora = c.velmora;
        facts.doZedorid = c.doZedorid;
        facts.nameBase = QString::fromLatin1(c.base);
        BarWindow w;
        // Tools hidden before the set-up show afterwards.
        for (const char* t : { "miFCreateDataDictionary", "miHEnterpriseFiles", "miFTransferToHandheld" })
            w.bar->tool(QString::fromLatin1(t)).setVisible(false);
        CommandBarConfig(*w.bar, facts, w.windows()).ConfigureActiveBar();
        const CommandBar& bar = *w.bar;

        EXPECT_EQ(bar.tool(QStringLiteral("miHVelmoraQuorvexTopics")).caption(),
            QString::fromLatin1(c.base) + QStringLiteral(" &Help"));
        EXPECT_EQ(bar.tool(QStringLiteral("miHAboutVelmoraQuorvex")).caption(),
            QStringLiteral("&About ") + QString::fromLatin1(c.base) + QStringLiteral("..."));
        EXPECT_EQ(bar.tool(QStringLiteral("miHFeedback")).visible(), c.velmora) << label;
        for (const char* t : { "miFCreateDataDictionary", "miTDatabaseAdministration", "miTPanelAdministration",
                 "miFNewEnterprisePresentation", "miHEnterpriseFiles", "miINewRecordsFromHandheld",
                 "miFTransferToHandheld" })
            EXPECT_TRUE(bar.tool(QString::fromLatin1(t)).visible()) << label << t;
        for (const char* t : { "miFTransferToScanner", "miQScannerProperties", "miTACConfigParams" })
            EXPECT_EQ(bar.tool(QString::fromLatin1(t)).visible(), c.doZedorid) << label << t;
    }
}

TEST(ConfigureActiveBar, HidesTheDocumentBandsAndHostsPanesAndProgressBar)
{
    const int reportsBefore = reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar"));
    FakeInstallation facts;
    BarWindow w;
    CommandBarConfig(*w.bar, facts, w.windows()).ConfigureActiveBar();
    CommandBar& bar = *w.bar;

    // The bands of the document windows (the invitations' among them) wait for their window, so
    // none shows for a moment at start-up.
    for (const char* b :
        { "tbQstWri", "tbQstProp", "tbDB", "tbDBQst", "tbDBStat", "tbPreso", "tbText", "tbInvites", "tbInvitePane" })
        EXPECT_FALSE(bar.band(QString::fromLatin1(b)).visible()) << b;
    EXPECT_TRUE(bar.tool(QStringLiteral("miVTaskPane")).checked()) << "the property pane shows with the designer";
    for (const char* b : { "tbStandard", "StatusBar" })
        EXPECT_TRUE(bar.band(QString::fromLatin1(b)).visible()) << b;

    // The zoom combo lists exactly eight entries from "400%" down to "10%".
    EXPECT_EQ(bar.tool(QStringLiteral("miVZoomCombo")).list(),
        (QStringList { "400%", "200%", "150%", "100%", "75%", "50%", "25%", "10%" }));
    auto* zoom = qobject_cast<QComboBox*>(bar.band(QStringLiteral("tbStandard"))
                                              .toolBar()
                                              ->widgetForAction(bar.tool(QStringLiteral("miVZoomCombo")).action()));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->count(), 8);

    const struct {
        const char* band;
        const char* tool;
        const char* window;
    } panes[] = {
        { "tbDBQst", "frmVDQst", "DatabaseQuestionPane" },
        { "tbDBStat", "frmVDStat", "DatabaseStatPane" },
        { "tbQstProp", "frmQstProp", "QuestionPropertyPane" },
        { "tbInvitePane", "frmInvitePane", "InvitePane" },
    };
    for (const auto& p : panes) {
        QWidget* hosted = bar.tool(QString::fromLatin1(p.tool)).hostedWidget();
        ASSERT_NE(hosted, nullptr) << p.tool;
        EXPECT_EQ(hosted->objectName(), QString::fromLatin1(p.window));
        EXPECT_EQ(bar.band(QString::fromLatin1(p.band)).dock()->widget(), hosted);
    }

    CommandBarTool& progress = bar.tool(QStringLiteral("ProgressBar"));
    EXPECT_EQ(progress.hostedWidget(), w.progress);
    EXPECT_FALSE(progress.visible());
    EXPECT_FALSE(w.progress->isVisibleTo(w.window.get()));
    EXPECT_EQ(progress.width(), 3000);
    EXPECT_EQ(w.progress->width(), 200);
    EXPECT_EQ(reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar")), reportsBefore);
}

TEST(ConfigureActiveBar, AFailedStepIsReportedDeletesTheFileAndSkipsTheRest)
{
    const struct {
        const char* name;
        CommandBarLayout layout;
        bool progressBarGiven;
    } cases[] = {
        { "a tool missing from the layout", withoutTool(installedLayout(), QStringLiteral("miHFeedback")), true },
        { "a band missing from the layout", withoutBand(installedLayout(), QStringLiteral("tbText")), true },
        { "no progress bar to host", installedLayout(), false },
    };
    for (const auto& c : cases) {
        resetSettings({ QStringLiteral("Load layout changes=NO") });
        FakeInstallation facts;
        const QString file = facts.userFile(QStringLiteral("UserChanges.chg"));
        TestEnv::writeBytes(file, QByteArray("{}"));
        const int before = reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar"));

        BarWindow w(c.layout);
        auto windows = w.windows();
        CommandBarConfig(*w.bar, facts, [&](const QString& name) -> QWidget* {
            return name == QLatin1String("PrgBar") && !c.progressBarGiven ? nullptr : windows(name);
        }).ConfigureActiveBar();

        EXPECT_EQ(reportsUnder(QStringLiteral("Main___s.ConfigureActiveBar")), before + 1) << c.name;
        EXPECT_FALSE(QFile::exists(file)) << c.name;
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("a tool"))) {
            // Everything after the failing visible state is skipped.
            EXPECT_TRUE(w.bar->band(QStringLiteral("tbQstWri")).visible()) << c.name;
            EXPECT_TRUE(w.bar->tool(QStringLiteral("miVZoomCombo")).list().isEmpty()) << c.name;
            EXPECT_EQ(w.bar->tool(QStringLiteral("frmQstProp")).hostedWidget(), nullptr) << c.name;
        }
    }
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("The command bar has no tool named miHFeedback.")));
}

TEST(ConfigureActiveBar, SavesTheChangesToTheUsersFile)
{
    FakeInstallation facts;
    BarWindow w;
    CommandBarConfig config(*w.bar, facts, w.windows());
    config.ConfigureActiveBar();
    w.bar->band(QStringLiteral("tbStandard")).setVisible(false);
    ASSERT_TRUE(config.SaveLayoutChanges());
    EXPECT_EQ(config.layoutChangesFile(), facts.folder + QStringLiteral("/UserChanges.chg"));

    BarWindow next;
    EXPECT_TRUE(next.bar->loadLayoutChanges(config.layoutChangesFile()));
    EXPECT_FALSE(next.bar->band(QStringLiteral("tbStandard")).visible());

    // A folder that cannot take the file: reported, nothing else.
    const int reportsBefore = reportsUnder(QStringLiteral("Main___s.SaveLayoutChanges"));
    facts.folder = TestEnv::root() + QStringLiteral("/user/UserChanges.chg/inside");
    EXPECT_FALSE(config.SaveLayoutChanges());
    EXPECT_EQ(reportsUnder(QStringLiteral("Main___s.SaveLayoutChanges")), reportsBefore + 1);
}

// The installation's own answers: the version is kept in the user's registry hive.
TEST(InstallationFactsTest, KeepsTheVersionInTheUsersHive)
{
    InstallationFacts facts;
    EXPECT_EQ(facts.getRegistryValue(QStringLiteral("CurrentVersion")), QString());
    EXPECT_TRUE(facts.setRegistryValue(QStringLiteral("CurrentVersion"), facts.formattedVersion(), true));
    EXPECT_EQ(facts.getRegistryValue(QStringLiteral("CurrentVersion")), facts.formattedVersion());
    EXPECT_FALSE(facts.isFieldtallyInstalled());
    // The per-user files live in the settings folder, before and after the application data
    // knows its folders.
    EXPECT_EQ(
        facts.userFile(QStringLiteral("UserChanges.chg")), HostPaths::configDir() + QStringLiteral("/UserChanges.chg"));
    appData().Initialize(prompter());
    EXPECT_EQ(facts.userFile(QStringLiteral("UserChanges.chg")), appData().UserDir + QStringLiteral("UserChanges.chg"));
}

} // namespace
