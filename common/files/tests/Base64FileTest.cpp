// Base64 texts to files: padding, strict refusal of anything that is not Base64, and files that
// are replaced whole or not touched.
#include "files/Base64File.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Base64File, DecodesToExactlyTheBytes)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("b64"));
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "QUJD", "ABC" },
        { "QUI=", "AB" },
        { "QQ==", "A" },
        { "AAEC/f7/", QByteArray("\x00\x01\x02\xfd\xfe\xff", 6) },
        { "SGVsbG8sIFdvcmxkIQ==", "Hello, World!" },
    };
    for (const Case& c : cases) {
        const QString path = dir + QLatin1String("/out.bin");
        TestEnv::writeBytes(path, "an existing longer file that must be replaced, not overwritten in part");
        Base64DecodeToFile(QString::fromLatin1(c.text), path);
        EXPECT_EQ(TestEnv::readBytes(path), c.bytes) << c.text;
    }
}

TEST(Base64File, AnythingButBase64WritesNothingAndIsReported)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("b64bad"));
    const char* const texts[] = {
        "", // empty
        "QUJDR", // five characters
        "QU*D", // outside the alphabet
        "QUJD\r\nQUJD", // line breaks
        "Q=JD", // padding inside
        "QUJD=A==", // padding before the end
        "Q===", // three padding characters
        "QUJ\xc3\xa9", // a character beyond the code page
    };
    for (const char* text : texts) {
        const QString path = dir + QLatin1String("/kept.bin");
        TestEnv::writeBytes(path, "previous");
        Base64DecodeToFile(QString::fromUtf8(text), path);
        EXPECT_EQ(TestEnv::readBytes(path), QByteArray("previous")) << text;
    }
    // (The error channel writes the first reports of a run of one number.)
    EXPECT_TRUE(FileTest::diagnostics().contains(FileTest::report(QStringLiteral("Base64DecodeToFile"), 5)));
    Base64DecodeToFile(QStringLiteral("QUJDR"), dir + QLatin1String("/new.bin"));
    EXPECT_FALSE(QFile::exists(dir + QLatin1String("/new.bin")));
}
