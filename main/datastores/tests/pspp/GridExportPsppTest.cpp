// The grid's SPSS export with the time of submission, opened by PSPP: the variables with their
// labels, formats and missing values, the value labels, and the cases with the time shown as a
// date and time. Skips where PSPP is not installed.
#include "../ExportTestSupport.h"

#include "datastores/GridExports.h"
#include "datastores/JetDataConnection.h"
#include "host/spss/tests/PsppRun.h"

using StoreTest::ExportFixture;

namespace {

class GridExportPspp : public ExportFixture { };

TEST_F(GridExportPspp, PsppListsTheVariablesAndTheTime)
{
    if (SavTest::psppPath().isEmpty())
        GTEST_SKIP() << "pspp is not installed";
    GridStore grid;
    fill(grid, { "TIME_SUBMITTED", "Q1", "Q1Specified_2", "Q2_1", "Q3", "Q4_1", "Q4_3", "Unclaimed" },
        { { "2009-03-07 09:05:03", "20", "teal", "1", "Naïve ✓", "12", "1,250.5", "x" },
            { "not a time", "", "", "0", "", "", "", "y" } });
    const QString sav = path(QStringLiteral("grid.sav"));
    ASSERT_TRUE(SaveGridAsSPSS(prompts(), doc(), grid, sav, true));

    QString log;
    const QString dir = TestEnv::freshDir(QStringLiteral("pspp"));
    const QString csv
        = SavTest::runPspp(QStringLiteral("GET FILE='%1'.\nDISPLAY DICTIONARY.\nLIST.\n").arg(sav), dir, &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(
        csv, QString::fromUtf8(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pspp/grid-export.csv"))));
}

// The wide file store asks for no time variable; its grid showing the time of submission is
// exported with it all the same, and PSPP reads the time as a date and time.
TEST_F(GridExportPspp, TheFileStoresGridWithItsTimeColumnOpensInPspp)
{
    if (SavTest::psppPath().isEmpty())
        GTEST_SKIP() << "pspp is not installed";
    GridStore grid;
    fill(grid, { "Q1", "TIME_SUBMITTED", "Q3" },
        { { "20", "2009-03-07 09:05:03", "first" }, { "30", "2010-12-31 23:59:59", "second" } });
    const QString sav = path(QStringLiteral("wide.sav"));
    JetDataConnection store(prompts());
    store.SaveAsSPSS(doc(), grid, sav);
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().messages().at(0).text.toStdString();

    QString log;
    const QString csv = SavTest::runPspp(
        QStringLiteral("GET FILE='%1'.\nDISPLAY VARIABLES time_sub.\nLIST time_sub Q1 Q3.\n").arg(sav),
        TestEnv::freshDir(QStringLiteral("pspp")), &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(csv.trimmed(),
        QStringLiteral(
            "Table: Variables\nName,Position,Print Format,Write Format\ntime_sub,1,DATETIME20.0,DATETIME20.0\n"
            "\nTable: Data List\ntime_sub,Q1,Q3\n07-MAR-2009 09:05:03,20,first\n31-DEC-2010 23:59:59,30,second"));
}

} // namespace
