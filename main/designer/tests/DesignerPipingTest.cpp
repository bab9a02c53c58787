// The piping placeholders of the Insert menu: the placeholder of each kind of response field,
// the piped answer and piped choices chosen from the typed questionnaire's fields and questions,
// the panel fields read once per window from a panel database (an SQLite file holding the
// custom field table) behind the login, and what Cancel and failures leave behind.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "appenv/ApplicationBranding.h"
#include "designer/DesignerPiping.h"
#include "host/AppError.h"
#include "richtext/QuickStyles.h"
#include "testsupport/TestHelpers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace DesignerTest;

namespace {

// The panel database as a file of SQLite: the descriptor's first part names the file.
class SqlitePanel final : public DesignerPanelConnection {
public:
    explicit SqlitePanel(int& opened)
        : mOpened(opened)
        , mName(QStringLiteral("piping-panel-%1").arg(++sCount))
    {
    }
    ~SqlitePanel() override
    {
        {
            QSqlDatabase db = QSqlDatabase::database(mName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(mName);
    }
    bool OpenConnection(const QString& descriptor) override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        db.setDatabaseName(descriptor.section(u'|', 0, 0));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return false;
        ++mOpened;
        return true;
    }
    QStringList CustomFields() override
    {
        QSqlQuery query(QSqlDatabase::database(mName, false));
        if (!query.exec(QStringLiteral("SELECT * FROM VLM_CUSTOM_FIELDS")))
            throw AppError(5, query.lastError().text());
        QStringList names;
        while (query.next())
            names << query.value(QStringLiteral("field_name")).toString();
        return names;
    }

private:
    static inline int sCount = 0;
    int& mOpened;
    QString mName;
};

class DesignerPiping : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        w = start();
        activate(w);
        w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    }

    RichText& tx() { return w->TXNormal(); }
    ScriptedPrompter& prompts() { return program->prompts; }

    // The Normal view holding the items (style and text) as the user would have typed them.
    void typeQuestionnaire(const QList<std::pair<int, QString>>& items)
    {
        {
            RichTextBracket quiet(tx());
            tx().clearDocument();
            for (const auto& [style, html] : items) {
                tx().setSelStart(tx().TextLength());
                QStyleEx_Insert(tx(), style, html, false);
            }
        }
        // The last line break typed by the user: the text counts as changed and is parsed next.
        tx().setSelStart(tx().TextLength());
        tx().setSelText(QStringLiteral("\n"));
        ASSERT_TRUE(w->textChanged());
    }
    // Three choose-many choices, a choose-one question, a fill-in and a second choose-many one.
    void typeMixed()
    {
        typeQuestionnaire({
            { QuickStyleNo::QuestionHeading, "3" },
            { QuickStyleNo::QuestionText, "Which fruit do you eat?" },
            { QuickStyleNo::ChooseMany, "Apples" },
            { QuickStyleNo::ChooseMany, "Pears" },
            { QuickStyleNo::QuestionHeading, "4" },
            { QuickStyleNo::QuestionText, "Do you like them?" },
            { QuickStyleNo::ChooseOne, "Yes" },
            { QuickStyleNo::ChooseOne, "No" },
            { QuickStyleNo::QuestionHeading, "5" },
            { QuickStyleNo::QuestionText, "Your name" },
            { QuickStyleNo::FillInLabelFirst, "Name" },
            { QuickStyleNo::QuestionHeading, "7" },
            { QuickStyleNo::QuestionText, "Which colours?" },
            { QuickStyleNo::ChooseMany, "Red" },
            { QuickStyleNo::ChooseMany, "Blue" },
        });
    }
    // The tool clicked with the list's entry of that text chosen (a text not offered cancels);
    // the entries offered.
    QStringList clickChoosing(const char* toolName, const QString& entry)
    {
        // The list is looked at first with Cancel, then chosen from: both uses offer the same.
        prompts().clear();
        prompts().queueChoice(0);
        w->CommandHandler(tool(toolName));
        const QStringList offered = prompts().lists().isEmpty() ? QStringList() : prompts().lists().last().choices;
        if (offered.contains(entry)) {
            prompts().clear();
            prompts().queueChoice(int(offered.indexOf(entry)) + 1);
            EXPECT_TRUE(w->CommandHandler(tool(toolName)));
        }
        return offered;
    }
    void caretAtEnd()
    {
        tx().select(tx().TextLength(), 0);
        QCoreApplication::processEvents();
    }
    QStringList messages()
    {
        QStringList shown;
        for (const PromptMessage& m : prompts().messages())
            shown << m.text;
        return shown;
    }
    // The panel database of the test: VLM_CUSTOM_FIELDS with two custom fields, in this order
    // (under another name, the custom fields table is missing).
    QString panelDatabase(const QString& table = QStringLiteral("VLM_CUSTOM_FIELDS"))
    {
        const QString path = mDir.filePath(table + QStringLiteral(".sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("piping-fixture"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec("CREATE TABLE " + table + " (field_name VARCHAR(50), default_values VARCHAR(255))"));
            EXPECT_TRUE(
                query.exec("INSERT INTO " + table + " VALUES ('REGION', 'North|South'), ('MEMBER_SINCE', NULL)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("piping-fixture"));
        return path;
    }
    // The login answers with the descriptor (empty: Cancel), counted.
    void installPanel(const QString& descriptor)
    {
        loginDescriptor = descriptor;
        services().panelLogin = [this] {
            ++logins;
            return loginDescriptor;
        };
        services().panelConnection = [this] { return std::make_unique<SqlitePanel>(opened); };
    }

    QuestionnaireDesigner* w = nullptr;
    QString loginDescriptor;
    int logins = 0;
    int opened = 0;
};

const QStringList kStandardPanelFields { "EMAIL", "FIRST_NAME", "LAST_NAME", "PHONE" };

} // namespace

// The placeholder of a response field follows its XML type, its field type and the underscores
// in its name.
TEST(PipingPlaceholders, EachFieldGivesItsPlaceholder)
{
    struct Case {
        const char* field;
        const char* xmlType;
        const char* fieldType;
        const char* placeholder;
    };
    const Case cases[] = {
        { "Q4", "single", "N", "%Q4LBL%" },
        { "Q3_2", "multiple", "N", "%Q3LBL_2%" },
        { "Q3_2", "single", "N", "%Q3LBL_2%" },
        { "Q8_1_2", "single", "N", "%Q8_1_2LBL%" },
        { "Q8_1_2", "multiple", "N", "%Q8_1LBL_2%" },
        { "Q8_1_2_3", "single", "N", "" },
        { "Q8_1_2_3", "multiple", "N", "" },
        { "Q5_1", "text", "T", "%Q5_1%" },
        { "Q5_1", "text", "N", "%Q5_1%" },
        { "Q6", "textarea", "M", "%Q6%" },
        { "Q4", "single", "T", "%Q4%" },
        { "Q8_1_2_3", "text", "T", "%Q8_1_2_3%" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.xmlType + " " + c.fieldType);
        EXPECT_EQ(DesignerPipedAnswerPlaceholder(c.field, c.xmlType, c.fieldType), QString::fromUtf8(c.placeholder));
    }
    EXPECT_EQ(DesignerPipedChoicesPlaceholder(QStringLiteral("Q7"), true), QStringLiteral("%Q7%"));
    EXPECT_EQ(DesignerPipedChoicesPlaceholder(QStringLiteral("Q7"), false), QStringLiteral("%!Q7%"));
    EXPECT_EQ(DesignerPanelPlaceholder(QStringLiteral("REGION")), QStringLiteral("%MPT_REGION%"));
}

// The piped answer offers every response field of the typed questionnaire in question order and
// writes the chosen one's placeholder over the selection; Cancel writes nothing.
TEST_F(DesignerPiping, APipedAnswerIsChosenFromTheQuestionnairesFields)
{
    typeMixed();
    caretAtEnd();
    const QString before = tx().Text();
    const QStringList offered = clickChoosing("miIPipedAnswer", QString());
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(prompts().lists().last().title, QStringLiteral("Insert Placeholder for Piped Answer"));
    EXPECT_EQ(prompts().lists().last().picture, 19);
    EXPECT_EQ(tx().Text(), before) << "Cancel writes nothing";
    EXPECT_TRUE(w->textChanged());
    EXPECT_FALSE(tx().Bracket());
    EXPECT_EQ(offered, QStringList({ "Q3_1", "Q3_2", "Q4", "Q5_1", "Q7_1", "Q7_2" }));

    const std::pair<QString, QString> cases[] = {
        { "Q4", "%Q4LBL%" },
        { "Q3_2", "%Q3LBL_2%" },
        { "Q5_1", "%Q5_1%" },
    };
    for (const auto& [field, placeholder] : cases) {
        SCOPED_TRACE(field.toStdString());
        caretAtEnd();
        const int start = tx().SelStart();
        clickChoosing("miIPipedAnswer", field);
        EXPECT_EQ(tx().Text(), before.left(start) + placeholder + before.mid(start));
        EXPECT_TRUE(w->textChanged());
        EXPECT_FALSE(tx().Bracket());
        // The next case starts from the text before.
        tx().select(start, int(placeholder.size()));
        RichTextBracket quiet(tx());
        tx().setSelText(QString());
    }

    // A selection is replaced by the placeholder.
    const int at = int(before.indexOf(QStringLiteral("Your name")));
    tx().select(at, 4);
    clickChoosing("miIPipedAnswer", QStringLiteral("Q4"));
    EXPECT_TRUE(tx().Text().contains(QStringLiteral("%Q4LBL% name")));
}

// The piped choices offer the choose-many questions only, selected or unselected.
TEST_F(DesignerPiping, PipedChoicesAreOfferedForTheChooseManyQuestions)
{
    typeMixed();
    caretAtEnd();
    const QString before = tx().Text();
    EXPECT_EQ(clickChoosing("miISelectedPipedChoices", QString()), QStringList({ "%Q3%", "%Q7%" }));
    EXPECT_EQ(prompts().lists().last().title, QStringLiteral("Insert Placeholder for Piped Choices"));
    EXPECT_EQ(tx().Text(), before) << "Cancel writes nothing";

    EXPECT_EQ(clickChoosing("miIUnselectedPipedChoices", QStringLiteral("%!Q7%")), QStringList({ "%!Q3%", "%!Q7%" }));
    EXPECT_EQ(tx().Text(), before + QStringLiteral("%!Q7%"));
    EXPECT_TRUE(w->textChanged());
    EXPECT_FALSE(tx().Bracket());
}

// Without questions, and without choose-many questions, the user is told and nothing is written.
TEST_F(DesignerPiping, WithoutQuestionsToPipeTheUserIsTold)
{
    struct Case {
        const char* name;
        QList<std::pair<int, QString>> items;
        const char* tool;
        QString message;
    };
    const Case cases[] = {
        { "no questions, an answer", {}, "miIPipedAnswer", "No Questions Found" },
        { "no questions, choices", {}, "miISelectedPipedChoices", "There are no choose many questions present." },
        { "choose-one questions only",
            { { QuickStyleNo::QuestionHeading, "1" }, { QuickStyleNo::QuestionText, "Agree?" },
                { QuickStyleNo::ChooseOne, "Yes" }, { QuickStyleNo::ChooseOne, "No" } },
            "miIUnselectedPipedChoices", "There are no choose many questions present." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeQuestionnaire(c.items);
        caretAtEnd();
        const QString before = tx().Text();
        prompts().clear();
        EXPECT_TRUE(w->CommandHandler(tool(c.tool)));
        EXPECT_EQ(messages(), QStringList { c.message });
        EXPECT_EQ(prompts().messages().value(0).title, appBranding().ProductNameLong);
        EXPECT_TRUE(prompts().lists().isEmpty());
        EXPECT_EQ(tx().Text(), before);
        EXPECT_TRUE(w->textChanged());
        EXPECT_FALSE(tx().Bracket());
    }
}

// The panel fields come from the panel database once per window: the standard ones, then the
// custom fields in the database's order; the second use asks no login, another window asks again.
TEST_F(DesignerPiping, PanelFieldsAreReadOnceFromThePanelDatabase)
{
    installPanel(panelDatabase() + QStringLiteral("|anna|secret"));
    caretAtEnd();
    const QString before = tx().Text();
    const QStringList expected = kStandardPanelFields + QStringList { "REGION", "MEMBER_SINCE" };

    EXPECT_EQ(clickChoosing("miIPipedPanelField", QStringLiteral("REGION")), expected);
    EXPECT_EQ(prompts().lists().last().title, QStringLiteral("Insert Placeholder for Panelist Data"));
    EXPECT_EQ(prompts().lists().last().picture, 19);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tx().Text(), before + QStringLiteral("%MPT_REGION%"));
    EXPECT_TRUE(w->textChanged());
    EXPECT_FALSE(tx().Bracket());

    // The property pane asks by name: the field comes back and the text stays.
    const QString written = tx().Text();
    prompts().clear();
    prompts().queueChoice(1);
    EXPECT_EQ(w->QD_PromptPipedPanelField(), QStringLiteral("EMAIL"));
    EXPECT_EQ(tx().Text(), written);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(opened, 1);

    QuestionnaireDesigner* other = openAnother();
    prompts().clear();
    prompts().queueChoice(0);
    EXPECT_EQ(other->QD_PromptPipedPanelField(), QString());
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(prompts().lists().last().choices, expected);
}

// A cancelled login and a database that does not open leave the fields unread, so that the next
// use asks again; a failure while reading them is reported and leaves the text as it was.
TEST_F(DesignerPiping, APanelNotReachedIsAskedForAgain)
{
    caretAtEnd();
    const QString before = tx().Text();
    struct Case {
        const char* name;
        QString descriptor;
        int opened;
    };
    const Case cases[] = {
        { "the login cancelled", QString(), 0 },
        { "a database that does not open", mDir.filePath(QStringLiteral("missing/panel.sqlite")), 0 },
        { "a database without the custom fields table", panelDatabase(QStringLiteral("OTHER_TABLE")), 1 },
    };
    int expectedLogins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPanel(c.descriptor);
        opened = 0;
        prompts().clear();
        EXPECT_TRUE(w->CommandHandler(tool("miIPipedPanelField")));
        EXPECT_EQ(logins, ++expectedLogins);
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(prompts().lists().isEmpty());
        EXPECT_EQ(tx().Text(), before);
        EXPECT_TRUE(w->textChanged());
        EXPECT_FALSE(tx().Bracket());
    }
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("frmQstWri_Ex.QD_PromptPipedPanelField")));

    // Reached at last, the fields are read.
    installPanel(panelDatabase());
    EXPECT_EQ(clickChoosing("miIPipedPanelField", QStringLiteral("PHONE")).size(), 6);
    EXPECT_EQ(tx().Text(), before + QStringLiteral("%MPT_PHONE%"));
}

// Without a panel connection no login is asked and nothing is written.
TEST_F(DesignerPiping, WithoutAPanelDatabaseNoLoginIsAsked)
{
    services().panelLogin = [this] {
        ++logins;
        return QStringLiteral("panel");
    };
    services().panelConnection = [] { return std::unique_ptr<DesignerPanelConnection>(); };
    const QString before = tx().Text();
    prompts().clear();
    EXPECT_TRUE(w->CommandHandler(tool("miIPipedPanelField")));
    EXPECT_EQ(messages(), QStringList {});
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(tx().Text(), before);
    EXPECT_TRUE(w->textChanged());
}
