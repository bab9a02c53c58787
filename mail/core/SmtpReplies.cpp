/*
 * Collects a server's bytes and cuts them into whole replies, keeping the unfinished rest and the
 * place reached in it for the next read.
 */
#include "mail/core/SmtpReplies.h"

std::optional<QByteArray> SmtpReplies::takeReply()
{
    while (true) {
        const qsizetype end = mPending.indexOf('\n', mScanned);
        if (end < 0)
            return std::nullopt;
        const qsizetype start = mScanned;
        mScanned = end + 1;
        // In "250-SIZE" the fourth character marks a continuation; "250 OK" or a shorter line ends
        // the reply.
        const bool continued = end - start >= 4 && mPending.at(start + 3) == '-';
        if (continued)
            continue;
        QByteArray reply = mPending.left(mScanned);
        mPending.remove(0, mScanned);
        // The removal moved the next reply to index 0.
        mScanned = 0;
        return reply;
    }
}

void SmtpReplies::clear()
{
    mPending.clear();
    mScanned = 0;
}

QString SmtpReplies::lastLine(const QString& reply)
{
    qsizetype end = reply.size();
    while (end > 0 && (reply.at(end - 1) == u'\n' || reply.at(end - 1) == u'\r'))
        --end;
    const qsizetype start = reply.lastIndexOf(u'\n', end - 1) + 1;
    return reply.mid(start, end - start);
}

QString SmtpReplies::codeOf(const QString& reply)
{
    return lastLine(reply).left(3);
}
