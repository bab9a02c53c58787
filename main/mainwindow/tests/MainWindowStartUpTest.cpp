// The start-up of the program from an installation folder: the steps in their order, the end
// for a missing branding file and for a failure before the window shows, the home page
// setting, the window's placement, and the command line (opening a file by its type, and
// "/p" printing it and ending the program).
#include "MainWindowTestSupport.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/RecentFiles.h"
#include "platform/FormSupport.h"
#include "richtext/RichText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace MainWindowTest;

namespace {

TEST(StartUp, RunsItsStepsInOrderFromTheInstallation)
{
    const FixtureInstallation installation;
    const QString recent = makeFile(TestEnv::root() + QStringLiteral("/docs"), QStringLiteral("recent.que"));
    const QString opened = makeFile(TestEnv::root() + QStringLiteral("/docs"), QStringLiteral("survey.que"));
    RecentFiles_Add(recent);
    registerFakeKind(DocumentKind::Questionnaire);

    // Each later layer's step looks at what the steps before it have done, and not yet the
    // steps after it.
    QStringList steps;
    frmMain* main = nullptr;
    auto tool = [&](const char* name) -> CommandBarTool& { return main->commandBar().tool(QString::fromLatin1(name)); };
    ScriptedMainWindowServices services;
    services.howDoIToolbar = [&] {
        steps << "howDoI";
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->windowTitle(), "Quorvexer");
        EXPECT_EQ(tool("miVZoomCombo").list().size(), 8); // the bar is configured
        EXPECT_EQ(tool("miFRecentFile1").caption(), "Recent File 1");
    };
    services.autoCorrectList = [&] {
        steps << "autoCorrect";
        EXPECT_EQ(tool("miFRecentFile1").caption(), "&1 recent.que");
        EXPECT_TRUE(tool("cbStyle").list().isEmpty());
    };
    services.wizardAnswers = [&] {
        steps << "wizardAnswers";
        EXPECT_FALSE(tool("cbFont").list().isEmpty());
        EXPECT_EQ(tool("cbStyle").list().size(), 14); // the quick styles are in their combo
        EXPECT_FALSE(AppCon_IsPresent("Show Survey HomePage at Startup"));
    };
    services.showHomePage = [&] {
        steps << "homePage";
        EXPECT_EQ(AppCon_GetStr("Show Survey HomePage at Startup", ""), "YES");
    };
    services.helpInit = [&](const QString& helpFile) {
        steps << "help " + helpFile;
        EXPECT_EQ(main->mainTX()->PageWidth(), 0);
    };
    DocumentWindows::registerKind(DocumentKind::Questionnaire,
        { [] { return new FakeDocument("Designer", DocumentKind::Questionnaire); },
            [&](QWidget*, const QString& file) {
                steps << "open " + QFileInfo(file).fileName();
                EXPECT_EQ(main->mainTX()->PageWidth(), 12240);
            } });

    ScriptedPrompter prompts;
    frmMain window(services.forWindow());
    main = &window;
    window.setCommandLine({ opened });
    EXPECT_EQ(window.MDIForm_Load(), frmMain::LoadResult::Running);

    EXPECT_EQ(steps,
        QStringList(
            { "howDoI", "autoCorrect", "wizardAnswers", "homePage", "help Help/index.htm", "open survey.que" }));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(appData().UserDir, HostPaths::configDir() + "/");
    EXPECT_EQ(QuoteChar(), "\""); // App_Init ran
    const RichText& tx = *window.mainTX();
    EXPECT_EQ(tx.PageWidth(), 12240);
    EXPECT_EQ(tx.PageHeight(), 15840);
    EXPECT_EQ(tx.PageMarginL(), 1440);
    EXPECT_EQ(tx.PageMarginR(), 1440);
    EXPECT_EQ(tx.PageMarginT(), 0);
    EXPECT_EQ(tx.PageMarginB(), 0);
}

TEST(StartUp, AMissingBrandingFileEndsTheProgramBeforeAnySetting)
{
    const FixtureInstallation installation(false);
    appData().UserDir.clear(); // as before any start-up of this process
    ScriptedPrompter prompts;
    int endedWith = -1;
    ScriptedMainWindowServices services;
    frmMain window(services.forWindow());
    window.setProgramEnd([&](int code) { endedWith = code; });
    window.setCommandLine({});

    EXPECT_EQ(window.MDIForm_Load(), frmMain::LoadResult::Ended);
    EXPECT_EQ(endedWith, 1);
    EXPECT_TRUE(window.programEnded());
    ASSERT_EQ(prompts.messages().size(), 1);
    const PromptMessage& m = prompts.messages().first();
    EXPECT_EQ(m.title, "Missing File");
    EXPECT_EQ(m.text,
        "The application is missing one or more files.\r\nYou may need to repair or reinstall the installation.");
    EXPECT_EQ(m.icon, PromptIcon::Critical);
    EXPECT_EQ(m.buttons, PromptButtons::Ok);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(appData().UserDir.isEmpty());
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_FALSE(AppCon_IsPresent("Load layout changes"));
}

TEST(StartUp, AFailureBeforeTheWindowShowsIsToldAndEndsTheProgram)
{
    // The settings folder cannot be made: a file stands where it would be.
    const QString root = TestEnv::root();
    TestEnv::removeTree(root + "/config");
    TestEnv::writeBytes(root + "/config", "not a folder");
    ScriptedPrompter prompts;
    int endedWith = -1;
    ScriptedMainWindowServices services;
    frmMain window(services.forWindow());
    window.setProgramEnd([&](int code) { endedWith = code; });
    window.setCommandLine({});

    EXPECT_EQ(window.MDIForm_Load(), frmMain::LoadResult::Ended);
    EXPECT_EQ(endedWith, 1);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.startsWith("An error occurred while starting the program."));
    EXPECT_TRUE(diagnosticsText().contains("'Main___s.MDIForm_Load'"));
}

// The program's icon, which every window takes, put back after a test that starts the program.
struct ProgramIconPutBack {
    const QIcon icon = QGuiApplication::windowIcon();
    ~ProgramIconPutBack() { QGuiApplication::setWindowIcon(icon); }
};

int largestProgramIconSide()
{
    int side = 0;
    for (const QSize& size : QGuiApplication::windowIcon().availableSizes())
        side = qMax(side, size.width());
    return side;
}

// A window manager is sent every size of a window's icon; the program's large sizes are drawn
// and sent once its window has been painted.
TEST(StartUp, TheProgramsIconHasItsLargeSizesOnceTheWindowIsPainted)
{
    const ProgramIconPutBack putBack;
    StartedProgram program;
    ASSERT_EQ(program.result, frmMain::LoadResult::Running);
    EXPECT_EQ(largestProgramIconSide(), 48);
    EXPECT_FALSE(program.window->windowIcon().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return largestProgramIconSide() == 256; }, 10000))
        << "largest size: " << largestProgramIconSide();
    EXPECT_TRUE(program.window->painted());
}

TEST(StartUp, APartnersBuildShowsThePartnersIcon)
{
    const FixtureInstallation installation;
    const QString& install = installation.path;
    TestEnv::writeBytes(install + "/appbranding.xml",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Branding fileextension=\"que\">"
        "<CompanyNameShort>Partner</CompanyNameShort><ProductNameShort>Surveyor</ProductNameShort>"
        "<ProductNameLong>Partner "
        "Surveyor</ProductNameLong><ProductNameBase>Surveyor</ProductNameBase></Branding>\r\n");
    QDir().mkpath(install + "/Reserved");
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(install + "/Reserved/application.ico", "ICO"));
    const ProgramIconPutBack putBack;
    {
        StartedProgram program;
        EXPECT_EQ(program.window->windowTitle(), "Partner Surveyor");
        // Still the partner's once the window is painted and the suite's own icon would be
        // completed.
        bool afterPaint = false;
        program.window->afterFirstPaint([&] { afterPaint = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return afterPaint; }, 10000));
        EXPECT_FALSE(program.window->windowIcon().isNull());
        EXPECT_EQ(program.window->windowIcon().pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::red));
        EXPECT_EQ(QGuiApplication::windowIcon().pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::red));
    }
    // An icon that cannot be read is reported; the start-up goes on.
    TestEnv::writeBytes(install + "/Reserved/application.ico", "not an icon");
    StartedProgram program;
    EXPECT_EQ(program.result, frmMain::LoadResult::Running);
    EXPECT_TRUE(program.window->isVisible());
    EXPECT_TRUE(diagnosticsText().contains("'Main___s.MDIForm_Load', 481,"));
}

TEST(StartUp, TheHomePageSettingIsComparedInUpperCase)
{
    const struct {
        const char* line; // nullptr: no line
        bool homePage;
    } cases[] = {
        { nullptr, true },
        { "Show Survey HomePage at Startup=YES", true },
        { "Show Survey HomePage at Startup=yes", true },
        { "Show Survey HomePage at Startup=NO", false },
        { "Show Survey HomePage at Startup=", false },
        { "Show Survey HomePage at Startup=sometimes", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(none)");
        int shown = 0;
        ScriptedMainWindowServices services;
        services.showHomePage = [&] { ++shown; };
        StartedProgram program(
            c.line ? QStringList { QString::fromLatin1(c.line) } : QStringList {}, {}, madeWith(services));
        EXPECT_EQ(shown, c.homePage ? 1 : 0);
        // The no-document state disables the tools that need a document.
        EXPECT_EQ(program.window->commandBar().tool("miFSave").enabled(), c.homePage);
    }
}

TEST(StartUp, TheWindowOpensMaximisedUnlessAPlacementWasSaved)
{
    {
        StartedProgram program;
        EXPECT_TRUE(program.window->isMaximized());
    }
    StartedProgram program(
        { "Show Survey HomePage at Startup=NO", "Main Dimensions.WinState=0", "Main Dimensions.Height=6000",
            "Main Dimensions.Width=9000", "Main Dimensions.Top=300", "Main Dimensions.Left=600" });
    frmMain& w = *program.window;
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.width(), FormSupport_TwipsToPixelsX(&w, 9000));
    EXPECT_EQ(w.height(), FormSupport_TwipsToPixelsY(&w, 6000));
}

TEST(StartUp, TheCommandLineOpensAFileByItsType)
{
    registerFakeKind(DocumentKind::ResponseData);
    const QString data = makeFile(TestEnv::root() + "/docs", "answers.MDB");
    const QString other = makeFile(TestEnv::root() + "/docs", "notes.xyz");
    calls().clear();
    {
        StartedProgram program({}, { data });
        EXPECT_EQ(calls(), QStringList({ "open " + data }));
        EXPECT_EQ(program.openChildren(), QStringList({ "Opened3" }));
    }
    StartedProgram program({ "Show Survey HomePage at Startup=NO" }, { other });
    EXPECT_EQ(program.result, frmMain::LoadResult::Running);
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().text,
        "Can't open the file " + other + ", since its format isn't recognized.");
    EXPECT_TRUE(program.openChildren().isEmpty());
}

TEST(StartUp, SlashPPrintsTheFileAndEndsTheProgram)
{
    registerFakeKind(DocumentKind::Questionnaire);
    const QString file = makeFile(TestEnv::root() + "/docs", "print me.que");
    QStringList printed;
    ScriptedMainWindowServices services;
    services.printDocument = [&](QWidget* control) { printed << control->objectName(); };

    StartedProgram program({ "Show Survey HomePage at Startup=NO" }, { "/p", file }, madeWith(services));
    const QByteArray settingsBefore = Win1252::encode("Show Survey HomePage at Startup=NO\r\n");
    EXPECT_EQ(program.result, frmMain::LoadResult::Ended);
    EXPECT_EQ(program.endedWith, 0);
    EXPECT_EQ(printed, QStringList({ "TXNormal" }));
    // Ended at once: the exit sequence did not run.
    EXPECT_FALSE(diagnosticsText().contains("'Program_Exit'"));
    EXPECT_EQ(TestEnv::readBytes(settingsFile()), settingsBefore);
}

// A socket in the file system: no program can read it, whoever runs it.
bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

TEST(StartUp, OpeningAndPrintingSayWhatHappenedToTheFile)
{
    registerFakeKind(DocumentKind::Questionnaire);
    registerFakeKind(DocumentKind::ResponseData);
    const QString docs = TestEnv::freshDir("d");
    const QString survey = makeFile(docs, "survey.que");
    const QString answers = makeFile(docs, "answers.mdb"); // its window has no text to print
    const QString missing = docs + "/gone.que";
    const QString folder = docs + "/folder.que";
    QDir().mkpath(folder);
    const QString dangling = docs + "/dangling.que";
    QFile::link(docs + "/nowhere.que", dangling);
    const QString loop = docs + "/loop.que";
    QFile::link(docs + "/loop2.que", loop);
    QFile::link(loop, docs + "/loop2.que");
    const QString socketFile = docs + "/s.que";
    ASSERT_TRUE(makeSocket(socketFile));
    QStringList printed;
    ScriptedMainWindowServices services;
    services.printDocument = [&](QWidget* control) { printed << control->objectName(); };

    const auto running = frmMain::LoadResult::Running;
    const auto ended = frmMain::LoadResult::Ended;
    const QString notFound = "Cannot Open File";
    const QString cannotOpen = "Cannot Open File";
    const QString cannotRead = "The file %1 cannot be read (%2).";
    const struct {
        QStringList arguments;
        QString title; // of the one message, empty for none
        QString text; // the message, or how it starts
        frmMain::LoadResult result;
        int exitCode; // -1: the program runs on
        QStringList children;
        QStringList printed;
    } cases[] = {
        { { survey }, "", "", running, -1, { "Opened1" }, {} },
        { { missing }, notFound, "The file " + missing + " does not exist", running, -1, {}, {} },
        { { dangling }, notFound, "The file " + dangling + " does not exist", running, -1, {}, {} },
        { { folder }, cannotOpen, folder + " is a folder, not a file. Choose a file in it to open.", running, -1, {},
            {} },
        { { loop }, cannotOpen, cannotRead.arg(loop, "Too many levels of symbolic links"), running, -1, {}, {} },
        { { socketFile }, cannotOpen, cannotRead.arg(socketFile, "it is a socket, not a document"), running, -1, {},
            {} },
        // A print run ends the program after the message, as a print does.
        { { "/p", survey }, "", "", ended, 0, { "Opened1" }, { "TXNormal" } },
        { { "/p", answers }, "Cannot Print",
            "The file " + answers + " cannot be printed (its window has no text to print).", ended, 1, { "Opened3" },
            {} },
        { { "/p", missing }, notFound, "The file " + missing + " does not exist", ended, 1, {}, {} },
        { { "/p", folder }, cannotOpen, folder + " is a folder, not a file. Choose a file in it to open.", ended, 1, {},
            {} },
        { { "/p", socketFile }, cannotOpen, cannotRead.arg(socketFile, "it is a socket, not a document"), ended, 1, {},
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        printed.clear();
        StartedProgram program({ "Show Survey HomePage at Startup=NO" }, c.arguments, madeWith(services));
        EXPECT_EQ(program.result, c.result);
        EXPECT_EQ(program.endedWith, c.exitCode);
        EXPECT_EQ(program.openChildren(), c.children);
        EXPECT_EQ(printed, c.printed);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(program.prompts.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(program.prompts.messages().size(), 1);
        const PromptMessage& m = program.prompts.messages().first();
        EXPECT_EQ(m.title, c.title);
        EXPECT_TRUE(m.text.startsWith(c.text)) << m.text.toStdString();
    }
}

// Whether this process is held back by a file's permission bits: root is not, unless the
// capabilities that pass them were taken from it.
bool permissionBitsHoldBack()
{
    const QString folder = TestEnv::freshDir("probe");
    const QString probe = makeFile(folder, "closed.txt");
    QFile::setPermissions(probe, {});
    QFile file(probe);
    const bool heldBack = !file.open(QIODevice::ReadOnly);
    file.close();
    TestEnv::removeTree(folder);
    return heldBack;
}

// Set in the environment of the test program when it runs the case again without privileges.
constexpr char kUnprivilegedRun[] = "QUORVEX_TEST_UNPRIVILEGED";

TEST(StartUp, AFileThatMayNotBeReadIsToldWithTheReason)
{
    if (!permissionBitsHoldBack()) {
        // Root (as in CI) reads any file whatever its permission bits. The case runs again in a
        // process of its own, started by setpriv without any capability and unable to gain one:
        // still the owner of the test's folders, but bound by permission bits like any user.
        ASSERT_TRUE(qEnvironmentVariableIsEmpty(kUnprivilegedRun))
            << "the process started without capabilities still reads a file that may not be read";
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "setpriv (util-linux) is needed to run this case without root's capabilities";
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kUnprivilegedRun), QStringLiteral("1"));
        // Its test root is made inside this test's root.
        env.insert(QStringLiteral("TMPDIR"), TestEnv::freshDir("unprivileged"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(setpriv,
            { QStringLiteral("--no-new-privs"), QStringLiteral("--inh-caps=-all"),
                QStringLiteral("--bounding-set=-all"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name()) });
        ASSERT_TRUE(run.waitForFinished(120000)) << "the case did not end in the process without capabilities";
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(
            output.contains(QLatin1String("[  PASSED  ] 1 test.")) && !output.contains(QLatin1String("SKIPPED")))
            << output.toStdString();
        return;
    }
    registerFakeKind(DocumentKind::Questionnaire);
    const QString file = makeFile(TestEnv::freshDir("d"), "private.que");
    QFile::setPermissions(file, {});
    StartedProgram program({ "Show Survey HomePage at Startup=NO" }, { file });
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().text, "The file " + file + " cannot be read (Permission denied).");
    EXPECT_TRUE(program.openChildren().isEmpty());
}

} // namespace
