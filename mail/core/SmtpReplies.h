// Reading an SMTP server's replies: a reply is whole once a line arrives that is no "ddd-"
// continuation line, however the lines were split over the reads; its code is its last line's.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class SmtpReplies {
public:
    // Adds what arrived.
    void append(const QByteArray& data) { mPending += data; }
    // The first whole reply, taken out of what arrived; nothing while it is not whole. Each byte
    // is looked at once, however small the reads.
    std::optional<QByteArray> takeReply();
    // Forgets everything that arrived and is not taken (data no command asked for).
    void clear();

    // The code of a reply: the first three characters of its last line.
    static QString codeOf(const QString& reply);
    // A reply's last line without its line end.
    static QString lastLine(const QString& reply);

private:
    QByteArray mPending;
    qsizetype mScanned = 0; // the lines before this are continuation lines of the reply
};
