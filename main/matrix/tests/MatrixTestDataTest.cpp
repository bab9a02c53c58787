// Test records of the matrix: the groups in column order, the exact writes under Equal
// distribution (a choice group row by row, a text group record by record), the shape of seeded
// Random runs, and a group without any value.
#include "MatrixTestSupport.h"

#include "questions/tests/RecordingStore.h"

#include <QSet>
#include <functional>

using namespace MatrixTest;
using namespace QuestionsTest;

namespace {

// Matrix 5 makes the first group's fields Q5_A_n and the second's Q5_B_n. Single and text groups
// have one cell per row; multiple groups have one per choice, numbered on through the rows. The
// store logs a write as "key field=value", the form the tests take apart.
class MatrixTestData : public MatrixFixture {
protected:
    // Matrix 5 with the rows Price and Service and the groups.
    std::shared_ptr<QMatrix> rated(std::initializer_list<std::shared_ptr<ITableElement>> list)
    {
        auto m = matrix(QStringLiteral("5"), { "Price", "Service" });
        m->AddTables(groups(list));
        return m;
    }
    std::shared_ptr<TextTable> numericGroup()
    {
        // The type "int" makes the group write numbers; a text group left as textGroup() builds it
        // gets names such as Aphrodite.
        auto group = textGroup();
        group->TextField->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
        return group;
    }
};

TEST_F(MatrixTestData, EqualDistributionWritesTheCellsInTurn)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<QMatrix>()> make;
        int records;
        bool notAnswered;
        bool notAsked;
        QStringList expected;
    };
    // clang-format off
    const Case cases[] = {
        { "single group: row by row, each row record by record",
          [&] { return rated({ choiceGroup("single", { "Yes", "No" }) }); }, 3, false, false,
          { "k1 Q5_A_1=1", "k2 Q5_A_1=2", "k3 Q5_A_1=1", "k1 Q5_A_2=1", "k2 Q5_A_2=2", "k3 Q5_A_2=1" } },
        { "single group with values of its own and both options", [&] {
              // The options extend the cycle after the choices: 10, 20, then 0 and the empty
              // value, so record 5 starts again at 10.
              auto group = choiceGroup("single", { "Low", "High" });
              group->Choices()->Item(1)->setDbValue(10);
              group->Choices()->Item(2)->setDbValue(20);
              auto m = matrix(QStringLiteral("5"), { "Price" });
              m->AddTables(groups({ group }));
              return m;
          }, 5, true, true,
          { "k1 Q5_A_1=10", "k2 Q5_A_1=20", "k3 Q5_A_1=0", "k4 Q5_A_1=", "k5 Q5_A_1=10" } },
        { "multiple group: one value for every cell of a row",
          [&] { return rated({ choiceGroup("multiple", { "A", "B" }) }); }, 2, true, false,
          { "k1 Q5_A_1=1", "k1 Q5_A_2=1", "k2 Q5_A_1=0", "k2 Q5_A_2=0",
            "k1 Q5_A_3=1", "k1 Q5_A_4=1", "k2 Q5_A_3=0", "k2 Q5_A_4=0" } },
        { "numeric text group: the record number in every row",
          [&] { return rated({ numericGroup() }); }, 3, false, false,
          { "k1 Q5_A_1=1", "k1 Q5_A_2=1", "k2 Q5_A_1=2", "k2 Q5_A_2=2", "k3 Q5_A_1=3", "k3 Q5_A_2=3" } },
        { "text group and choice group in column order",
          [&] { return rated({ textGroup(), choiceGroup("single", { "Yes", "No" }) }); }, 2, false, true,
          { "k1 Q5_A_1=Aphrodite", "k1 Q5_A_2=Aphrodite", "k2 Q5_A_1=Ares", "k2 Q5_A_2=Ares",
            "k1 Q5_B_1=1", "k2 Q5_B_1=2", "k1 Q5_B_2=1", "k2 Q5_B_2=2" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<QMatrix> m = c.make();
        RecordingStore store;
        const CoreCollection keys = recordKeys(c.records);
        // AddTestData returns true even when a group could not be filled, so the reports are
        // captured and checked as well.
        const QString reports
            = ModelTest::reportsOf([&] { EXPECT_TRUE(m->AddTestData(store, keys, true, c.notAnswered, c.notAsked)); });
        // The lists are compared in order, so this also pins whether a group goes row by row or
        // record by record.
        EXPECT_EQ(store.writes, c.expected);
        EXPECT_FALSE(reports.contains(QStringLiteral("AddTestData"))) << reports.toStdString();
    }
}

TEST_F(MatrixTestData, RandomMultipleGroupWritesAWholeRowOrNothing)
{
    // The fixed seed repeats the same draws, so the bounds below do not depend on chance.
    SeededRandom seeded(2024);
    auto m = rated({ choiceGroup("multiple", { "A", "B", "C" }) });
    RecordingStore store;
    m->AddTestData(store, recordKeys(200), false, true, true);

    // Record and row of every write: the cells (row - 1) x 3 + 1 .. + 3.
    QMap<QString, QStringList> byRecordAndRow;
    QSet<QString> values;
    for (const QString& write : store.writes) {
        // For "k7 Q5_A_5=1" the cell is 5: row (5 - 1) / 3 + 1 = 2, choice (5 - 1) % 3 + 1 = 2,
        // filed under "k7/2". Cells count from 1; without the - 1, cell 3 would fall into row 2.
        const int cell = write.section(u'=', 0, 0).section(u'_', -1).toInt();
        const QString row = write.section(u' ', 0, 0) + u'/' + QString::number((cell - 1) / 3 + 1);
        byRecordAndRow[row].append(QString::number((cell - 1) % 3 + 1));
        values.insert(write.section(u'=', 1));
    }
    // A row left out has no key here, so every key must hold all three cells, once each and in
    // order.
    for (auto it = byRecordAndRow.cbegin(); it != byRecordAndRow.cend(); ++it)
        EXPECT_EQ(it.value(), (QStringList { "1", "2", "3" })) << it.key().toStdString();
    // 200 records x 2 rows give 400; a tenth left out means about 360. The upper bound shows that
    // some row really was left out.
    EXPECT_GT(byRecordAndRow.size(), 320); // about one row in ten is left out of 400
    EXPECT_LT(byRecordAndRow.size(), 400);
    // An empty value, had one been written, would be a third member and fail the comparison.
    EXPECT_EQ(values, (QSet<QString> { "0", "1" }));
}

TEST_F(MatrixTestData, RandomNumericTextGroupStaysWithinItsRange)
{
    SeededRandom seeded(5);
    auto m = rated({ numericGroup() });
    RecordingStore store;
    m->AddTestData(store, recordKeys(300), false, false, false);
    // With both options off no cell is skipped: 300 records x 2 rows. An empty list would let the
    // loop below pass without checking anything.
    ASSERT_EQ(store.writes.size(), 600);
    for (const QString& write : store.writes) {
        bool ok = false;
        // An empty or non-numeric value clears ok.
        const int number = write.section(u'=', 1).toInt(&ok);
        EXPECT_TRUE(ok && number >= 1 && number <= 1000) << write.toStdString();
    }
}

TEST_F(MatrixTestData, AGroupWithoutAnyValueIsReportedAndTheNextGroupStillGetsItsData)
{
    for (const bool equal : { true, false }) {
        SCOPED_TRACE(equal ? "Equal" : "Random");
        SeededRandom seeded(1);
        // The group without choices still takes the letter A, so the text group's cells are Q5_B_1
        // and Q5_B_2.
        auto m = rated({ choiceGroup("single", {}), textGroup() });
        RecordingStore store;
        const CoreCollection keys = recordKeys(1);
        const QString reports
            = ModelTest::reportsOf([&] { EXPECT_TRUE(m->AddTestData(store, keys, equal, false, false)); });
        EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("ChoiceTable.AddTestData"), 11)))
            << reports.toStdString();
        // One record x two rows. The assertion guards the at() calls; only the beginnings are
        // compared because the text differs between the distributions.
        ASSERT_EQ(store.writes.size(), 2);
        EXPECT_TRUE(store.writes.at(0).startsWith(QStringLiteral("k1 Q5_B_1=")));
        EXPECT_TRUE(store.writes.at(1).startsWith(QStringLiteral("k1 Q5_B_2=")));
    }
}

} // namespace
