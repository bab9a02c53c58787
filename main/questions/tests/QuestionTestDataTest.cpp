// Test records of the four question classes: the exact writes under Equal distribution, the
// shape of the writes under a seeded Random distribution, and a question without any value.
#include "QuestionsTestSupport.h"
#include "RecordingStore.h"

#include "model/tests/ModelTestSupport.h"
#include "testsupport/TestHelpers.h"

#include <QSet>
#include <functional>

using namespace QuestionsTest;

namespace {

// Each test builds a question, lets it write through AddTestData into a RecordingStore, and
// compares the recorded texts. A record is written as its key, a space and an assignment, as in
// "k11 Q5=", so the tests take writes apart at the first space and at the equals sign.
class QuestionTestData : public QuestionsFixture {
protected:
    // A fill-in question with a numeric blank ("Age") and a text blank ("Name").
    std::shared_ptr<QFillIn> ageAndName()
    {
        auto q = fillIn({ "Age", "Name" });
        // Fields count from 1, so this makes "Age" the numeric blank; "Name" keeps the input type
        // that fillIn gave it.
        q->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
        return q;
    }
    std::shared_ptr<QEssay> essay()
    {
        auto q = make<QEssay>(QStringLiteral("textarea"));
        q->setHeading(QStringLiteral("5"));
        return q;
    }
};

// The names of text blanks in their order.
// clang-format off
const QStringList kNames {
    "Aphrodite", "Ares", "Artemis", "Athene", "Demeter", "Erinyes", "Eris", "Eros", "Fates", "Graces", "Hades",
    "Hephaistos", "Hera", "Herakles", "Hermes", "Hestia", "Hours", "Kronos", "Odysseus", "Pan", "Persephone",
    "Poseidon", "Zeus",
};
// clang-format on

QList<QStringList> oneFieldRows(const QStringList& values)
{
    // Wraps each value in a row of its own, since the expected rows hold one list per record even
    // when the question has a single field.
    QList<QStringList> rows;
    for (const QString& value : values)
        rows.append(QStringList { value });
    return rows;
}

// Under Equal distribution record n takes entry n of the question's value list, starting over
// after the last. Choose-one with three choices and both options has the list 1, 2, 3, "0", "", so
// its sixth record is "1" again. The 23 names with both options make 25 entries, and record 26
// returns to the first name.
TEST_F(QuestionTestData, EqualDistributionWritesEachRecordInTurn)
{
    struct Case {
        const char* what;
        // A factory rather than a finished question, so each question is built inside the loop,
        // under its own trace.
        std::function<std::shared_ptr<QuestionBase>()> make;
        bool notAnswered;
        bool notAsked;
        // Field names in the order in which the question writes them within one record.
        QStringList fields;
        QList<QStringList> rows; // per record, one value per field
    };
    const QString fox = QStringLiteral("The quick brown fox jumps over the lazy dog.");
    // clang-format off
    const Case cases[] = {
        { "choose-one, both options", [&] { return chooseOne({ "A", "B", "C" }); }, true, true,
          { "Q5" }, { { "1" }, { "2" }, { "3" }, { "0" }, { "" }, { "1" } } },
        { "choose-one, stored values 10 and 20", [&] {
              // With stored values set, these are written instead of the positions 1 and 2. Two
              // choices and no option give a cycle of two, so the third record is 10 again.
              auto q = chooseOne({ "Low", "High" });
              q->Choices()->Item(1)->setDbValue(10);
              q->Choices()->Item(2)->setDbValue(20);
              return q;
          }, false, false,
          { "Q5" }, { { "10" }, { "20" }, { "10" } } },
        { "choose-many, not answered has no effect", [&] { return chooseMany({ "A", "B", "C" }); }, true, false,
          { "Q5_1", "Q5_2", "Q5_3" },
          { { "1", "1", "1" }, { "0", "0", "0" }, { "1", "1", "1" }, { "0", "0", "0" } } },
        { "choose-many, not asked", [&] { return chooseMany({ "A", "B" }); }, false, true,
          { "Q5_1", "Q5_2" }, { { "1", "1" }, { "0", "0" }, { "", "" }, { "1", "1" } } },
        { "essay, eleven records", [&] { return essay(); }, false, false,
          { "Q5" },
          { { fox },
            { QStringLiteral("Flygande bäckasiner söka hwila på mjuka tuvor.") },
            { QStringLiteral("The fast Hindu bat happily ate golden thistle and kiwi.") },
            { QStringLiteral("Cantami o Diva del pelide Achille l'ira funesta.") },
            { QStringLiteral("El veloz murciélago hindú comía feliz cardillo y kiwi.") },
            { QStringLiteral("Servez à ce monsieur une bière et des kiwis.") },
            { QStringLiteral("Sing to me, oh Goddess of poetry, about the death-bringing rage of Achilles, son of "
                             "Peleus.") },
            { QStringLiteral("Franz jagt im komplett verwahrlosten Taxi quer durch Bayern.") },
            { QStringLiteral("En god stil må først og fremst være klar. Den må være passende. Aristoteles.") },
            { QStringLiteral("Viekas kettu punaturkki laiskan koiran takaa kurkki.") },
            { fox } } },
        { "fill-in, numeric and text blank", [&] { return ageAndName(); }, false, false,
          { "Q5_1", "Q5_2" },
          { { "1", "Aphrodite" }, { "2", "Ares" }, { "3", "Artemis" }, { "4", "Athene" }, { "5", "Demeter" } } },
        { "fill-in, the names in turn", [&] { return fillIn({ "Name" }); }, false, false,
          { "Q5_1" }, oneFieldRows(kNames + QStringList { "Aphrodite" }) },
        { "fill-in, both options", [&] { return fillIn({ "Name" }); }, true, true,
          { "Q5_1" }, oneFieldRows(kNames + QStringList { "", "", "Aphrodite" }) },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<QuestionBase> q = c.make();
        RecordingStore store;
        // The number of expected rows fixes the number of records, so a case tests a longer cycle
        // simply by listing more rows.
        const CoreCollection keys = recordKeys(int(c.rows.size()));
        const QString reports
            = ModelTest::reportsOf([&] { EXPECT_TRUE(q->AddTestData(store, keys, true, c.notAnswered, c.notAsked)); });
        // Compares the whole list, so an additional, missing or reordered write fails as well as a
        // wrong value.
        EXPECT_EQ(store.writes, expectedWrites(c.fields, c.rows));
        EXPECT_FALSE(reports.contains(QStringLiteral("AddTestData"))) << reports.toStdString();
    }
}

// The ten texts are followed by two empty entries, one per option. Records 11 and 12 are therefore
// empty and record 13 starts again with the first text.
TEST_F(QuestionTestData, EqualEssayWithBothOptionsCyclesThroughTwelveEntries)
{
    auto q = essay();
    RecordingStore store;
    q->AddTestData(store, recordKeys(13), true, true, true);
    // Must stop the test on a wrong size, because the at() calls below need indexes up to 12.
    ASSERT_EQ(store.writes.size(), 13);
    EXPECT_EQ(store.writes.at(10), QStringLiteral("k11 Q5="));
    EXPECT_EQ(store.writes.at(11), QStringLiteral("k12 Q5="));
    EXPECT_EQ(store.writes.at(12), QStringLiteral("k13 Q5=The quick brown fox jumps over the lazy dog."));
}

TEST_F(QuestionTestData, RandomChooseManyWritesAWholeRecordOrNothing)
{
    SeededRandom seeded(4711);
    auto q = chooseMany({ "A", "B", "C" });
    RecordingStore store;
    q->AddTestData(store, recordKeys(300), false, true, true);

    // Groups the writes by record key. A record that was left out has no entry here at all, so the
    // size check below tells a whole record from a partly written one.
    QMap<QString, QStringList> byRecord;
    for (const QString& write : store.writes) {
        // The text before the first space is the key; the rest, such as "Q5_2=0", keeps the order
        // of writing.
        const QString key = write.section(u' ', 0, 0);
        byRecord[key].append(write.section(u' ', 1));
    }
    int written = 0;
    QSet<QString> values;
    for (auto it = byRecord.cbegin(); it != byRecord.cend(); ++it) {
        // Three choices must give three writes; a fatal check, since the loop below reads
        // positions 0 to 2.
        ASSERT_EQ(it.value().size(), 3) << it.key().toStdString();
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(it.value().at(j).startsWith(QStringLiteral("Q5_%1=").arg(j + 1)));
            values.insert(it.value().at(j).section(u'=', 1));
        }
        ++written;
    }
    // About one record in ten is left out; the others draw 0 or 1 per choice, never "".
    EXPECT_GT(written, 240);
    // With one record in ten left out, about 270 of 300 are expected. The lower bound leaves wide
    // room for chance, and the upper one demands that at least one record was skipped.
    EXPECT_LT(written, 300);
    EXPECT_EQ(values, (QSet<QString> { "0", "1" }));
}

TEST_F(QuestionTestData, RandomFillInNeverLeavesANumericBlankEmptyWithoutOptions)
{
    SeededRandom seeded(99);
    auto q = ageAndName();
    RecordingStore store;
    q->AddTestData(store, recordKeys(400), false, false, false);
    // Two fields for each of 400 records. The loop relies on this layout: record n, counted from
    // 0, has its number at 2n and its name at 2n + 1.
    ASSERT_EQ(store.writes.size(), 800);
    for (int n = 0; n < 400; ++n) {
        const QString age = store.writes.at(2 * n).section(u'=', 1);
        bool ok = false;
        // An empty text does not convert, so ok is false and the check also catches a blank left
        // empty.
        const int number = age.toInt(&ok);
        EXPECT_TRUE(ok && number >= 1 && number <= 1000) << age.toStdString();
        EXPECT_TRUE(kNames.contains(store.writes.at(2 * n + 1).section(u'=', 1)))
            << store.writes.at(2 * n + 1).toStdString();
    }
}

TEST_F(QuestionTestData, EqualFillInWithNotAnsweredStillLeavesSomeNumericBlanksEmpty)
{
    // Seeded although the distribution is Equal, so that any random draw, and with it the count of
    // empty blanks, repeats from run to run.
    SeededRandom seeded(7);
    auto q = ageAndName();
    RecordingStore store;
    q->AddTestData(store, recordKeys(400), true, true, false);
    int empty = 0;
    for (int n = 1; n <= 400; ++n) {
        // Here n counts from 1, so record n has its number at 2(n - 1). The expected number is the
        // record's own: if record 5 is left empty, record 6 still holds 6, not 5.
        const QString age = store.writes.at(2 * (n - 1)).section(u'=', 1);
        if (age.isEmpty())
            ++empty;
        else
            EXPECT_EQ(age, QString::number(n));
    }
    EXPECT_GT(empty, 0);
    // Allows fewer than 60 of 400, that is under 15 percent, but at least one.
    EXPECT_LT(empty, 60);
}

TEST_F(QuestionTestData, TheSameSeedRepeatsTheRecords)
{
    auto q = chooseOne({ "A", "B", "C", "D" });
    QStringList runs[2];
    for (QStringList& run : runs) {
        // Must be created inside the loop: each run then starts the random sequence afresh. A
        // single seed before the loop would let the second run continue where the first ended.
        SeededRandom seeded(12345);
        RecordingStore store;
        q->AddTestData(store, recordKeys(50), false, true, true);
        run = store.writes;
    }
    EXPECT_EQ(runs[0], runs[1]);
    QSet<QString> values;
    for (const QString& write : runs[0])
        values.insert(write.section(u'=', 1));
    // Four choices plus "0" and "" from the two options; fifty records with this seed are enough
    // to draw all six.
    EXPECT_EQ(values, (QSet<QString> { "1", "2", "3", "4", "0", "" }));
}

TEST_F(QuestionTestData, AChooseOneWithoutAnyValueIsReportedAndTheNextQuestionStillGetsItsData)
{
    // The dialog calls every question in turn; a question whose value list is empty (no
    // choices, neither option) must neither divide by zero nor draw a missing entry.
    for (const bool equal : { true, false }) {
        SCOPED_TRACE(equal ? "Equal" : "Random");
        SeededRandom seeded(3);
        auto empty = chooseOne({});
        auto next = essay();
        // A heading other than the default 5 makes the writes of this question recognisable as Q6.
        next->setHeading(QStringLiteral("6"));
        RecordingStore store;
        const CoreCollection keys = recordKeys(2);
        const QString reports = ModelTest::reportsOf([&] {
            // The question without values returns false; the next one must still return true with
            // the same store and keys.
            EXPECT_FALSE(empty->AddTestData(store, keys, equal, false, false));
            EXPECT_TRUE(next->AddTestData(store, keys, equal, false, false));
        });
        EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("QChooseOne.AddTestData"), 11)))
            << reports.toStdString();
        // Both writes belong to the essay, so the empty question has written nothing.
        ASSERT_EQ(store.writes.size(), 2);
        EXPECT_TRUE(store.writes.at(0).startsWith(QStringLiteral("k1 Q6=")));
        EXPECT_TRUE(store.writes.at(1).startsWith(QStringLiteral("k2 Q6=")));
    }
}

TEST_F(QuestionTestData, AFailingFieldDoesNotStopTheOthers)
{
    // The store reports its own failures; the question goes on with the next field.
    auto q = chooseMany({ "A", "B", "C" });
    RecordingStore store;
    // Writes to this field fail, yet the store still lists them, so the expected rows include
    // Q5_2. AddTestData returns true all the same.
    store.failingField = QStringLiteral("Q5_2");
    EXPECT_TRUE(q->AddTestData(store, recordKeys(2), true, false, false));
    EXPECT_EQ(store.writes, expectedWrites({ "Q5_1", "Q5_2", "Q5_3" }, { { "1", "1", "1" }, { "0", "0", "0" } }));
}

} // namespace
