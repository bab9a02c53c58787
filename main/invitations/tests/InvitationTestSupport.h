// Shared by the invitation window's tests: a task pane that records what the window tells it,
// questionnaires with the publishing settings a test gives, the questionnaire dialog scripted,
// and windows made with services the test controls.
#pragma once

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "appenv/tests/ProgramDataGuard.h"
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
#include "invitations/InvitationManager.h"
#include "invitations/InvitationServices.h"
#include "mainwindow/CommandBarCustomize.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "richtext/SpellChecker.h"
#include "richtextui/SpellingDialogs.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebEnvironment.h"
#include "websettings/WebProperties.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardWindowServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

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

struct QuestionnaireFacts {
    QString path; // "" for one never saved
    QString publishLocation = QStringLiteral("www.example.org/surveys");
    int32_t surveyType = WebProperties::SurveyOpen;
    int32_t responseHandling = 0;
    bool storeToTable = false;
    QString tableName;
};

inline std::shared_ptr<Questionnaire> makeQuestionnaire(const QuestionnaireFacts& facts)
{
    std::shared_ptr<Questionnaire> q = Questionnaire::New(prompter(), ModelTest::testServices());
    q->QueFilepath = facts.path;
    const std::shared_ptr<WebProperties>& web = q->Properties();
    auto environment = std::make_shared<WebEnvironment>();
    environment->Name = QStringLiteral("Invitation test");
    web->setEnvironment(environment);
    web->setPublishLocation(facts.publishLocation);
    web->setResponseHandling(facts.responseHandling);
    web->SurveyType = facts.surveyType;
    web->StoreToTable = facts.storeToTable;
    web->setTableName(facts.tableName);
    web->Language = QStringLiteral("English (U.K.)");
    return q;
}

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

class InvitationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Questionnaires are made from the installation's defaults.
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter()));
        appData().Initialize(prompter());
        folder = TestEnv::freshDir(QStringLiteral("invitations"));
        RecentFiles_Clear();
        // The window's questions go to the test's scripted prompter; its questionnaire is chosen
        // in the recent-files dialog, which answers what the test sets.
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
    void TearDown() override
    {
        for (const QPointer<InvitationManager>& w : mWindows)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecentFiles_Clear();
    }

    // A questionnaire file the dialog hands out.
    QString questionnaireFile(const QString& name, QuestionnaireFacts facts = {})
    {
        const QString path = QDir(folder).filePath(name);
        facts.path = path;
        EXPECT_TRUE(makeQuestionnaire(facts)->XmlSave(prompter(), path, false));
        return path;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder).filePath(name);
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    InvitationManager* newWindow()
    {
        auto* w = new InvitationManager(services);
        w->resize(900, 640);
        mWindows << w;
        return w;
    }

    // A window opened on the file for the questionnaire (none: the dialog's choice).
    InvitationManager* open(const QString& fileName, std::shared_ptr<Questionnaire> questionnaire = nullptr)
    {
        InvitationManager* w = newWindow();
        const QPointer<InvitationManager> alive(w);
        const bool opened = w->Af_OpenFile(fileName, std::move(questionnaire));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(opened, !alive.isNull());
        return alive.data();
    }

    // An invitation window on a questionnaire given, with its own list chosen.
    InvitationManager* ownList()
    {
        InvitationManager* w = open(QString(), makeQuestionnaire({}));
        EXPECT_TRUE(w->switchToTab(InvitationManager::ListTab));
        return w;
    }

    // The From line loads the mail library; its classes leave the registry with the test.
    MailComponentGuard mailLibrary;
    ScriptedPrompter prompts;
    std::shared_ptr<RecordingPane> pane = std::make_shared<RecordingPane>();
    RecordingSpelling spelling;
    InvitationServices services;
    QString folder;
    QString chosenQuestionnaire;
    QStringList dialogs;
    QString saveName;
    QStringList saveDialogs;
    int masterPanelAsked = 0;

private:
    QList<QPointer<InvitationManager>> mWindows;
};

} // namespace InvitationTest
