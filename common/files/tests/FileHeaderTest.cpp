/*
 * Checks the binary building blocks of a file: a fixed-width header without a length, and strings
 * stored as a four-byte count followed by their bytes. The tests write through the Put functions,
 * compare the raw bytes on disk, then read back in the same order, since each read starts where
 * the last one stopped. Bad input does not throw: it shows as an empty or unmatched result, and as
 * a report in the diagnostics that the tests search or expect to be empty.
 */
#include "files/FileHeader.h"
#include "testsupport/FileTestSupport.h"

#include "host/Debug.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FileTest;

namespace {

class FileHeaderTest : public InFolder {
protected:
    FileHeaderTest()
        : InFolder("binary")
    {
    }
};

TEST_F(FileHeaderTest, LengthPrefixedStringsAreCountThenBytes)
{
    const QString p = path(QStringLiteral("s.bin"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
    File_PutStr(f, QStringLiteral("abc"));
    f.close();
    // The count is stored low byte first, so 3 is 03 00 00 00. The literal is in two parts because
    // the letters a, b and c are hexadecimal digits and would be drawn into the last \x00. The
    // length 7 is given because of the zero bytes.
    EXPECT_EQ(TestEnv::readBytes(p),
        QByteArray("\x03\x00\x00\x00"
                   "abc",
            7));

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(File_GetStr(f), QStringLiteral("abc"));
    // Four bytes of count and three of text: the position must stand right behind the string, or
    // the next read would start in the wrong place.
    EXPECT_EQ(f.pos(), 7);
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(FileHeaderTest, StringsReadBackInOrderWithEveryByteIntact)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.append(char(b));
    const QStringList texts
        = { QStringLiteral("first"), QString(), Win1252::decode(allBytes), QStringLiteral("d\u00e9j\u00e0 \u20ac") };
    const QString p = path(QStringLiteral("seq.bin"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
    for (const QString& t : texts)
        File_PutStr(f, t);
    // Four counts of four bytes and 267 bytes of text make 283. The last text has six characters
    // and takes six bytes, as Windows-1252 holds the accented letters and the euro sign in one
    // byte each. The empty string still takes its count.
    EXPECT_EQ(f.size(), 4 * 4 + 5 + 0 + 256 + 6);
    ASSERT_TRUE(f.seek(0));
    for (const QString& t : texts)
        EXPECT_EQ(File_GetStr(f), t);
    EXPECT_TRUE(f.atEnd());
    EXPECT_TRUE(diagnostics().isEmpty());
}

// A damaged or hostile count is refused before any room is made for the text.
TEST_F(FileHeaderTest, DamagedCountsAreRefusedAndReported)
{
    const struct {
        QByteArray bytes;
        // A negative count gives 5. A count that is cut short, or that asks for more bytes than
        // the file has left, gives 62: 0x0B claims 11 bytes where "hello" has 5.
        int number;
        // clang-format off
    } cases[] = {
        {QByteArray("\xff\xff\xff\xff" "abc", 7), 5},             // -1
        {QByteArray("\x00\x00\x00\x80", 4), 5},                   // the most negative count
        {QByteArray("\x0b\x00\x00\x00" "hello", 9), 62},          // cut in the middle of the text
        {QByteArray("\xff\xff\xff\x7f" "abc", 7), 62},            // 2 GB claimed, 3 bytes there
        {QByteArray("\x03\x00", 2), 62},                          // cut in the middle of the count
    };
    // clang-format on
    for (const auto& c : cases) {
        // Without this a report from an earlier case with the same number could satisfy the check
        // below.
        TestEnv::clearDiagnostics();
        const QString p = path(QStringLiteral("bad.bin"));
        TestEnv::writeBytes(p, c.bytes);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(File_GetStr(f), QString()) << c.bytes.toHex().toStdString();
        // A refused string leaves the position behind its count, with none of the text consumed.
        // The two-byte file ends before that, so the position there is 2.
        EXPECT_EQ(f.pos(), qMin<qint64>(4, c.bytes.size()));
        EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_GetStr"), c.number)))
            << c.bytes.toHex().toStdString() << diagnostics().toStdString();
        Debug_Log(1, QString(), QStringLiteral("next case")); // keeps runs of one number short
    }
}

TEST_F(FileHeaderTest, HeaderRoundTripAndRecognition)
{
    // Reading takes a fixed number of characters, so a header of any other length would shift
    // whatever is stored behind it.
    for (const QLatin1String& h : { kFileHeaderTx5, kFileHeaderChartFx3, kFileHeaderPre3, kFileHeaderPre5 })
        EXPECT_EQ(h.size(), kFileHeaderWidth) << h.data();

    const QString p = path(QStringLiteral("slide.tx"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
    FileHeader_Put(f, kFileHeaderTx5);
    File_PutStr(f, QStringLiteral("body"));
    // 23 characters of header, four bytes of count and four of "body" make 31.
    EXPECT_EQ(f.pos(), 23 + 4 + 4);
    ASSERT_TRUE(f.seek(0));
    EXPECT_EQ(FileHeader_GetFromOpenFile(f), kFileHeaderTx5);
    EXPECT_EQ(f.pos(), 23);
    EXPECT_EQ(File_GetStr(f), QStringLiteral("body"));
    f.close();
    EXPECT_EQ(TestEnv::readBytes(p).left(23), QByteArray("VELMORA TX5 FILE FORMAT"));
    EXPECT_EQ(FileHeader_GetFromClosedFile(p), kFileHeaderTx5);
    EXPECT_NE(FileHeader_GetFromClosedFile(p), kFileHeaderPre5);
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(FileHeaderTest, ShortOrMissingFilesMatchNoHeader)
{
    const QString shortFile = path(QStringLiteral("short.pre"));
    TestEnv::writeBytes(shortFile, "VELMORA PR");
    const QString lowerCase = path(QStringLiteral("lower.pre"));
    // This text is longer than a header, so its failure to match cannot come from being too short.
    TestEnv::writeBytes(lowerCase, "velmora pre5 fileformat and more");
    const QString missing = path(QStringLiteral("missing.pre"));
    for (const QString& p : { shortFile, lowerCase, missing }) {
        const QString h = FileHeader_GetFromClosedFile(p);
        for (const QLatin1String& known : { kFileHeaderTx5, kFileHeaderChartFx3, kFileHeaderPre3, kFileHeaderPre5 })
            EXPECT_NE(h, known) << p.toStdString();
    }
    // A file shorter than a header gives the ten characters it has, without padding.
    EXPECT_EQ(FileHeader_GetFromClosedFile(shortFile), QStringLiteral("VELMORA PR"));
    EXPECT_FALSE(QFileInfo::exists(missing)); // looking never creates the file
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'FileHeader_GetFromClosedFile', 0, \"Assertion failed.\"")));
}

TEST_F(FileHeaderTest, WritingToAFileOpenedForReadingIsReported)
{
    const QString p = path(QStringLiteral("ro.bin"));
    TestEnv::writeBytes(p, "x");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    FileHeader_Put(f, kFileHeaderPre5);
    File_PutStr(f, QStringLiteral("a"));
    // Both writers report 54 under their own name when the file is open for reading only, and the
    // byte already there stays.
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File___x.FileHeader_Put"), 54)));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_PutStr"), 54)));
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("x"));
}

} // namespace
