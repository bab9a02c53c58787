// The statistics over the two response database files, where the numeric and the text read must
// line up with the records: the wide store and the one-row-per-answer store (whose respondents
// without an answer row once went missing from the text read), each with the alignment fixture
// under a filter on another field; the stores' missing-value marker is the statistics' own; a
// run reads each store's fields in as few passes as the store allows, and a write to the store,
// through it or another connection to the file, is seen by the next figure of the same run.
#include "StatisticsTestSupport.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbConnection.h"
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
    check<DeepJetConnection>(true);
}

// A store that counts its reads of fields' answers.
template <class Store> class CountingStore : public Store {
public:
    using Store::Store;
    std::optional<FieldAnswers> GetFieldAnswers(const QString& field, const FieldAnswersTaker& along = {}) override
    {
        ++reads;
        return Store::GetFieldAnswers(field, along);
    }
    int reads = 0;
};

TEST_F(StoreAlignment, ARunReadsEachStoreInFewPassesAndSeesEveryWrite)
{
    const auto run = [&](auto& store, int readsOfBothFields) {
        ASSERT_TRUE(store.CreateDatabase(doc(), file));
        ASSERT_TRUE(store.OpenConnection(file));
        StatsTest::addAlignmentRecords(store, group, number);
        ReportRun run;
        const auto count = [&](const QString& field, const char* choice) {
            return ResRpt_GenStat(
                run, store, nullptr, field, QStringLiteral("all"), QStringLiteral("cnt"), QString::fromLatin1(choice));
        };
        const auto sum = [&] {
            return ResRpt_GenStat(run, store, nullptr, number, QStringLiteral("all"), QStringLiteral("sum"), QString());
        };
        EXPECT_EQ(count(group, "1"), 8);
        EXPECT_EQ(count(number, "7"), 1);
        EXPECT_EQ(count(group, "2"), 1);
        EXPECT_EQ(sum(), 100 + 3 + 7 + 2.5 + 4.5);
        EXPECT_EQ(store.reads, readsOfBothFields);

        // Record 5 (100 in group 2) changed through the store: the same run counts it anew.
        ASSERT_TRUE(store.UpdateField(QStringLiteral("5"), number, QStringLiteral("7")));
        EXPECT_EQ(count(number, "7"), 2);
        EXPECT_EQ(sum(), 7 + 3 + 7 + 2.5 + 4.5);
        // Record 9 changed through another connection to the file.
        {
            DbConnection other;
            other.openFile(file);
            if constexpr (std::is_same_v<std::decay_t<decltype(store)>, CountingStore<JetDataConnection>>)
                other.execute(QStringLiteral("UPDATE Answers0 SET \"%1\" = '1' WHERE RecordId = 9").arg(group));
            else
                other.execute(QStringLiteral("INSERT INTO VlmResponseData (response_id, question_name, text_value) "
                                             "VALUES (9, ?, '1')"),
                    { QVariant(group) });
        }
        EXPECT_EQ(count(group, "1"), 9);
        store.CloseConnection();
    };
    {
        SCOPED_TRACE("wide");
        CountingStore<JetDataConnection> wide(prompts());
        run(wide, 2); // the first field alone, the second with the rest of its table
    }
    {
        SCOPED_TRACE("one row per answer");
        CountingStore<DeepJetConnection> deep(prompts(), doc().services());
        run(deep, 1); // every field in the first pass
    }
}

} // namespace
