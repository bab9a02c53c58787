/*
 * Turns raw bytes into queued replies. append() cuts them at each LF and passes every finished
 * line to line(), which adds it to the open multi-line reply, queues it as a reply of its own or
 * sets it aside as stray. mQueued grows there and shrinks as replies and stray lines are taken, so
 * a caller that stops taking either runs into kMaxReply.
 */
#include "FtpReply.h"

namespace {

// ASCII digits only: QChar::isDigit also accepts digits of other scripts, which would spoil the
// arithmetic in lineCode.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

int16_t FtpReplyText::lineCode(const QString& line, bool* continuation)
{
    if (continuation)
        *continuation = false;
    // The size test keeps line[3] in range: "226 Done" gives 2 * 100 + 2 * 10 + 6 = 226, "226"
    // alone gives 0.
    if (line.size() < 4 || !isDigit(line[0]) || !isDigit(line[1]) || !isDigit(line[2]))
        return 0;
    if (line[3] != u' ' && line[3] != u'-')
        return 0;
    if (continuation)
        *continuation = line[3] == u'-';
    return int16_t((line[0].unicode() - u'0') * 100 + (line[1].unicode() - u'0') * 10 + (line[2].unicode() - u'0'));
}

bool FtpReplyReader::append(const QByteArray& bytes)
{
    if (mOverflow)
        return false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        // Tested before the copy, so mLine never exceeds kMaxLine; a CR waiting for its LF counts
        // too.
        if (mLine.size() + (stop - start) > kMaxLine) {
            mOverflow = true;
            mLine.clear();
            return false;
        }
        mLine.append(bytes.constData() + start, stop - start);
        if (end < 0)
            break;
        // Cut from the collected line, not from the packet, so a CR and LF that arrive in separate
        // packets still end one line.
        if (mLine.endsWith('\r'))
            mLine.chop(1);
        QByteArray whole;
        whole.swap(mLine);
        line(whole);
        if (mOverflow)
            return false;
        start = end + 1;
    }
    return true;
}

void FtpReplyReader::line(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // What waits to be taken counts as well: a server that floods complete lines is refused too.
    mQueued += text.size() + 2;
    if (mQueued > kMaxReply) {
        mOverflow = true;
        return;
    }
    bool continuation = false;
    const int16_t code = FtpReplyText::lineCode(text, &continuation);
    if (mOpenCode != 0) {
        // Inside a multi-line reply every line belongs to it; only the line that repeats its
        // code with a blank ends it.
        mOpen.lines << text;
        // After "230-Hello", a line "220 x" is only more text, while "230 Ok" closes the reply.
        if (code == mOpenCode && !continuation) {
            mOpen.code = code;
            mOpen.text = mOpen.lines.join(QLatin1String("\r\n"));
            mReplies.push_back(std::move(mOpen));
            mOpen = FtpReply();
            mOpenCode = 0;
        } else if (code != 0 && continuation) {
            mOpen.continuation += QStringView(text).mid(4);
            mOpen.continuation += QLatin1String("\r\n");
        }
        return;
    }
    if (code == 0) {
        mStray << text;
        return;
    }
    if (continuation) {
        mOpenCode = code;
        mOpen.lines << text;
        mOpen.continuation = QStringView(text).mid(4).toString() + QLatin1String("\r\n");
        return;
    }
    FtpReply reply;
    reply.code = code;
    reply.text = text;
    reply.lines << text;
    mReplies.push_back(std::move(reply));
}

FtpReply FtpReplyReader::take()
{
    // Call only when hasReply() is true: front() on an empty deque is undefined.
    FtpReply reply = std::move(mReplies.front());
    mReplies.pop_front();
    // Gives back exactly what line() counted: lines of 6 and 7 characters added 8 + 9 = 17, and
    // their joined text is 15 long, plus 2.
    mQueued -= reply.text.size() + 2;
    return reply;
}

QStringList FtpReplyReader::takeStrayLines()
{
    QStringList lines;
    lines.swap(mStray);
    for (const QString& l : std::as_const(lines))
        mQueued -= l.size() + 2;
    return lines;
}

void FtpReplyReader::clear()
{
    mReplies.clear();
    mStray.clear();
    mLine.clear();
    mOpen = FtpReply();
    mOpenCode = 0;
    mQueued = 0;
    mOverflow = false;
}
