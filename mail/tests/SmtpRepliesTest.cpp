// Server replies as the sender reads them: whole once a line that is no continuation line has
// ended, however the data was split; the code is the last line's.
#include "mail/core/SmtpReplies.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(SmtpRepliesTest, AReplyIsWholeAtItsLastLine)
{
    struct Case {
        const char* what;
        QList<QByteArray> arrivals;
        QList<QByteArray> replies; // taken after all arrivals
        QByteArray left; // what a further reply would start with
    };
    const Case cases[] = {
        { "one line", { "220 ready\r\n" }, { "220 ready\r\n" }, {} },
        { "a line in pieces", { "22", "0 rea", "dy\r", "\n" }, { "220 ready\r\n" }, {} },
        { "continuation lines apart", { "250-host\r\n", "250-AUTH LOGIN\r\n", "250 HELP\r\n" },
            { "250-host\r\n250-AUTH LOGIN\r\n250 HELP\r\n" }, {} },
        { "not yet whole", { "250-host\r\n250-AUTH" }, {}, {} },
        { "two replies at once", { "250 ok\r\n354 go on\r\n" }, { "250 ok\r\n", "354 go on\r\n" }, {} },
        { "a bare code", { "250\r\n" }, { "250\r\n" }, {} },
        { "line feed only", { "221 bye\n" }, { "221 bye\n" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpReplies replies;
        for (const QByteArray& a : c.arrivals)
            replies.append(a);
        QList<QByteArray> taken;
        while (const std::optional<QByteArray> r = replies.takeReply())
            taken << *r;
        EXPECT_EQ(taken, c.replies);
    }
    // Forgotten data does not reach the next reply.
    SmtpReplies replies;
    replies.append("250-stale\r\n");
    replies.clear();
    replies.append("250 fresh\r\n");
    EXPECT_EQ(replies.takeReply(), QByteArray("250 fresh\r\n"));
}

TEST(SmtpRepliesTest, TheCodeIsTheLastLines)
{
    EXPECT_EQ(SmtpReplies::codeOf(QStringLiteral("250-host\r\n250-AUTH\r\n235 ok\r\n")), QStringLiteral("235"));
    EXPECT_EQ(SmtpReplies::lastLine(QStringLiteral("334 VXNlcm5hbWU6\r\n")), QStringLiteral("334 VXNlcm5hbWU6"));
    EXPECT_EQ(SmtpReplies::codeOf(QStringLiteral("Server Timed Out")), QStringLiteral("Ser"));
    EXPECT_EQ(SmtpReplies::codeOf(QString()), QString());
}

} // namespace
