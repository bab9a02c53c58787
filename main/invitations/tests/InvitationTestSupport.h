// Shared by the invitation window's tests: a task pane that records what the window tells it,
// questionnaires with the publishing settings a test gives, the questionnaire dialog scripted,
// and windows made with services the test controls.
#pragma once

#include "InvitationTestServices.h"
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

// The window's services are those of InvitationTestServices.h, made afresh for every test.
class InvitationFixture : public ::testing::Test, protected InvitationTestServices {
protected:
    void SetUp() override
    {
        // Questionnaires are made from the installation's defaults.
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter()));
        appData().Initialize(prompter());
        folder = TestEnv::freshDir(QStringLiteral("invitations"));
        RecentFiles_Clear();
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
    QString folder;

private:
    QList<QPointer<InvitationManager>> mWindows;
};

} // namespace InvitationTest
