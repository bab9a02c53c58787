// Shared by the designer's command-bar tests: the program started with its real command bar and
// a designer on the rich questionnaire in it, with the installation's brand and variant fixed.
#pragma once

#include "designer/tests/DesignerTestSupport.h"

#include "appenv/ApplicationData.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/tests/MainWindowTestSupport.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace DesignerTest {

// The installation as a row of the brand and variant table says.
class FixedFacts : public InstallationFacts {
public:
    bool velmora = true;
    bool scanner = false;
    bool handheld = false;
    bool isVelmora() const override { return velmora; }
    bool isDOZedorid() const override { return scanner; }
    bool isFieldtallyInstalled() const override { return handheld; }
};

class DesignerCommandBar : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        services().paneCurrentView = [this] { return paneShows; };
        services().askSaveName = [this](const QString&) {
            ++saveAsked;
            return QString();
        };
        InstallationFacts::install(&facts);
        mRdc = appData().IsDOZedoridRDC;
        // The designers reach the started program's main window.
        reachMainWindow([this]() -> frmMain* { return program ? program->window.get() : nullptr; });
    }
    void TearDown() override
    {
        services().prompter = &prompts();
        program.reset();
        InstallationFacts::install(nullptr);
        appData().IsDOZedoridRDC = mRdc;
        DesignerFixture::TearDown();
    }

    // The program started with the settings, and a designer on the rich questionnaire in it.
    QuestionnaireDesigner* start(const QStringList& settings = {}, const MainWindowTest::MainWindowMaker& make = {})
    {
        QStringList lines { QStringLiteral("Show Survey HomePage at Startup=NO") };
        lines << settings;
        startProgram(lines, QStringList {}, make);
        return openAnother();
    }
    // The program started as StartedProgram is made with these arguments; the test's designers
    // then ask the started program's prompter.
    template <typename... Args> void startProgram(Args&&... args)
    {
        program = std::make_unique<MainWindowTest::StartedProgram>(std::forward<Args>(args)...);
        services().prompter = &program->prompts;
    }
    QuestionnaireDesigner* openAnother()
    {
        QuestionnaireDesigner* w = newDesigner();
        program->window->addDocumentWindow(w);
        EXPECT_TRUE(w->Af_OpenFile(richQuestionnaire()));
        QCoreApplication::processEvents();
        pane.clear();
        return w;
    }
    // The program's own services (its composition root's set) for the test's designers, without
    // browsers, so no browser engine is started; the designers the main window opens by file type
    // are made with them too (the root that registered the kind puts it back when it goes).
    void useProgramServices(const DesignerServices& programServices)
    {
        services() = programServices;
        // The program's opening, its questionnaires made with the test's web environments (which
        // have a default, so that opening a document asks nothing).
        auto opening = std::make_shared<QuestionnaireOpening>(*programServices.opening);
        opening->services.webEnvironments = sharedEnvironments();
        services().opening = std::move(opening);
        services().makeBrowser = [](QWidget*) -> std::unique_ptr<DesignerBrowser> { return nullptr; };
        if (const DocumentWindowKind* kind = DocumentWindows::registered(DocumentKind::Questionnaire)) {
            DocumentWindowKind withTestServices = *kind;
            withTestServices.create
                = [shared = sharedServices()] { return static_cast<QWidget*>(makeDesigner(shared)); };
            DocumentWindows::registerKind(DocumentKind::Questionnaire, withTestServices);
        }
    }
    CommandBar& bar() { return program->window->commandBar(); }
    CommandBarTool& tool(const char* name) { return bar().tool(QLatin1String(name)); }
    CommandBarBand& band(const char* name) { return bar().band(QLatin1String(name)); }
    void activate(QuestionnaireDesigner* w)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        program->window->mdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
    }
    // A key pressed in the widget.
    static void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }

    FixedFacts facts;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
    int paneShows = 0;
    int saveAsked = 0;

private:
    bool mRdc = false;
};

} // namespace DesignerTest
