// The response data window's services as its tests hand them, with no test framework in them, so
// that the benchmarks make their windows with the same: the prompter given, the question and
// statistics panes made here, a spelling component that only records, an idle questionnaire
// opening, the commands' working defaults, and every other entry a fake that notes what it was
// asked (the find dialog's proposals, the grids printed, the location prompt's questions) and
// answers as a user who cancels. The main window's parts (its command bar, the window list, its
// activation) are those of the window the getter gives: none without a main window.
#pragma once

#include "appenv/tests/RecordingSpelling.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/DatabaseView.h"
#include "host/gui/CommandBar.h"
#include "mainwindow/frmMain.h"
#include "model/tests/QuestionnaireOpeningFake.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace DataViewTest {

struct DataWindowServices {
    DataWindowServices(Prompter& prompts, std::function<frmMain*()> mainWindow)
        : commands(dataViewCommandDefaults(prompts, OpeningTest::idleOpening()))
    {
        auto commandBar = [mainWindow]() -> CommandBar* {
            frmMain* window = mainWindow();
            return window ? &window->commandBar() : nullptr;
        };
        questionPane = std::make_unique<DatabaseQuestionPane>();
        statPane = std::make_unique<DatabaseStatPane>(prompts, nullptr, nullptr, commandBar);
        services.prompter = &prompts;
        services.spelling = &spelling;
        services.opening = OpeningTest::idleOpening();
        services.questionPane = [this] { return questionPane.get(); };
        services.statPane = [this] { return statPane.get(); };
        services.findDialog = [this](const QString& proposed) { proposals.append(proposed); };
        services.printGrid = [this](Grid&, const QString& name) { printed.append(name); };
        services.thesaurus = [this](QWidget* parent, const QString& word) { return thesaurus(parent, word); };
        services.commandBar = commandBar;
        services.addDocumentWindow = [mainWindow](QWidget* window) {
            if (frmMain* main = mainWindow())
                main->addDocumentWindow(window);
        };
        services.activateMainWindow = [mainWindow] {
            if (frmMain* main = mainWindow())
                main->Af_Activate();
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
    DataWindowServices(const DataWindowServices&) = delete;
    DataWindowServices& operator=(const DataWindowServices&) = delete;

    RecordingSpelling spelling;
    DataViewCommandHooks commands;
    std::unique_ptr<DatabaseQuestionPane> questionPane;
    std::unique_ptr<DatabaseStatPane> statPane;
    DatabaseViewServices services;
    QStringList proposals;
    QStringList printed;
    QList<bool> prompted;
    QString locationAnswer;
    // The thesaurus the window asks; a case may script it after the window is made (Cancel).
    std::function<QString(QWidget*, const QString&)> thesaurus = [](QWidget*, const QString&) { return QString(); };
};

} // namespace DataViewTest
