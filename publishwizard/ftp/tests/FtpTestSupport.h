// What the FTP client's tests share: access to the client's inner procedures, a listener on a loopback port the client
// can name (below 32768: the client keeps ports in 16 bits), and a recorder of the client's signals.
#pragma once

#include "publishwizard/ftp/CFtpConnection.h"

#include "testsupport/TestEnvironment.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class FtpConnectionTestAccess {
public:
    explicit FtpConnectionTestAccess(CFtpConnection& connection)
        : mC(connection)
    {
    }
    int32_t processUser() { return mC.ProcessUSERCommand(); }
    bool processDele(const QString& name) { return mC.ProcessDELECommand(name); }
    int16_t nextDataPort() { return mC.mData->NextDataPort(); }
    void setLastDataPort(int16_t port) { mC.mData->mLastDataPort = port; }
    static QString portArgument(const QString& address, int16_t port)
    {
        return FtpDataConnection::PortCommandArgument(address, port);
    }
    // The code of the first reply the bytes hold (0: none), as the connection reads it.
    int16_t readReplyCode(const QByteArray& bytes)
    {
        FtpReplyReader reader;
        reader.append(bytes);
        return reader.hasReply() ? mC.mReplies.readCode(reader.take()) : 0;
    }
    CTimeout& watch() { return mC.mTimeouts.watch(); }
    int16_t controlState() const;
    // Opens the control connection to a loopback port without logging in; true once connected.
    bool openControl(int16_t port);
    int16_t dataState() const;

private:
    CFtpConnection& mC;
};

namespace FtpTest {

// Listens on 127.0.0.1 at a free port below 32768; false when none was found.
bool listenBelow32768(QTcpServer& server);

// Everything the client reported while it lives.
class Recorder : public QObject {
public:
    explicit Recorder(CFtpConnection& connection);
    QList<int32_t> states;
    QList<QPair<QString, int32_t>> messages;
    QList<qint64> uploadProgress;
    QList<qint64> downloadProgress;
    // The lines of one message type, in order.
    QStringList messagesOf(int32_t type) const;
};

} // namespace FtpTest
