// The text of one outgoing message as the SMTP sender writes it after DATA (RFC 5322, MIME
// 2045-2047 and 2231): the header lines, then a plain-text body, an HTML alternative and
// attachments as MIME parts. Texts go as UTF-8: headers with non-ASCII characters (or a word too
// long for a line) as encoded words, split between characters, never inside one; bodies
// quoted-printable, attachments Base64. Every line ends in CR LF on the wire and is at most 78
// characters (76 in the bodies), except a header line that holds one address, which cannot be
// folded (at most 254 characters of address); the sender adds the dots of SMTP's transparency
// rule.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct MailMessageParts {
    QString displayName;
    QString senderAddress; // as stored
    QString replyAddress; // written when not empty and not the sender's, compared without case
    QStringList to; // the To line
    QStringList cc; // the Cc line; blind copies stand in no header
    QString subject;
    QString textBody;
    QString htmlBody; // not empty: the text and the HTML as alternatives
    QStringList attachments; // file paths
    int32_t priority = 0;
    QDateTime date;
    QString messageId; // without the angle brackets
    std::function<QString()> newBoundary;
};

namespace MailMessageText {

// The message's lines without their line ends. AppError (53, 75, ...) for an attachment that
// cannot be read; its text names the file.
QStringList lines(const MailMessageParts& parts);

// Whether an address may go into the envelope and the headers: at most 254 characters, no CR,
// LF, "<", ">" or character outside printable ASCII.
bool isAcceptableAddress(const QString& address);

// The helpers the lines are made with, for their tests.
// A body's text with every vertical tab, lone CR and lone LF made a CR LF line break, as lines.
QStringList bodyLines(const QString& text);
// Quoted-printable lines of UTF-8 text lines, each at most 76 characters with soft breaks.
QStringList quotedPrintable(const QStringList& lines);
// A header's value as it is written: CR and LF made blanks; with characters outside printable
// ASCII, a "=?" that would read as an encoded word, or a word of more than 60 characters without
// a blank, UTF-8 encoded words.
QString unstructuredValue(const QString& text);
// A display name as it is written before an address: a quoted string, or encoded words.
QString phrase(const QString& text);
// "Name: value" folded at blanks into lines of at most 78 characters.
QStringList folded(const QString& name, const QString& value);
// The date as RFC 5322 writes it: "Tue, 05 Mar 2024 14:07:09 +0100".
QString dateText(const QDateTime& date);

// The X-Priority and X-MSMail-Priority lines of a priority (none outside 1 to 5).
QStringList priorityLines(int32_t priority);
// "X-Mailer: Velmora Mailer, Build 2.1.002".
QString mailerLine();

} // namespace MailMessageText
