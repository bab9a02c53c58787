// The grid saved as "out.sav" from the data view, opened by PSPP: the survey's fields as
// variables and every record of the grid (the hidden one too) as a case. Skips where PSPP is not
// installed.
#include "../DataViewCommandsFixture.h"

#include "host/spss/tests/PsppRun.h"
#include "model/tests/QuestionnaireOpeningFake.h"

using DataViewTest::DataViewCommands;

namespace {

TEST_F(DataViewCommands, PsppReadsTheSavedGridsRecords)
{
    if (SavTest::psppConvertPath().isEmpty())
        GTEST_SKIP() << "pspp-convert is not installed";
    saveQuestionnaire(QStringLiteral("Survey.que"));
    VlmSurvey survey(prompts(), OpeningTest::idleOpening());
    GridStore grid;
    makeTwoRecordSurvey(survey, grid);
    saveAnswer = dir + "/out.sav";
    VD_SaveAs(prompts(), hooks, survey, grid);

    QString log;
    const QString csv = SavTest::convertToCsv(saveAnswer, TestEnv::freshDir(QStringLiteral("pspp")), &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(csv, QStringLiteral("QQ_1,QQ_2\n41,\"Ann, \"\"A\"\"\"\n42,Bea\n"));
}

} // namespace
