// The program's start with the user's layout changes switched on: a saved window state that
// ended the program inside Qt at every start (127 bytes, 26 of them the state) is refused and
// the program runs with the installed layout; what it writes at exit is taken at the next start.
#include "MainWindowTestSupport.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "mainwindow/CommandBarConfig.h"
#include "mainwindow/InstallationFacts.h"

#include <QMenuBar>

using namespace MainWindowTest;

namespace {

TEST(LayoutChangesAtStart, AWindowStateThatEndedTheProgramIsRefusedAndTheNextExitWritesASoundOne)
{
    InstallationFacts facts;
    ASSERT_TRUE(facts.setRegistryValue(QStringLiteral("CurrentVersion"), facts.formattedVersion(), true));
    const QString file = HostPaths::configDir() + QStringLiteral("/UserChanges.chg");
    QDir().mkpath(HostPaths::configDir());
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_TEST_DATA_DIR "/UserChanges-dock-area-out-of-range.chg"), file));
    const QStringList settings
        = { QStringLiteral("Show Survey HomePage at Startup=NO"), QStringLiteral("Load layout changes=YES") };
    {
        StartedProgram program(settings);
        ASSERT_EQ(program.result, frmMain::LoadResult::Running);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(CommandBarConfig::setAsideFile(file)));
        EXPECT_EQ(program.window->menuBar()->actions().size(), 5); // File, View, Tools, Window, Help
        program.window->commandBar().band(QStringLiteral("tbStandard")).setVisible(false);
        program.window->Program_Exit();
    }
    ASSERT_TRUE(QFile::exists(file));
    StartedProgram next(settings);
    EXPECT_FALSE(next.window->commandBar().band(QStringLiteral("tbStandard")).visible());
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
