// The main window hosts the command bar: the installation's layout, set up and in the
// no-document state, with the status text in the status band.
#include "MainWindow.h"
#include "AppEnvironment.h"
#include "CommandBarBand.h"
#include "CommandBarTestSupport.h"
#include "CommandBarTool.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowTest, HostsTheCommandBarAndShowsTheStatusText)
{
    MainWindow window;
    ASSERT_TRUE(appUi().mainWindow);
    EXPECT_EQ(appUi().mainWindow(), &window);

    CommandBar& bar = window.commandBar();
    EXPECT_EQ(bar.tools().size(), 338);
    EXPECT_EQ(bar.activeMenuBar()->name(), QStringLiteral("barMain"));
    EXPECT_FALSE(bar.tool(QStringLiteral("miFSave")).enabled());
    EXPECT_FALSE(bar.band(QStringLiteral("tbQstWri")).visible());
    EXPECT_EQ(bar.tool(QStringLiteral("ProgressBar")).hostedWidget(),
        window.findChild<QProgressBar*>(QStringLiteral("PrgBar")));

    App_SetStatusText(QStringLiteral("Saving questionnaire"));
    EXPECT_EQ(bar.tool(QStringLiteral("StatusLabel")).caption(), QStringLiteral("Saving questionnaire"));
    auto* label = window.statusBar()->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Saving questionnaire"));
    EXPECT_EQ(diagnostics(), QString());
}

} // namespace
