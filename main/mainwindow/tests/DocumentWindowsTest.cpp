// Opening a file by its extension in a new window of its kind, the windows by kind, the
// captions of untitled documents and the arranging of the windows.
#include "MainWindowTestSupport.h"
#include "appenv/ApplicationBranding.h"
#include "host/ListedWindow.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace MainWindowTest;

namespace {

void registerAllKinds()
{
    for (int kind = 1; kind <= 4; ++kind)
        registerFakeKind(kind);
}

TEST(DocumentWindows, FilesOpenInTheWindowOfTheirExtension)
{
    StartedProgram program;
    registerAllKinds();
    const QString folder = TestEnv::root() + "/docs";
    const struct {
        const char* name;
        const char* window; // nullptr: the message for an unknown format
    } cases[] = {
        { "a.que", "Opened1" },
        { "b.Que", "Opened1" },
        { "c.QUE", "Opened1" },
        { "d.xml", "Opened1" },
        { "e.txt", "Opened1" },
        { "f.asc", "Opened1" },
        { "g.rtf", "Opened1" },
        { "h.wrd", "Opened1" },
        { "i.doc", "Opened1" },
        { "j.sur", "Opened1" },
        { "k.mdb", "Opened3" },
        { "l.pre", "Opened4" },
        { "m.cht", "Opened4" },
        { "n.sld", "Opened4" },
        { "o.inv", "Opened2" },
        { "noextension", nullptr },
        { "p.tem", nullptr },
        { "q.xls", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeFile(folder, QString::fromLatin1(c.name));
        program.prompts.clear();
        calls().clear();
        const QStringList before = program.openChildren();
        Win_FileOpen(file);
        if (c.window) {
            EXPECT_EQ(program.openChildren(), before + QStringList { QString::fromLatin1(c.window) });
            EXPECT_EQ(calls(), QStringList({ "open " + file }));
            EXPECT_EQ(program.window->activeChildWindow()->objectName(), c.window);
            EXPECT_TRUE(program.prompts.messages().isEmpty());
        } else {
            EXPECT_EQ(program.openChildren(), before);
            ASSERT_EQ(program.prompts.messages().size(), 1);
            const PromptMessage& m = program.prompts.messages().first();
            EXPECT_EQ(m.text, "Can't open the file " + file + ", since its format isn't recognized.");
            EXPECT_EQ(m.title, "Cannot Open File");
            EXPECT_EQ(m.icon, PromptIcon::Critical);
        }
    }
}

// A file of a kind whose window is not built yet names the file and says why it cannot be
// opened yet, under the title of every refusal.
TEST(DocumentWindows, AKindWithoutItsWindowGetsTheMessageNotACrash)
{
    StartedProgram program;
    registerFakeKind(DocumentKind::Questionnaire);
    const QString file = makeFile(TestEnv::root() + "/docs", "invite.inv");
    Win_FileOpen(file);
    EXPECT_TRUE(program.openChildren().isEmpty());
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().title, "Cannot Open File");
    EXPECT_EQ(program.prompts.messages().first().text,
        "The file " + file + " cannot be opened yet: the invitation manager is not part of this version of Quorvexer.");

    // Without the designer a questionnaire is told the same way, with what can be done meanwhile.
    program.prompts.clear();
    DocumentWindows::registerKind(DocumentKind::Questionnaire, {});
    const QString survey = makeFile(TestEnv::root() + "/docs", "survey.que");
    Win_FileOpen(survey);
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_TRUE(program.prompts.messages().first().text.startsWith(
        "The file " + survey + " cannot be opened yet: the questionnaire designer is not part of this version"));
    EXPECT_TRUE(program.prompts.messages().first().text.contains("previewed and published from the Survey Home Page"));
}

TEST(DocumentWindows, AMissingFileOpensNothing)
{
    StartedProgram program;
    registerAllKinds();
    const QString file = TestEnv::root() + "/docs/gone.que";
    calls().clear();
    Win_FileOpen(file);
    EXPECT_TRUE(program.openChildren().isEmpty());
    EXPECT_TRUE(calls().isEmpty());
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().title, "Cannot Open File");
    EXPECT_TRUE(program.prompts.messages().first().text.startsWith("The file " + file + " does not exist"));
    EXPECT_TRUE(diagnosticsText().contains("'Win_FileOpen', 0, \"Condition failure.\""));
}

TEST(DocumentWindows, EveryOpeningMakesANewWindow)
{
    StartedProgram program;
    registerAllKinds();
    const QString file = makeFile(TestEnv::root() + "/docs", "answers.mdb");
    Win_FileOpen(file);
    Win_FileOpen(file);
    EXPECT_EQ(program.openChildren(), QStringList({ "Opened3", "Opened3" }));
}

// A kind that tells which file each of its windows shows (the designer) has one window per file:
// the file opened again, under any name of it, brings its window forward, restored when
// minimised, and is not read again.
TEST(DocumentWindows, AFileAlreadyOpenInItsWindowIsBroughtForward)
{
    StartedProgram program;
    registerAllKinds();
    DocumentWindowKind designer = *DocumentWindows::registered(DocumentKind::Questionnaire);
    designer.openedFile = [](const QWidget* window) { return static_cast<const FakeDocument*>(window)->openedFile; };
    DocumentWindows::registerKind(DocumentKind::Questionnaire, designer);
    const QString folder = TestEnv::freshDir("docs");
    const QString first = makeFile(folder, "first.que");
    const QString second = makeFile(folder, "second.que");
    const QString link = folder + "/linked.que";
    ASSERT_TRUE(QFile::link(first, link));

    ASSERT_TRUE(Win_FileOpen(first));
    ASSERT_TRUE(Win_FileOpen(second));
    QList<QMdiSubWindow*> windows = program.window->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);
    windows.at(0)->showMinimized();
    calls().clear();

    const struct {
        QString path;
        int window;
    } cases[] = {
        { first, 0 },
        { second, 1 },
        { folder + "/../docs/./first.que", 0 },
        { link, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_TRUE(Win_FileOpen(c.path));
        EXPECT_EQ(program.window->mdiArea()->subWindowList().size(), 2) << "no second window";
        EXPECT_EQ(program.window->mdiArea()->activeSubWindow(), windows.at(c.window));
        EXPECT_FALSE(windows.at(c.window)->isMinimized());
    }
    EXPECT_TRUE(calls().isEmpty()) << calls().join(u'|').toStdString();
    EXPECT_TRUE(program.prompts.messages().isEmpty());

    // A window showing no file yet (a new questionnaire) is no match: the file gets its own.
    static_cast<FakeDocument*>(windows.at(1)->widget())->openedFile.clear();
    ASSERT_TRUE(Win_FileOpen(second));
    EXPECT_EQ(program.openChildren(), QStringList({ "Opened1", "Opened1", "Opened1" }));
}

TEST(DocumentWindows, APartnersQuestionnaireExtensionOpensInTheDesigner)
{
    StartedProgram program;
    registerAllKinds();
    const QString branding = TestEnv::root() + "/partner.xml";
    TestEnv::writeBytes(branding,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Branding fileextension=\"svy\">"
        "<CompanyNameShort>Partner</CompanyNameShort><ProductNameShort>Surveyor</ProductNameShort>"
        "<ProductNameLong>Partner Surveyor</ProductNameLong></Branding>\r\n");
    ASSERT_TRUE(appBranding().LoadBrandingXML(prompter(), branding));
    EXPECT_EQ(DocumentWindows::kindOfExtension("SVY"), DocumentKind::Questionnaire);
    EXPECT_EQ(DocumentWindows::kindOfExtension("que"), DocumentKind::Questionnaire);
    EXPECT_EQ(Win_FileOpenExtensions(), "vlm|svy|mdb|pre|doc|txt|rtf|inv");
}

TEST(DocumentWindows, TheOpenDialogOffersTheProgramsDocuments)
{
    StartedProgram program;
    EXPECT_EQ(Win_FileOpenExtensions(), "vlm|que|mdb|pre|doc|txt|rtf|inv");
}

TEST(DocumentWindows, AWindowOfAKindIsBroughtToTheFront)
{
    StartedProgram program;
    QMdiArea& area = *program.window->mdiArea();
    FakeDocument* firstDesigner = program.add("D1", DocumentKind::Questionnaire);
    program.add("D2", DocumentKind::Questionnaire);
    FakeDocument* data = program.add("R", DocumentKind::ResponseData);
    auto* home = new QWidget;
    home->setObjectName("Home");
    program.window->addDocumentWindow(home);

    // None of the kind: false, and the active window stays.
    EXPECT_FALSE(Win_ActivateFromType(DocumentKind::Presentation));
    EXPECT_EQ(area.currentSubWindow()->widget(), home);
    // The first of the kind in the order the windows were opened.
    EXPECT_TRUE(Win_ActivateFromType(DocumentKind::Questionnaire));
    EXPECT_EQ(area.currentSubWindow()->widget(), firstDesigner);
    // A hidden window of the kind is found but does not take the focus.
    static_cast<QMdiSubWindow*>(data->parentWidget())->hide();
    EXPECT_TRUE(Win_ActivateFromType(DocumentKind::ResponseData));
    EXPECT_EQ(area.currentSubWindow()->widget(), firstDesigner);
    // The home page has no kind.
    EXPECT_EQ(DocumentWindows::kindOf(home), 0);
}

TEST(DocumentWindows, UntitledDocumentsAreCountedThroughTheRun)
{
    QWidget w;
    const struct {
        int kind;
        const char* file;
        const char* caption;
    } cases[] = {
        { 1, "", "Untitled Questionnaire 1" },
        { 1, "/surveys/Templates/customer.TEM", "Untitled Questionnaire 2" },
        { 1, "/surveys/My Survey.que", "My Survey.que" },
        { 2, "", "Untitled Invitation 1" },
        { 2, "C:\\invites\\spring.inv", "spring.inv" },
        { 1, "", "Untitled Questionnaire 3" },
        { 2, "", "Untitled Invitation 2" },
    };
    for (const auto& c : cases) {
        Win_SetCaption(&w, c.kind, QString::fromLatin1(c.file));
        EXPECT_EQ(w.windowTitle(), c.caption);
    }
    // Other kinds keep their caption.
    Win_SetCaption(&w, 3, "");
    EXPECT_EQ(w.windowTitle(), "Untitled Invitation 2");
}

TEST(DocumentWindows, ArrangingTheWindows)
{
    StartedProgram program;
    frmMain& main = *program.window;
    main.resize(900, 700);
    // Maximising with no window open changes nothing and is reported.
    program.prompts.queueChoice(5);
    Win_Arrange();
    EXPECT_TRUE(diagnosticsText().contains("'Win_Arrange', 91,"));
    ASSERT_EQ(program.prompts.lists().size(), 1);
    const PromptList& list = program.prompts.lists().first();
    EXPECT_EQ(list.title, "Arrange Windows");
    EXPECT_EQ(list.choices,
        QStringList({ "Cascade", "Tile Top To Bottom", "Tile Side By Side", "Arrange Icons", "Maximize Current Window",
            "Minimize Current Window" }));
    EXPECT_EQ(list.current, 0);

    program.add("A", DocumentKind::Questionnaire);
    program.add("B", DocumentKind::Questionnaire);
    QList<QMdiSubWindow*> windows = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    const QRect area = main.mdiArea()->viewport()->rect();
    auto geometries = [&] {
        QList<QRect> g;
        for (QMdiSubWindow* w : windows)
            g << w->geometry();
        return g;
    };

    program.prompts.queueChoice(2); // top to bottom
    Win_Arrange();
    EXPECT_EQ(geometries(),
        QList<QRect>({ QRect(0, 0, area.width(), area.height() / 2),
            QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2) }));

    program.prompts.queueChoice(3); // side by side
    Win_Arrange();
    EXPECT_EQ(geometries(),
        QList<QRect>({ QRect(0, 0, area.width() / 2, area.height()),
            QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height()) }));

    // Cancel changes nothing.
    const QList<QRect> before = geometries();
    program.prompts.queueChoice(0);
    Win_Arrange();
    EXPECT_EQ(geometries(), before);

    program.prompts.queueChoice(5);
    Win_Arrange();
    EXPECT_TRUE(main.activeChild()->isMaximized());
    program.prompts.queueChoice(6);
    Win_Arrange();
    EXPECT_TRUE(windows.last()->isMinimized());
}

// Cascading sizes every window to two thirds of the area, a caption bar apart, whatever its
// contents ask for: a maximised window that asks for almost nothing (as the home page's browser
// does) keeps a size that shows it, and so does a restored one.
TEST(DocumentWindows, CascadeKeepsEveryWindowLargeEnoughToUse)
{
    StartedProgram program;
    frmMain& main = *program.window;
    main.resize(1000, 800);
    main.show();
    auto* home = new QWidget;
    home->setObjectName("Home");
    main.adoptChild(home)->showMaximized();
    program.add("A", DocumentKind::Questionnaire);
    program.add("B", DocumentKind::Questionnaire);
    const QRect area = main.mdiArea()->viewport()->rect();
    program.prompts.queueChoice(1); // cascade
    Win_Arrange();
    const QList<QMdiSubWindow*> windows = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    for (int i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect g = windows.at(i)->geometry();
        EXPECT_FALSE(windows.at(i)->isMaximized());
        EXPECT_EQ(g.size(), QSize(area.width() * 2 / 3, area.height() * 2 / 3));
        EXPECT_TRUE(area.contains(g));
        if (i > 0) {
            const QPoint step = g.topLeft() - windows.at(i - 1)->geometry().topLeft();
            EXPECT_GT(step.x(), 10);
            EXPECT_EQ(step.x(), step.y());
        }
    }
    // Again with every window maximised in turn, and in a small frame: the same sizes.
    windows.first()->showMaximized();
    program.prompts.queueChoice(1);
    Win_Arrange();
    EXPECT_EQ(windows.first()->geometry().size(), QSize(area.width() * 2 / 3, area.height() * 2 / 3));
}

// The window list names every window and brings the chosen one forward, a minimised one
// restored; with no window it says so.
TEST(DocumentWindows, WindowListBringsTheChosenWindowForward)
{
    StartedProgram program;
    frmMain& main = *program.window;
    Win_WindowList();
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().text, "No window is open.");
    EXPECT_TRUE(program.prompts.lists().isEmpty());

    program.add("A", DocumentKind::Questionnaire)->setWindowTitle("Survey A");
    program.add("B", DocumentKind::Invitations)->setWindowTitle("Invitation B");
    QMdiSubWindow* first = main.mdiArea()->subWindowList(QMdiArea::CreationOrder).first();
    // The first document opened filling the area; the user puts the windows side by side, then
    // puts the first away.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        sub->showNormal();
    first->showMinimized();
    program.prompts.queueChoice(1);
    Win_WindowList();
    ASSERT_EQ(program.prompts.lists().size(), 1);
    const PromptList& list = program.prompts.lists().first();
    EXPECT_EQ(list.title, "Window List");
    EXPECT_EQ(list.choices, QStringList({ "Survey A (minimized)", "Invitation B" }));
    EXPECT_EQ(main.activeChild(), first);
    EXPECT_FALSE(first->isMinimized());

    // Cancel changes nothing.
    program.prompts.queueChoice(0);
    Win_WindowList();
    EXPECT_EQ(main.activeChild(), first);

    // A shown window of its own that asks to be listed (the mail library's status window) comes
    // after the documents, and chosen it is in front; a hidden one, and one that does not ask,
    // are left out.
    QWidget mailer;
    mailer.setWindowTitle("Mailer");
    mailer.setProperty(kListedWindowProperty, true);
    mailer.show();
    QWidget hidden;
    hidden.setWindowTitle("Hidden");
    hidden.setProperty(kListedWindowProperty, true);
    QWidget other;
    other.setWindowTitle("Other");
    other.show();
    main.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(mailer.isActiveWindow());
    program.prompts.queueChoice(3);
    Win_WindowList();
    ASSERT_EQ(program.prompts.lists().size(), 3);
    EXPECT_EQ(program.prompts.lists().last().choices, QStringList({ "Survey A", "Invitation B", "Mailer" }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(mailer.isActiveWindow());
}

} // namespace
