// An enterprise presentation on the run's private MariaDB server, offscreen: File > New >
// Enterprise Presentation with the real login dialog typed into, the automatic wizard answered
// from an answer file, the slides counted from the survey table; Save As writes no password in
// any form; opening the file again asks through the stores' own login prompt (typed into as
// well) and Update All Slides counts the table's records as they are then. Cancel at that prompt
// and a wrong password each leave the slides there to look at, told why.
#include "datastores/tests/StoreClassRegistration.h"
#include "presentations/tests/PresentationMainWindow.h"
#include "presentations/tests/PresentationWindowFixture.h"
#include "presentations/tests/PresentationsTestSupport.h"
#include "reports/tests/SlideMarkupTestSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/LastWizardAnswers.h"
#include "appenv/tests/RecordingSpelling.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "datastores/SurveyTables.h"
#include "datastores/VlmSurvey.h"
#include "dataview/DbLoginDialog.h"
#include "dataview/frmLogin.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/AnalysisWizardWindows.h"
#include "presentations/frmPreso.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "websettings/WebProperties.h"
#include "wizard/WizardAnswers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <utility>

using DialogTest::child;
using DialogTest::whenModal;
using MariaDbTest::MariaDbFixture;

namespace {

class EnterprisePresentation : public MariaDbFixture {
protected:
    using Questions = QuestionsTest::HeldQuestions;

    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        mClasses.emplace();
        mQuestions.emplace();
        mQuestions->start();
        // Every hook the test changes, put back by TearDown however the test ends.
        mPreviousPrompter = setPrompter(&prompter);
        wizardTable().clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The questionnaire of the survey is the file the user names in the recent-files dialog.
        std::shared_ptr<QuestionnaireOpening> opening = OpeningTest::idleOpening();
        opening->chooseRecent = [this](const QString&, const QString&, const QString&) {
            ++questionnaireAsked;
            return quePath;
        };
        services.opening = std::move(opening);
        // The window's stores' login prompt is the real one; a login asked for when the test expects
        // none is counted and cancelled instead of waiting for a user.
        services.sqlAsk.login = [this]() -> std::optional<SqlLogin> {
            ++loginAsked;
            if (!expectLogin)
                return std::nullopt;
            return frmLogin_AskLogin();
        };
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        bar->loadFile(HostPaths::installDataDir() + QStringLiteral("/commandbars.txt"));
        // The installed automatic-presentation script, in an installation of the test's own.
        const QString installation = TestEnv::freshDir(QStringLiteral("installation"));
        QDir().mkpath(installation + QStringLiteral("/Reserved"));
        TestEnv::writeBytes(installation + QStringLiteral("/Reserved/autopres.wzu"),
            TestEnv::readBytes(HostPaths::installDataDir() + QStringLiteral("/Reserved/autopres.wzu")));
        mInstallation.emplace("QUORVEX_DATA_DIR", installation);
        appData().Initialize(prompter);

        // The survey: the rich questionnaire in the table Survey1 of the test's database.
        questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
        ASSERT_TRUE(questionnaire->XmlLoad(prompter, SlideTest::richQuestionnairePath()));
        questionnaire->Properties()->setTableName(QStringLiteral("Survey1"));
        questionnaire->Properties()->ProjectID = QStringLiteral("P1");
        quePath = TestEnv::freshDir(QStringLiteral("que")) + QStringLiteral("/colours.que");
        ASSERT_TRUE(questionnaire->XmlSave(prompter, quePath, false));
        makeManagerTable();
        {
            SQLDataConnection maker(prompter);
            ASSERT_TRUE(maker.OpenConnection(descriptor()));
            ASSERT_TRUE(db_CreateTablesWithConnection(prompter, *questionnaire, maker));
            maker.CloseConnection();
        }
        // Q1: Yes in records 1 to 5, No in 6 and 7.
        for (int record = 1; record <= 7; ++record)
            addRecord(record <= 5 ? 1 : 2);
        prompter.clear();

        services.registry = registry;
        services.charts = std::make_shared<ChartOperations>(
            prompter, appData(), [](const QString&) {}, [](const QString&, const QString&) { return QString(); });
        services.prompter = &prompter;
        services.spelling = &spelling;
        PresentationsTest::handMainWindow(services);
        services.commandBar = [this] { return bar; };
        // The program's login dialog for an enterprise presentation.
        services.promptLocation
            = [this](bool local) { return local ? QString() : DbLoginDialog::Af_PromptLocation(prompter); };
        // The automatic presentation's answers from an answer file.
        services.wizards.runWizard = [this](const QString&, const QString&) {
            int32_t error = 0;
            Wizard_OpenAns(prompter, answerFile(), error);
            return error == 0;
        };
        services.wizards.answers = std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer);
        services.wizard = AnalysisWizards_NewPresentationWizard(services.wizards);
    }
    void TearDown() override
    {
        if (mQuestions) {
            setPrompter(mPreviousPrompter);
            wizardTable().clear();
            wizardRun() = WizardRunParams();
            QLocale::setDefault(mLocale);
            mInstallation.reset();
            appData().Initialize(prompter);
            mQuestions->stop();
        }
        mQuestions.reset();
        mClasses.reset();
        MariaDbFixture::TearDown();
    }

    // A record of the survey table whose Q1 holds the answer.
    void addRecord(int q1)
    {
        admin.execute(QLatin1String("INSERT INTO ") + database
                + QLatin1String(".Survey1 (RecordId, Q1) SELECT COALESCE(MAX(RecordId), 0) + 1, ? FROM ") + database
                + QLatin1String(".Survey1"),
            { q1 });
    }

    // The automatic presentation: its title, question texts as slide titles off, every slide.
    QString answerFile() const
    {
        const QString text
            = PresentationWindowTest::answerFileText({ { "Title", "Colours", "" }, { "ChartTitle", "", "0" },
                { "SlideChoice", "", "0" }, { "Verbatims", "", "0" }, { "ChooseOneCht", "Column", "0" },
                { "ChooseAllCht", "Column", "0" }, { "RepeatedScaleCht", "Stacked Column", "0" } });
        const QString path = TestEnv::freshDir(QStringLiteral("answers")) + QStringLiteral("/answers.wzf");
        TestEnv::writeBytes(path, Win1252::encode(text));
        return path;
    }

    // Types into a box of a dialog, replacing what it held.
    static void type(QWidget* d, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(d, name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The program's login dialog of File > New > Enterprise Presentation, typed into.
    void loginDialogAnswers(const QString& user, const QString& password)
    {
        whenModal([user, password](QWidget* d) {
            QLineEdit* dsn = child<QComboBox>(d, "DsnCombo")->lineEdit();
            dsn->selectAll();
            QTest::keyClicks(dsn, QStringLiteral("Sales"));
            type(d, "UserField", user);
            type(d, "PasswordField", password);
            child<QPushButton>(d, "OKButton")->click();
        });
    }

    // The stores' login prompt, typed into (OK) or cancelled; the user name it proposed.
    void loginPromptAnswers(std::optional<QString> password)
    {
        expectLogin = true;
        whenModal([this, password](QWidget* d) {
            proposedUser = child<QLineEdit>(d, "txtUserName")->text();
            PresentationsTest::keepScreenshot(d->grab().toImage(), QStringLiteral("enterprise-login-prompt.png"));
            if (!password) {
                child<QPushButton>(d, "cmdCancel")->click();
                return;
            }
            type(d, "txtUserName", user());
            type(d, "txtPassword", *password);
            child<QPushButton>(d, "cmdOK")->click();
        });
    }

    // File > New > Enterprise Presentation as the main window runs it.
    frmPreso* newEnterprisePresentation()
    {
        QPointer<frmPreso> window = Preso_NewWindow(services);
        window->Af_PromptOpen(false);
        settle();
        return window.data();
    }

    // A new enterprise presentation of the survey made as a user makes it, saved and closed; its
    // path ("" when a step failed) and its slides' titles in savedTitles.
    QString savedPresentation()
    {
        loginDialogAnswers(user(), password());
        QPointer<frmPreso> window = newEnterprisePresentation();
        EXPECT_FALSE(window.isNull()) << told().join(u'\n').toStdString() << TestEnv::diagnostics().toStdString();
        if (window.isNull())
            return {};
        EXPECT_EQ(loginAsked, 0) << "the login typed into the dialog opened the database";
        EXPECT_EQ(questionnaireAsked, 1);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Unsaved Presentation: 1"));
        savedTitles = PresentationWindowTest::titlesOf(*window);
        EXPECT_EQ(savedTitles.value(0), QStringLiteral("Colours"));
        EXPECT_EQ(yesCount(*window), QStringLiteral("5")) << "counted from the survey table";
        EXPECT_EQ(window->context().state().DataSource, QStringLiteral("Sales|") + user() + u'|');
        const QString path = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/colours.pre");
        EXPECT_TRUE(Preso_FileSaveAsPath(window->context(), PresentationOutputs {}, path));
        bool cancel = true;
        window->Af_Unload(cancel);
        settle();
        EXPECT_TRUE(window.isNull());
        return QFileInfo(path).isFile() ? path : QString();
    }

    // The count of Yes to Q1 in the presentation's table slide of Q1 ("" without one).
    QString yesCount(frmPreso& window)
    {
        static const QRegularExpression cell(QStringLiteral("<td choice=\"1\" field=\"Q1\">([^<]*)</td>"));
        for (const QString& code : codesOf(window))
            if (code.startsWith(QLatin1String("<slide><table title=\"Question 1\""))) {
                const QRegularExpressionMatch m = cell.match(code);
                return m.hasMatch() ? m.captured(1) : QString();
            }
        return {};
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QStringList codesOf(frmPreso& window)
    {
        QStringList codes;
        const PresentationContext p = window.context();
        for (int n = 1; n <= p.state().SlideCount; ++n)
            codes << registry->TemplateCodes(window.Ca_GetPresentationIndex())[n];
        return codes;
    }
    QStringList told() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompter.messages())
            texts << m.title + QStringLiteral(": ") + m.text;
        return texts;
    }

    std::shared_ptr<Questionnaire> questionnaire;
    QString quePath;
    int questionnaireAsked = 0;
    int loginAsked = 0;
    bool expectLogin = false;
    QString proposedUser;
    QStringList savedTitles;
    ScriptedPrompter prompter;
    std::unique_ptr<QMainWindow> main = std::make_unique<QMainWindow>();
    CommandBar* bar = new CommandBar(main.get());
    std::shared_ptr<PresentationRegistry> registry = std::make_shared<PresentationRegistry>();
    RecordingSpelling spelling;
    PresentationWindowServices services = PresentationsTest::windowServices();

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    std::optional<Questions> mQuestions;
    QLocale mLocale;
    std::optional<TestEnv::ScopedEnv> mInstallation;
    Prompter* mPreviousPrompter = nullptr;
};

TEST_F(EnterprisePresentation, TheSavedFileHoldsNoPasswordAndReopeningAsksForIt)
{
    const QString path = savedPresentation();
    ASSERT_FALSE(path.isEmpty());

    // The file keeps the data source and the user, never the password.
    const QByteArray bytes = TestEnv::readBytes(path);
    EXPECT_TRUE(bytes.contains((QStringLiteral("Sales|") + user() + u'|').toLatin1()));
    const QByteArray secret = password().toUtf8();
    QByteArray wide;
    for (const QChar c : password())
        wide.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    const std::pair<const char*, QByteArray> forms[] = { { "text", secret }, { "Base64", secret.toBase64() },
        { "hexadecimal", secret.toHex() }, { "capital hexadecimal", secret.toHex().toUpper() }, { "UTF-16", wide } };
    for (const auto& [name, form] : forms)
        EXPECT_FALSE(bytes.contains(form)) << "the password as " << name;

    // Two more records, then the file again: the stores' login prompt asks, proposing the user
    // typed before, and Update All Slides counts every record.
    addRecord(1);
    addRecord(1);
    prompter.clear();
    loginPromptAnswers(password());
    QPointer<frmPreso> reopened = Preso_NewWindow(services);
    EXPECT_TRUE(reopened->Af_OpenSavedPresentation(path, false)) << told().join(u'\n').toStdString();
    EXPECT_EQ(loginAsked, 1);
    EXPECT_EQ(proposedUser, user());
    EXPECT_TRUE(prompter.messages().isEmpty()) << told().join(u'\n').toStdString();
    ASSERT_NE(reopened->survey()->DataConnection(), nullptr) << "the database reconnected";
    EXPECT_EQ(PresentationWindowTest::titlesOf(*reopened), savedTitles);
    EXPECT_EQ(yesCount(*reopened), QStringLiteral("5"));
    prompter.queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(reopened->runCommand(QStringLiteral("miSUpdateAllSlides")));
    ASSERT_EQ(prompter.messages().size(), 1) << told().join(u'\n').toStdString();
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Update All Slides"));
    EXPECT_EQ(yesCount(*reopened), QStringLiteral("7"));
    EXPECT_EQ(reopened->context().state().DataSource, QStringLiteral("Sales|") + user() + u'|');
    reopened->context().state().Modified = false;
    delete reopened.data();
    EXPECT_FALSE(TestEnv::diagnostics().contains(password())) << "the password in the diagnostics file";
}

// Without the right login the presentation still opens to be looked at: Cancel and a wrong
// password each tell the user, and the slides keep what they showed.
TEST_F(EnterprisePresentation, OpeningWithoutTheRightLoginKeepsTheSlides)
{
    const QString path = savedPresentation();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = TestEnv::readBytes(path);

    struct Case {
        const char* name;
        std::optional<QString> password; // none: Cancel
        QStringList titles; // of the messages, in order
    };
    const Case cases[] = {
        { "Cancel", std::nullopt, { QStringLiteral("Presentation Error") } },
        { "a wrong password", QStringLiteral("not the password"),
            { QStringLiteral("Database Error"), QStringLiteral("Presentation Error") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        loginAsked = 0;
        loginPromptAnswers(c.password);
        QPointer<frmPreso> window = Preso_NewWindow(services);
        EXPECT_FALSE(window->Af_OpenSavedPresentation(path, false));
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(loginAsked, 1);
        QStringList titles;
        for (const PromptMessage& m : prompter.messages())
            titles << m.title;
        EXPECT_EQ(titles, c.titles) << told().join(u'\n').toStdString();
        for (const PromptMessage& m : prompter.messages())
            EXPECT_FALSE(m.text.contains(password())) << "the password told";
        EXPECT_EQ(PresentationWindowTest::titlesOf(*window), savedTitles);
        window->lstTitles_Click(2);
        EXPECT_EQ(window->context().state().CurrentSlide, 3);
        window->resize(900, 560);
        PresentationsTest::keepScreenshot(
            window->grab().toImage(), QStringLiteral("enterprise-without-login-%1.png").arg(&c - cases));
        EXPECT_EQ(yesCount(*window), QStringLiteral("5"));

        // Nothing was changed, so the window closes without a question and the file is as it was.
        prompter.clear();
        bool cancel = true;
        window->Af_Unload(cancel);
        settle();
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(prompter.messages().isEmpty()) << told().join(u'\n').toStdString();
        EXPECT_EQ(TestEnv::readBytes(path), before);
    }

    // Updating without the database: the slides that count answers keep their counts and the user
    // is told; No to the save question leaves the file as it was.
    prompter.clear();
    loginPromptAnswers(std::nullopt);
    QPointer<frmPreso> window = Preso_NewWindow(services);
    EXPECT_FALSE(window->Af_OpenSavedPresentation(path, false));
    ASSERT_FALSE(window.isNull());
    // Update Slide and Refresh on the table slide of Q1: told, the table as it was.
    window->lstTitles_Click(2);
    for (const auto& [tool, title] : { std::pair { "miSUpdateSlide", "Update Slide" }, { "miVRefresh", "Refresh" } }) {
        SCOPED_TRACE(tool);
        prompter.clear();
        EXPECT_TRUE(window->runCommand(QLatin1String(tool)));
        EXPECT_EQ(yesCount(*window), QStringLiteral("5"));
        EXPECT_EQ(window->slideViews().table().text(4, 2), QStringLiteral("5"));
        ASSERT_EQ(prompter.messages().size(), 1) << told().join(u'\n').toStdString();
        EXPECT_EQ(prompter.messages().first().title, QLatin1String(title));
        EXPECT_EQ(prompter.messages().first().text,
            QStringLiteral(
                "This slide could not be recalculated completely and keeps what it showed where it failed."));
    }
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(window->runCommand(QStringLiteral("miSUpdateAllSlides")));
    EXPECT_EQ(yesCount(*window), QStringLiteral("5"));
    ASSERT_EQ(prompter.messages().size(), 2) << told().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.messages().at(1).text.startsWith(
        QStringLiteral("These slides could not be recalculated completely and keep what they showed where they "
                       "failed: 2, 3, 4, 5, 6, 7.")))
        << told().join(u'\n').toStdString();
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::No);
    bool cancel = true;
    window->Af_Unload(cancel);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(TestEnv::readBytes(path), before);
    EXPECT_FALSE(TestEnv::diagnostics().contains(password())) << "the password in the diagnostics file";
}

// Charting And Analysis in the response window of a survey on the server: the presentation keeps
// the survey's data source alone, and opening its file asks for the whole login.
TEST_F(EnterprisePresentation, ChartingAndAnalysisOfAServerSurveyKeepsNoLoginInTheFile)
{
    auto shared = std::make_shared<VlmSurvey>(prompter, services.opening);
    ASSERT_TRUE(shared->Initialize(descriptor()));
    QPointer<frmPreso> window = Preso_NewWindow(services);
    ASSERT_TRUE(window->Af_OpenConnection(shared)) << told().join(u'\n').toStdString();
    EXPECT_EQ(window->context().state().DataSource, QStringLiteral("Sales"));
    EXPECT_EQ(yesCount(*window), QStringLiteral("5"));
    const QString path = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/shared.pre");
    ASSERT_TRUE(Preso_FileSaveAsPath(window->context(), PresentationOutputs {}, path));
    EXPECT_FALSE(TestEnv::readBytes(path).contains(password().toUtf8()));
    delete window.data();
    shared.reset();

    loginAsked = 0;
    loginPromptAnswers(password());
    QPointer<frmPreso> reopened = Preso_NewWindow(services);
    EXPECT_TRUE(reopened->Af_OpenSavedPresentation(path, false)) << told().join(u'\n').toStdString();
    EXPECT_EQ(loginAsked, 1);
    EXPECT_NE(reopened->survey()->DataConnection(), nullptr);
    reopened->context().state().Modified = false;
    delete reopened.data();
}

// A wrong password typed into File > New > Enterprise Presentation's dialog: the stores' prompt
// asks again, and a wrong one there too gets the store's message and no window.
TEST_F(EnterprisePresentation, AWrongPasswordForANewPresentationIsToldAndOpensNothing)
{
    loginDialogAnswers(user(), QStringLiteral("not the password"));
    loginPromptAnswers(QStringLiteral("still not it"));
    QPointer<frmPreso> window = newEnterprisePresentation();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(loginAsked, 1);
    ASSERT_EQ(prompter.messages().size(), 1) << told().join(u'\n').toStdString();
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Database Error"));
    EXPECT_TRUE(prompter.messages().first().text.startsWith(
        QStringLiteral("Error connecting to the database using Sales as the DSN.")))
        << told().join(u'\n').toStdString();
    EXPECT_EQ(questionnaireAsked, 0);
    EXPECT_FALSE(TestEnv::diagnostics().contains(password())) << "the password in the diagnostics file";
}

} // namespace
