// The SPSS export of a matrix opened by PSPP: pspp shows the dictionary (the cells' variables
// group by group, their labels, the answer codes as value labels, the missing values) and
// pspp-convert reads the cases back, for a single-choice, a text, a numeric text and a
// multiple-choice group. Skips where PSPP is not installed.
#include "../MatrixTestSupport.h"

#include "host/spss/tests/PsppRun.h"
#include "questions/SpssExport.h"

using namespace MatrixTest;

namespace {

class MatrixSpssPspp : public MatrixFixture {
protected:
    // Q5 with the rows Price and Service: A single choice (Good = 5, Poor = 9), B text
    // ("Comment"), C numeric text ("Amount"), D multiple choice (Breakfast, Parking: F1 .. F4).
    void buildQuestionnaire()
    {
        auto m = matrix(QStringLiteral("5"), { "Price", "Service" });
        m->setBody(QStringLiteral("How <b>was</b> your stay?"));
        auto single = choiceGroup(QStringLiteral("single"), { "Good", "Poor" });
        single->setCategory(QStringLiteral("Rating"));
        single->Choices()->Item(1)->setDbValue(5);
        single->Choices()->Item(2)->setDbValue(9);
        auto amount = textGroup(QStringLiteral("Amount"));
        amount->TextField->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
        m->AddTables(groups({ single, textGroup(QStringLiteral("Comment")), amount,
            choiceGroup(QStringLiteral("multiple"), { "Breakfast", "Parking" }) }));
        doc().AddQuestion(m);
    }
};

} // namespace

TEST_F(MatrixSpssPspp, PsppOpensTheMatrixExport)
{
    if (SavTest::psppPath().isEmpty() || SavTest::psppConvertPath().isEmpty())
        GTEST_SKIP() << "pspp is not installed";
    buildQuestionnaire();
    const QString path = TestEnv::freshDir(QStringLiteral("spss")) + QLatin1String("/matrix.sav");
    const QStringList fields
        = { "Q5_A_1", "Q5_A_2", "Q5_B_1", "Q5_B_2", "Q5_C_1", "Q5_C_2", "Q5_D_1", "Q5_D_2", "Q5_D_3", "Q5_D_4" };
    const std::vector<QStringList> rows = {
        { "5", "9", QStringLiteral("Café — fine"), "", "12.5", "", "1", "", "0", "1" },
        { "", "x", "said \"ok\", thanks", "n/a", "1,250", "abc", "", "1", "", "" },
    };
    ASSERT_TRUE(SaveRecordsAsSPSS(prompts(), doc(), path, fields, rows));
    // "x" in the single-choice cell and "abc" in the numeric cell were written as missing.
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text,
        QStringLiteral("2 values that are not numbers were exported as missing values."));

    QString log;
    const QString dictionary = SavTest::runPspp(QStringLiteral("GET FILE='%1'.\nDISPLAY DICTIONARY.\n").arg(path),
        TestEnv::freshDir(QStringLiteral("pspp")), &log);
    ASSERT_FALSE(dictionary.isEmpty()) << log.toStdString();
    EXPECT_EQ(dictionary,
        QString::fromUtf8(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pspp/matrix-dictionary.csv"))));

    const QString cases = SavTest::convertToCsv(path, TestEnv::freshDir(QStringLiteral("pspp-convert")), &log);
    ASSERT_FALSE(cases.isEmpty()) << log.toStdString();
    EXPECT_EQ(
        cases, QString::fromUtf8(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pspp/matrix-cases.csv"))));
}
