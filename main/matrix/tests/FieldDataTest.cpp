// The response fields a matrix adds to a field catalogue (its groups' cells, in column order,
// each with the object that types it) and the single choice group's own view of its cells.
#include "MatrixTestSupport.h"

using namespace MatrixTest;
using ModelTest::reportsOf;

namespace {

// Each test gives a matrix its groups, lets it fill a FieldCatalogue and then checks the
// catalogue. The keys helper lists the keys in catalogue order, so a comparison covers the order
// of the cells as well as their names. The items are compared by address: an entry has to hold the
// very object that types the cell, not an equal copy. Tests with a failing group also collect the
// reports raised during the call.
class FieldData : public MatrixFixture {
protected:
    static QStringList keys(const FieldCatalogue& fields)
    {
        QStringList names;
        for (const auto& entry : fields)
            names.append(entry.key);
        return names;
    }
};

TEST_F(FieldData, MultipleGroupCellsRunOverTheChoicesOfEachRow)
{
    auto m = matrix(QStringLiteral("8"), { "Price", "Service" });
    auto group = choiceGroup(QStringLiteral("multiple"), { "Good", "Fair", "Bad" });
    m->AddTables(groups({ group }));
    FieldCatalogue fields;
    m->AddFieldData(fields);
    EXPECT_EQ(keys(fields), QStringList({ "Q8_A_1", "Q8_A_2", "Q8_A_3", "Q8_A_4", "Q8_A_5", "Q8_A_6" }));
    for (int m = 1; m <= 6; ++m) {
        const std::shared_ptr<IDataView> item = fields.Item(m);
        // The cell number runs on through the rows, so the remainder finds the choice: cell 4
        // gives (4 - 1) % 3 + 1 = 1, the first choice again, now for the second row. The m of the
        // loop hides the matrix.
        EXPECT_EQ(item.get(), static_cast<IDataView*>(group->Choices()->Item((m - 1) % 3 + 1).get())) << m;
        EXPECT_EQ(item->FieldType(), QStringLiteral("N"));
    }
}

TEST_F(FieldData, EachKindOfGroupInColumnOrder)
{
    auto m = matrix(QStringLiteral("5"), { "Price", "Service" });
    auto text = textGroup();
    text->TextField->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
    auto single = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    m->AddTables(groups({ text, single }));
    FieldCatalogue fields;
    m->AddFieldData(fields);
    EXPECT_EQ(keys(fields), QStringList({ "Q5_A_1", "Q5_A_2", "Q5_B_1", "Q5_B_2" }));
    // A text group enters its TextField as the item, a single group enters itself (item 3 below).
    // The cast brings both pointers to the same base before the addresses are compared.
    EXPECT_EQ(fields.Item(1).get(), static_cast<IDataView*>(text->TextField.get()));
    EXPECT_EQ(fields.Item(1)->FieldType(), QStringLiteral("F"));
    EXPECT_EQ(fields.Item(3).get(), static_cast<IDataView*>(single.get()));
    EXPECT_EQ(fields.Item(3)->FieldType(), QStringLiteral("N"));

    // A matrix without rows adds nothing.
    FieldCatalogue none;
    matrix(QStringLiteral("6"))->AddFieldData(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(FieldData, ANameAlreadyInTheCatalogueIsReportedAndTheEarlierEntriesStay)
{
    auto m = matrix(QStringLiteral("5"), { "Price", "Service" });
    m->AddTables(groups({ choiceGroup(QStringLiteral("single"), { "Yes" }), textGroup() }));
    FieldCatalogue fields;
    // The key is taken in lower case on purpose: it still collides with Q5_A_2, so keys are
    // matched without regard to case. Q5_A_1 goes in before the collision and therefore stays.
    fields.Add(std::make_shared<TextResponse>(), QStringLiteral("q5_a_2"));
    const QString reports = reportsOf([&] { m->AddFieldData(fields); });
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("ChoiceTable.AddFieldData"), 457)))
        << reports.toStdString();
    // The failing group stops; the next group still adds its cells.
    EXPECT_EQ(keys(fields), QStringList({ "q5_a_2", "Q5_A_1", "Q5_B_1", "Q5_B_2" }));
}

TEST_F(FieldData, GroupsThatCannotTypeTheirCellsAddNothing)
{
    auto m = matrix(QStringLiteral("5"), { "Price" });
    auto unknown = choiceGroup(QStringLiteral("ranking"), { "Yes" });
    // No AddTextField here, so the group's TextField is still null when the cells are asked for.
    auto fieldless = std::make_shared<TextTable>();
    m->AddTables(groups({ unknown, fieldless }));
    FieldCatalogue fields;
    const QString reports = reportsOf([&] { m->AddFieldData(fields); });
    EXPECT_EQ(fields.Count(), 0);
    EXPECT_TRUE(reports.contains(QStringLiteral("ChoiceTable.AddFieldData"))) << reports.toStdString();
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("TextTable.AddFieldData"), 91)))
        << reports.toStdString();
}

TEST_F(FieldData, SingleGroupValueList)
{
    auto group = choiceGroup(QStringLiteral("single"), { "Good &amp; <b>fast</b>", "Bad" });
    // A stored value that differs from the choice's position shows that the lists below use the
    // stored value: the second choice appears as #-2, not #2.
    group->Choices()->Item(2)->setDbValue(-2);
    EXPECT_EQ(group->FieldType(), QStringLiteral("N"));
    // With true the entries show the labels, with tags removed and entities decoded; with false
    // they show the stored values themselves. The value of an entry stands between "#" and ";".
    EXPECT_EQ(group->ColComboList(true), QStringLiteral("[Not Asked]|#0;[Not Answered]|#1;Good & fast|#-2;Bad|"));
    EXPECT_EQ(group->ColComboList(false), QStringLiteral(" |#0;0|#1;1|#-2;-2|"));
}

} // namespace
