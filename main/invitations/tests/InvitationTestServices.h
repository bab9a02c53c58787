// The invitation window's services as its tests hand them, with no test framework in them, so that
// the benchmarks make their windows with the same: the window's questions go to the scripted
// prompter here, its questionnaire is chosen in a recent-files dialog that answers what a test sets,
// the save dialog answers the name a test sets, the panel database's login is cancelled, the task
// pane and the spelling component only record, and the rest is bound as the program binds it (the
// filter dialog, the survey processor's page, the wizard window, the mail library's session, the
// thesaurus, and the parts of the main window that runs, if any).
#pragma once

#include "appenv/MailComponent.h"
#include "appenv/tests/RecordingSpelling.h"
#include "dataview/DataViewCommands.h"
#include "dataview/ResponseTablesCreation.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/ScriptedPrompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "invitations/FilterDialog.h"
#include "invitations/InvitationServices.h"
#include "mainwindow/CommandBarCustomize.h"
#include "mainwindow/frmMain.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "richtext/SpellChecker.h"
#include "richtextui/SpellingDialogs.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardWindowServices.h"

#include <QSharedPointer>
#include <QStringList>
#include <memory>

namespace InvitationTest {

class RecordingPane final : public InvitationPane {
public:
    QStringList calls;
    QStringList fields;
    void Af_Connect(InvitationManager&) override { calls << QStringLiteral("connect"); }
    void SetView(int view) override { calls << QStringLiteral("view %1").arg(view); }
    void SetFieldList(const QStringList& list) override { fields = list; }
    void SetListCommands(int source) override { calls << QStringLiteral("commands %1").arg(source); }
    void ShowURL(const QString& address) override { calls << QLatin1String("url ") + address; }
};

// The program's wizard window on the script, with the answers of the file preloaded.
inline bool runWizardWindow(const QString& script, const QString& answers)
{
    bool finished = false;
    const WizardWindowServices window { .prompter = &prompter(),
        .showAbout = [] {},
        .autoCorrect = [](QWidget*, int, const QString&) {},
        .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
        .refreshActiveDocument = [] {} };
    Wizard_ShowWithAnswers(window, script, QString(), answers, finished);
    return finished;
}

// A session of the mail library the test loaded (registering it tells through `prompts`).
inline QSharedPointer<QObject> mailLibrarySession(Prompter& prompts)
{
    return MailComponent_Create(prompts, VlmMailIds::kVlmMailSessionClass);
}

struct InvitationTestServices {
    InvitationTestServices()
    {
        services.prompter = &prompts;
        // The dictionary of the invitation's language goes to a component that only records.
        services.spelling = &spelling;
        std::shared_ptr<QuestionnaireOpening> opening = OpeningTest::idleOpening();
        opening->chooseRecent = [this](const QString&, const QString& extension, const QString& title) {
            dialogs << title + QLatin1String(" (") + extension + u')';
            return chosenQuestionnaire;
        };
        services.opening = std::move(opening);
        services.pane = pane;
        services.askSaveName = [this](const QString& title, const QString& extension, const QString& name) {
            saveDialogs << title + u' ' + extension + u' ' + name;
            return saveName;
        };
        // The panel database's login, cancelled.
        services.promptPanelLocation = [this] {
            masterPanelAsked++;
            return QString();
        };
        // The rest as the program binds them; a test hands its own fake where it watches one.
        services.choosePanelists
            = [this](const CoreCollection& fields) { return FilterDialog::Af_Open(prompts, fields, nullptr); };
        services.createTablesOnWeb = [this](Questionnaire& q) { db_CreateDataDictionaryHTTP(prompts, q); };
        services.runWizard = &runWizardWindow;
        services.makeMailSession = [this] { return mailLibrarySession(prompts); };
        services.analyzeWithExcel = [this](GridStore& list) {
            VD_AnalyzeWithExcel(
                prompts, list, dataViewCommandDefaults(prompts, OpeningTest::idleOpening()).openWithProgram);
        };
        services.thesaurus
            = [](QWidget* parent, const QString& word) { return ThesaurusWindow_Ask(spellChecker(), parent, word); };
        // The main window's parts, of the main window a test starts (none: no main window).
        services.commandBar = []() -> CommandBar* {
            frmMain* main = frmMain::current();
            return main ? &main->commandBar() : nullptr;
        };
        services.mainText = []() -> RichText* {
            frmMain* main = frmMain::current();
            return main ? main->mainTX() : nullptr;
        };
        services.customizeToolbars = [] {
            frmMain* main = frmMain::current();
            if (!main)
                throw AppError(Rt::ErrObjectNotSet);
            CommandBar_Customize(*main);
        };
        services.addDocumentWindow = [](QWidget* window) {
            if (frmMain* main = frmMain::current())
                main->addDocumentWindow(window);
        };
    }
    InvitationTestServices(const InvitationTestServices&) = delete;
    InvitationTestServices& operator=(const InvitationTestServices&) = delete;

    ScriptedPrompter prompts;
    std::shared_ptr<RecordingPane> pane = std::make_shared<RecordingPane>();
    RecordingSpelling spelling;
    InvitationServices services;
    QString chosenQuestionnaire;
    QStringList dialogs;
    QString saveName;
    QStringList saveDialogs;
    int masterPanelAsked = 0;
};

} // namespace InvitationTest
