// The INI settings object: lookups without regard to case, the value rules of reading, edits that
// leave every other byte of the file as it was, and writes that say when they failed.
#include "files/AppProperties.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Tests do not write to this file; SetUp copies it into a fresh folder, and the edits are made
// there.
const QString kFixture = QStringLiteral(QUORVEX_TEST_DATA_DIR "/appproperties/edit-in-place.ini");

// Gives each test its own copy of the fixture, the original bytes to compare with, and a settings
// object already pointed at the copy.
class AppPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = TestEnv::freshDir(QStringLiteral("ini"));
        mPath = mDir + QLatin1String("/enterprise.ini");
        mOriginal = TestEnv::readBytes(kFixture);
        // Without this, an unreadable fixture would let comparisons against empty bytes pass or
        // fail for the wrong reason. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(mOriginal.isEmpty());
        TestEnv::writeBytes(mPath, mOriginal);
        // Called once per test, although several tests rewrite the file afterwards and go on using
        // `mIni`. They pass only if the object takes the file's current contents at each call.
        mIni.Initialize(mPath);
    }

    QString mDir;
    QString mPath;
    QByteArray mOriginal;
    AppProperties mIni;
};

// The fallback is the word "default" in all cases, so a key that is present but empty can be told
// from one that is missing.
TEST_F(AppPropertiesTest, ReadsValuesWithoutRegardToCase)
{
    struct Case {
        const char* section;
        QString key;
        QString expected;
    };
    // clang-format off
    const Case cases[] = {
        {"database", QStringLiteral("SERVER"), QStringLiteral("db.example.com")},
        {"ENTERPRISE", QStringLiteral("password"), QStringLiteral("old secret")},   // quotes dropped
        {"Enterprise", QStringLiteral("Empty"), QString()},                          // empty, not the default
        {"Enterprise", QStringLiteral("UseODBC"), QStringLiteral("NO")},             // line ends in LF only
        {"Enterprise", QStringLiteral("Missing"), QStringLiteral("default")},
        {"Enterprise", QStringLiteral("Second"), QStringLiteral("default")},         // first section only
        {"Database", QStringLiteral("Password"), QStringLiteral("default")},         // a comment is no key
        {"Other", QStringLiteral("Key"), QStringLiteral("Value\tend")},
        {"Other", QStringLiteral("CAF\u00c9"), QStringLiteral("\u00e9\u20ac")},      // Windows-1252
        {"Nowhere", QStringLiteral("Key"), QStringLiteral("default")},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key.toStdString());
        EXPECT_EQ(mIni.GetValue(QString::fromLatin1(c.section), c.key, QStringLiteral("default")), c.expected);
    }

    // Two ways of having no file, a path that was not set and a path where nothing exists, must
    // both give the caller's default.
    AppProperties missing;
    EXPECT_EQ(missing.GetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QStringLiteral("NO")),
        QStringLiteral("NO"));
    missing.Initialize(mDir + QLatin1String("/none.ini"));
    EXPECT_EQ(missing.GetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QStringLiteral("NO")),
        QStringLiteral("NO"));
}

TEST_F(AppPropertiesTest, LongValuesAreCutTo999Characters)
{
    // Written straight into the file, so that the cut is shown to happen in reading: of 1200
    // characters, the first 999 come back.
    const QByteArray value(1200, 'x');
    TestEnv::writeBytes(mPath, "[Enterprise]\r\nLong=" + value + "\r\n");
    EXPECT_EQ(mIni.GetValue(QStringLiteral("Enterprise"), QStringLiteral("Long"), QString()),
        QString::fromLatin1(value.left(999)));
}

TEST_F(AppPropertiesTest, EditsKeepEveryOtherByte)
{
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    };
    // The expected files are made from the original by replacing exact bytes. If the fixture no
    // longer holds the searched text, replace() changes nothing and the case fails, so fixture and
    // test must be changed together. Here the blanks around "=" stay while the old quotes go.
    QByteArray replaced = mOriginal;
    replaced.replace("Password = \"old secret\"\r\n", "Password = new secret\r\n");
    QByteArray inserted = mOriginal;
    // The neighbouring line keeps its lone LF, while the new line ends in CR LF: an added line
    // does not copy the line end of the key before it.
    inserted.replace("UseODBC=NO\n", "UseODBC=NO\nProxy=proxy.example.com\r\n");
    QByteArray emptied = mOriginal;
    emptied.replace("SchemaName=surveys\r\n", "SchemaName=\r\n");
    const Case cases[] = {
        { "replace a value", "enterprise", "PASSWORD", "new secret", replaced },
        { "add a key after the section's last key", "Enterprise", "Proxy", "proxy.example.com", inserted },
        { "add a section at the end", "Mail", "Sender", "me", mOriginal + "\r\n\r\n[Mail]\r\nSender=me\r\n" },
        { "clear a value", "Enterprise", "SchemaName", "", emptied },
        { "write the same value", "Other", "Key", "Value\tend", mOriginal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restored for each case, because the expected bytes hold a single edit and not the sum of
        // the earlier ones.
        TestEnv::writeBytes(mPath, mOriginal);
        EXPECT_TRUE(
            mIni.SetValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString::fromLatin1(c.value)));
        EXPECT_EQ(TestEnv::readBytes(mPath), c.expected);
        // Reading back checks that the writer and the reader agree. For the cleared value it must
        // give an empty text and not "default", which proves that the key is still there.
        EXPECT_EQ(mIni.GetValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("default")),
            QString::fromLatin1(c.value));
    }
}

// A replaced value leaves its line's end as it is, even if there is none. An added key first
// completes an unfinished last line and then ends its own, with LF in a file that uses LF and CR
// LF in an empty one.
TEST_F(AppPropertiesTest, LineEndsFollowTheFile)
{
    struct Case {
        QByteArray before;
        const char* key;
        QByteArray after;
    };
    const Case cases[] = {
        { "[A]\nK=v", "K", "[A]\nK=w" }, // no line end added to a last line
        { "[A]\nK=v", "J", "[A]\nK=v\nJ=w\n" },
        { "[A]\r\n", "J", "[A]\r\nJ=w\r\n" },
        { "", "J", "[A]\r\nJ=w\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        TestEnv::writeBytes(mPath, c.before);
        EXPECT_TRUE(mIni.SetValue(QStringLiteral("A"), QString::fromLatin1(c.key), QStringLiteral("w")));
        EXPECT_EQ(TestEnv::readBytes(mPath), c.after);
    }
}

// The folder exists and only the file is missing, in contrast to the missing folder tested further
// down. The new file starts directly with the section, without a blank line.
TEST_F(AppPropertiesTest, SetValueCreatesAMissingFile)
{
    AppProperties ini;
    ini.Initialize(mDir + QLatin1String("/new.ini"));
    EXPECT_TRUE(ini.SetValue(QStringLiteral("Enterprise"), QStringLiteral("SchemaName"), QStringLiteral("s1")));
    EXPECT_EQ(TestEnv::readBytes(mDir + QLatin1String("/new.ini")), QByteArray("[Enterprise]\r\nSchemaName=s1\r\n"));
}

TEST_F(AppPropertiesTest, ValuesComeBackAsWritten)
{
    // Reading drops blanks and one pair of quotes around a value; the writer protects values
    // that would otherwise change.
    const QString values[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("  leading"),
        QStringLiteral("trailing\t"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\"half"),
        QStringLiteral("a=b"),
        QStringLiteral("; not a comment"),
        QStringLiteral("[not a section]"),
    };
    // The file is not restored between values, so each one also replaces the form the previous one
    // was stored in, quoted or not. What is checked is the round trip, not how the value looks on
    // disk.
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        // ASSERT, because after a failed write the next line would compare against the previous
        // value.
        ASSERT_TRUE(mIni.SetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), v));
        EXPECT_EQ(
            mIni.GetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QStringLiteral("default")), v);
    }
}

TEST_F(AppPropertiesTest, AWriteThatCannotBeDoneSaysSo)
{
    struct Case {
        const char* what;
        QString section;
        QString key;
        QString value;
    };
    // Each entry would change its meaning once stored as a line: "a=b" as a key would read as key
    // "a", and the line break in the first value would start a section named Evil. A key of one
    // blank counts as empty.
    const Case refused[] = {
        { "line break in the value", QStringLiteral("Enterprise"), QStringLiteral("Password"),
            QStringLiteral("a\r\n[Evil]") },
        { "line feed in the key", QStringLiteral("Enterprise"), QStringLiteral("Pass\nword"), QStringLiteral("x") },
        { "\"=\" in the key", QStringLiteral("Enterprise"), QStringLiteral("a=b"), QStringLiteral("x") },
        { "comment as key", QStringLiteral("Enterprise"), QStringLiteral(";x"), QStringLiteral("x") },
        { "\"]\" in the section", QStringLiteral("Enter]prise"), QStringLiteral("Password"), QStringLiteral("x") },
        { "empty section", QString(), QStringLiteral("Password"), QStringLiteral("x") },
        { "empty key", QStringLiteral("Enterprise"), QStringLiteral(" "), QStringLiteral("x") },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(mIni.SetValue(c.section, c.key, c.value));
        // The file is not rewritten between the cases, so this also shows that no earlier refusal
        // left a trace.
        EXPECT_EQ(TestEnv::readBytes(mPath), mOriginal);
    }

    AppProperties uninitialised;
    EXPECT_FALSE(uninitialised.SetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QStringLiteral("x")));

    // The writer creates a missing file but not a missing folder; it returns false and leaves
    // nothing behind.
    AppProperties noFolder;
    noFolder.Initialize(mDir + QLatin1String("/missing/enterprise.ini"));
    EXPECT_FALSE(noFolder.SetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(mDir + QLatin1String("/missing/enterprise.ini")));

    // A folder occupies the path itself, so no file can be put there and the write must report
    // false.
    AppProperties folder;
    QDir().mkpath(mDir + QLatin1String("/folder.ini"));
    folder.Initialize(mDir + QLatin1String("/folder.ini"));
    EXPECT_FALSE(folder.SetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QStringLiteral("x")));
}

} // namespace
