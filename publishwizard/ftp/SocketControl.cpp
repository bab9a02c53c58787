#include "SocketControl.h"

#include "host/AppError.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

constexpr int32_t kNotConnected = 40006;

} // namespace

SocketControl::SocketControl(QObject* parent)
    : QObject(parent)
{
}

SocketControl::~SocketControl()
{
    // The sockets are children and go with this object; nothing of theirs may reach it on the way.
    if (mSocket)
        mSocket->disconnect(this);
    if (mServer)
        mServer->disconnect(this);
    for (const QPointer<QTcpSocket>& request : std::as_const(mRequests))
        if (request)
            request->disconnect(this);
}

int32_t SocketControl::errorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 40018;
    case QAbstractSocket::OperationError:
        return 40020;
    case QAbstractSocket::TemporaryError:
        return 10035;
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return 10061;
    default:
        return 10050;
    }
}

int16_t SocketControl::state() const
{
    if (mServer && mServer->isListening())
        return Listening;
    if (!mSocket)
        return Closed;
    switch (mSocket->state()) {
    case QAbstractSocket::HostLookupState:
        return ResolvingHost;
    case QAbstractSocket::ConnectingState:
        return mLookedUp ? HostResolved : Connecting;
    case QAbstractSocket::ConnectedState:
        return Connected;
    case QAbstractSocket::ClosingState:
        return Closing;
    default:
        // Bytes that came before the peer's close are still to be handed out: until then the
        // connection counts as connected, so no wait takes it for finished too early.
        if (mSocket->bytesAvailable() > 0)
            return Connected;
        return mFailed ? Failed : Closed;
    }
}

QString SocketControl::localIP() const
{
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
        return QString();
    bool ok = false;
    const quint32 v4 = mSocket->localAddress().toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : QString();
}

void SocketControl::dropSocket()
{
    if (!mSocket)
        return;
    QTcpSocket* old = mSocket;
    mSocket = nullptr;
    old->disconnect(this);
    old->abort();
    old->deleteLater();
    mLookedUp = false;
    mFailed = false;
    mPeerClosed = false;
}

void SocketControl::dropServer()
{
    if (!mServer)
        return;
    QTcpServer* old = mServer;
    mServer = nullptr;
    old->disconnect(this);
    old->close();
    old->deleteLater();
}

void SocketControl::adopt(QTcpSocket* socket, bool lookedUp)
{
    dropSocket();
    mSocket = socket;
    socket->setParent(this);
    mLookedUp = lookedUp;
    // Every event is handled through the event loop, and only while the socket is still this
    // control's connection: an event of a connection closed meanwhile is dropped.
    QPointer<QTcpSocket> s(socket);
    connect(
        socket, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); }, Qt::QueuedConnection);
    connect(
        socket, &QTcpSocket::disconnected, this, [this, s] { onDisconnected(s); }, Qt::QueuedConnection);
    connect(
        socket, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) { onError(s, e); },
        Qt::QueuedConnection);
    connect(
        socket, &QTcpSocket::bytesWritten, this, [this, s](qint64 n) { onBytesWritten(s, n); }, Qt::QueuedConnection);
    connect(
        socket, &QTcpSocket::hostFound, this,
        [this, s] {
            if (s && s == mSocket)
                mLookedUp = true;
            emit activity();
        },
        Qt::QueuedConnection);
    connect(socket, &QTcpSocket::stateChanged, this, &SocketControl::activity, Qt::QueuedConnection);
    // What happened to an accepted connection before it was adopted.
    QMetaObject::invokeMethod(
        this,
        [this, s] {
            if (!s || s != mSocket)
                return;
            onReadyRead(s);
            if (s->state() == QAbstractSocket::UnconnectedState)
                onDisconnected(s);
        },
        Qt::QueuedConnection);
}

void SocketControl::connectTo(const QString& host, quint16 port)
{
    dropServer();
    auto* socket = new QTcpSocket(this);
    adopt(socket, false);
    socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    emit activity();
}

void SocketControl::listen(const QHostAddress& address)
{
    dropServer();
    dropSocket();
    for (auto it = mRequests.begin(); it != mRequests.end(); it = mRequests.erase(it))
        if (it.value())
            it.value()->deleteLater();
    auto* server = new QTcpServer(this);
    if (!server->listen(address, mLocalPort)) {
        const int32_t number = errorNumber(server->serverError());
        const QString text = server->errorString();
        server->deleteLater();
        throw AppError(number, text);
    }
    mServer = server;
    QPointer<QTcpServer> s(server);
    connect(
        server, &QTcpServer::newConnection, this, [this, s] { onNewConnection(s); }, Qt::QueuedConnection);
    emit activity();
}

void SocketControl::onNewConnection(QTcpServer* server)
{
    if (!server || server != mServer)
        return;
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        socket->setParent(this);
        const int id = ++mLastRequest;
        mRequests.insert(id, socket);
        emit ConnectionRequest(id);
    }
    emit activity();
}

void SocketControl::accept(int requestID)
{
    QPointer<QTcpSocket> socket = mRequests.take(requestID);
    if (!socket)
        throw AppError(40020, QStringLiteral("There is no such connection request."));
    dropServer();
    adopt(socket, false);
    emit activity();
}

void SocketControl::sendData(const QByteArray& bytes)
{
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
        throw AppError(kNotConnected, QStringLiteral("The connection is not open."));
    if (!bytes.isEmpty())
        mSocket->write(bytes);
}

QByteArray SocketControl::getData()
{
    return mSocket ? mSocket->readAll() : QByteArray();
}

void SocketControl::close()
{
    dropServer();
    dropSocket();
    emit activity();
}

void SocketControl::onReadyRead(QTcpSocket* socket)
{
    if (!socket || socket != mSocket)
        return;
    const qint64 available = socket->bytesAvailable();
    if (available > 0)
        emit DataArrival(available);
    emit activity();
}

void SocketControl::onDisconnected(QTcpSocket* socket)
{
    if (!socket || socket != mSocket || mPeerClosed)
        return;
    // The bytes that came before the close first.
    onReadyRead(socket);
    if (socket != mSocket)
        return;
    mPeerClosed = true;
    emit Close();
    emit activity();
}

void SocketControl::onError(QTcpSocket* socket, QAbstractSocket::SocketError error)
{
    if (!socket || socket != mSocket)
        return;
    // The peer closing the connection is its Close event, not a failure.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected(socket);
        return;
    }
    mFailed = true;
    emit Error(errorNumber(error), socket->errorString());
    emit activity();
}

void SocketControl::onBytesWritten(QTcpSocket* socket, qint64 bytes)
{
    if (!socket || socket != mSocket)
        return;
    const qint64 remaining = socket->bytesToWrite();
    emit SendProgress(bytes, remaining);
    if (socket == mSocket && socket->bytesToWrite() == 0)
        emit SendComplete();
    emit activity();
}
