// File > New > Enterprise Presentation in the program made by its composition root, on a survey
// table of the test run's MariaDB server: the login dialog answered with the data source, the
// user and the password, the survey's questionnaire and table chosen, the automatic presentation
// answered from the answer file of its last run; the saved presentation keeps its data source
// without the password, and opening it again asks for the login.
#include "datastores/tests/StoreClassRegistration.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "presentations/tests/PresentationWindowFixture.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "app/QuorvexerServices.h"
#include "appenv/ApplicationData.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "datastores/SurveyTables.h"
#include "datastores/VlmSurvey.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/frmPreso.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "websettings/WebProperties.h"
#include "wizard/frmWizard.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

using MariaDbTest::MariaDbFixture;
using namespace PresentationWindowTest;

namespace {

class EnterprisePresentation : public MariaDbFixture {
protected:
    struct Questions : QuestionsTest::HeldQuestions {
        std::shared_ptr<QChooseOne> colours() { return chooseOne({ QStringLiteral("Red"), QStringLiteral("Green") }); }
    };

    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        mClasses.emplace();
        mQuestions.emplace();
        mQuestions->start();
        auto q = mQuestions->colours();
        q->setHeading(QStringLiteral("1"));
        doc().AddQuestion(q);
        doc().Properties()->setTableName(QStringLiteral("Survey1"));
        doc().Properties()->ProjectID = QStringLiteral("P1");
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installation.reset();
        appData().Initialize(prompter());
        if (mQuestions)
            mQuestions->stop();
        mQuestions.reset();
        mClasses.reset();
        MariaDbFixture::TearDown();
    }
    Questionnaire& doc() { return mQuestions->document(); }

    std::optional<MainWindowTest::FixtureInstallation> installation;
    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    // The stores' login form, answered by the test.
    MariaDbTest::ScriptedLogin login { std::nullopt };
    std::unique_ptr<QuorvexerServices> services;
    std::unique_ptr<MainWindowTest::StartedProgram> program;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    std::optional<Questions> mQuestions;
};

TEST_F(EnterprisePresentation, ANewPresentationOfAServerSurveyIsSavedWithoutThePassword)
{
    // The survey table with three respondents.
    makeManagerTable();
    {
        ScriptedPrompter quiet;
        SQLDataConnection maker(quiet);
        ASSERT_TRUE(maker.OpenConnection(descriptor()));
        ASSERT_TRUE(db_CreateTablesWithConnection(quiet, doc(), maker));
        ASSERT_TRUE(maker.SetTableName(doc()));
        const QString field = doc().FieldData()->key(1);
        for (const char* choice : { "1", "1", "2" }) {
            FieldDictionary record;
            record.Add(field, QLatin1String(choice));
            ASSERT_TRUE(maker.AddRecord(record));
        }
        maker.CloseConnection();
    }
    // The survey's questionnaire is the file the user names; its table the one the user picks.
    const QString que = TestEnv::freshDir(QStringLiteral("que")) + QLatin1String("/survey.que");
    ASSERT_TRUE(doc().XmlSave(prompter(), que, false));
    installation.emplace();
    // The survey table the table picker offers is chosen.
    services = std::make_unique<QuorvexerServices>(prompts,
        SqlAsk { .login = login.ask().login,
            .tablePicker = [](const QList<SqlSurvey>&) { return QStringLiteral("Survey1"); } });
    program = std::make_unique<MainWindowTest::StartedProgram>(
        MainWindowTest::kNoHomePage, QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
    // The user picks it in the main window's recent-files dialog.
    RecentFiles_Add(que);
    prompts.queueChoice(1);
    TestEnv::writeBytes(QDir(appData().ReservedDir).filePath(QStringLiteral("autopres.wzf")),
        Win1252::encode(answerFileText(kAutomaticPresentation)));

    // File > New > Enterprise Presentation: the login dialog, then the automatic presentation.
    QString loginShown;
    DialogTest::whenModal([&](QWidget* login) {
        loginShown = login->objectName();
        QLineEdit* dsn = DialogTest::child<QComboBox>(login, "DsnCombo")->lineEdit();
        ASSERT_NE(dsn, nullptr);
        dsn->setText(QStringLiteral("Sales"));
        DialogTest::child<QLineEdit>(login, "UserField")->setText(user());
        DialogTest::child<QLineEdit>(login, "PasswordField")->setText(password());
        DialogTest::whenModal(
            [](QWidget* w) {
                auto* wizard = dynamic_cast<frmWizard*>(w);
                if (!wizard) {
                    ADD_FAILURE() << "not the wizard: " << w->metaObject()->className();
                    if (auto* dialog = qobject_cast<QDialog*>(w))
                        dialog->reject();
                    return;
                }
                finishWizard(*wizard);
            },
            login);
        DialogTest::child<QPushButton>(login, "OKButton")->click();
    });
    program->click("miFNewEnterprisePresentation");
    EXPECT_EQ(loginShown, QStringLiteral("DbLoginDialog"));
    ASSERT_EQ(program->windows<frmPreso>().size(), 1) << TestEnv::diagnostics().toStdString();
    QPointer<frmPreso> window = program->windows<frmPreso>().first();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Unsaved Presentation: 1"));
    const QStringList titles = titlesOf(*window);
    ASSERT_GT(titles.size(), 1) << "the title slide and the question's slides";
    EXPECT_EQ(titles.first(), QStringLiteral("Colours"));
    const QString keptSource = window->context().state().DataSource;
    EXPECT_EQ(keptSource, QLatin1String("Sales|") + user() + QLatin1Char('|'));

    // Save As: the file names the data source and the user, never the password.
    const QString path = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/server.pre");
    DialogTest::whenFileDialogChooses(path);
    program->click("miFSaveAs");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    EXPECT_TRUE(bytes.contains(keptSource.toLatin1()));
    EXPECT_FALSE(bytes.contains(password().toLatin1())) << "the password was saved";
    program->click("miFClose");
    EXPECT_TRUE(window.isNull());

    // File > Open: the stores' login asks for the password; the survey opens again.
    login.answer = SqlLogin { user(), password(), QString() };
    DialogTest::whenFileDialogChooses(path);
    program->click("miFOpen");
    ASSERT_EQ(program->windows<frmPreso>().size(), 1);
    QPointer<frmPreso> opened = program->windows<frmPreso>().first();
    EXPECT_EQ(login.calls, 1);
    EXPECT_EQ(titlesOf(*opened), titles);
    ASSERT_NE(opened->survey()->DataConnection(), nullptr) << "the survey reconnected";
    EXPECT_EQ(opened->survey()->DataConnection()->GetRecordCount(), 3);
    opened->context().state().Modified = false;
    program->click("miFClose");
    RecentFiles_Clear();
}

} // namespace
