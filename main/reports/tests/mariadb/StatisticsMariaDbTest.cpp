// The statistics over the SQL stores on the run's private MariaDB server: a survey table of one
// column per field and a one-row-per-answer survey, each with the alignment fixture (records
// without any answer, a numeric field holding empty, 0, negative, non-numeric and answer-code
// values) under a filter on another field.
#include "datastores/tests/StoreClassRegistration.h"
#include "reports/tests/StatisticsTestSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "files/AppProperties.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "websettings/WebProperties.h"

#include <optional>

using MariaDbTest::MariaDbFixture;

namespace {

class SqlStatistics : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        mClasses.emplace();
        mQuestions.emplace();
        mQuestions->start();
        // A fill-in question of two text fields: the group and a number typed as text.
        mQuestions->addFillIn();
        const auto catalogue = doc().FieldData();
        ASSERT_EQ(catalogue->Count(), 2);
        group = catalogue->key(1);
        number = catalogue->key(2);
        doc().Properties()->setTableName(QStringLiteral("Survey1"));
        doc().Properties()->ProjectID = QStringLiteral("P1");
    }
    void TearDown() override
    {
        if (mQuestions)
            mQuestions->stop();
        mQuestions.reset();
        mClasses.reset();
        MariaDbFixture::TearDown();
    }
    Questionnaire& doc() { return mQuestions->document(); }

    // The alignment fixture in the store and the statistics over it.
    void check(IDataConnection& store, bool numbersAlong)
    {
        StatsTest::addAlignmentRecords(store, group, number);
        ASSERT_EQ(store.GetRecordCount(), int64_t(std::size(StatsTest::kAlignmentRecords)));
        const std::optional<CoreCollection> texts = store.GetFieldData(number);
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->toStringList(),
            (QStringList { "", "", "0", "-4", "100", "abc", "99999997", "2.5", "3", "7", "", "4.5" }));
        StatsTest::expectOneReadAsTwo(store, number, numbersAlong);
        StatsTest::expectOneReadAsTwo(store, group, numbersAlong);
        StatsTest::expectAlignedStatistics(store, group, number);
    }

    struct Questions : QuestionsTest::HeldQuestions {
        void addFillIn()
        {
            auto q = fillIn({ QStringLiteral("Group"), QStringLiteral("Number") });
            q->setHeading(QStringLiteral("Q"));
            doc().AddQuestion(q);
        }
    };
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    std::optional<Questions> mQuestions;
    QString group;
    QString number;
};

TEST_F(SqlStatistics, ASurveyTableLinesUpItsReadsWithTheRecords)
{
    admin.execute(QLatin1String("CREATE TABLE ") + database
        + QLatin1String(".SURVEY_TABLE_MANAGER (survey_name VARCHAR(255), num_fields INT, next_sequence INT, "
                        "VLMVLMAppVer VARCHAR(255), VLMVLMAdminEmlAdr VARCHAR(255), project_id VARCHAR(255), "
                        "status VARCHAR(255), is_scanner INT, owner VARCHAR(255))"));
    ScriptedPrompter quiet;
    {
        SQLDataConnection maker(quiet);
        ASSERT_TRUE(maker.OpenConnection(descriptor()));
        ASSERT_TRUE(db_CreateTablesWithConnection(quiet, doc(), maker));
        maker.CloseConnection();
    }
    SQLDataConnection store(quiet);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    check(store, true);
    store.CloseConnection();
}

TEST_F(SqlStatistics, AOneRowPerAnswerSurveyLinesUpItsReadsWithTheRecords)
{
    DbConnection sales; // on the test's own database
    sales.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    sales.execute(DeepSqlConnection::ManagerTableStatement(QStringLiteral("MySQL"), "SURVEY_TABLE_MANAGER"));
    sales.close();
    appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
    ScriptedPrompter quiet;
    DeepSqlConnection store(quiet);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.CreateDatabase(doc()));
    store.ForceTableName(QStringLiteral("Survey1"));
    check(store, false);
    store.CloseConnection();
}

} // namespace
