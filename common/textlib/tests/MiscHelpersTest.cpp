// The small shared helpers: double sort, range clamp, local seconds since 1970 from one clock
// reading, and Base64 with its 76-character lines.
#include "textlib/MiscHelpers.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using TestEnv::diagnostics;
using TestEnv::diagnosticsPath;

class MiscHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        setQuoteChar(QStringLiteral("\""));
        QFile::remove(diagnosticsPath());
    }
    void TearDown() override { TimeSinceEpoch_SetClock({}); }
};

TEST_F(MiscHelpers, DblArySortSortsInPlace)
{
    const struct {
        QList<double> in;
        QList<double> out;
    } cases[] = {
        { { 3, 1, 2 }, { 1, 2, 3 } },
        { { 7 }, { 7 } },
        { { 2, 2, 1, 2, 1 }, { 1, 1, 2, 2, 2 } },
        { { -0.5, 10, -3, 4.25, 0, 9, 9, -3 }, { -3, -3, -0.5, 0, 4.25, 9, 9, 10 } },
        { { 5, 4, 3, 2, 1, 0 }, { 0, 1, 2, 3, 4, 5 } },
    };
    for (const auto& c : cases) {
        QList<double> a = c.in;
        DblAry_Sort(a);
        EXPECT_EQ(a, c.out);
    }
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    QList<double> many;
    for (int i = 0; i < 50000; ++i)
        many.append(double((i * 7919) % 1000)); // long runs of equal values
    DblAry_Sort(many);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
}

TEST_F(MiscHelpers, DblArySortReportsAnArrayWithoutElements)
{
    QList<double> none;
    DblAry_Sort(none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'DblAry_Sort', 9,")));

    QList<double> a { 3, 2, 1 };
    DblAry_Sort_Engine(a, 0, 5);
    EXPECT_EQ(a, (QList<double> { 3, 2, 1 }));
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'DblAry_Sort_Engine', 9,")));
    DblAry_Sort_Engine(a, 1, 2); // a part of the array
    EXPECT_EQ(a, (QList<double> { 3, 1, 2 }));
}

TEST_F(MiscHelpers, LongConstrainToRngClampsIntoTheRange)
{
    const struct {
        int32_t value, low, high, expected;
    } cases[] = {
        { 0, 1, 10, 1 },
        { 11, 1, 10, 10 },
        { 5, 1, 10, 5 },
        { 1, 1, 10, 1 },
        { 10, 1, 10, 10 },
        { INT32_MIN, -5, 5, -5 },
        { INT32_MAX, -5, 5, 5 },
    };
    for (const auto& c : cases) {
        int32_t v = c.value;
        Long_ConstrainToRng(v, c.low, c.high);
        EXPECT_EQ(v, c.expected) << c.value;
    }
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    int32_t v = 9;
    Long_ConstrainToRng(v, 4, 4); // equal bounds: reported, and the value becomes that bound
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("Long_ConstrainToRng")));
}

TEST_F(MiscHelpers, TimeSinceEpochCountsLocalSeconds)
{
    const struct {
        QDateTime now;
        int32_t expected;
    } cases[] = {
        { QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0)), 0 },
        { QDateTime(QDate(1970, 1, 2), QTime(0, 0, 10)), 86400 + 10 },
        { QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40, 999)), 1000000000 }, // milliseconds dropped
        { QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7)), INT32_MAX },
        { QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59)), -1 },
    };
    for (const auto& c : cases) {
        TimeSinceEpoch_SetClock([&] { return c.now; });
        EXPECT_EQ(TimeSinceEpoch(), c.expected) << c.now.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    TimeSinceEpoch_SetClock([] { return QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8)); });
    EXPECT_EQ(TimeSinceEpoch(), 0); // beyond the 32-bit count
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'TimeSinceEpoch', 6,")));
}

TEST_F(MiscHelpers, TimeSinceEpochReadsTheClockOnce)
{
    // A call at the last moment of a day: a second reading would see the next day's date.
    int readings = 0;
    TimeSinceEpoch_SetClock([&] {
        return ++readings == 1 ? QDateTime(QDate(1970, 1, 1), QTime(23, 59, 59, 999))
                               : QDateTime(QDate(1970, 1, 2), QTime(0, 0, 0));
    });
    EXPECT_EQ(TimeSinceEpoch(), 86399);
    EXPECT_EQ(readings, 1);

    // Without a clock of its own: the system clock in local time, read between two readings of
    // the test's own (in a time zone far from UTC, so that local time shows).
    TestEnv::ScopedEnv zone("TZ", "QVX-05:45");
    TimeSinceEpoch_SetClock({});
    const auto localSeconds = [] {
        const QDateTime now = QDateTime::currentDateTime();
        return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime(now.date(), now.time(), Qt::UTC));
    };
    const qint64 before = localSeconds();
    const qint64 read = TimeSinceEpoch();
    const qint64 after = localSeconds();
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
}

TEST_F(MiscHelpers, Base64EncodesWithSeventySixCharacterLines)
{
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
        { QByteArray("\x00\xff\xfe", 3), "AP/+" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64EncodeBytes(c.in), c.out) << c.in.toStdString();

    const QByteArray b57(57, 'a');
    const QByteArray b58(58, 'a');
    const QByteArray e57 = Base64EncodeBytes(b57);
    const QByteArray e58 = Base64EncodeBytes(b58);
    EXPECT_EQ(e57.size(), 76);
    EXPECT_FALSE(e57.contains('\n')); // 57 bytes: one full line, no line end
    EXPECT_EQ(e58, e57 + "\r\n" + "YQ=="); // 58 bytes: a second line
    EXPECT_EQ(b58.size(), 58); // the input is not padded

    const QByteArray e114 = Base64EncodeBytes(QByteArray(114, 'a'));
    EXPECT_EQ(e114, e57 + "\r\n" + e57); // no line end after the last line
    EXPECT_EQ(QByteArray::fromBase64(Base64EncodeBytes(QByteArray(1000, '\x9c')).replace("\r\n", "")),
        QByteArray(1000, '\x9c'));
}

TEST_F(MiscHelpers, Base64EncodeStringUsesWindows1252Bytes)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        { "", "" }, { "a", "YQ==" }, { "ab", "YWI=" }, { "abc", "YWJj" },
        { QStringLiteral("caf\u00e9 \u20ac"), "Y2Fm6SCA" }, // é and the euro sign as single bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64EncodeString(c.in), c.out) << c.in.toStdString();
}

} // namespace
