// The FTP client's rules that need no connection: reading reply codes and continuation texts, the
// active-mode ports and the PORT argument, the mapping tables, and the time-out watch.
#include "FtpTestSupport.h"

#include "publishwizard/ftp/CTimeout.h"
#include "publishwizard/ftp/FtpErrorTables.h"
#include "publishwizard/ftp/FtpReply.h"
#include "publishwizard/ftp/MFtpSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FtpReplyTest, CodesAndContinuationTexts)
{
    struct Case {
        const char* text;
        int16_t code;
        const char* continuation;
    };
    // clang-format off
    const Case cases[] = {
        { "",                                   0,   "" },
        { "22",                                 0,   "" },
        { "220",                                0,   "" },   // the code alone is no final line
        { "220\r\n",                            0,   "" },
        { "220 Ready\r\n",                      220, "" },
        { "220 Ready",                          220, "" },   // the line end has not come yet
        { "220-Hello\r\n",                      0,   "Hello\r\n" },
        { "220-Hello\r\n220-again\r\n220 Go\r\n", 220, "Hello\r\nagain\r\n" },
        { "150 Opening\r\n226 Done\r\n",        226, "" },   // the last final line counts
        { "250-\r\n250 ok\r\n",                 250, "\r\n" },
        { "abc Text\r\n",                       0,   "" },
        { "2x0 Text\r\n",                       0,   "" },
        { "Banner\r\n220 Ready\r\n",            220, "" },
        { "220 Ready\n",                        220, "" },   // one piece up to the end: "220 Ready\n"
        { "550 No\r\n\r\n",                     550, "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FtpReply reply = FtpReply::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.continuation, QLatin1String(c.continuation));
    }
}

TEST(FtpReplyTest, TheWelcomeMessageIsTheLastMultiLineReplysTextUntilRead)
{
    CFtpConnection connection;
    FtpConnectionTestAccess access(connection);
    EXPECT_EQ(access.readReplyCode(QStringLiteral("220-First\r\n220-Second\r\n220 Ready\r\n")), 220);
    // A single-line reply leaves it; a reply of "2 characters" of continuation text does not count.
    EXPECT_EQ(access.readReplyCode(QStringLiteral("230 In\r\n")), 230);
    EXPECT_EQ(access.readReplyCode(QStringLiteral("250-\r\n250 ok\r\n")), 250);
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
    CTimeout watch;
    MFtpSupport::TimeoutTimerProc(15);
    EXPECT_FALSE(watch.Timeout(5));
    EXPECT_TRUE(watch.Timeout(15));
    watch.StopTimer(5);
    EXPECT_EQ(MFtpSupport::TimedOutTimersText(), QStringLiteral("15;"));
    watch.StopTimer(15);
    EXPECT_EQ(MFtpSupport::TimedOutTimersText(), QString());
    // Never armed, or stopped: false.
    EXPECT_FALSE(watch.Timeout(15));
}

TEST(FtpTimeoutTest, ATimerThatFiredTwiceIsMarkedTwiceAndStoppedWhole)
{
    CTimeout watch;
    watch.setTimeoutValue(0); // fires on every pass of the event loop
    int32_t id = 12345;
    watch.StartTimer(id);
    EXPECT_NE(id, 12345); // the proposed id plays no part
    ASSERT_TRUE(QTest::qWaitFor([] { return MFtpSupport::TimedOutTimers().size() >= 2; }));
    EXPECT_TRUE(watch.Timeout(id));
    EXPECT_GE(MFtpSupport::TimedOutTimers().count(id), 2);
    watch.StopTimer(id);
    EXPECT_FALSE(MFtpSupport::TimedOutTimers().contains(id));
    EXPECT_TRUE(watch.RunningTimers().empty());
}

TEST(FtpTimeoutTest, AResetOfOneWatchForgetsTheMarksOfEveryWatchAndRestartsItsTimers)
{
    CTimeout first;
    CTimeout second;
    first.setTimeoutValue(1);
    second.setTimeoutValue(1);
    int32_t a = 0;
    int32_t b = 0;
    first.StartTimer(a);
    second.StartTimer(b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.Timeout(a) && second.Timeout(b); }, 3000));
    first.Reset();
    EXPECT_FALSE(first.Timeout(a));
    EXPECT_FALSE(second.Timeout(b));
    // The reset timer has a full second again; the other one fires on its own period.
    QTest::qWait(600);
    EXPECT_FALSE(first.Timeout(a));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.Timeout(a); }, 2000));
    // A reset of a watch that runs nothing still forgets the marks.
    CTimeout idle;
    idle.Reset();
    EXPECT_TRUE(MFtpSupport::TimedOutTimers().isEmpty());
}

TEST(FtpTimeoutTest, DestroyingAWatchStopsItsTimers)
{
    int32_t id = 0;
    {
        CTimeout watch;
        watch.setTimeoutValue(0);
        watch.StartTimer(id);
    }
    MFtpSupport::TimedOutTimers().clear();
    QTest::qWait(50);
    EXPECT_FALSE(MFtpSupport::TimedOutTimers().contains(id));
}

} // namespace
