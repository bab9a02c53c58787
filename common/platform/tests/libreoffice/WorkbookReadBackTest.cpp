// The workbook export opened by LibreOffice: the fixture grid written as .xlsx, converted to CSV
// by soffice in headless mode with a private profile, and compared with the expected cells.
// Skips where soffice is not installed.
#include "AppEnvironment.h"
#include "../GridTestFixture.h"
#include "TestEnvironment.h"
#include "fg_Export.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

TEST(WorkbookReadBack, LibreOfficeReadsTheExportedCells)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    setQuoteChar(QStringLiteral("\""));
    const QString dir = TestEnv::freshDir(QStringLiteral("readback"));
    const QString workbook = dir + QLatin1String("/grid.xlsx");
    auto grid = GridTest::fixtureGrid();
    ASSERT_TRUE(fg_FileExportXLS(*grid, workbook));

    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(soffice, {QLatin1String("-env:UserInstallation=") + QUrl::fromLocalFile(dir + QLatin1String("/lo-profile")).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           // comma, double quote, UTF-8
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"), dir,
                           workbook});
    ASSERT_TRUE(office.waitForStarted(30000));
    ASSERT_TRUE(office.waitForFinished(240000)) << office.readAll().toStdString();
    const QString csv = dir + QLatin1String("/grid.csv");
    ASSERT_TRUE(QFile::exists(csv)) << office.readAll().toStdString();
    EXPECT_EQ(TestEnv::readBytes(csv), TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/grid/workbook.csv")));
}
