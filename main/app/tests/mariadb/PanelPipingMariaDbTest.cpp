// The designer's panel-data placeholders as the program wires them: the panel database of the
// composition root, opened on the test run's MariaDB server through the login, lists the panel's
// custom fields.
#include "designer/tests/DesignerCommandBarSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "app/QuorvexerServices.h"
#include "designer/DesignerServices.h"
#include "host/ScriptedPrompter.h"

using namespace MariaDbTest;

namespace {

// The test run's MariaDB database beside another fixture: made and dropped by that fixture's
// SetUp and TearDown.
class MariaDbSide final : public MariaDbFixture {
public:
    void up() { SetUp(); }
    void down() { TearDown(); }
    void TestBody() override { }
    using MariaDbFixture::admin;
    using MariaDbFixture::descriptor;
    using MariaDbFixture::password;
    using MariaDbFixture::user;
};

// A designer window of the started program whose panel database is the program's own.
class PanelPipingInTheDesigner : public DesignerTest::DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        mariaDb.up();
        if (IsSkipped() || HasFatalFailure())
            return;
        {
            // The composition root's panel database, kept when the root puts the tables back; it
            // tells the root's prompter, which lives as long as the case.
            const QuorvexerServices services(rootPrompts, rootLogin.ask());
            rootPanel = services.designerSet()->panelConnection;
        }
        // A new questionnaire of the started program.
        startProgram(QStringList { QStringLiteral("Show Survey HomePage at Startup=NO") });
        w = newDesigner();
        program->window->addDocumentWindow(w);
        QCoreApplication::processEvents();
        activate(w);
        w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    }
    void TearDown() override
    {
        mariaDb.down();
        DesignerCommandBar::TearDown();
    }

    MariaDbSide mariaDb;
    ScriptedPrompter rootPrompts;
    // The login form of the root's panel stores.
    ScriptedLogin rootLogin { std::nullopt };
    std::function<std::unique_ptr<DesignerPanelConnection>()> rootPanel;
    QuestionnaireDesigner* w = nullptr;
};

TEST_F(PanelPipingInTheDesigner, PipedPanelDataLogsInListsTheCustomFieldsAndInsertsThePlaceholder)
{
    DbConnection panelDb;
    panelDb.openDataSource(QStringLiteral("Sales"), MariaDbSide::user(), MariaDbSide::password(), DbKind::MySql);
    panelDb.execute(QStringLiteral("CREATE TABLE VLM_CUSTOM_FIELDS (field_name VARCHAR(255) NOT NULL, default_values "
                                   "TEXT NULL, UNIQUE KEY (field_name))"));
    panelDb.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS VALUES ('REGION', 'North|South'), ('MEMBER_SINCE', "
                                   "NULL)"));
    panelDb.close();
    ASSERT_TRUE(rootPanel);
    services().panelConnection = rootPanel;
    int logins = 0;
    // The login dialog gives a descriptor whose password the server refuses; the login form asked
    // then answers.
    services().panelLogin = [&] {
        ++logins;
        return QStringLiteral("Sales|") + MariaDbSide::user() + QLatin1String("|wrong");
    };
    ScriptedLogin& form = rootLogin;
    form.answer = SqlLogin { MariaDbSide::user(), MariaDbSide::password(), QString() };
    RichText& tx = w->TXNormal();
    tx.select(tx.TextLength(), 0);
    QCoreApplication::processEvents();
    const QString before = tx.Text();

    ScriptedPrompter& prompts = program->prompts;
    prompts.clear();
    prompts.queueChoice(0); // Cancel: the list is looked at
    w->CommandHandler(tool("miIPipedPanelField"));
    ASSERT_FALSE(prompts.lists().isEmpty());
    QStringList offered = prompts.lists().last().choices;
    EXPECT_EQ(offered.mid(0, 4), QStringList({ "EMAIL", "FIRST_NAME", "LAST_NAME", "PHONE" }));
    QStringList custom = offered.mid(4);
    custom.sort();
    EXPECT_EQ(custom, QStringList({ "MEMBER_SINCE", "REGION" }));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(form.calls, 1);
    EXPECT_EQ(tx.Text(), before);

    // Chosen: the placeholder at the caret; the fields were read once for the window.
    prompts.clear();
    prompts.queueChoice(int(offered.indexOf(QStringLiteral("REGION"))) + 1);
    EXPECT_TRUE(w->CommandHandler(tool("miIPipedPanelField")));
    EXPECT_EQ(tx.Text(), before + QStringLiteral("%MPT_REGION%"));
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

using PanelPiping = MariaDbFixture;

TEST_F(PanelPiping, ThePanelOfTheProgramLogsInAndListsItsCustomFields)
{
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    const QuorvexerServices services(prompter, login.ask());
    DbConnection panelDb;
    panelDb.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    panelDb.execute(QStringLiteral("CREATE TABLE VLM_CUSTOM_FIELDS (field_name VARCHAR(255) NOT NULL, default_values "
                                   "TEXT NULL, UNIQUE KEY (field_name))"));
    panelDb.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS VALUES ('REGION', 'North|South'), ('Kid''s school', "
                                   "NULL)"));
    {
        // The descriptor's login is refused; the login form is answered.
        login.answer = SqlLogin { user(), password(), QString() };
        const std::unique_ptr<DesignerPanelConnection> panel = services.designerSet()->panelConnection();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->OpenConnection(QStringLiteral("Sales|") + user() + QLatin1String("|wrong")));
        EXPECT_EQ(login.calls, 1);
        QStringList fields = panel->CustomFields();
        fields.sort();
        EXPECT_EQ(fields, QStringList({ "Kid's school", "REGION" }));
    }
    {
        // Cancel in the login form: no panel and no message.
        login.answer = std::nullopt;
        const std::unique_ptr<DesignerPanelConnection> panel = services.designerSet()->panelConnection();
        EXPECT_FALSE(panel->OpenConnection(QStringLiteral("Sales|") + user() + QLatin1String("|wrong")));
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
    panelDb.close();
}

} // namespace
