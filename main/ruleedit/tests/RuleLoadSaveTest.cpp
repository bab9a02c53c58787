// The Advanced Branching grid against the questionnaire: rules loaded into rows (the Choice
// shown as the user knows it, a stored value no choice carries shown as it is stored, every
// row loaded whatever one row holds), saved back unchanged byte for byte, and the grid's
// statements replacing the questionnaire's on save.
#include "RuleEditTestSupport.h"

using namespace RuleEditTest;

namespace {

class RuleLoadSaveTest : public RulesFixture {
protected:
    // Every row's cells, "|" between cells and "/" before a hidden value.
    static QStringList rowsOf(const RuleGrid& g)
    {
        QStringList rows;
        // Starts at 1 because row 0 holds the column headings.
        for (int r = 1; r <= g.lastRow(); ++r) {
            QStringList cells;
            // A cell without a hidden value is written as its text alone, so "Equals/0" has one
            // and the plain "1" of a parenthesis or rule cell has none.
            for (int c = 0; c < g.cols(); ++c)
                cells.append(g.data(r, c).isEmpty() ? g.text(r, c) : g.text(r, c) + u'/' + g.data(r, c));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
};

TEST_F(RuleLoadSaveTest, RulesLoadAsTheUserKnowsThem)
{
    RuleGrid& g = grid();
    g.load();
    // Three statements, ending at the rows with rule 0: rows 3, 4 and 7. The joining rows leave
    // Destination and the last column empty, as these belong to the statement and are shown on its
    // closing row. In row 7 the operator 7 has no name and is shown as its number.
    EXPECT_EQ(rowsOf(g),
        QStringList({
            "1|Q1|Equals/0|Blue & green/2|0|2||",
            "0|Q2_1|Equals/0|Selected/1|1|1||",
            "0|Q3_1|Greater Than/3|17/17|0|0|Q6|Q3",
            "0|Q6_A_2|Not Equal/1|Good/5|0|0|End|Q6",
            "0|Q6_B_3|Equals/0|Not Selected/0|0|1||",
            "0|Q3_2|Not Equal/1|Paris/Paris|0|1||",
            "0|Q3_1|7/7|%Q3_2%/%Q3_2%|0|0|Q9|Q6",
        }));
    const int32_t L = RuleGrid::kLightShade;
    const int32_t D = RuleGrid::kDarkShade;
    // Holds no entry for the header, hence r - 1 below. The middle statement is row 4 alone, so it
    // is the one dark row.
    const QList<int32_t> shades = { L, L, L, D, L, L, L };
    for (int r = 1; r <= g.lastRow(); ++r)
        EXPECT_EQ(g.rowShade(r), shades.at(r - 1)) << r;
    // text() gives what the cell stores, shownText() what the user sees: a stored 1 is "(" in the
    // opening column, ")" in the closing column and "AND" in the Rule column.
    EXPECT_EQ(g.shownText(1, RuleGrid::ColOpen), QStringLiteral("("));
    EXPECT_EQ(g.shownText(2, RuleGrid::ColClose), QStringLiteral(")"));
    EXPECT_EQ(g.shownText(2, RuleGrid::ColRule), QStringLiteral("AND"));
    EXPECT_EQ(g.shownText(0, RuleGrid::ColRule), QStringLiteral("Rule"));
    // Loading leaves the header row current, and with it no statement text is shown.
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.statementText(), QString());
    EXPECT_TRUE(g.validate()) << "the fixture's rules are whole";
}

TEST_F(RuleLoadSaveTest, LoadThenSaveWritesTheSameRules)
{
    // The second file holds values that no choice carries. They have to come back as they were
    // stored, not dropped or replaced by something the grid can name.
    for (const char* name : { "rules.que", "stale-values.que" }) {
        RuleGrid& g = grid(QString::fromLatin1(name));
        // Written before load(), so the comparison would also notice a change made by loading and
        // not just one made by saving.
        const QByteArray before = saved(document(), QStringLiteral("before.que"));
        g.load();
        // Cleared so that the flag found after the save can come only from the save, even though
        // the rules are the same as before.
        document().IsDirty = false;
        ASSERT_TRUE(g.save()) << name;
        EXPECT_TRUE(document().IsDirty) << name;
        EXPECT_EQ(saved(document(), QStringLiteral("after.que")), before) << name;
        // Guards the comparison: two files without any branch would be equal as well.
        EXPECT_TRUE(before.contains("<Branch ")) << name;
    }
}

TEST_F(RuleLoadSaveTest, AValueNoChoiceCarriesLoadsAsStoredAndTheRestStillLoads)
{
    RuleGrid& g = grid(QStringLiteral("stale-values.que"));
    EXPECT_EQ(ModelTest::reportsOf([&] { g.load(); }), QString()) << "nothing is wrong with the program";
    // The unknown values 9, "many" and 70000 appear as both shown text and hidden value, so a save
    // can write them back. The last row, with a known choice, shows that reading went on after
    // them.
    EXPECT_EQ(rowsOf(g),
        QStringList({
            "0|Q1|Equals/0|9/9|0|1||",
            "0|Q1|Not Equal/1|many/many|0|0|Q6|Q2",
            "0|Q6_A_1|Equals/0|70000/70000|0|2||",
            "0|Q1|Equals/0|Red/1|0|0|End|Q6",
        }));
    EXPECT_EQ(document().Branches()->Count(), 2) << "loading changes nothing";
}

TEST_F(RuleLoadSaveTest, AManyChoiceValueShowsSelectedOnlyForOne)
{
    RuleGrid& g = grid();
    struct Case {
        const char* value;
        const char* shown;
    };
    // "1" is the single value that counts as selected. "2" and an empty value are shown as "Not
    // Selected" too, so the test is not whether the value differs from 0.
    const Case cases[]
        = { { "1", "Selected" }, { "0", "Not Selected" }, { "2", "Not Selected" }, { "", "Not Selected" } };
    // Q2_2 and Q6_B_1 are fields of different questions, and both have to follow the same reading
    // of the value.
    for (const Case& c : cases) {
        EXPECT_EQ(g.shownValue(QStringLiteral("Q2_2"), QString::fromLatin1(c.value)), QString::fromLatin1(c.shown))
            << c.value;
        EXPECT_EQ(g.shownValue(QStringLiteral("Q6_B_1"), QString::fromLatin1(c.value)), QString::fromLatin1(c.shown))
            << c.value;
    }
    // Other answer types show the value itself.
    EXPECT_EQ(g.shownValue(QStringLiteral("Q7"), QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(g.shownValue(QStringLiteral("Q99"), QStringLiteral("1")), QStringLiteral("1"));
}

TEST_F(RuleLoadSaveTest, SavingReplacesTheRulesAndDropsAnOpenStatement)
{
    RuleGrid& g = grid();
    g.load();
    // Only the second statement is kept, and a row after it is left open.
    for (int i = 0; i < 3; ++i) {
        // Set again before each removal, so that it is row 1 that goes each time. Three rounds
        // take away the three rows of the first statement, and the second statement moves up to
        // row 1.
        g.setCurrentRow(1);
        g.toolClick(RuleGrid::kRemove);
    }
    g.setCurrentRow(3);
    g.toolClick(RuleGrid::kRemove);
    // No new setCurrentRow is needed: after the removal above, the following row has taken number
    // 3 and is current. What is left is the second statement and the first row of the third, which
    // joins by AND and has nothing to join to.
    g.toolClick(RuleGrid::kRemove);
    ASSERT_EQ(g.lastRow(), 2);
    ASSERT_EQ(g.text(2, RuleGrid::ColQuestion), QStringLiteral("Q6_B_3"));
    // save() is called without validate(), which would refuse the open end. The closed statement
    // is written, and the open row after it is left out without failing the save.
    ASSERT_TRUE(g.save());
    const std::shared_ptr<BranchList>& branches = document().Branches();
    ASSERT_EQ(branches->Count(), 1);
    // Items are counted from 1, as the grid's rows are.
    const Branch& b = *branches->Item(1);
    EXPECT_EQ(b.Destination, QStringLiteral("End"));
    EXPECT_EQ(b.CheckPoint, QStringLiteral("Q6"));
    ASSERT_EQ(b.Criteria().Count(), 1);
    const BranchCriteria& c = *b.Criteria().Item(1);
    EXPECT_EQ(c.Heading, QStringLiteral("Q6_A_2"));
    EXPECT_EQ(c.Expression, 1);
    // The stored value, not the "Good" that the cell shows.
    EXPECT_EQ(c.value, QStringLiteral("5"));
    EXPECT_EQ(c.Rule, 0);
}

TEST_F(RuleLoadSaveTest, SavingAnEmptyGridRemovesEveryRule)
{
    RuleGrid& g = grid();
    // The questionnaire of the previous parse shares the list, and sees the change too.
    auto older = blank();
    // Both questionnaires now hold the same list object. The save has to empty that list itself;
    // giving the document a new list would leave the older one with its three rules.
    older->setBranches(document().Branches());
    ASSERT_EQ(older->Branches()->Count(), 3);
    // The grid was not loaded, so it has no rows. That is a valid state, and saving it means that
    // the questionnaire has no rules.
    document().IsDirty = false;
    EXPECT_TRUE(g.validate());
    EXPECT_EQ(messages(), QStringList());
    ASSERT_TRUE(g.save());
    EXPECT_EQ(document().Branches()->Count(), 0);
    EXPECT_EQ(older->Branches()->Count(), 0);
    EXPECT_TRUE(document().IsDirty);
}

TEST_F(RuleLoadSaveTest, ARowThatCannotBeReadLeavesTheRulesUntouched)
{
    RuleGrid& g = grid();
    g.load();
    // Set on the first row of the first statement, so the failure comes before any statement is
    // complete.
    g.setText(1, RuleGrid::ColOpen, QStringLiteral("70000")); // beyond 16 bits
    document().IsDirty = false;
    const QString reports = ModelTest::reportsOf([&] { EXPECT_FALSE(g.save()); });
    EXPECT_TRUE(reports.contains(QLatin1String("SaveBranching"))) << reports.toStdString();
    // Still all three rules: a save that emptied the list before it had read the rows would have
    // lost them here. The flag stays clear as well, because nothing was changed.
    EXPECT_EQ(document().Branches()->Count(), 3);
    EXPECT_FALSE(document().IsDirty);
}

} // namespace
