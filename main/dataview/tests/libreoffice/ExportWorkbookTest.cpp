// The grid saved as "out.xlsx" from the data view, opened by LibreOffice: the heading row and
// every record of the grid (the hidden one too) in the workbook's cells. Skips where LibreOffice
// is not installed.
#include "../DataViewCommandsFixture.h"

#include "model/tests/QuestionnaireOpeningFake.h"
#include "testsupport/OfficeConvert.h"

using DataViewTest::DataViewCommands;

namespace {

TEST_F(DataViewCommands, LibreOfficeReadsTheSavedWorkbooksCells)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    saveQuestionnaire(QStringLiteral("Survey.que"));
    VlmSurvey survey(prompts(), OpeningTest::idleOpening());
    GridStore grid;
    makeTwoRecordSurvey(survey, grid);
    saveAnswer = dir + "/out.xlsx";
    VD_SaveAs(prompts(), hooks, survey, grid);

    QString log;
    // comma, double quote, UTF-8
    const QString csv = TestEnv::convertWithOffice(
        saveAnswer, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), TestEnv::freshDir("office"), &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(csv)),
        QStringLiteral("response_id,QQ_1,QQ_2\n1,41,\"Ann, \"\"A\"\"\"\n2,42,Bea\n"));
}

} // namespace
