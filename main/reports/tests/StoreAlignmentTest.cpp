// The statistics over the two response database files, where the numeric and the text read must
// line up with the records: the wide store and the one-row-per-answer store (whose respondents
// without an answer row once went missing from the text read), each with the alignment fixture
// under a filter on another field; and the stores' missing-value marker is the statistics' own.
#include "StatisticsTestSupport.h"

#include "datastores/DatabaseX.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/tests/StoreClassRegistration.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <optional>
#include <type_traits>

namespace {

TEST(StoreMarker, TheStoresMarkerIsTheStatisticsMissingValue)
{
    EXPECT_EQ(std::bit_cast<uint64_t>(kNoNumericValue), std::bit_cast<uint64_t>(Stat_NA));
    EXPECT_EQ(Stat_Format(kNoNumericValue, QStringLiteral("0.00")), QStringLiteral("NA"));
}

class StoreAlignment : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        // A fill-in question of two text fields: the group and a number typed as text.
        auto q = fillIn({ QStringLiteral("Group"), QStringLiteral("Number") });
        q->setHeading(QStringLiteral("Q"));
        doc().AddQuestion(q);
        const std::shared_ptr<FieldCatalogue> fields = doc().FieldData();
        ASSERT_TRUE(fields);
        ASSERT_EQ(fields->Count(), 2);
        group = fields->key(1);
        number = fields->key(2);
        file = TestEnv::freshDir(QStringLiteral("alignment")) + QLatin1String("/answers.mdb");
    }
    void TearDown() override
    {
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    template <class Store> void check(bool numbersAlong)
    {
        Store store = [this]() -> Store {
            if constexpr (std::is_same_v<Store, DeepJetConnection>)
                return Store(prompts(), doc().services());
            else
                return Store(prompts());
        }();
        ASSERT_TRUE(store.CreateDatabase(doc(), file));
        ASSERT_TRUE(store.OpenConnection(file));
        StatsTest::addAlignmentRecords(store, group, number);
        ASSERT_EQ(store.GetRecordCount(), int64_t(std::size(StatsTest::kAlignmentRecords)));
        const std::optional<CoreCollection> texts = store.GetFieldData(number);
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->toStringList(),
            (QStringList { "", "", "0", "-4", "100", "abc", "99999997", "2.5", "3", "7", "", "4.5" }));
        StatsTest::expectOneReadAsTwo(store, number, numbersAlong);
        StatsTest::expectOneReadAsTwo(store, group, numbersAlong);
        StatsTest::expectAlignedStatistics(store, group, number);
        store.CloseConnection();
    }

    QString group;
    QString number;
    QString file;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(StoreAlignment, TheWideStoreLinesUpItsReadsWithTheRecords)
{
    check<JetDataConnection>(true);
}

TEST_F(StoreAlignment, TheOneRowPerAnswerStoreLinesUpItsReadsWithTheRecords)
{
    check<DeepJetConnection>(false);
}

} // namespace
