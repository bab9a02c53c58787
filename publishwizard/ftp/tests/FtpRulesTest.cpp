// The FTP client's rules that need no connection: reading replies whole however they are cut,
// refusing a server that never ends its line, the active-mode ports and the PORT argument, the
// mapping tables, and the time-out watch on a clock the tests move.
#include "FtpTestSupport.h"

#include "publishwizard/ftp/CTimeout.h"
#include "publishwizard/ftp/FtpErrorTables.h"
#include "publishwizard/ftp/FtpReply.h"
#include "publishwizard/ftp/TimeoutMarks.h"

#include "testsupport/ManualWaitClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The replies of a text fed to the reader, however it is cut into pieces: the same.
struct ReadBack {
    QList<int16_t> codes;
    QStringList continuations;
    QStringList stray;
    bool overflowed = false;
};

ReadBack readInPieces(const QByteArray& text, qsizetype piece)
{
    FtpReplyReader reader;
    ReadBack back;
    for (qsizetype at = 0; at < text.size(); at += piece) {
        if (!reader.append(text.mid(at, piece)))
            back.overflowed = true;
        back.stray << reader.takeStrayLines();
    }
    while (reader.hasReply()) {
        const FtpReply reply = reader.take();
        back.codes << reply.code;
        back.continuations << reply.continuation;
    }
    return back;
}

TEST(FtpReplyTest, ARepliesCountsOnlyOnceItsLineHasEnded)
{
    struct Case {
        const char* text;
        QList<int16_t> codes;
        const char* firstContinuation;
        int stray;
    };
    // clang-format off
    const Case cases[] = {
        { "",                                          {},         "",                 0 },
        { "220",                                       {},         "",                 0 },
        { "220 Ready",                                 {},         "",                 0 }, // no line end yet
        { "220 ",                                      {},         "",                 0 },
        { "220\r\n",                                   {},         "",                 1 }, // the code alone is no reply
        { "220 Ready\r\n",                             { 220 },    "",                 0 },
        { "220 Ready\n",                               { 220 },    "",                 0 }, // a bare LF ends it too
        { "220 Ready\r",                               {},         "",                 0 }, // a lone CR does not
        { "220-Hello\r\n",                             {},         "",                 0 },
        { "220-Hello\r\n220-again\r\n220 Go\r\n",      { 220 },    "Hello\r\nagain\r\n", 0 },
        // Inside a multi-line reply only the line that repeats its code with a blank ends it.
        { "211-Features:\r\n AUTH TLS\r\n226 not the end\r\n211 End\r\n", { 211 }, "Features:\r\n", 0 },
        { "150 Opening\r\n226 Done\r\n",               { 150, 226 }, "",               0 },
        { "250-\r\n250 ok\r\n",                        { 250 },    "\r\n",             0 },
        { "Banner\r\n220 Ready\r\n",                   { 220 },    "",                 1 },
        { "2x0 Text\r\n550 No\r\n\r\n",                { 550 },    "",                 2 },
    };
    // clang-format on
    for (const Case& c : cases) {
        for (qsizetype piece : { qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(4096) }) {
            SCOPED_TRACE(std::string(c.text) + " in pieces of " + std::to_string(piece));
            const ReadBack back = readInPieces(QByteArray(c.text), piece);
            EXPECT_EQ(back.codes, c.codes);
            EXPECT_EQ(back.continuations.value(0), QLatin1String(c.firstContinuation));
            EXPECT_EQ(back.stray.size(), c.stray);
            EXPECT_FALSE(back.overflowed);
        }
    }
}

TEST(FtpReplyTest, AServerThatNeverEndsItsLineIsRefused)
{
    // A megabyte without a line end, and a flood of complete lines: both past what a reply holds.
    const QByteArray endless(1024 * 1024, 'x');
    EXPECT_TRUE(readInPieces(endless, 65536).overflowed);
    QByteArray flood;
    while (flood.size() <= FtpReplyReader::kMaxReply)
        flood += "200 More of the same.\r\n";
    EXPECT_TRUE(readInPieces(flood, 1460).overflowed);
    // Up to the limits it reads.
    EXPECT_FALSE(readInPieces(QByteArray(FtpReplyReader::kMaxLine - 10, 'x') + "\r\n", 1460).overflowed);
    FtpReplyReader reader;
    EXPECT_FALSE(reader.append(endless));
    EXPECT_FALSE(reader.append("220 Ready\r\n")); // nothing more is read
    reader.clear();
    EXPECT_TRUE(reader.append("220 Ready\r\n"));
    EXPECT_TRUE(reader.hasReply());
}

TEST(FtpReplyTest, TheWelcomeMessageIsTheLastMultiLineReplysTextUntilRead)
{
    CFtpConnection connection;
    FtpConnectionTestAccess access(connection);
    EXPECT_EQ(access.readReplyCode("220-First\r\n220-Second\r\n220 Ready\r\n"), 220);
    // A single-line reply leaves it; a reply of "2 characters" of continuation text does not count.
    EXPECT_EQ(access.readReplyCode("230 In\r\n"), 230);
    EXPECT_EQ(access.readReplyCode("250-\r\n250 ok\r\n"), 250);
    EXPECT_EQ(connection.WelcomeMessage(), QStringLiteral("First\r\nSecond"));
    EXPECT_EQ(connection.WelcomeMessage(), QString());
}

TEST(FtpPortTest, ActivePortsCountUpFrom11000AndEndAfterOneWrap)
{
    CFtpConnection connection;
    FtpConnectionTestAccess access(connection);
    EXPECT_EQ(access.nextDataPort(), 11000);
    EXPECT_EQ(access.nextDataPort(), 11001);
    access.setLastDataPort(32766);
    EXPECT_EQ(access.nextDataPort(), 32767);
    EXPECT_EQ(access.nextDataPort(), 11000); // once round again
    access.setLastDataPort(32767);
    EXPECT_EQ(access.nextDataPort(), 0); // no port left: the listening attempts end
    EXPECT_EQ(access.nextDataPort(), 0);
}

TEST(FtpPortTest, PortArgumentNamesAddressAndPortBytes)
{
    EXPECT_EQ(
        FtpConnectionTestAccess::portArgument(QStringLiteral("10.1.2.3"), 11000), QStringLiteral("10,1,2,3,42,248"));
    EXPECT_EQ(FtpConnectionTestAccess::portArgument(QStringLiteral("192.168.0.5"), 32767),
        QStringLiteral("192,168,0,5,127,255"));
}

TEST(FtpErrorTablesTest, RepliesSocketErrorsAndOwnConditions)
{
    // clang-format off
    const struct { int32_t code; int32_t own; bool text; } replies[] = {
        { 120, 37, false }, { 331, 38, false }, { 332, 39, false }, { 350, 40, false },
        { 421, 41, true },  { 426, 43, true },  { 530, 52, true },  { 550, 54, true },  { 553, 57, true },
    };
    // clang-format on
    for (const auto& r : replies) {
        SCOPED_TRACE(r.code);
        const auto mapped = FtpErrors::ownNumberOfReply(r.code);
        ASSERT_TRUE(mapped);
        EXPECT_EQ(mapped->number, r.own);
        EXPECT_EQ(!mapped->message.isEmpty(), r.text);
    }
    EXPECT_FALSE(FtpErrors::ownNumberOfReply(434));
    EXPECT_FALSE(FtpErrors::ownNumberOfReply(226));
    EXPECT_TRUE(FtpErrors::isPositiveReply(226));
    EXPECT_FALSE(FtpErrors::isPositiveReply(434));
    EXPECT_EQ(FtpErrors::ownNumberOfSocketError(10061), 6);
    EXPECT_EQ(FtpErrors::ownNumberOfSocketError(10048), 0);
    EXPECT_EQ(FtpErrors::ownNumberOfSocketError(40026), 36);
    EXPECT_FALSE(FtpErrors::ownNumberOfSocketError(53));
    EXPECT_EQ(FtpErrors::conditionMessage(60),
        QStringLiteral("Application is busy. Wait until the current operation will be completed."));
}

// ---- The time-out watch -------------------------------------------------------------------------

TEST(FtpTimeoutTest, MarksAreWholeEntries)
{
    ManualWaitClock clock;
    TimeoutMarks marks;
    CTimeout watch(clock, marks);
    marks.mark(15);
    EXPECT_FALSE(watch.Timeout(5));
    EXPECT_TRUE(watch.Timeout(15));
    watch.StopTimer(5);
    EXPECT_EQ(marks.text(), QStringLiteral("15;"));
    watch.StopTimer(15);
    EXPECT_EQ(marks.text(), QString());
    // Never armed, or stopped: false.
    EXPECT_FALSE(watch.Timeout(15));
}

TEST(FtpTimeoutTest, ATimerThatFiredTwiceIsMarkedTwiceAndStoppedWhole)
{
    ManualWaitClock clock;
    TimeoutMarks marks;
    CTimeout watch(clock, marks);
    watch.setTimeoutValue(1);
    int32_t id = 12345;
    watch.StartTimer(id);
    EXPECT_NE(id, 12345); // the proposed id plays no part
    clock.advanceSeconds(1);
    QCoreApplication::processEvents();
    clock.advanceSeconds(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.Timeout(id));
    EXPECT_EQ(marks.count(id), 2);
    watch.StopTimer(id);
    EXPECT_FALSE(marks.contains(id));
    EXPECT_TRUE(watch.RunningTimers().empty());
}

// The watches of one connection share its marks.
TEST(FtpTimeoutTest, AResetOfOneWatchForgetsTheMarksOfEveryWatchOfItsConnectionAndRestartsItsTimers)
{
    ManualWaitClock clock;
    TimeoutMarks marks;
    CTimeout first(clock, marks);
    CTimeout second(clock, marks);
    first.setTimeoutValue(1);
    second.setTimeoutValue(1);
    int32_t a = 0;
    int32_t b = 0;
    first.StartTimer(a);
    second.StartTimer(b);
    EXPECT_NE(a, b);
    clock.advanceSeconds(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(first.Timeout(a) && second.Timeout(b));
    clock.advance(500);
    first.Reset();
    EXPECT_FALSE(first.Timeout(a));
    EXPECT_FALSE(second.Timeout(b));
    // The reset timer has a full second again; the other one fires on its own period.
    clock.advance(600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.Timeout(a));
    EXPECT_TRUE(second.Timeout(b));
    clock.advance(400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.Timeout(a));
    // A reset of a watch that runs nothing still forgets the marks.
    CTimeout idle(clock, marks);
    idle.Reset();
    EXPECT_TRUE(marks.isEmpty());
}

// Two connections on one clock: each one's marks are its own. A reset of one (data arrived on it)
// keeps the other's, and an id that fired on one is not seen as fired on the other.
TEST(FtpTimeoutTest, EachConnectionKeepsTheMarksOfItsOwnWatch)
{
    ManualWaitClock clock;
    CFtpConnection firstConnection(&clock);
    CFtpConnection secondConnection(&clock);
    FtpConnectionTestAccess first(firstConnection);
    FtpConnectionTestAccess second(secondConnection);
    firstConnection.setTimeout(1);
    secondConnection.setTimeout(2);
    int32_t a = 0;
    int32_t b = 0;
    first.watch().StartTimer(a);
    second.watch().StartTimer(b);
    clock.advanceSeconds(1);
    QCoreApplication::processEvents();
    // Only the first connection's timer has fired.
    EXPECT_TRUE(first.watch().Timeout(a));
    EXPECT_FALSE(second.watch().Timeout(a));
    EXPECT_FALSE(second.watch().Timeout(b));
    clock.advanceSeconds(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(first.watch().Timeout(a));
    ASSERT_TRUE(second.watch().Timeout(b));
    second.watch().Reset();
    EXPECT_FALSE(second.watch().Timeout(b));
    EXPECT_TRUE(first.watch().Timeout(a));
    first.watch().Reset();
    EXPECT_FALSE(first.watch().Timeout(a));
    // The second connection's timer, restarted by its reset, fires on its own period.
    clock.advanceSeconds(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.watch().Timeout(b));
    // Stopping a timer of one connection forgets no mark of the other.
    first.watch().StopTimer(b);
    EXPECT_TRUE(second.watch().Timeout(b));
}

TEST(FtpTimeoutTest, DestroyingAWatchStopsItsTimers)
{
    ManualWaitClock clock;
    int32_t id = 0;
    TimeoutMarks marks;
    {
        CTimeout watch(clock, marks);
        watch.setTimeoutValue(1);
        watch.StartTimer(id);
    }
    clock.advanceSeconds(5);
    QCoreApplication::processEvents();
    EXPECT_FALSE(marks.contains(id));
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

} // namespace
