// The home page in the main window: shown at start-up through the installed service, maximised
// and captioned, one at most, and every activation sets the no-document state of the command bar.
#include "HomePageTestSupport.h"
#include "mainwindow/tests/MainWindowTestSupport.h"

#include "host/gui/CommandBar.h"
#include "host/web/WebBrowser.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MenuState.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QWebEngineView>

namespace {

// A main window whose home-page entry shows the home page, bound to the window as the program's
// composition root binds it.
struct HomePageProgram {
    MainWindowTest::ScriptedMainWindowServices services;
    HomePageTest::ScriptedHomePageTargets targets;
    frmMain* main = nullptr;
    HomePageWindow window { host(), targets.forPage() };

    HomePageProgram()
    {
        services.showHomePage = [this] { window.showAfterFirstPaint(); };
    }
    MainWindowTest::MainWindowMaker maker()
    {
        return [this] {
            auto made = std::make_unique<frmMain>(services.forWindow());
            main = made.get();
            return made;
        };
    }
    HomePageHost host()
    {
        return HomePageHost {
            .documentArea = [this]() -> QMdiArea* { return main ? main->mdiArea() : nullptr; },
            .adoptPage =
                [this](QWidget* page) {
                    main->commandBar().registerMenuBar(page, MenuState::menuBarOf(WindowKind::HomePage));
                    return main->adoptChild(page);
                },
            .activeChild = [this] { return main->activeChild(); },
            .pageActivated =
                [this] {
                    MenuState(main->commandBar(), InstallationFacts::current())
                        .ActivateWindowKind(WindowKind::HomePage);
                },
            .painted = [this] { return main->painted(); },
            .afterFirstPaint = [this](std::function<void()> then) { main->afterFirstPaint(std::move(then)); },
        };
    }
};

} // namespace

TEST(HomePageWindow, ShownAtStartUpOnceAndActivationSetsTheNoDocumentState)
{
    MainWindowTest::FixtureInstallation installation;
    HomePageProgram home;
    MainWindowTest::registerFakeKind(DocumentKind::Questionnaire);
    MainWindowTest::StartedProgram program({ "Show Survey HomePage at Startup=YES", "Last Tip=0" }, {}, home.maker());
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    // The page follows the main window's first paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.window.current() != nullptr; }, 10000));
    HomePage* page = home.window.current();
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
    home.window.show();
    EXPECT_EQ(home.window.current(), page);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->widget(), page);
    EXPECT_FALSE(bar.tool("miFSave").enabled());

    // Closing stores the tip on screen.
    page->ProcessCommand(15);
    area->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(appEnv().settings().getStr("Last Tip", ""), "2");
    EXPECT_EQ(home.window.current(), nullptr);
}

// Restored and maximised again, the home page fills the window area with its own caption bar:
// its window buttons stay out of the menu bar, whose far end ("How Do I?") stays where it was,
// and the bars below the menu keep their place.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the main window after the re-maximise.
TEST(HomePageWindow, MaximisedAgainItKeepsTheMenuBarAsItWas)
{
    MainWindowTest::FixtureInstallation installation;
    HomePageProgram home;
    MainWindowTest::StartedProgram program({ "Show Survey HomePage at Startup=YES", "Last Tip=0" }, {}, home.maker());
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    frmMain& main = *program.window;
    main.resize(1000, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.window.current() != nullptr; }, 10000));
    QApplication::processEvents();
    QMdiArea* area = main.mdiArea();
    QMdiSubWindow* sub = area->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->isMaximized());
    QMenuBar* menus = main.menuBar();
    const QWidget* corner = menus->cornerWidget(Qt::TopRightCorner);
    const int menuHeight = menus->height();
    const QRect areaPlace = area->geometry();

    sub->showNormal();
    QApplication::processEvents();
    sub->showMaximized();
    QApplication::processEvents();

    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), area->viewport()->rect());
    EXPECT_EQ(menus->cornerWidget(Qt::TopRightCorner), corner);
    EXPECT_EQ(menus->height(), menuHeight);
    EXPECT_EQ(area->geometry(), areaPlace);
    EXPECT_EQ(main.windowTitle(), "Quorvexer");
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        main.grab().save(out + "/home-page-maximised-again.png");
}

// The main window is painted before the home page is made and before any browser exists; the
// page follows in its simple viewer, and the browser once the page has been painted.
TEST(HomePageWindow, TheMainWindowIsPaintedBeforeTheHomePageAndAnyBrowserExist)
{
    // The browsers in existence at the main window's first paint and at the home page's.
    struct FirstPaints : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (homePagePainted || event->type() != QEvent::Paint || !watched->isWidgetType())
                return false;
            auto* widget = static_cast<QWidget*>(watched);
            if (!qobject_cast<frmMain*>(widget->window()))
                return false;
            if (!mainPainted) {
                mainPainted = true;
                browsersAtMain = browsers();
                homePageAtMain = home && home->current() != nullptr;
            }
            HomePage* page = home ? home->current() : nullptr;
            if (page && page->isAncestorOf(widget)) {
                homePagePainted = true;
                browsersAtHomePage = browsers();
            }
            return false;
        }
        static int browsers()
        {
            int count = 0;
            for (QWidget* widget : QApplication::allWidgets())
                if (qobject_cast<QWebEngineView*>(widget))
                    ++count;
            return count;
        }
        const HomePageWindow* home = nullptr;
        bool mainPainted = false;
        bool homePageAtMain = true;
        bool homePagePainted = false;
        int browsersAtMain = -1;
        int browsersAtHomePage = -1;
    } watch;
    qApp->installEventFilter(&watch);
    struct Remove {
        QObject* filter;
        ~Remove() { qApp->removeEventFilter(filter); }
    } remove { &watch };

    MainWindowTest::FixtureInstallation installation;
    HomePageProgram home;
    watch.home = &home.window;
    MainWindowTest::StartedProgram program({ "Show Survey HomePage at Startup=YES", "Last Tip=0" }, {}, home.maker());
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.window.current() != nullptr; }, 10000));
    HomePage* page = home.window.current();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.homePagePainted; }, 10000));
    EXPECT_TRUE(watch.mainPainted);
    EXPECT_FALSE(watch.homePageAtMain);
    EXPECT_EQ(watch.browsersAtMain, 0);
    EXPECT_EQ(watch.browsersAtHomePage, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->HTMLViewer() != nullptr; }, 10000));
    EXPECT_EQ(page->HTMLViewer()->objectName(), "HTMLViewer");
}

// A questionnaire opened from the command line at start-up stays the active window: the home page,
// which follows the first paint, opens behind it. Asked for later, the page comes to the front.
TEST(HomePageWindow, ADocumentOpenedAtStartUpStaysInFrontOfTheHomePage)
{
    MainWindowTest::FixtureInstallation installation;
    HomePageProgram home;
    MainWindowTest::registerFakeKind(DocumentKind::Questionnaire);
    const QString file = MainWindowTest::makeFile(TestEnv::freshDir("d"), "survey.que");
    MainWindowTest::StartedProgram program(
        { "Show Survey HomePage at Startup=YES", "Last Tip=0" }, { file }, home.maker());
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.window.current() != nullptr; }, 10000));
    QMdiArea* area = program.window->mdiArea();
    EXPECT_EQ(program.openChildren(), QStringList({ "Opened1", "HomePage" }));
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), "Opened1");

    program.window->services().showHomePage();
    EXPECT_EQ(area->activeSubWindow()->widget(), home.window.current());
}

// A program that ends during its start-up (a print run from the command line) never makes the
// page.
TEST(HomePageWindow, NoHomePageOnceTheProgramHasEnded)
{
    MainWindowTest::FixtureInstallation installation;
    HomePageProgram home;
    MainWindowTest::StartedProgram program({ "Show Survey HomePage at Startup=YES", "Last Tip=0" }, {}, home.maker());
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    program.window->endProgram(0);
    QTest::qWait(50);
    QApplication::processEvents();
    EXPECT_TRUE(program.window->programEnded());
    EXPECT_EQ(home.window.current(), nullptr);
}
