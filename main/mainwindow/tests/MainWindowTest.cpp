// The main window itself: its named controls, the command bar it hosts in the no-document
// state, the status text and the progress bar of the status band, and the main-window
// services it installs for the lower layers.
#include "MainWindowTestSupport.h"
#include "host/AppEnvironment.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/MainWindowServices.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>

using namespace MainWindowTest;

namespace {

TEST(MainWindow, HostsTheCommandBarAndTheServiceControls)
{
    StartedProgram program;
    frmMain& window = *program.window;
    EXPECT_EQ(frmMain::current(), &window);
    ASSERT_TRUE(appUi().mainWindow);
    EXPECT_EQ(appUi().mainWindow(), &window);
    EXPECT_EQ(window.objectName(), "frmMain");
    EXPECT_EQ(window.windowTitle(), "Quorvexer");

    for (const char* name : { "ActiveBar", "picHiddenVBXes", "PicAppIcon", "MainTX", "ImageHolder", "PrgBar" })
        EXPECT_NE(window.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(window.findChild<QWidget*>("MainTX")->isVisible());

    CommandBar& bar = window.commandBar();
    EXPECT_EQ(bar.tools().size(), 338);
    EXPECT_EQ(bar.activeMenuBar()->name(), "barMain");
    EXPECT_FALSE(bar.tool("miFSave").enabled());
    EXPECT_FALSE(bar.band("tbQstWri").visible());
    EXPECT_EQ(bar.tool("ProgressBar").hostedWidget(), window.findChild<QProgressBar*>("PrgBar"));
    // Nothing went wrong on the way: the diagnostics hold trace lines only.
    for (const QString& line : diagnosticsText().split("\r\n", Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(", 9999, ")) << line.toStdString();
}

TEST(MainWindow, ShowsTheStatusTextAndTheProgress)
{
    StartedProgram program;
    frmMain& window = *program.window;
    CommandBar& bar = window.commandBar();

    App_SetStatusText("Saving questionnaire");
    EXPECT_EQ(bar.tool("StatusLabel").caption(), "Saving questionnaire");
    auto* label = window.statusBar()->findChild<QLabel*>("StatusLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Saving questionnaire");

    auto* progress = window.findChild<QProgressBar*>("PrgBar");
    progress->setValue(500);
    window.ShowProgressBar("Importing records");
    EXPECT_EQ(progress->value(), 0);
    EXPECT_EQ(bar.tool("ProgressLabel").caption(), "Importing records");
    EXPECT_TRUE(bar.tool("ProgressLabel").visible());
    EXPECT_TRUE(bar.tool("ProgressBar").visible());
    window.SetProgressBar(0.25f);
    EXPECT_EQ(double(progress->value()) / progress->maximum(), 0.25);
    window.SetProgressBar(1.5f); // beyond the range: full
    EXPECT_EQ(progress->value(), progress->maximum());
    window.HideProgressBar();
    EXPECT_FALSE(bar.tool("ProgressLabel").visible());
    EXPECT_FALSE(bar.tool("ProgressBar").visible());
}

TEST(MainWindow, TheMenuBarFollowsTheActiveWindow)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    FakeDocument* doc = program.add("D", DocumentKind::Questionnaire);
    bar.registerMenuBar(doc, "barQstWri");
    program.window->mdiArea()->setActiveSubWindow(nullptr);
    program.window->mdiArea()->setActiveSubWindow(static_cast<QMdiSubWindow*>(doc->parentWidget()));
    EXPECT_EQ(bar.activeMenuBar()->name(), "barQstWri");
    doc->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.activeMenuBar()->name(), "barMain");
}

TEST(MainWindow, FindWithoutTheFindDialogSaysItIsNotThere)
{
    StartedProgram program;
    program.window->FindReplace_Dlg();
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().title, "Feature Not Implemented");

    QStringList proposed;
    mainWindowServices().findReplaceDialog = [&](const QString& text) { proposed << text; };
    FakeDocument* doc = program.add("D", DocumentKind::Questionnaire);
    doc->text->setPlainText("find me");
    doc->text->selectAll();
    program.window->FindReplace_Dlg();
    mainWindowServices().findReplaceDialog = nullptr;
    EXPECT_EQ(proposed, QStringList({ "find me" }));
}

} // namespace
