// The cell preselection of the column groups, which the profile report sets through the matrix:
// the arrays ClearPreselection makes, the cells SetPreselection fills, stored answer codes mapped
// back to their choices, and the choice-level preselection members.
#include "MatrixTestSupport.h"

using namespace MatrixTest;
using ModelTest::reportsOf;

namespace {

class Preselection : public MatrixFixture { };

// Five rows of four choices give the multiple group 5 * 4 = 20 cells, while the single group needs
// just one cell per row, because the cell itself holds the choice.
TEST_F(Preselection, ArraysHaveOneCellPerRowOrPerRowAndChoice)
{
    auto single = choiceGroup(QStringLiteral("single"), { "a", "b", "c", "d" });
    auto multiple = choiceGroup(QStringLiteral("multiple"), { "a", "b", "c", "d" });
    auto text = textGroup();
    // No array exists until the first ClearPreselection with a row count, so that call has to come
    // before any cell is filled.
    EXPECT_FALSE(single->CellPreselections());
    single->ClearPreselection(5);
    multiple->ClearPreselection(5);
    text->ClearPreselection(5);
    EXPECT_EQ(single->CellPreselections()->size(), 5);
    EXPECT_EQ(multiple->CellPreselections()->size(), 20);
    EXPECT_EQ(*text->CellPreselections(), QStringList(5, QString()));
}

TEST_F(Preselection, CellsOfSingleAndMultipleGroups)
{
    struct Case {
        const char* kind;
        const char* cell;
        const char* value;
        // What the cell holds beforehand; 0 needs no earlier call, as a cleared cell is already 0.
        int16_t before;
        // In a single group the position of the choice, counted from 1; in a multiple group a
        // plain 0 or 1 mark.
        int16_t stored;
    };
    // clang-format off
    const Case cases[] = {
        { "single",   "Q5_A_2", "3",   0, 0 }, // beyond the two choices
        { "single",   "Q5_A_2", "2",   0, 2 },
        { "single",   "Q5_A_2", "x",   2, 0 }, // no number
        { "single",   "Q5_A_2", "2.5", 0, 2 }, // a half rounds to even
        { "single",   "Q5_A_2", "-1",  0, 0 }, // no choice has that code
        { "multiple", "Q5_B_4", "",    1, 1 }, // empty leaves the cell as it was
        { "multiple", "Q5_B_4", "",    0, 0 },
        { "multiple", "Q5_B_4", "no",  0, 1 }, // any answer marks it
    };
    // clang-format on
    for (const Case& c : cases) {
        auto group = choiceGroup(QString::fromLatin1(c.kind), { "Yes", "No" });
        // Four rows give the single group 4 cells and the multiple group 8, so both cell names
        // fall inside the array.
        group->ClearPreselection(4);
        // The earlier value also goes in through SetPreselection; the two choices carry the codes
        // 1 and 2, so the text "2" stores position 2.
        if (c.before != 0)
            group->SetPreselection(QString::fromLatin1(c.cell), QString::number(c.before));
        group->SetPreselection(QString::fromLatin1(c.cell), QString::fromLatin1(c.value));
        // Cell numbers count from 1 and the array from 0: Q5_A_2 is read at index 1, Q5_B_4 at
        // index 3.
        const int n = Question_SubIndex(QString::fromLatin1(c.cell));
        EXPECT_EQ(group->CellPreselections()->at(n - 1), c.stored) << c.kind << " " << c.value;
    }
}

TEST_F(Preselection, StoredCodesNameTheChoiceThatCarriesThem)
{
    // Codes of their own: 5, 1, -1. A stored 1 is the second choice, not the first by position.
    auto group = choiceGroup(QStringLiteral("single"), { "Often", "Never", "Not Applicable" });
    const int16_t codes[] = { 5, 1, -1 };
    for (int i = 0; i < 3; ++i)
        group->Choices()->Item(i + 1)->setDbValue(codes[i]);
    group->ClearPreselection(3);
    struct Case {
        const char* value;
        int16_t position;
    };
    // clang-format off
    const Case cases[] = {
        { "5", 1 }, { "1", 2 }, { "-1", 3 },
        { "3", 3 }, // no choice has code 3: the third choice by position
        { "4", 0 }, { "0", 0 },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The same cell serves each case without clearing, so "4" coming after "3" also shows that
        // an unmatched answer replaces the stored 3 with 0.
        group->SetPreselection(QStringLiteral("Q5_A_1"), QString::fromLatin1(c.value));
        EXPECT_EQ(group->CellPreselections()->at(0), c.position) << c.value;
    }
}

// GetChoiceFromValue tries the codes first and then takes the value as a position from 1, while
// ChoiceValueExists looks at the codes alone. For the codes 10, 20, 30 and the value 2 the former
// finds the second choice and the latter answers false.
TEST_F(Preselection, ChoiceFromValue)
{
    struct Case {
        QList<int16_t> codes;
        int16_t value;
        int position; // 0: none
    };
    // clang-format off
    const Case cases[] = {
        { { 5, 2, 7 },    2, 2 },
        { { 10, 20, 30 }, 2, 2 }, // no code matches: by position
        { { 5, 1 },       1, 2 }, // the code wins over the first choice's position
        { { 5, 1 },       0, 0 },
        { { 1, 2 },       3, 0 },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The labels are all alike, so only a code or a position can tell the choices apart.
        auto group = choiceGroup(QStringLiteral("single"), QStringList(c.codes.size(), QStringLiteral("c")));
        for (int i = 0; i < c.codes.size(); ++i)
            group->Choices()->Item(i + 1)->setDbValue(c.codes.at(i));
        const auto found = group->GetChoiceFromValue(c.value);
        // Pointers are compared: the result must be the group's own choice object, not an equal
        // copy.
        EXPECT_EQ(found.get(), c.position == 0 ? nullptr : group->Choices()->Item(c.position).get()) << c.value;
        EXPECT_EQ(group->ChoiceValueExists(c.value), c.codes.contains(c.value)) << c.value;
    }
}

TEST_F(Preselection, CellsOutsideTheArrayAreReportedAndChangeNothing)
{
    auto group = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    // Without a ClearPreselection there is no array to write to; the choice group reports error 9
    // under its own name instead of handing it to the caller.
    QString reports = reportsOf([&] { group->SetPreselection(QStringLiteral("Q5_A_1"), QStringLiteral("1")); });
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("ChoiceTable.SetPreselection"), 9)));
    EXPECT_FALSE(group->CellPreselections());
    group->ClearPreselection(2);
    // Two rows end at cell 2, so cell 3 is the first one outside.
    reports = reportsOf([&] { group->SetPreselection(QStringLiteral("Q5_A_3"), QStringLiteral("1")); });
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("ChoiceTable.SetPreselection"), 9)));
    EXPECT_EQ(*group->CellPreselections(), QList<int16_t>({ 0, 0 }));

    // The text group hands the failure to the matrix, which reports it.
    auto m = matrix(QStringLiteral("5"), { "Price" });
    // Nothing clears this matrix or its text group, so the group has no array and both calls below
    // fail.
    auto text = textGroup();
    m->AddTables(groups({ text }));
    // Called directly, the text group lets error 9 out, so a caller other than the matrix has to
    // handle it.
    EXPECT_EQ(TestEnv::errorOf([&] { text->SetPreselection(QStringLiteral("Q5_A_1"), QStringLiteral("x")); }), 9);
    // The report carries the name SetPreselection, although the method called is
    // ProfilePreselection.
    reports = reportsOf([&] { m->ProfilePreselection(QStringLiteral("Q5_A_1"), QStringLiteral("x")); });
    EXPECT_TRUE(reports.contains(TestEnv::report(QStringLiteral("SetPreselection"), 9))) << reports.toStdString();
}

TEST_F(Preselection, ProfileOfAStoredRecordThroughTheMatrix)
{
    auto m = matrix(QStringLiteral("5"), { "Price", "Service" });
    auto single = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    auto multiple = choiceGroup(QStringLiteral("multiple"), { "a", "b", "c" });
    auto text = textGroup();
    // The order of the groups fixes their column letters: single is A, multiple is B and text is
    // C.
    m->AddTables(groups({ single, multiple, text }));
    // The matrix supplies the row count itself: two topics give the groups 2, 2 * 3 = 6 and 2
    // cells.
    m->ClearPreselection();
    // The lower-case cell name still reaches column A.
    m->ProfilePreselection(QStringLiteral("q5_a_2"), QStringLiteral("1"));
    m->ProfilePreselection(QStringLiteral("Q5_B_5"), QStringLiteral("1"));
    m->ProfilePreselection(QStringLiteral("Q5_C_1"), QStringLiteral("too dear"));
    m->ProfilePreselection(QStringLiteral("Q6_A_1"), QStringLiteral("1")); // another question
    EXPECT_EQ(*single->CellPreselections(), QList<int16_t>({ 0, 1 }));
    EXPECT_EQ(*multiple->CellPreselections(), QList<int16_t>({ 0, 0, 0, 0, 1, 0 }));
    EXPECT_EQ(*text->CellPreselections(), QStringList({ "too dear", "" }));
    // A new profile starts from empty cells.
    m->ClearPreselection();
    EXPECT_EQ(*single->CellPreselections(), QList<int16_t>({ 0, 0 }));
}

TEST_F(Preselection, ChoiceMarksAndAppearanceTexts)
{
    auto group = choiceGroup(QStringLiteral("multiple"), { "a", "b", "c", "d" });
    group->SetPreselection(int16_t(2));
    group->SetPreselection(int16_t(4));
    // With several choices marked a single position comes back, here 4 and not the earlier 2.
    EXPECT_EQ(group->GetPreselection(), 4);
    // Once the group is single, marking choice 1 must displace the marks on 2 and 4.
    group->setXmlType(QStringLiteral("single"));
    group->SetPreselection(int16_t(1));
    EXPECT_EQ(group->GetPreselection(), 1);
    // Without a row count the call resets the marks on the choices.
    group->ClearPreselection();
    EXPECT_EQ(group->GetPreselection(), 0);

    EXPECT_EQ(group->GetChoiceIndex(QStringLiteral("c")), 3);
    EXPECT_EQ(group->GetChoiceIndex(QStringLiteral("C")), 0); // exact

    // The descriptive text and the keyword are two forms of one setting: this setter turns the
    // text into the keyword, and the getter turns it back.
    group->SetDescriptiveAppearance(QStringLiteral("Dropdown Boxes"));
    EXPECT_EQ(group->Appearance(), QStringLiteral("combobox"));
    EXPECT_EQ(group->GetDescriptiveAppearance(), QStringLiteral("Dropdown Boxes"));
    // A text the setter does not accept is reported and leaves the keyword as it was.
    QString reports = reportsOf([&] { group->SetDescriptiveAppearance(QStringLiteral("Checkboxes")); });
    EXPECT_TRUE(reports.contains(QStringLiteral("SetDescriptiveAppearance"))) << reports.toStdString();
    EXPECT_EQ(group->Appearance(), QStringLiteral("combobox"));
    group->SetDescriptiveAppearance(QStringLiteral("Radio Buttons"));
    EXPECT_EQ(group->Appearance(), QStringLiteral("radio"));
    // This setter takes the keyword directly, so the getter can meet one it has no text for; it
    // then reports that and returns an empty string.
    group->setAppearance(QStringLiteral("checkbox"));
    reports = reportsOf([&] { EXPECT_EQ(group->GetDescriptiveAppearance(), QString()); });
    EXPECT_TRUE(reports.contains(QStringLiteral("GetDescriptiveAppearance"))) << reports.toStdString();
}

} // namespace
