// The home page in the main window: shown at start-up through the installed service, maximised
// and captioned, one at most, and every activation sets the no-document state of the command bar.
#include "HomePageTestSupport.h"
#include "mainwindow/tests/MainWindowTestSupport.h"

#include "host/gui/CommandBar.h"
#include "mainwindow/MenuState.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

TEST(HomePageWindow, ShownAtStartUpOnceAndActivationSetsTheNoDocumentState)
{
    MainWindowTest::FixtureInstallation installation;
    HomePage_Install();
    MainWindowTest::registerFakeKind(DocumentKind::Questionnaire);
    MainWindowTest::StartedProgram program({ "Show Survey HomePage at Startup=YES", "Last Tip=0" });
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    HomePage* page = HomePage_Current();
    ASSERT_NE(page, nullptr);
    QMdiArea* area = program.window->mdiArea();
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->activeSubWindow()->widget(), page);
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());
    EXPECT_EQ(page->windowTitle(), "Survey Home Page");
    EXPECT_EQ(page->tipIndex(), 1);
    CommandBar& bar = program.window->commandBar();
    for (const QString& tool : MenuState::documentTools())
        EXPECT_FALSE(bar.tool(tool).enabled()) << tool.toStdString();

    // A document window takes over; showing the home page again brings the same one forward
    // and puts the no-document state back.
    program.add("Doc", DocumentKind::Questionnaire);
    bar.tool("miFSave").setEnabled(true);
    HomePage_Show();
    EXPECT_EQ(HomePage_Current(), page);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->widget(), page);
    EXPECT_FALSE(bar.tool("miFSave").enabled());

    // Closing stores the tip on screen.
    page->ProcessCommand(15);
    area->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(appEnv().settings().getStr("Last Tip", ""), "2");
    EXPECT_EQ(HomePage_Current(), nullptr);
}
