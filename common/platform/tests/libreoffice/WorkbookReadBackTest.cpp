// The workbook export opened by LibreOffice: the fixture grid written as .xlsx, converted to CSV
// by soffice in headless mode with a private profile, and compared with the expected cells.
// Skips where soffice is not installed.
#include "../GridTestFixture.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "platform/fg_Export.h"
#include "testsupport/OfficeConvert.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(WorkbookReadBack, LibreOfficeReadsTheExportedCells)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    setQuoteChar(QStringLiteral("\""));
    const QString dir = TestEnv::freshDir(QStringLiteral("readback"));
    const QString workbook = dir + QLatin1String("/grid.xlsx");
    auto grid = GridTest::fixtureGrid();
    ScriptedPrompter prompts;
    ASSERT_TRUE(fg_FileExportXLS(prompts, grid->store(), workbook));

    QString log;
    // comma, double quote, UTF-8
    const QString csv
        = TestEnv::convertWithOffice(workbook, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), dir, &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(TestEnv::readBytes(csv), TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/grid/workbook.csv")));
}
