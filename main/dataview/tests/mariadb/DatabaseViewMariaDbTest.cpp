// The response data window on a survey table of a real MariaDB server: opened as Open Database >
// Enterprise opens it (the login answered with the test's data source, the table picker
// scripted), then an edit, its undo and redo and a Replace All, each read back from the table by
// the test's own query.
#include "datastores/tests/StoreClassRegistration.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "appenv/tests/RecordingSpelling.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "datastores/SurveyTables.h"
#include "dataview/DatabaseView.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "platform/SearchDescription.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestHelpers.h"
#include "websettings/WebProperties.h"

using MariaDbTest::MariaDbFixture;
using MariaDbTest::rowsOf;

namespace {

// The table picker scripted for the windows made with its ask(): counts its calls and answers
// with the name given.
class ScriptedPicker {
public:
    explicit ScriptedPicker(QString answer)
        : mAnswer(std::move(answer))
    {
    }
    // The returned callback captures this, so the picker must stay alive and at the same address
    // for as long as the SqlAsk can be called. The login part is left empty, and the list of
    // surveys offered is ignored.
    SqlAsk ask()
    {
        return SqlAsk { .login = {}, .tablePicker = [this](const QList<SqlSurvey>&) {
                           ++calls;
                           return mAnswer;
                       } };
    }
    int calls = 0;

private:
    QString mAnswer;
};

// Adds to the server fixture a questionnaire holding one fill-in question, whose field name serves
// both as the SQL column and as the grid column to look up.
class ServerWindow : public MariaDbFixture {
protected:
    struct Questions : QuestionsTest::HeldQuestions {
        std::shared_ptr<QFillIn> name(const QString& heading) { return fillIn({ QStringLiteral("Name") }); }
    };

    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be tested
        // here. The optionals then stay empty, which TearDown allows for.
        if (IsSkipped())
            return;
        // The store classes are registered before the questions are built, and TearDown releases
        // the two in the reverse order.
        mClasses.emplace();
        mQuestions.emplace();
        mQuestions->start();
        auto q = mQuestions->name(QStringLiteral("1"));
        q->setHeading(QStringLiteral("1"));
        doc().AddQuestion(q);
        field = doc().FieldData()->key(1);
    }
    void TearDown() override
    {
        // Empty when SetUp returned early on a skip. Otherwise the questions are stopped before
        // they are destroyed, and the base fixture is torn down last.
        if (mQuestions)
            mQuestions->stop();
        mQuestions.reset();
        mClasses.reset();
        MariaDbFixture::TearDown();
    }
    Questionnaire& doc() { return mQuestions->document(); }
    // Reads the column through the fixture's admin connection instead of the window's, so it shows
    // what the table holds, not what the grid displays. Ordering by RecordId makes the list
    // comparable with the order in which the records were added.
    QStringList names()
    {
        QStringList texts;
        for (const QStringList& row : rowsOf(admin,
                 QLatin1String("SELECT ") + field + QLatin1String(" FROM ") + database
                     + QLatin1String(".Survey1 ORDER BY RecordId")))
            texts.append(row.value(0));
        return texts;
    }

    QString field;
    // Optional so that construction can wait until SetUp knows the test will run, and destruction
    // can happen at a chosen point in TearDown.
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    std::optional<Questions> mQuestions;
};

TEST_F(ServerWindow, AnEditItsUndoAndRedoAndAReplaceAllReachTheTable)
{
    // Must match the table that names() queries and the name the picker answers with.
    doc().Properties()->setTableName(QStringLiteral("Survey1"));
    doc().Properties()->ProjectID = QStringLiteral("P1");
    makeManagerTable();
    {
        // Serves only while the table is made. The former prompter is put back before this one
        // goes out of scope.
        ScriptedPrompter quiet;
        Prompter* before = setPrompter(&quiet);
        SQLDataConnection maker(quiet);
        ASSERT_TRUE(maker.OpenConnection(descriptor()));
        ASSERT_TRUE(db_CreateTablesWithConnection(quiet, doc(), maker));
        ASSERT_TRUE(maker.SetTableName(doc()));
        for (const char* name : { "Ann", "Bob", "Cleo" }) {
            FieldDictionary record;
            record.Add(field, QLatin1String(name));
            ASSERT_TRUE(maker.AddRecord(record));
        }
        maker.CloseConnection();
        setPrompter(before);
    }
    ASSERT_EQ(names(), (QStringList { "Ann", "Bob", "Cleo" }));

    // The questionnaire of the survey is the file the user names in the recent-files dialog.
    const QString que = TestEnv::freshDir(QStringLiteral("que")) + QLatin1String("/survey.que");
    // Written after the table name and project ID are set, from the same document the table was
    // created from.
    ASSERT_TRUE(doc().XmlSave(prompter(), que, false));
    ScriptedPicker picker(QStringLiteral("Survey1"));
    QList<bool> asked;
    RecordingSpelling spelling;
    DatabaseViewServices services;
    services.spelling = &spelling;
    // Records each request, so the test can check that the location was asked for exactly once,
    // with local false.
    services.promptLocation = [&](bool local) {
        asked.append(local);
        return descriptor();
    };
    ScriptedPrompter prompts;
    Prompter* before = setPrompter(&prompts);
    services.prompter = &prompts;
    std::shared_ptr<QuestionnaireOpening> opening = OpeningTest::idleOpening();
    opening->chooseRecent = [&](const QString&, const QString&, const QString&) { return que; };
    services.opening = opening;
    services.sqlAsk = picker.ask();
    DatabaseView* view = DatabaseView_PromptOpen(services, false);
    setPrompter(before);
    // Collects what the user would have been told, so that a failed opening reports its reason.
    QStringList told;
    for (const PromptMessage& m : prompts.messages())
        told.append(m.text);
    ASSERT_TRUE(view) << told.join(u'|').toStdString() << TestEnv::diagnostics().toStdString();
    // The caller owns the opened window. It is declared after the prompter, services and picker,
    // so it is also destroyed before them if an assertion returns early.
    std::unique_ptr<DatabaseView> owned(view);
    EXPECT_EQ(asked, QList<bool> { false });
    EXPECT_FALSE(RecentFiles::entries().contains(descriptor())) << "a server's descriptor is no file to open again";
    Grid& g = view->DataGrid();
    // One heading row plus three records, so row 2 in the edits below is Bob's.
    ASSERT_EQ(g.Rows(), 4);
    const int col = g.colIndex(field);
    ASSERT_GE(col, 2);

    ResponseViewRules& rules = *view->rules();
    ASSERT_TRUE(rules.EditStart(2, col));
    // The last argument is the cell's text before the edit, "Bob", since the grid has not been
    // changed yet.
    rules.EditEnded(2, col, QStringLiteral("Bert"), g.TextMatrix(2, col));
    EXPECT_EQ(names(), (QStringList { "Ann", "Bert", "Cleo" }));
    view->Rv_Undo();
    EXPECT_EQ(names(), (QStringList { "Ann", "Bob", "Cleo" }));
    view->Rv_Redo();
    EXPECT_EQ(names(), (QStringList { "Ann", "Bert", "Cleo" }));

    SearchDescription search;
    search.FindString = QStringLiteral("e");
    search.ReplaceString = QStringLiteral("E");
    // With case matched, the lower-case "e" is found once in "Bert" and once in "Cleo" and not in
    // "Ann", which gives the two replacements expected below.
    search.MatchCase = true;
    view->Af_ReplaceAll(search);
    EXPECT_EQ(search.StatusMessage, QStringLiteral("2 Replacements"));
    EXPECT_EQ(names(), (QStringList { "Ann", "BErt", "ClEo" }));
    // Replace All is one undo step on the server too.
    view->Rv_Undo();
    // Both replaced names go back together, while "Bert" stays because the earlier edit is a
    // separate undo step.
    EXPECT_EQ(names(), (QStringList { "Ann", "Bert", "Cleo" }));
    view->Rv_Redo();
    EXPECT_EQ(names(), (QStringList { "Ann", "BErt", "ClEo" }));
    // Destroys the window while everything it was given still exists, and before TearDown stops
    // the questions. The grid and rules references are invalid from here on.
    owned.reset();
}

} // namespace
