// The text of an outgoing message: line breaks of the bodies, quoted-printable, encoded words,
// folding, the date, the priority and mailer lines, whole messages (plain, with an HTML
// alternative, with attachments, both) read back by Python's email package, and subjects and
// names too long for any line written within the line limits and read back equal.
#include "mail/core/MailMessageText.h"
#include "MailParse.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace MailMessageText;

namespace {

// bodyLines splits at a vertical tab, CR, LF or CR LF, and the pair counts as one break.
TEST(MailMessageTextTest, BodyLineBreaksBecomeCrLf)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // A break at the very end leaves an empty last line, so "one\r\n\r\ntwo\n" gives four entries.
    // An empty text gives one empty line, not an empty list.
    const Case cases[] = {
        { QStringLiteral("one\vtwo"), { "one", "two" } },
        { QStringLiteral("one\rtwo"), { "one", "two" } },
        { QStringLiteral("one\ntwo"), { "one", "two" } },
        { QStringLiteral("one\r\ntwo"), { "one", "two" } },
        { QStringLiteral("one\r\n\r\ntwo\n"), { "one", "", "two", "" } },
        { QString(), { "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(bodyLines(c.text), c.lines) << c.text.toStdString();
}

TEST(MailMessageTextTest, QuotedPrintableKeepsLinesShort)
{
    struct Case {
        QString line;
        QStringList encoded;
    };
    // A blank or tab is escaped only at the end of a line, where transport could strip it. 76
    // characters fit as they are; with 77, the soft break's "=" needs a place too, so 75 letters
    // and "=" fill the first line and two letters remain. A lone dot is left alone, since dot
    // doubling is not part of this encoding.
    const Case cases[] = {
        { QStringLiteral("a=b"), { "a=3Db" } },
        { QStringLiteral("caf\u00e9"), { "caf=C3=A9" } },
        { QStringLiteral("trailing "), { "trailing=20" } },
        { QStringLiteral("tab\t"), { "tab=09" } },
        { QStringLiteral("in between stays"), { "in between stays" } },
        { QStringLiteral("."), { "." } },
        { QString(76, u'x'), { QString(76, u'x') } },
        { QString(77, u'x'), { QString(75, u'x') + u'=', "xx" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedPrintable({ c.line }), c.encoded) << c.line.toStdString();
    // A long paragraph of words and letters outside ASCII: no line longer than 76, no escape cut.
    const QString paragraph = QString(QStringLiteral("\u0142\u00f3d\u017a = city ")).repeated(150);
    // One repeat encodes to 29 characters (three letters of two bytes each at six characters,
    // "=3D" and ten plain ones), so 150 repeats need close to sixty lines. The lower bound of 20
    // keeps the loop below from passing on a nearly empty result.
    const QStringList lines = quotedPrintable({ paragraph });
    EXPECT_GT(lines.size(), 20);
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 76);
        // An escape is never cut: a line ends in a whole "=XX" or in the soft break's "=".
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("=[0-9A-F]$")))) << line.toStdString();
    }
}

// Covers the three steps of a header line: unstructuredValue for free text, phrase for a display
// name, and folded, which puts the header's name in front and breaks the result into lines.
TEST(MailMessageTextTest, HeaderValuesAreAsciiLinesOfAtMost78)
{
    EXPECT_EQ(unstructuredValue(QStringLiteral("Plain subject")), QStringLiteral("Plain subject"));
    // CR and LF each become a blank, hence the two spaces; a break left in the value would start a
    // new header line.
    EXPECT_EQ(unstructuredValue(QStringLiteral("one\r\ntwo")), QStringLiteral("one  two"));
    EXPECT_EQ(unstructuredValue(QStringLiteral("R\u00e9sum\u00e9")), QStringLiteral("=?UTF-8?B?UsOpc3Vtw6k=?="));
    // This text is pure ASCII but contains "=?", so it is encoded as well; otherwise a reader
    // might take part of it for an encoded word.
    EXPECT_TRUE(unstructuredValue(QStringLiteral("looks =?like?= a word")).startsWith(QLatin1String("=?UTF-8?B?")));
    // In a quoted name, both the quotation marks and the backslash need a backslash before them,
    // or the quoted string would end early.
    EXPECT_EQ(phrase(QStringLiteral("Ann \"The\" Lee\\")), QStringLiteral("\"Ann \\\"The\\\" Lee\\\\\""));
    EXPECT_EQ(phrase(QStringLiteral("Zo\u00eb")), QStringLiteral("=?UTF-8?B?Wm/Dqw==?="));

    // The twelve repeats are 276 bytes in UTF-8, or 368 characters of base64, far more than one
    // line can hold.
    const QStringList lines = folded(QStringLiteral("Subject"),
        unstructuredValue(QString(QStringLiteral("\u0141\u00f3d\u017a survey results ")).repeated(12)));
    EXPECT_GT(lines.size(), 2);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines.at(i).size(), 78) << i;
        // A continuation line must begin with a blank, or a reader would take it for a new header.
        // The first line is exempt because it starts with the header's name.
        if (i > 0) {
            EXPECT_TRUE(lines.at(i).startsWith(u' ')) << i;
        }
    }
    EXPECT_EQ(folded(QStringLiteral("To"), QStringLiteral("a@example.com")), QStringList { "To: a@example.com" });
}

TEST(MailMessageTextTest, DatePriorityAndMailerLines)
{
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600));
    EXPECT_EQ(dateText(date), QStringLiteral("Tue, 05 Mar 2024 14:07:09 +0100"));
    // An offset of minus 19800 seconds is written as -0530, with one sign for hours and minutes
    // together. Single-digit hours, minutes and seconds are padded to two digits.
    EXPECT_EQ(dateText(QDateTime(QDate(2024, 12, 31), QTime(1, 2, 3), QTimeZone(-5 * 3600 - 1800))),
        QStringLiteral("Tue, 31 Dec 2024 01:02:03 -0530"));
    struct Case {
        int priority;
        QStringList lines;
    };
    // Priorities 1 to 5 each have their own X-Priority text, but X-MSMail-Priority knows just
    // three levels, so 1 and 2 share High and 4 and 5 share Low. Values outside that range, here 0
    // and 7, add no lines.
    const Case cases[] = {
        { 0, {} },
        { 1, { "X-Priority: 1 (Highest)", "X-MSMail-Priority: High" } },
        { 2, { "X-Priority: 2 (High)", "X-MSMail-Priority: High" } },
        { 3, { "X-Priority: 3 (Normal)", "X-MSMail-Priority: Normal" } },
        { 4, { "X-Priority: 4 (Low)", "X-MSMail-Priority: Low" } },
        { 5, { "X-Priority: 5 (Lowest)", "X-MSMail-Priority: Low" } },
        { 7, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(priorityLines(c.priority), c.lines) << c.priority;
    EXPECT_EQ(mailerLine(), QStringLiteral("X-Mailer: Velmora Mailer, Build 2.1.002"));
}

TEST(MailMessageTextTest, AddressesThatCouldInjectAreRefused)
{
    struct Case {
        QString address;
        bool acceptable;
    };
    // A line break or angle bracket would end the address early where it stands between brackets
    // in an SMTP command, so such addresses are turned down whole, not trimmed. "@example.com" has
    // 12 characters, so 242 letters before it reach 254, the longest length accepted, and 243 go
    // one over.
    const Case cases[] = {
        { QStringLiteral("ann@example.com"), true },
        { QStringLiteral("ann.lee+survey@sub.example.org"), true },
        { QStringLiteral("ann@example.com\r\nRCPT TO:<x@y>"), false },
        { QStringLiteral("ann@example.com\n"), false },
        { QStringLiteral("ann@example.com>"), false },
        { QStringLiteral("<ann@example.com"), false },
        { QStringLiteral("z\u00f6e@example.com"), false },
        { QString(242, u'a') + QStringLiteral("@example.com"), true }, // 254 characters
        { QString(243, u'a') + QStringLiteral("@example.com"), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAcceptableAddress(c.address), c.acceptable) << c.address.toStdString();
}

// Writes the message's lines as the server receives them (CR LF, without the transparency dots)
// and parses them.
QJsonObject parse(const QStringList& lines)
{
    const QString file = TestEnv::freshDir(QStringLiteral("parsed")) + QLatin1String("/message.eml");
    // join puts breaks only between lines, so the last one is added by hand. Latin-1 writes one
    // byte per character, which suits lines that are pure ASCII.
    TestEnv::writeBytes(file, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    QString error;
    const std::optional<QJsonObject> parsed = MailTest::parsedMessage(file, &error);
    // The failure is recorded here and an empty object returned, so the caller's later checks run
    // on missing values instead of dereferencing an empty optional.
    if (!parsed) {
        ADD_FAILURE() << "no parse: " << error.toStdString();
        return {};
    }
    return *parsed;
}

TEST(MailMessageTextTest, WholeMessagesReadBackByAMimeParser)
{
    if (MailTest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed: the messages cannot be read back";
    const QString dir = TestEnv::freshDir(QStringLiteral("attachments"));
    // The explicit length 12 covers the nine characters of "%PDF-1.4 " and three bytes outside
    // printable ASCII, which only survive if the attachment is encoded as binary data.
    TestEnv::writeBytes(dir + QLatin1String("/report.pdf"), QByteArray("%PDF-1.4 \x01\x02\xff", 12));
    TestEnv::writeBytes(dir + QString::fromUtf8("/\u0141\u00f3d\u017a results.csv"), "a;b\r\n1;2\r\n");
    int boundaries = 0;
    MailMessageParts base;
    base.displayName = QStringLiteral("Survey Team");
    base.senderAddress = QStringLiteral("team@example.com");
    base.replyAddress = QStringLiteral("TEAM@example.com");
    base.to = QStringList { "ann@example.com", "bo@example.com" };
    base.cc = QStringList { "cy@example.com" };
    base.subject = QStringLiteral("Results");
    base.textBody = QStringLiteral("Hello,\r\nthe results.");
    base.date = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600));
    base.messageId = QStringLiteral("abc.123.VelmoraMailer@example.com");
    // The counter is captured by reference, and copies of base share it, so the numbers run on
    // through the cases and no two calls return the same boundary. Multiparts nested in one
    // message depend on that.
    base.newBoundary = [&boundaries] { return QStringLiteral("VelmoraMailerNextPart%1").arg(++boundaries); };

    struct Case {
        const char* what;
        bool html;
        bool attachments;
        QString contentType;
        QStringList partTypes;
    };
    // contentType is the type of the whole message, while partTypes lists the parts with content
    // in message order and leaves out the multipart containers.
    const Case cases[] = {
        { "plain", false, false, "text/plain", { "text/plain" } },
        { "HTML alternative", true, false, "multipart/alternative", { "text/plain", "text/html" } },
        { "attachments", false, true, "multipart/mixed", { "text/plain", "application/pdf", "text/csv" } },
        { "HTML and attachments", true, true, "multipart/mixed",
            { "text/plain", "text/html", "application/pdf", "text/csv" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so an HTML body or attachments set for one case do
        // not carry over into the next.
        MailMessageParts parts = base;
        if (c.html)
            parts.htmlBody = QStringLiteral("<p>Hello,<br>the results.</p>");
        if (c.attachments)
            parts.attachments
                = QStringList { dir + "/report.pdf", dir + QString::fromUtf8("/\u0141\u00f3d\u017a results.csv") };
        const QStringList text = lines(parts);
        // The Part's header order, with Cc, Date and Message-ID in their places.
        QStringList names;
        // Collects header names up to the empty line that ends the header block. Lines starting
        // with a blank are continuations and carry no name.
        for (const QString& line : text) {
            if (line.isEmpty())
                break;
            if (!line.startsWith(u' '))
                names << line.section(u':', 0, 0);
        }
        EXPECT_EQ(names.mid(0, 8),
            (QStringList { "From", "To", "Cc", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type" }));
        EXPECT_EQ(names.last(), QStringLiteral("X-Mailer"));
        const QJsonObject parsed = parse(text);
        EXPECT_EQ(parsed.value("content_type").toString(), c.contentType);
        EXPECT_EQ(parsed.value("defects").toArray().size(), 0);
        EXPECT_LE(parsed.value("longest_line").toInt(), 78);
        QStringList types;
        for (const QJsonValue& part : parsed.value("parts").toArray())
            types << part.toObject().value("type").toString();
        EXPECT_EQ(types, c.partTypes);
        const QJsonArray partList = parsed.value("parts").toArray();
        // The body went in with CR LF, but the parser's text has plain LF. Trimming keeps a break
        // at the end of the part from mattering.
        EXPECT_EQ(partList.at(0).toObject().value("text").toString().trimmed(), QStringLiteral("Hello,\nthe results."));
        if (c.attachments) {
            // The attachments keep the order in which they were given: the CSV file is last and
            // the PDF next to last. The PDF is compared through hex because its bytes are not
            // valid text for JSON.
            const QJsonObject last = partList.last().toObject();
            EXPECT_EQ(last.value("filename").toString(), QString::fromUtf8("\u0141\u00f3d\u017a results.csv"));
            EXPECT_EQ(last.value("text").toString(), QStringLiteral("a;b\n1;2\n"));
            EXPECT_EQ(
                QByteArray::fromHex(partList.at(partList.size() - 2).toObject().value("hex").toString().toLatin1()),
                QByteArray("%PDF-1.4 \x01\x02\xff", 12));
        }
        // A reply address that is the sender's in other letters gives no Reply-To.
        EXPECT_EQ(parsed.value("reply_to").toArray().size(), 0);
        EXPECT_EQ(parsed.value("cc").toArray().size(), 1);
        EXPECT_TRUE(parsed.value("date_parsed").toBool());
    }

    // An attachment that is not there stops the message before anything is written.
    MailMessageParts missing = base;
    missing.attachments = QStringList { dir + "/gone.txt" };
    // Only the error number counts here; lines must fail while composing, so there is no
    // half-built message to look at.
    EXPECT_EQ(TestEnv::errorOf([&] { lines(missing); }), 53);
}

TEST(MailMessageTextTest, SubjectsAndNamesOfAnyLengthStayWithinTheLineLimits)
{
    // Without Python the limits on line length and encoded words are still checked for each case;
    // only the read-back is left out.
    const bool canParse = !MailTest::python().isEmpty();
    for (const MailTest::LongHeaderCase& c : MailTest::longHeaderCases()) {
        SCOPED_TRACE(c.what);
        MailMessageParts parts;
        parts.displayName = c.displayName;
        parts.senderAddress = QStringLiteral("team@example.com");
        parts.to = QStringList { "ann@example.com" };
        parts.subject = c.subject;
        parts.textBody = QStringLiteral("Hello.");
        parts.date = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600));
        parts.messageId = QStringLiteral("abc.123.VelmoraMailer@example.com");
        // A fixed boundary is enough, since these messages have neither an HTML body nor
        // attachments.
        parts.newBoundary = [] { return QStringLiteral("VelmoraMailerNextPart1"); };
        const QStringList text = lines(parts);
        for (const QString& line : text) {
            EXPECT_LE(line.size(), 78) << line.toStdString();
            // Only ASCII goes on the wire, and an encoded word never holds part of a character:
            // every word decodes as UTF-8 on its own.
            for (QChar ch : line)
                EXPECT_LT(ch.unicode(), 0x80);
            static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
            for (auto m = word.globalMatch(line); m.hasNext();) {
                const QByteArray bytes = QByteArray::fromBase64(m.next().captured(1).toLatin1());
                EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << line.toStdString();
                EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter)) << line.toStdString();
            }
        }
        if (!canParse)
            continue;
        const QJsonObject parsed = parse(text);
        // Blanks between neighbouring encoded words vanish on decoding, so 1200 letters spread
        // over many words must come back as one unbroken run.
        EXPECT_EQ(parsed.value("subject").toString(), c.subject);
        // The name by RFC 2047's own decoder (Python's address parser keeps the blanks between
        // the encoded words of a name).
        EXPECT_EQ(parsed.value("from_name_rfc2047").toString(), c.displayName);
        EXPECT_EQ(parsed.value("defects").toArray().size(), 0);
        EXPECT_LE(parsed.value("longest_line").toInt(), 78);
    }
}

} // namespace
