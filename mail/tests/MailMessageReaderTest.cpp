// Stored messages as the inbox reads them: the sender's forms, encoded words in their charsets,
// the date, bodies in the transfer encodings, which part gives the text, attachments with their
// names in each form, and nesting beyond the limit.
#include "mail/MailMessageReader.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using MailMessageReader::decodeHeader;
using MailMessageReader::read;

// Each raw value goes to decodeHeader on its own, with no message around it, so a mismatch here
// points at the decoder and not at header parsing.
TEST(MailMessageReaderTest, HeadersDecode)
{
    struct Case {
        QByteArray raw;
        QString text;
    };
    const Case cases[] = {
        { "Plain subject", "Plain subject" },
        { "=?UTF-8?B?UsOpc3Vtw6k=?=", QStringLiteral("R\u00e9sum\u00e9") },
        { "=?utf-8?q?caf=C3=A9_au_lait?=", QStringLiteral("caf\u00e9 au lait") },
        // Blanks between two encoded words go; around plain text they stay.
        { "=?UTF-8?B?w6k=?= =?UTF-8?B?w6k=?= and more", QStringLiteral("\u00e9\u00e9 and more") },
        { "=?ISO-8859-2?Q?=B3=F3d=BC?=", QStringLiteral("\u0142\u00f3d\u017a") },
        { "=?windows-1252?Q?=80?=", QStringLiteral("\u20ac") },
        { "=?unknown-charset?Q?abc?=", QStringLiteral("abc") },
        { "not =?a word", QStringLiteral("not =?a word") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeHeader(c.raw), c.text) << c.raw.constData();
}

TEST(MailMessageReaderTest, SenderSubjectAndDate)
{
    struct Case {
        QByteArray from;
        QString name;
        QString address;
    };
    // The quoted name holds a comma, which must not split the sender in two. An address followed
    // by a parenthesized comment takes its name from the comment, and a bare address leaves the
    // name empty instead of repeating the address.
    const Case cases[] = {
        { "\"Lee, Ann\" <ann@example.com>", QStringLiteral("Lee, Ann"), QStringLiteral("ann@example.com") },
        { "=?UTF-8?B?Wm/Dqw==?= <zoe@example.com>", QStringLiteral("Zo\u00eb"), QStringLiteral("zoe@example.com") },
        { "bo@example.com (Bo Sun)", QStringLiteral("Bo Sun"), QStringLiteral("bo@example.com") },
        { "cy@example.com", QString(), QStringLiteral("cy@example.com") },
    };
    for (const Case& c : cases) {
        const ReadMessage m = read("From: " + c.from + "\r\nSubject: Hi\r\n\r\nbody\r\n");
        EXPECT_EQ(m.fromName, c.name) << c.from.constData();
        EXPECT_EQ(m.fromAddress, c.address) << c.from.constData();
    }
    // The folded subject loses its line break but keeps the blank that starts the second line, so
    // "a long" and " subject folded" join with one space.
    const ReadMessage m
        = read("Subject: a long\r\n subject folded\r\nDate: Tue, 05 Mar 2024 14:07:09 +0100 (CET)\r\n\r\nx");
    EXPECT_EQ(m.subject, QStringLiteral("a long subject folded"));
    // 14:07:09 at +0100 is 13:07:09 in UTC. Comparing in UTC makes the check independent of how
    // the date keeps its offset, and the trailing "(CET)" must not spoil the parse.
    EXPECT_EQ(m.date.toUTC(), QDateTime(QDate(2024, 3, 5), QTime(13, 7, 9), Qt::UTC));
    // A date that cannot be read gives an invalid QDateTime, and the message is still returned.
    EXPECT_FALSE(read("Date: yesterday\r\n\r\nx").date.isValid());
}

TEST(MailMessageReaderTest, BodiesAndAttachments)
{
    // The two attachment lists run in parallel: entry i of the names belongs to entry i of the
    // bytes.
    struct Case {
        const char* what;
        QByteArray message;
        QString text;
        QStringList attachmentNames;
        QList<QByteArray> attachmentBytes;
    };
    // The line break before a boundary belongs to the boundary, hence "plain" and not "plain\r\n".
    // The plain part wins although the HTML part comes first. In the split file name, "long%20"
    // and "name.txt" join to "long name.txt", and a text/plain part marked as an attachment stays
    // out of the text.
    const Case cases[] = {
        { "plain, LF only", "Subject: x\n\nline one\nline two\n", "line one\r\nline two\r\n", {}, {} },
        { "quoted-printable latin-2",
            "Content-Type: text/plain; charset=iso-8859-2\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
            "=B3=F3d=BC is a city with a long na=\r\nme\r\n",
            QStringLiteral("\u0142\u00f3d\u017a is a city with a long name\r\n"), {}, {} },
        { "base64 UTF-8",
            "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\nY2Fmw6k=\r\n",
            QStringLiteral("caf\u00e9"), {}, {} },
        { "the text part of an alternative",
            "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\npreamble\r\n--b1\r\n"
            "Content-Type: text/html\r\n\r\n<p>html</p>\r\n--b1\r\nContent-Type: "
            "text/plain\r\n\r\nplain\r\n--b1--\r\nepilogue",
            "plain", {}, {} },
        { "HTML alone becomes text",
            "Content-Type: text/html; charset=utf-8\r\n\r\n<p>One &amp; two</p><p>three<br>four</p>",
            "One & two\r\nthree\r\nfour\r\n", {}, {} },
        { "attachments in every naming form",
            "Content-Type: multipart/mixed; boundary=XX\r\n\r\n--XX\r\nContent-Type: text/plain\r\n\r\nsee attached\r\n"
            "--XX\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\nContent-Transfer-Encoding: "
            "base64\r\n\r\nJVBERg==\r\n"
            "--XX\r\nContent-Type: text/csv\r\nContent-Disposition: attachment; "
            "filename*=UTF-8''%C5%81%C3%B3d%C5%BA.csv\r\n\r\na;b\r\n"
            "--XX\r\nContent-Type: text/plain\r\nContent-Disposition: attachment;\r\n filename*0*=UTF-8''long%20;\r\n "
            "filename*1=name.txt\r\n\r\nz\r\n"
            "--XX\r\nContent-Type: image/png; name=\"=?UTF-8?B?w6kucG5n?=\"\r\n\r\npng\r\n--XX--\r\n",
            "see attached",
            { "report.pdf", QStringLiteral("\u0141\u00f3d\u017a.csv"), "long name.txt", QStringLiteral("\u00e9.png") },
            { "%PDF", "a;b", "z", "png" } },
        { "a multipart without a boundary", "Content-Type: multipart/mixed\r\n\r\nwhatever", "", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadMessage m = read(c.message);
        EXPECT_EQ(m.text, c.text);
        // Names and bytes are gathered in message order, so a missing, extra or swapped attachment
        // fails the list comparison without any indexing.
        QStringList names;
        QList<QByteArray> bytes;
        for (const ReadAttachment& a : m.attachments) {
            names << a.name;
            bytes << a.bytes;
        }
        EXPECT_EQ(names, c.attachmentNames);
        EXPECT_EQ(bytes, c.attachmentBytes);
    }
}

TEST(MailMessageReaderTest, NestingStopsAtSixteenLevels)
{
    QByteArray message;
    // Each round opens a multipart inside the previous one, L0 to L39, and none is ever closed.
    for (int level = 0; level < 40; ++level)
        message += "Content-Type: multipart/mixed; boundary=L" + QByteArray::number(level) + "\r\n\r\n--L"
            + QByteArray::number(level) + "\r\n";
    message += "Content-Type: text/plain\r\n\r\ndeep\r\n";
    const ReadMessage m = read(message);
    // The text part sits below forty multiparts, past the limit, so "deep" must not surface as
    // text or as an attachment. The read still returns normally.
    EXPECT_EQ(m.text, QString());
    EXPECT_TRUE(m.attachments.isEmpty());
}

TEST(MailMessageReaderTest, ReadingStopsAtTenThousandParts)
{
    QByteArray message = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    // Each part's body is its own index, so the bytes of an attachment tell which part it came
    // from.
    for (int i = 0; i < 12000; ++i)
        message += "--b\r\nContent-Type: application/octet-stream\r\n\r\n" + QByteArray::number(i) + "\r\n";
    message += "--b--\r\n";
    const ReadMessage m = read(message);
    // The two bounds leave the exact count open but prove that the 12000 parts were cut off near
    // the limit, not dropped altogether. The first attachment being "0" shows that the earliest
    // parts are the ones kept.
    EXPECT_LT(m.attachments.size(), 10000);
    EXPECT_GT(m.attachments.size(), 9000);
    EXPECT_EQ(m.attachments.first().bytes, QByteArray("0"));
}

} // namespace
