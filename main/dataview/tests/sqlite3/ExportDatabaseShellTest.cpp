// The grid saved as "out.mdb" from the data view, opened by the sqlite3 shell: a response
// database whose data table holds every record of the grid (the hidden one too). Skips where the
// shell is not installed.
#include "../DataViewCommandsFixture.h"

#include "datastores/tests/sqlite3/Sqlite3Shell.h"
#include "model/tests/QuestionnaireOpeningFake.h"

using DataViewTest::DataViewCommands;

namespace {

TEST_F(DataViewCommands, TheSqliteShellReadsTheSavedDatabasesRecords)
{
    if (Sqlite3Shell::program().isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    saveQuestionnaire(QStringLiteral("Survey.que"));
    VlmSurvey survey(prompts(), OpeningTest::idleOpening());
    GridStore grid;
    makeTwoRecordSurvey(survey, grid);
    saveAnswer = dir + "/out.mdb";
    VD_SaveAs(prompts(), hooks, survey, grid);

    EXPECT_EQ(
        Sqlite3Shell::query(saveAnswer, QStringLiteral("SELECT RecordId, QQ_1, QQ_2 FROM Answers0 ORDER BY RecordId")),
        QStringLiteral("1|41|Ann, \"A\"\n2|42|Bea\n"));
}

} // namespace
