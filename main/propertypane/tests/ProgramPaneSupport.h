// The property pane as the program has it, for the tests that start the program: one pane, made
// on first use with the test's prompter and services bound to the main window the test gives (its active designer, its
// command bar, its Options dialog), handed to the main window's band by name and bound as the
// designers' pane; deleted when the helper goes. The style-sheet editor starts nothing.
#pragma once

#include "designer/DesignerServices.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/frmMain.h"
#include "panerules/IDesignerHost.h"
#include "propertypane/QuestionPropertyPane.h"

#include <QPointer>
#include <functional>

namespace PaneTest {

class ProgramPane {
public:
    // The pane asks the user through `prompts`.
    ProgramPane(std::function<frmMain*()> main, Prompter& prompts)
        : mMain(std::move(main))
        , mPrompts(prompts)
    {
    }
    ~ProgramPane() { delete mPane.data(); }
    ProgramPane(const ProgramPane&) = delete;
    ProgramPane& operator=(const ProgramPane&) = delete;

    // The pane, made on first use (and again after its window was deleted).
    QuestionPropertyPane* pane()
    {
        if (!mPane)
            mPane = new QuestionPropertyPane(services());
        return mPane;
    }
    // The main window's pane service: the pane for "QuestionPropertyPane", else none.
    QWidget* window(const QString& name) { return name == QLatin1String("QuestionPropertyPane") ? pane() : nullptr; }
    // The designers' pane entries, over this pane.
    void bindDesigners(DesignerServices& designers)
    {
        designers.paneConnect = [this](Questionnaire& questionnaire) { pane()->Af_Connect(questionnaire); };
        designers.paneUpdate = [this] { pane()->Af_Update(); };
        designers.paneSetView = [this](int view) { pane()->SetView(view); };
        designers.paneCurrentView = [this] { return pane()->CurrentView; };
    }

private:
    PropertyPaneServices services() const
    {
        const std::function<frmMain*()> main = mMain;
        return PropertyPaneServices {
            .prompter = &mPrompts,
            .helpViewer = nullptr,
            .designerHost = [main]() -> IDesignerHost* {
                frmMain* window = main();
                return window ? dynamic_cast<IDesignerHost*>(window->activeChildWindow()) : nullptr;
            },
            .mainBar = [main]() -> CommandBar* { return main() ? &main()->commandBar() : nullptr; },
            .options =
                [main](int tab) {
                    if (frmMain* window = main())
                        window->services().options(tab);
                },
            .styleEditor = {
                .start = [](const QString&, const QStringList&) { return false; },
                .editFile = [](const QString&) { return false; },
            },
        };
    }

    std::function<frmMain*()> mMain;
    Prompter& mPrompts;
    QPointer<QuestionPropertyPane> mPane;
};

} // namespace PaneTest
