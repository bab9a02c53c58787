/*
 * Queues server replies for two readers: announceNext() looks at each without removing it, and
 * take() removes the front one.
 */
#include "FtpControlReplies.h"

#include <algorithm>

bool FtpControlReplies::append(const QByteArray& bytes)
{
    if (mReader.append(bytes))
        return true;
    clear();
    return false;
}

const FtpReply* FtpControlReplies::announceNext()
{
    if (mAnnounced >= mReader.size())
        return nullptr;
    const FtpReply& reply = mReader.at(mAnnounced);
    ++mAnnounced;
    mLastServerResponse = reply.text;
    return &reply;
}

FtpReply FtpControlReplies::take()
{
    // The front reply leaves, so the count of announced ones moves with it: 2 becomes 1, and 0
    // stays 0.
    mAnnounced = std::max<qsizetype>(mAnnounced - 1, 0);
    return mReader.take();
}

int16_t FtpControlReplies::readCode(const FtpReply& reply)
{
    // Drops the text's last two characters; shorter text keeps the earlier message.
    if (reply.continuation.size() > 2)
        mWelcomeMessage = reply.continuation.chopped(2);
    return reply.code;
}

QString FtpControlReplies::takeWelcomeMessage()
{
    QString text;
    text.swap(mWelcomeMessage);
    return text;
}

void FtpControlReplies::clear()
{
    mReader.clear();
    mAnnounced = 0;
}
