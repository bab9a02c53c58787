// The main window itself: its named controls, the command bar it hosts in the no-document
// state, the status text and the progress bar of the status band, and the main-window
// services it installs for the lower layers.
#include "MainWindowTestSupport.h"
#include "host/AppEnvironment.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarLayout.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/MainWindowServices.h"
#include "richtext/RichText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

using namespace MainWindowTest;

namespace {

TEST(MainWindow, HostsTheCommandBarAndTheServiceControls)
{
    clearDiagnostics(); // what other cases of the process reported is not this start's
    StartedProgram program;
    frmMain& window = *program.window;
    EXPECT_EQ(frmMain::current(), &window);
    ASSERT_TRUE(installedAppUi().mainWindow);
    EXPECT_EQ(installedAppUi().mainWindow(), &window);
    EXPECT_EQ(window.objectName(), "frmMain");
    EXPECT_EQ(window.windowTitle(), "Quorvexer");

    for (const char* name : { "ActiveBar", "picHiddenVBXes", "PicAppIcon", "ImageHolder", "PrgBar" })
        EXPECT_NE(window.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    // The working document is a control without a window of its own, made when first asked for.
    RichText* mainTX = window.mainTX();
    EXPECT_EQ(window.findChild<RichText*>("MainTX"), mainTX);
    EXPECT_EQ(window.mainTX(), mainTX);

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

// A document window closing through its close event while another stays open leaves the other
// its tools; the last one gone puts the bar into the no-document state.
TEST(MainWindow, AWindowClosingLeavesTheOneStillOpenItsTools)
{
    class ClosingDocument : public QWidget {
    protected:
        void closeEvent(QCloseEvent* event) override
        {
            Win_CloseEvent(event, false, [](bool&) {});
        }
    };
    StartedProgram program;
    CommandBarTool& close = program.window->commandBar().tool(QStringLiteral("miFClose"));
    auto* staying = new ClosingDocument;
    auto* going = new ClosingDocument;
    program.window->addDocumentWindow(staying);
    program.window->addDocumentWindow(going);
    // As the active window's activation leaves it.
    close.setEnabled(true);
    going->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(close.enabled()) << "a window is still open";
    staying->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(close.enabled()) << "the last window gone";
}

// The menu bars are switched from the event loop, as windows become active and close. With a
// layout that failed to load, or one without menu bars, showing the main menu bar fails: the
// failure is reported and the program runs on (it used to escape into the event loop and end
// the program when the last document window closed).
TEST(MainWindow, AMenuBarThatCannotBeShownIsReportedAndTheProgramRunsOn)
{
    const struct {
        const char* name;
        const char* layout; // nullptr: no layout file at all
    } cases[] = {
        { "a layout without menu bars",
            "[Tools]\r\n1|miA|button|File|&Alpha|||\r\n[Band mnuFile|popup|&File]\r\nmiA\r\n" },
        { "no layout file", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FixtureInstallation installation;
        const QString& install = installation.path;
        QFile::remove(install + QStringLiteral("/commandbars.txt"));
        if (c.layout)
            TestEnv::writeBytes(install + QStringLiteral("/commandbars.txt"), c.layout);
        clearDiagnostics();
        StartedProgram program;
        ASSERT_EQ(program.result, frmMain::LoadResult::Running);
        const QStringList menus = [&] {
            QStringList texts;
            for (QAction* a : program.window->menuBar()->actions())
                texts << a->text();
            return texts;
        }();

        QMdiArea& area = *program.window->mdiArea();
        auto* first = static_cast<QMdiSubWindow*>(program.add("A", DocumentKind::Questionnaire)->parentWidget());
        auto* second = static_cast<QMdiSubWindow*>(program.add("B", DocumentKind::Questionnaire)->parentWidget());
        // Activation as the user's clicks make it, whether or not the test has the focus.
        area.setActiveSubWindow(nullptr);
        area.setActiveSubWindow(first);
        first->close();
        QCoreApplication::processEvents();
        area.setActiveSubWindow(second);
        second->close(); // the last document window
        QCoreApplication::processEvents();

        EXPECT_TRUE(program.window->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(program.endedWith, -1);
        EXPECT_TRUE(diagnosticsText().contains(QStringLiteral("'Main___s.ShowMenuBar'")))
            << diagnosticsText().toStdString();
        EXPECT_TRUE(diagnosticsText().contains(QStringLiteral("The command bar has no menu bar to show.")));
        QStringList after;
        for (QAction* a : program.window->menuBar()->actions())
            after << a->text();
        EXPECT_EQ(after, menus);
    }
    clearDiagnostics();
}

// A window whose menu bar is registered goes while it is active: the main menu bar comes back;
// when there is none, the command bar reports it instead of failing into the event loop.
TEST(MainWindow, ARegisteredWindowThatGoesLeavesNoFailureBehind)
{
    QMainWindow window;
    CommandBar bar(&window);
    bar.load(CommandBarLayout::parse(QStringLiteral("[Tools]\n1|mnuA|button|Built-in Menus|&A||mnuA|\n[Band "
                                                    "mnuA|popup|&A]\n[Band barDoc|menubar|Menu Bar]\nmnuA\n")));
    auto doc = std::make_unique<QObject>();
    bar.registerMenuBar(doc.get(), QStringLiteral("barDoc")); // the only menu bar: the main one too
    bar.setMainMenuBar(QStringLiteral("barDoc"));
    bar.showMenuBarFor(doc.get());
    doc.reset();
    EXPECT_EQ(bar.activeMenuBar()->name(), QStringLiteral("barDoc"));

    QMainWindow bare;
    CommandBar none(&bare);
    none.load(CommandBarLayout::parse(QStringLiteral("[Tools]\n1|miA|button|File|A|||\n[Band tb|toolbar|T]\nmiA\n")));
    clearDiagnostics();
    try {
        none.showMenuBarFor(nullptr);
        ADD_FAILURE() << "no menu bar, yet shown";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 91);
    }
}

TEST(MainWindow, FindProposesTheSelectedTextOfTheActiveWindow)
{
    StartedProgram program;
    QStringList proposed;
    program.mainServices->findReplaceDialog = [&](const QString& text) { proposed << text; };
    program.window->FindReplace_Dlg(); // no window: nothing to propose
    FakeDocument* doc = program.add("D", DocumentKind::Questionnaire);
    doc->text->setPlainText("find me");
    doc->text->selectAll();
    program.window->FindReplace_Dlg();
    EXPECT_EQ(proposed, QStringList({ "", "find me" }));
    EXPECT_TRUE(program.prompts.messages().isEmpty());
}

// Work left for after the first paint runs at the next turn of the event loop once the window
// has been painted, in the order it was left, and at once when asked after that; a program that
// has ended runs none of it.
TEST(MainWindow, WorkAfterTheFirstPaintWaitsForIt)
{
    QStringList ran;
    {
        StartedProgram program;
        frmMain& window = *program.window;
        window.afterFirstPaint([&] { ran << "first"; });
        window.afterFirstPaint([&] { ran << "second"; });
        EXPECT_TRUE(ran.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.painted(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran == QStringList({ "first", "second" }); }, 10000));
        window.afterFirstPaint([&] { ran << "now"; });
        EXPECT_EQ(ran, QStringList({ "first", "second", "now" }));
    }
    ran.clear();
    {
        StartedProgram program;
        program.window->afterFirstPaint([&] { ran << "after the end"; });
        program.window->endProgram(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.window->painted(); }, 10000));
        QTest::qWait(20);
        EXPECT_TRUE(ran.isEmpty());
    }
}

} // namespace
