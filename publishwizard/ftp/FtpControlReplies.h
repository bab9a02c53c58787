// What the control connection has brought and no wait has taken yet: the replies as the reply
// reader made them, which of them the session's log has been told of (each is told once, when
// its last line has come), the text of the last reply told, and the welcome message (the
// continuation lines of the last multi-line reply taken).
#pragma once

#include "FtpReply.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class FtpControlReplies {
public:
    // Reads the bytes on; false once the server has sent more than the reader may hold, and then
    // everything that arrived is forgotten.
    bool append(const QByteArray& bytes);
    // Lines outside any reply, in order, since the last call.
    QStringList takeStrayLines() { return mReader.takeStrayLines(); }
    // The next reply the log has not been told of, which becomes the last server response; null
    // when every complete reply has been told. Valid until the next change.
    const FtpReply* announceNext();
    QString lastServerResponse() const { return mLastServerResponse; }

    bool hasReply() const { return mReader.hasReply(); }
    FtpReply take();
    // The code of a reply taken; a multi-line reply's continuation text becomes the welcome message.
    int16_t readCode(const FtpReply& reply);
    // The welcome message; reading empties it.
    QString takeWelcomeMessage();
    // Forgets the replies not taken and a reply or line in the middle.
    void clear();

private:
    FtpReplyReader mReader;
    qsizetype mAnnounced = 0; // replies at the front of mReader already told
    QString mLastServerResponse;
    QString mWelcomeMessage;
};
