// The response data window's test fixture: the response store fixture with the program's main
// window started (offscreen), the window's services scripted (DataWindowServices.h: the panes, the
// find dialog, printing, the location prompt), and the tools handed over as the main window hands
// them.
#pragma once

#include "DataWindowServices.h"
#include "ResponseViewFixture.h"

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

// The window's services are those of DataWindowServices.h, made with the test's prompter and the
// main window of the program a case starts.
class DataWindow : public ResponseStoreFixture, protected DataWindowServices {
protected:
    DataWindow()
        : DataWindowServices(prompts, [this]() -> frmMain* { return program ? program->window.get() : nullptr; })
    {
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

    // The main window's services the program is started with.
    MainWindowTest::ScriptedMainWindowServices mainTargets;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
};

} // namespace DataViewTest
