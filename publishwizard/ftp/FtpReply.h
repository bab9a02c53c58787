// The reading of a server's replies on the control connection. A reply line is three digits, then
// "-" for a continuation line or a blank for the final line, then text. A line is complete only
// at its line end, CR LF (a bare LF is taken as well): nothing is judged from a line the server
// has not finished, so a reply split anywhere across packets reads the same as one sent whole. A
// multi-line reply begins with "ddd-" and ends only at the line that repeats its code with a
// blank; lines in between are part of it whatever they hold. A line of the three digits alone is
// no reply line. Lines outside a reply (a banner without a code) are handed out as stray lines.
//
// The reader keeps at most kMaxLine characters of a line without its end and kMaxReply of the
// replies not taken yet; a server that sends more is refused (overflowed()), and what it sent is dropped, so
// memory stays bounded whatever arrives. Every byte is looked at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>

struct FtpReply {
    int16_t code = 0;
    // The continuation lines' texts from their fifth character on, each followed by CR LF (a
    // multi-line greeting's text: the welcome message).
    QString continuation;
    // The whole reply, its lines joined by CR LF, without the last line's end.
    QString text;
    // Every line of the reply without its line end (the final line last).
    QStringList lines;

    bool preliminary() const { return code >= 100 && code < 200; }
};

class FtpReplyReader {
public:
    static constexpr qsizetype kMaxLine = 64 * 1024;
    static constexpr qsizetype kMaxReply = 1024 * 1024;

    // Reads the bytes (UTF-8 text) on from where the last call stopped; false once the server
    // has sent more than the limits allow (then nothing more is read until clear()).
    bool append(const QByteArray& bytes);

    bool hasReply() const { return !mReplies.empty(); }
    qsizetype size() const { return qsizetype(mReplies.size()); }
    const FtpReply& at(qsizetype i) const { return mReplies[size_t(i)]; }
    FtpReply take();
    // Lines outside any reply, in order, since the last call.
    QStringList takeStrayLines();

    bool overflowed() const { return mOverflow; }
    // Forgets everything: the replies not taken, a reply or line in the middle, an overflow.
    void clear();

private:
    void line(const QByteArray& bytes);

    std::deque<FtpReply> mReplies;
    QStringList mStray;
    QByteArray mLine; // the line so far, without its end
    FtpReply mOpen; // the multi-line reply being read (code 0: none)
    int16_t mOpenCode = 0;
    qsizetype mQueued = 0; // characters of the lines read and not taken yet
    bool mOverflow = false;
};

namespace FtpReplyText {
// The reply code of a line: its three digits when a blank (final line) or "-" (continuation)
// follows them, else 0; `continuation` tells which.
int16_t lineCode(const QString& line, bool* continuation = nullptr);
} // namespace FtpReplyText
