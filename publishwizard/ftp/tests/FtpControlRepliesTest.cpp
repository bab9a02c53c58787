// What the control connection brought, kept apart from the connection: each reply told to the
// log once, whatever was taken meanwhile, the welcome message of a multi-line reply, and a flood
// refused with everything that came dropped.
#include "publishwizard/ftp/FtpControlReplies.h"

#include <gtest/gtest.h>

namespace {

QString announced(FtpControlReplies& replies)
{
    const FtpReply* reply = replies.announceNext();
    return reply ? reply->text : QStringLiteral("(none)");
}

} // namespace

TEST(FtpControlReplies, EachReplyIsToldOnceAndOnlyWhenItsLastLineCame)
{
    FtpControlReplies replies;
    ASSERT_TRUE(replies.append("220-Welcome\r\n220-to the server\r\n220 ready\r\n331 Pass"));
    EXPECT_EQ(announced(replies), QStringLiteral("220-Welcome\r\n220-to the server\r\n220 ready"));
    EXPECT_EQ(announced(replies), QStringLiteral("(none)")) << "331 has not ended its line";
    EXPECT_EQ(replies.lastServerResponse(), QStringLiteral("220-Welcome\r\n220-to the server\r\n220 ready"));

    ASSERT_TRUE(replies.append("word needed\r\n"));
    EXPECT_EQ(announced(replies), QStringLiteral("331 Password needed"));
    // A wait takes the first reply: the second stays told, and the next to come is told next.
    EXPECT_EQ(replies.readCode(replies.take()), 220);
    ASSERT_TRUE(replies.append("230 Logged in\r\n"));
    EXPECT_EQ(announced(replies), QStringLiteral("230 Logged in"));
    EXPECT_EQ(announced(replies), QStringLiteral("(none)"));
    EXPECT_EQ(replies.readCode(replies.take()), 331);
    EXPECT_EQ(replies.readCode(replies.take()), 230);
    EXPECT_FALSE(replies.hasReply());
}

TEST(FtpControlReplies, TheWelcomeIsTheLastMultiLineReplysTextAndReadingEmptiesIt)
{
    FtpControlReplies replies;
    ASSERT_TRUE(replies.append("220-Welcome\r\n220-to the server\r\n220 ready\r\n200 OK\r\n"));
    EXPECT_EQ(replies.readCode(replies.take()), 220);
    EXPECT_EQ(replies.readCode(replies.take()), 200) << "a one-line reply leaves the welcome alone";
    EXPECT_EQ(replies.takeWelcomeMessage(), QStringLiteral("Welcome\r\nto the server"));
    EXPECT_EQ(replies.takeWelcomeMessage(), QString());
}

TEST(FtpControlReplies, AFloodIsRefusedAndWhatCameIsDropped)
{
    FtpControlReplies replies;
    ASSERT_TRUE(replies.append("200 OK\r\n"));
    EXPECT_FALSE(replies.append(QByteArray(FtpReplyReader::kMaxLine + 1, 'x')));
    EXPECT_FALSE(replies.hasReply());
    EXPECT_EQ(replies.announceNext(), nullptr);
    // After the refusal the next session's replies read afresh.
    ASSERT_TRUE(replies.append("220 again\r\n"));
    EXPECT_EQ(announced(replies), QStringLiteral("220 again"));
}
