// The shared procedures of the mail library: the Base64 coder in its line layout and its
// decoder's rules, the uuencoder, whole-file reading, file names from Linux and Windows paths, the
// event-log entry, the profile list and the waits on a monotonic clock.
#include "mail/core/Helpers.h"
#include "MailTestSupport.h"
#include "host/Win1252.h"
#include "mail/core/EventLog.h"
#include "mail/core/MailWait.h"
#include "testsupport/ManualWaitClock.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QTimer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The bytes of uuencoded data lines, read back by the format's rules.
QByteArray uuDecode(const QString& text)
{
    QByteArray out;
    const QStringList lines = text.split(kCrLf);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).toLatin1();
        if (line.isEmpty() || line == "`" || line == "end")
            continue;
        const int length = (line.at(0) - 32) & 63;
        QByteArray block;
        for (int g = 1; g + 3 < line.size() + 1 && g + 3 <= line.size(); g += 4) {
            int v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = (line.at(g + k) - 32) & 63;
            block.append(char((v[0] << 2) | (v[1] >> 4)));
            block.append(char(((v[1] & 15) << 4) | (v[2] >> 2)));
            block.append(char(((v[2] & 3) << 6) | v[3]));
        }
        out.append(block.left(length));
    }
    return out;
}

TEST(MailHelpersTest, Base64EncodingWritesLinesOf76Characters)
{
    const QByteArray fiftySeven(57, 'x');
    const QByteArray fiftyEight(58, 'x');
    struct Case {
        const char* what;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        { "abc", QStringLiteral("abc"), QStringLiteral("YWJj\r\n") },
        { "empty", QString(), QString() },
        { "one byte pads twice", QStringLiteral("a"), QStringLiteral("YQ==\r\n") },
        { "two bytes pad once", QStringLiteral("ab"), QStringLiteral("YWI=\r\n") },
        { "57 bytes: one full line", QString::fromLatin1(fiftySeven), QString() },
        { "58 bytes: a second line", QString::fromLatin1(fiftyEight), QString() },
        { "Windows-1252 bytes", QStringLiteral("\u00e9\u20ac"), QStringLiteral("6YA=\r\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString encoded = Base64EncodeString(c.text);
        if (c.text.size() == 57) {
            EXPECT_EQ(encoded.size(), 78);
            EXPECT_TRUE(encoded.endsWith(kCrLf));
            EXPECT_FALSE(encoded.left(76).contains(u'\r'));
        } else if (c.text.size() == 58) {
            const QStringList lines = encoded.split(kCrLf);
            ASSERT_EQ(lines.size(), 3); // two lines and what follows the last CR LF
            EXPECT_EQ(lines.at(0).size(), 76);
            EXPECT_EQ(lines.at(1).size(), 4);
            EXPECT_TRUE(lines.at(1).endsWith(QLatin1String("==")));
            EXPECT_EQ(lines.at(2), QString());
        } else {
            EXPECT_EQ(encoded, c.expected);
        }
        if (!c.text.isEmpty()) {
            EXPECT_EQ(Base64DecodeString(QString(encoded).remove(kCrLf)), c.text);
        }
    }

    // The caller's bytes are padded to a multiple of 3 on the way.
    QByteArray bytes("ab");
    EXPECT_EQ(Base64EncodeBytes(bytes), QByteArray("YWI=\r\n"));
    EXPECT_EQ(bytes, QByteArray("ab\0", 3));
}

TEST(MailHelpersTest, Base64DecodingFollowsItsGroupRules)
{
    struct Case {
        const char* what;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        { "without the line break", QStringLiteral("YWJj"), QStringLiteral("abc") },
        { "with the line break", QStringLiteral("YWJj\r\n"), QString() },
        { "= in third place", QStringLiteral("YQ=="), QStringLiteral("a") },
        { "= in fourth place", QStringLiteral("YWI="), QStringLiteral("ab") },
        // The missing fourth place reads as "A": the third byte is the low two bits of "J" (9)
        // followed by zero bits.
        { "a three-character last group", QStringLiteral("YWJ"), QStringLiteral("ab@") },
        { "a group starting with =", QStringLiteral("YWJj===="), QStringLiteral("abc") },
        { "outside the alphabet, after good groups", QStringLiteral("YWJjYW!j"), QString() },
        { "empty", QString(), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64DecodeString(c.text), c.expected) << c.what;
}

TEST(MailHelpersTest, UuencodingWritesBlocksOf45Bytes)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("uu"));
    struct Case {
        int size;
        int dataLines;
        char firstCharacter; // of the last data line
    };
    const Case cases[] = { { 3, 1, '#' }, { 45, 1, 'M' }, { 59, 2, '.' }, { 0, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray bytes;
        for (int i = 0; i < c.size; ++i)
            bytes.append(char((i * 37 + 11) & 0xFF));
        const QString path = dir + QStringLiteral("/file%1.bin").arg(c.size);
        TestEnv::writeBytes(path, bytes);
        const QString text = UuEncodeFile(path);
        const QStringList lines = text.split(kCrLf);
        ASSERT_EQ(lines.size(), c.dataLines + 4); // begin, data, grave accent, end, and after it
        EXPECT_EQ(lines.first(), QStringLiteral("begin 664 file%1.bin").arg(c.size));
        EXPECT_EQ(lines.at(lines.size() - 3), QStringLiteral("`"));
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("end"));
        EXPECT_EQ(lines.last(), QString());
        if (c.dataLines > 0) {
            EXPECT_EQ(lines.at(c.dataLines).at(0), QLatin1Char(c.firstCharacter));
        }
        for (const QString& line : lines.mid(1))
            EXPECT_FALSE(line.contains(u' ')) << "blanks are written as grave accents";
        EXPECT_EQ(uuDecode(text), bytes);
    }
    // The 3-byte file "abc" in full.
    TestEnv::writeBytes(dir + QLatin1String("/abc.txt"), "abc");
    EXPECT_EQ(
        UuEncodeFile(dir + QLatin1String("/abc.txt")), QStringLiteral("begin 664 abc.txt\r\n#86)C\r\n`\r\nend\r\n"));
    // A missing file is the caller's failure to report.
    EXPECT_EQ(TestEnv::errorOf([&] { UuEncodeFile(dir + QLatin1String("/missing")); }), 53);
}

TEST(MailHelpersTest, FileNamesComeAfterTheLastSlashOfEitherKind)
{
    struct Case {
        QString path;
        QString name;
    };
    const Case cases[] = {
        { QStringLiteral("/home/ann/surveys/report.txt"), QStringLiteral("report.txt") },
        { QStringLiteral("C:\\Surveys\\report.txt"), QStringLiteral("report.txt") },
        { QStringLiteral("mixed/dir\\name.doc"), QStringLiteral("name.doc") },
        { QStringLiteral("back\\slash/after"), QStringLiteral("after") },
        { QStringLiteral("plain.txt"), QStringLiteral("plain.txt") },
        { QStringLiteral("folder/"), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(File_NameFromPath(c.path), c.name) << c.path.toStdString();

    // The uuencoded block names the file, never the folders of a local path.
    const QString dir = TestEnv::freshDir(QStringLiteral("names"));
    TestEnv::writeBytes(dir + QLatin1String("/Results 2024.csv"), "x");
    EXPECT_TRUE(UuEncodeFile(dir + QLatin1String("/Results 2024.csv"))
                    .startsWith(QLatin1String("begin 664 Results 2024.csv\r\n")));
}

TEST(MailHelpersTest, FileReadGivesTheTextOrEmptyAfterAnEntry)
{
    CapturedEventLog log;
    const QString dir = TestEnv::freshDir(QStringLiteral("read"));
    TestEnv::writeBytes(dir + QLatin1String("/empty.txt"), QByteArray());
    TestEnv::writeBytes(dir + QLatin1String("/text.txt"), "caf\xe9\r\n\x80");
    EXPECT_EQ(File_Read(dir + QLatin1String("/empty.txt")), QString());
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(File_Read(dir + QLatin1String("/text.txt")), QStringLiteral("caf\u00e9\r\n\u20ac"));
    EXPECT_EQ(File_Read(dir + QLatin1String("/missing.txt")), QString());
    EXPECT_EQ(log.entries(), QStringList { QStringLiteral("53: File not found File_Read") });
}

TEST(MailHelpersTest, EventLogEntriesNameNumberTextAndProcedure)
{
    CapturedEventLog log;
    WriteEventLog(91, QStringLiteral("Object variable or With block variable not set"),
        QStringLiteral("VlmMailSession.SendMessages"));
    WriteEventLog(48389, QStringLiteral("Mail client error"), QStringLiteral("VlmMAPI.Logon"));
    EXPECT_EQ(log.entries(),
        (QStringList { QStringLiteral("91: Object variable or With block variable not set VlmMailSession.SendMessages"),
            QStringLiteral("48389: Mail client error VlmMAPI.Logon") }));
}

TEST(MailHelpersTest, ProfileNamesAreTheSubKeysOfTheProfilesKey)
{
    EXPECT_EQ(MapiProfileNames()->Count(), 0);
    for (const char* name : { "Work", "Home" }) {
        RegAccess key;
        key.Root(RegAccess::HKEY_CURRENT_USER);
        key.Key(kMapiProfilesKey + QLatin1Char('\\') + QLatin1String(name));
        key.Value(QStringLiteral("Maildir"), QStringLiteral("/tmp/x"));
    }
    EXPECT_EQ(MapiProfileNames()->toStringList(), (QStringList { QStringLiteral("Home"), QStringLiteral("Work") }));
}

TEST(MailHelpersTest, SecondsSince1970CountsLocalDaysAndTime)
{
    const QDateTime before = QDateTime::currentDateTime();
    const int32_t seconds = SecondsSince1970();
    const QDateTime local = QDateTime::currentDateTime();
    const auto wall = [](const QDateTime& t) {
        return QDate(1970, 1, 1).daysTo(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
    };
    EXPECT_GE(seconds, wall(before));
    EXPECT_LE(seconds, wall(local));
}

TEST(MailHelpersTest, WaitsEndOnlyAfterMoreThanTheTimeOutOnTheirClock)
{
    // The wait reads only the clock it is given (a monotonic one in the library): a step of the
    // wall clock is nothing to it. Each step is an event: the clock moves on, then the awaited
    // thing or Stop may happen.
    struct Step {
        qint64 advanceMs;
        bool done;
        bool stop;
    };
    struct Case {
        const char* what;
        QList<Step> steps;
        MailWaitEnd end;
        int stepsTaken; // the steps that had happened when the wait ended
    };
    const Case cases[] = {
        { "reply in time", { { 500, false, false }, { 400, true, false } }, MailWaitEnd::Done, 2 },
        { "exactly the time-out is not over it", { { 1000, false, false }, { 1, false, false } }, MailWaitEnd::TimedOut,
            2 },
        { "stop", { { 10, false, false }, { 10, false, true } }, MailWaitEnd::Cancelled, 2 },
        // The time-out test comes first: a stop found after the time passed counts as time-out.
        { "time-out before stop", { { 1500, false, true } }, MailWaitEnd::TimedOut, 1 },
        { "already there", {}, MailWaitEnd::Done, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualWaitClock clock;
        int taken = 0;
        bool done = c.steps.isEmpty();
        bool stop = false;
        QObject context;
        for (int i = 0; i < c.steps.size(); ++i)
            QTimer::singleShot(i, &context, [&, i] {
                clock.advance(c.steps[i].advanceMs);
                done = done || c.steps[i].done;
                stop = stop || c.steps[i].stop;
                taken = i + 1;
            });
        MailWait wait(clock);
        const MailWaitEnd end = wait.until([&] { return done; }, 1, [&] { return stop; });
        EXPECT_EQ(int(end), int(c.end));
        EXPECT_EQ(taken, c.stepsTaken);
    }
}

} // namespace
