/*
 * Lets tests look at a connection's control and data sockets, open the control socket without a
 * login, and record what the connection signals. The access methods work directly on the sockets
 * the connection holds. The recorder must be attached before the action under test, since it sees
 * only signals sent after its construction.
 */
#include "FtpTestSupport.h"

#include "publishwizard/ftp/SocketControl.h"

#include <QRandomGenerator>
#include <QTest>

int16_t FtpConnectionTestAccess::controlState() const
{
    return mC.wscControl->state();
}

// qWaitFor runs the event loop while it waits, which the connect needs to finish; false means its
// default time limit passed first.
bool FtpConnectionTestAccess::openControl(int16_t port)
{
    mC.wscControl->connectTo(QStringLiteral("127.0.0.1"), quint16(port));
    return QTest::qWaitFor([this] { return mC.wscControl->state() == SocketControl::Connected; });
}

int16_t FtpConnectionTestAccess::dataState() const
{
    return mC.mData->wscData->state();
}

namespace FtpTest {

// bounded() excludes its limit, so ports run from 20000 to 32767, the largest an int16_t such as
// openControl's parameter can hold. A port already in use just costs one of the 200 tries.
bool listenBelow32768(QTcpServer& server)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(20000 + QRandomGenerator::global()->bounded(12768));
        if (server.listen(QHostAddress(QHostAddress::LocalHost), port))
            return true;
    }
    return false;
}

// Passing this as context ends the connections with the recorder, so no lambda runs on a destroyed
// one.
Recorder::Recorder(CFtpConnection& connection)
{
    QObject::connect(&connection, &CFtpConnection::StateChanged, this, [this](int32_t s) { states << s; });
    QObject::connect(&connection, &CFtpConnection::SessionProtocolMessage, this,
        [this](const QString& text, int32_t type) { messages << qMakePair(text, type); });
    QObject::connect(&connection, &CFtpConnection::UploadProgress, this, [this](qint64 n) { uploadProgress << n; });
    QObject::connect(&connection, &CFtpConnection::DownloadProgress, this, [this](qint64 n) { downloadProgress << n; });
}

QStringList Recorder::messagesOf(int32_t type) const
{
    QStringList lines;
    for (const auto& m : messages)
        if (m.second == type)
            lines << m.first;
    return lines;
}

} // namespace FtpTest
