// The response data window's test fixture: the response store fixture with the program's main
// window started (offscreen), the window's services scripted (the panes, the find dialog, printing,
// the location prompt), and the tools handed over as the main window hands them.
#pragma once

#include "ResponseViewFixture.h"

#include "appenv/tests/RecordingSpelling.h"
#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/DatabaseView.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "model/tests/QuestionnaireOpeningFake.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace DataViewTest {

class DataWindow : public ResponseStoreFixture {
protected:
    void SetUp() override
    {
        ResponseStoreFixture::SetUp();
        questionPane = std::make_unique<DatabaseQuestionPane>();
        statPane = std::make_unique<DatabaseStatPane>(prompts, nullptr, nullptr,
            [this]() -> CommandBar* { return program ? &program->window->commandBar() : nullptr; });
        services.prompter = &prompts;
        services.spelling = &spelling;
        services.opening = OpeningTest::idleOpening();
        services.questionPane = [this] { return questionPane.get(); };
        services.statPane = [this] { return statPane.get(); };
        services.findDialog = [this](const QString& proposed) { proposals.append(proposed); };
        services.printGrid = [this](Grid&, const QString& name) { printed.append(name); };
        services.thesaurus = [this](QWidget* parent, const QString& word) { return thesaurus(parent, word); };
        // The started program's main window, as the program hands it in.
        services.commandBar = [this]() -> CommandBar* { return program ? &program->window->commandBar() : nullptr; };
        services.addDocumentWindow = [this](QWidget* window) {
            if (program)
                program->window->addDocumentWindow(window);
        };
        services.activateMainWindow = [this] {
            if (program)
                program->window->Af_Activate();
        };
        services.promptLocation = [this](bool local) {
            prompted.append(local);
            return locationAnswer;
        };
        // The commands' dialogs and programs: the working defaults, of which a case may script the
        // save dialog and the program that opens a file after the window is made.
        services.commands = commands;
        services.commands.saveFile = [this](const QString& title, const QString& types, const QString& extension) {
            return commands.saveFile(title, types, extension);
        };
        services.commands.openWithProgram = [this](const QString& file) { return commands.openWithProgram(file); };
    }
    void TearDown() override
    {
        program.reset();
        statPane.reset();
        questionPane.reset();
        ResponseStoreFixture::TearDown();
    }

    void start(const QStringList& settings = {})
    {
        QStringList lines { QStringLiteral("Show Survey HomePage at Startup=NO") };
        lines << settings;
        program = std::make_unique<MainWindowTest::StartedProgram>(
            lines, QStringList {}, MainWindowTest::madeWith(mainTargets), &prompts);
        DocumentWindows::registerKind(DocumentKind::ResponseData, DatabaseView_WindowKind(services));
    }
    QList<DatabaseView*> views() const
    {
        QList<DatabaseView*> found;
        for (QMdiSubWindow* sub : program->window->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* v = qobject_cast<DatabaseView*>(sub->widget()))
                found.append(v);
        return found;
    }
    DatabaseView* openByFile(const QString& file)
    {
        EXPECT_TRUE(Win_FileOpen(file));
        QCoreApplication::processEvents();
        const QList<DatabaseView*> open = views();
        return open.isEmpty() ? nullptr : open.last();
    }
    CommandBar& bar() { return program->window->commandBar(); }
    CommandBarTool& tool(const char* name) { return bar().tool(QLatin1String(name)); }
    // The tool as the main window hands it over: by the window's CommandHandler.
    bool click(DatabaseView& view, const char* name) { return view.CommandHandler(tool(name)); }
    QString statusText() { return tool("StatusLabel").caption(); }

    RecordingSpelling spelling;
    DatabaseViewServices services;
    DataViewCommandHooks commands = dataViewCommandDefaults(prompts, OpeningTest::idleOpening());
    std::unique_ptr<DatabaseQuestionPane> questionPane;
    std::unique_ptr<DatabaseStatPane> statPane;
    // The main window's services the program is started with.
    MainWindowTest::ScriptedMainWindowServices mainTargets;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
    QStringList proposals;
    QStringList printed;
    QList<bool> prompted;
    QString locationAnswer;
    // The thesaurus the window asks; a case may script it after the window is made (Cancel).
    std::function<QString(QWidget*, const QString&)> thesaurus = [](QWidget*, const QString&) { return QString(); };
};

} // namespace DataViewTest
