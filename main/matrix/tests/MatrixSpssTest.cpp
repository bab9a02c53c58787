// The SPSS export of matrices, read back by ReadStat's parser: the cells' variables group by
// group, the "F" variables of multiple-choice groups numbered through the whole export, labels,
// value labels (the answer codes), missing values and the values written for each kind of cell.
#include "MatrixTestSupport.h"

#include "host/spss/SpssFile.h"
#include "host/spss/tests/SavReader.h"
#include "model/FieldDictionary.h"
#include "questions/SpssExport.h"

using namespace MatrixTest;
using namespace SavTest;

namespace {

const double kMissing = 99999999;

class MatrixSpss : public MatrixFixture {
protected:
    // Q1 choose many; Q7 a 2 x 2 multiple group (F1 .. F4); Q8 rows Price and Service with a
    // multiple group A (Good, Fair, Bad), a single group B (Yes = 5, No = 9), a numeric text
    // group C without a field label and a multiple group D (Only).
    void buildQuestionnaire()
    {
        auto many = chooseMany({ "A", "B" });
        many->setHeading(QStringLiteral("1"));
        doc().AddQuestion(many);
        auto first = matrix(QStringLiteral("7"), { "R1", "R2" });
        first->AddTables(groups({ choiceGroup(QStringLiteral("multiple"), { "X", "Y" }) }));
        doc().AddQuestion(first);
        auto m = matrix(QStringLiteral("8"), { "Price", "Service" });
        m->setBody(QStringLiteral("How <b>was</b> it?"));
        auto single = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
        single->setCategory(QStringLiteral("Rating"));
        single->Choices()->Item(1)->setDbValue(5);
        single->Choices()->Item(2)->setDbValue(9);
        auto text = textGroup();
        text->setCategory(QStringLiteral("<i>Amount</i>"));
        text->TextField->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
        m->AddTables(groups({ choiceGroup(QStringLiteral("multiple"), { "Good", "Fair", "Bad" }), single, text,
            choiceGroup(QStringLiteral("multiple"), { "Only" }) }));
        doc().AddQuestion(m);
    }
};

} // namespace

TEST_F(MatrixSpss, MultipleChoiceVariablesAreNumberedThroughTheExport)
{
    buildQuestionnaire();
    int32_t handle = 0;
    ASSERT_EQ(spssOpenWrite(TestEnv::freshDir(QStringLiteral("spss")) + QLatin1String("/m.sav"), handle), SpssOk);
    FieldDictionary list;
    int32_t index = 0;
    const auto questions = doc().Questions();
    for (int n = 1; n <= questions->Count(); ++n)
        ASSERT_TRUE(questions->Item(n)->SPSSCreateHeading(prompts(), handle, list, index));
    EXPECT_EQ(index, 12);
    EXPECT_EQ(list.Keys(),
        QStringList({ "Q1_1", "Q1_2", "Q7_A_1", "Q7_A_2", "Q7_A_3", "Q7_A_4", "Q8_A_1", "Q8_A_2", "Q8_A_3", "Q8_A_4",
            "Q8_A_5", "Q8_A_6", "Q8_B_1", "Q8_B_2", "Q8_C_1", "Q8_C_2", "Q8_D_1", "Q8_D_2" }));
    EXPECT_EQ(list.Items(),
        QStringList({ "Q1_1", "Q1_2", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Q8_B_1", "Q8_B_2",
            "Q8_C_1", "Q8_C_2", "F11", "F12" }));
    EXPECT_EQ(spssDiscardWrite(handle), SpssOk);
}

TEST_F(MatrixSpss, CellsReadBackAsWritten)
{
    buildQuestionnaire();
    const QString path = TestEnv::freshDir(QStringLiteral("spss")) + QLatin1String("/m.sav");
    const QStringList fields = { "Q8_A_1", "Q8_A_2", "Q8_B_1", "Q8_B_2", "Q8_C_1", "Q8_C_2", "Q8_D_2" };
    ASSERT_TRUE(SaveRecordsAsSPSS(prompts(), doc(), path, fields, { { "1", "", "9", "", "3.5", "abc", "1" } }));

    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.names(),
        QStringList({ "Q1_1", "Q1_2", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Q8_B_1", "Q8_B_2",
            "Q8_C_1", "Q8_C_2", "F11", "F12" }));
    EXPECT_EQ(f.var(QStringLiteral("F5")).label, QStringLiteral("Good [Topic: Price General Question: How was it?]"));
    EXPECT_EQ(f.var(QStringLiteral("F10")).label, QStringLiteral("Bad [Topic: Service General Question: How was it?]"));
    EXPECT_EQ(f.var(QStringLiteral("F5")).format, QStringLiteral("F8.0"));
    EXPECT_EQ(f.var(QStringLiteral("F5")).missing, QList<double>({ kMissing }));
    EXPECT_TRUE(f.valueLabels(QStringLiteral("F5")).isEmpty());
    EXPECT_EQ(
        f.var(QStringLiteral("Q8_B_2")).label, QStringLiteral("Rating [Topic: Service General Question: How was it?]"));
    EXPECT_EQ(f.var(QStringLiteral("Q8_B_2")).format, QStringLiteral("F8.0"));
    EXPECT_EQ(f.var(QStringLiteral("Q8_B_2")).missing, QList<double>({ kMissing }));
    EXPECT_EQ(f.valueLabels(QStringLiteral("Q8_B_2")), (QMap<double, QString> { { 5, "Yes" }, { 9, "No" } }));
    // A text field without a label takes the column heading.
    EXPECT_EQ(
        f.var(QStringLiteral("Q8_C_1")).label, QStringLiteral("Amount [Topic: Price General Question: How was it?]"));
    EXPECT_TRUE(f.var(QStringLiteral("Q8_C_1")).numeric);
    EXPECT_EQ(f.var(QStringLiteral("Q8_C_1")).missing, QList<double>({ kMissing }));

    ASSERT_EQ(f.rows.size(), 1u);
    // clang-format off
    const struct { const char* name; double value; } cells[] = {
        { "F5",     1 },
        { "F6",     0 },         // an empty box is 0, not missing
        { "Q8_B_1", 9 },         // the answer code as stored
        { "Q8_B_2", kMissing },  // empty single cell
        { "Q8_C_1", 3.5 },
        { "Q8_C_2", kMissing },  // no number in a numeric text cell
        { "F12",    1 },
    };
    // clang-format on
    for (const auto& c : cells)
        EXPECT_EQ(f.value(0, QString::fromLatin1(c.name)).toDouble(), c.value) << c.name;
    EXPECT_TRUE(std::isnan(f.value(0, QStringLiteral("F11")).toDouble())); // no column

    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text,
        QStringLiteral("1 value that is not a number was exported as a missing value."));
}

TEST_F(MatrixSpss, FailuresEndTheMemberWithFalse)
{
    auto m = matrix(QStringLiteral("8"), { "Price" });
    auto broken = std::make_shared<TextTable>(); // no text field
    m->AddTables(groups({ choiceGroup(QStringLiteral("single"), { "Yes" }), broken }));
    doc().AddQuestion(m);
    int32_t handle = 0;
    ASSERT_EQ(spssOpenWrite(TestEnv::freshDir(QStringLiteral("spss")) + QLatin1String("/m.sav"), handle), SpssOk);
    FieldDictionary list;
    int32_t index = 0;
    const ScriptedPrompter installed; // made last: the one installed; the boxes go to prompts()
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(m->SPSSCreateHeading(prompts(), handle, list, index));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("TextTable.SPSSCreateHeading"), 91)));
    ASSERT_EQ(spssCommitHeader(handle), SpssOk);
    EXPECT_FALSE(
        m->SPSSSetValue(prompts(), handle, QStringLiteral("Q9_A_1"), QStringLiteral("Q9_A_1"), QStringLiteral("1")));
    EXPECT_FALSE(
        m->SPSSSetValue(prompts(), handle, QStringLiteral("Q8_A_1"), QStringLiteral("Nope"), QStringLiteral("1")));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, QStringLiteral("Unable to find Variable Nope For Q8_A_1"));
    EXPECT_TRUE(installed.messages().isEmpty());
    EXPECT_TRUE(
        m->SPSSSetValue(prompts(), handle, QStringLiteral("Q8_A_1"), QStringLiteral("Q8_A_1"), QStringLiteral("1")));
    EXPECT_EQ(spssDiscardWrite(handle), SpssOk);
}
