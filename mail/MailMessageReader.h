// Reads one stored mail message (RFC 5322 with MIME), as the inbox shows it: the sender, the
// subject, the date, the text of the body and the attachments. Encoded words, quoted-printable
// and Base64 are decoded, and texts in the charset they name. Whatever it cannot read gives
// empty fields, never a failure. Linear in the message: every part's lines are looked at once
// per level of nesting; nesting stops at 16 levels and reading at 10 000 parts.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct ReadAttachment {
    QString name; // as the message names it; may be empty
    QByteArray bytes;
};

struct ReadMessage {
    QString fromName; // the display name, empty when there is none
    QString fromAddress;
    QString subject;
    QDateTime date; // invalid without a readable Date
    QString text; // the first plain-text part, else the first HTML part as text; CR LF lines
    QList<ReadAttachment> attachments;
};

namespace MailMessageReader {

ReadMessage read(const QByteArray& message);

// A header value with its encoded words decoded (blanks between two encoded words go).
QString decodeHeader(const QByteArray& value);
// The bytes of a text in a charset ("utf-8", "iso-8859-2", ...): Windows-1252 for unknown ones.
QString decodeText(const QByteArray& bytes, const QByteArray& charset);

} // namespace MailMessageReader
