// The SPSS export of a questionnaire with every class opened by PSPP: the variables, labels,
// value labels (the answer codes), missing values and values as PSPP shows them. Skips where
// PSPP is not installed.
#include "../SpssExportFixture.h"

#include "host/spss/tests/PsppRun.h"
#include "questions/SpssExport.h"

using namespace QuestionsTest;

namespace {

class SpssExportPspp : public SpssExportFixture { };

} // namespace

TEST_F(SpssExportPspp, PsppOpensTheExport)
{
    if (SavTest::psppPath().isEmpty())
        GTEST_SKIP() << "pspp is not installed";
    buildQuestionnaire();
    const QStringList fields
        = { "Q1", "Q1Specified_2", "Q2_1", "Q2_2", "Q2Specified_2", "Q2_3", "Q3", "Q4_1", "Q4_2", "Q4_3" };
    const std::vector<QStringList> rows = {
        { "20", "teal", "1", "", "", "0", "[Not Answered]", "12", "", "1,250.5" },
        { "", "", "", "yes", "other, \"really\"", "", "Naïve ✓", "abc", "Bob", "" },
    };
    ASSERT_TRUE(SaveRecordsAsSPSS(prompts(), doc(), mPath, fields, rows));

    QString log;
    const QString dir = TestEnv::freshDir(QStringLiteral("pspp"));
    const QString csv
        = SavTest::runPspp(QStringLiteral("GET FILE='%1'.\nDISPLAY DICTIONARY.\nLIST.\n").arg(mPath), dir, &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(csv, QString::fromUtf8(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pspp/export.csv"))));
}
