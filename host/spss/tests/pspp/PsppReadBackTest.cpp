// A file written through the SPSS layer opened by PSPP: its dictionary (names, labels, formats,
// missing values), value labels and data as PSPP shows them. Skips where PSPP is not installed.
#include "../PsppRun.h"

#include "host/spss/SpssFile.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

// Writes a small two-case file through the spss calls, has PSPP describe and list it, and compares
// the CSV output with a stored one. One handle, h, ties the writing calls together, and they
// follow a fixed order: variables are defined before the header is committed, value handles are
// fetched after it, and each case is filled and then committed. The file is closed before PSPP
// opens it.
TEST(SpssPspp, PsppOpensTheLayersFile)
{
    if (SavTest::psppPath().isEmpty())
        GTEST_SKIP() << "pspp is not installed";
    const QString dir = TestEnv::freshDir(QStringLiteral("pspp"));
    const QString path = dir + QLatin1String("/layer.sav");
    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Q5"), 0), SpssOk);
    ASSERT_EQ(spssSetVarLabel(h, QStringLiteral("Q5"), QStringLiteral("How did you hear of us?")), SpssOk);
    ASSERT_EQ(spssSetVarPrintFormat(h, QStringLiteral("Q5"), SpssFormatF, 0, 8), SpssOk);
    // One discrete missing value, 99999999, whose eight digits just fill the F8.0 format set
    // above; the second case stores it.
    ASSERT_EQ(spssSetVarNMissingValues(h, QStringLiteral("Q5"), 1, 99999999, 0, 0), SpssOk);
    ASSERT_EQ(spssSetVarNValueLabel(h, QStringLiteral("Q5"), 1, QStringLiteral("Friend's advice")), SpssOk);
    ASSERT_EQ(spssSetVarNValueLabel(h, QStringLiteral("Q5"), 7, QStringLiteral("Radio")), SpssOk);
    // A nonzero length makes a string variable, here 255 wide, where 0 makes a numeric one.
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Größe"), 255), SpssOk);
    ASSERT_EQ(spssSetVarLabel(h, QStringLiteral("Größe"), QStringLiteral("Height ✓")), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Q7"), 0), SpssOk);
    // Type -3 is a range plus one value: 90 to 99, and -1.
    ASSERT_EQ(spssSetVarNMissingValues(h, QStringLiteral("Q7"), -3, 90, 99, -1), SpssOk);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);
    double q5 = 0, text = 0, q7 = 0;
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("Q5"), q5), SpssOk);
    // Looked up in lower case on purpose: "größe" must find "Größe", non-ASCII letters included.
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("größe"), text), SpssOk);
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("Q7"), q7), SpssOk);
    ASSERT_EQ(spssSetValueNumeric(h, q5, 7), SpssOk);
    ASSERT_EQ(spssSetValueChar(h, text, QStringLiteral("naïve, \"quoted\"")), SpssOk);
    ASSERT_EQ(spssSetValueNumeric(h, q7, 2.25), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    // Only Q5 is set for this case, so the listing also covers a string and a number left
    // unassigned after a commit.
    ASSERT_EQ(spssSetValueNumeric(h, q5, 99999999), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    QString log;
    const QString csv
        = SavTest::runPspp(QStringLiteral("GET FILE='%1'.\nDISPLAY DICTIONARY.\nLIST.\n").arg(path), dir, &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    EXPECT_EQ(csv, QString::fromUtf8(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/pspp/layer.csv"))));
}
