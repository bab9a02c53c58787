#include "SocketControl.h"

#include "host/AppError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace {

constexpr int32_t kNotConnected = 40006;
// How long a connection closed while its last bytes are still on their way may take to send
// them before it is dropped.
constexpr int kBackgroundCloseMs = 30000;

QString ipv4Text(const QHostAddress& address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : QString();
}

const char* const kPeerProperty = "quorvexPeerIP";

// A listener whose connections can be encrypted: each accepted connection is a QSslSocket.
class SslServer final : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Where it comes from, kept now: a connection the peer closes at once (an empty file)
        // no longer knows its peer by the time it is looked at.
        socket->setProperty(kPeerProperty, ipv4Text(socket->peerAddress()));
        addPendingConnection(socket);
    }
};

// Deletes the object at the next turn of the event loop, nested or not. (A deferred delete waits
// for the event loop the call was made under to return: the waits run it nested, so a closed
// connection would linger until the wizard ends, one for every file published.)
void deleteSoon(QObject* object)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [object = QPointer<QObject>(object)] { delete object.data(); },
        Qt::QueuedConnection);
}

// Lets the last bytes of a connection go, then drops it.
void closeInBackground(QSslSocket* socket)
{
    socket->disconnect();
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [socket] { deleteSoon(socket); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [socket] {
        socket->abort();
        deleteSoon(socket);
    });
    QTimer::singleShot(kBackgroundCloseMs, socket, [socket] {
        socket->abort();
        deleteSoon(socket);
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        deleteSoon(socket);
}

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
    for (const QPointer<QSslSocket>& request : std::as_const(mRequests))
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

QString SocketControl::fingerprintText(const QByteArray& sha256)
{
    return QString::fromLatin1(sha256.toHex(':').toUpper());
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
        return mEncrypting && !mSocket->isEncrypted() ? Negotiating : Connected;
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
    return ipv4Text(mSocket->localAddress());
}

QString SocketControl::peerIP() const
{
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
        return QString();
    return ipv4Text(mSocket->peerAddress());
}

QString SocketControl::requestPeerIP(int requestID) const
{
    const QPointer<QSslSocket> socket = mRequests.value(requestID);
    return socket ? socket->property(kPeerProperty).toString() : QString();
}

void SocketControl::dropSocket()
{
    if (!mSocket)
        return;
    QSslSocket* old = mSocket;
    mSocket = nullptr;
    old->disconnect(this);
    if (old->state() == QAbstractSocket::ConnectedState && (old->isEncrypted() || old->bytesToWrite() > 0)) {
        // Its last bytes (or the closing message of its encryption) go first; it stays this
        // control's child, so it goes with the control at the latest.
        closeInBackground(old);
    } else {
        old->abort();
        deleteSoon(old);
    }
    mLookedUp = false;
    mFailed = false;
    mPeerClosed = false;
    mEncrypting = false;
    mAcceptedFingerprint.clear();
}

void SocketControl::dropServer()
{
    if (!mServer)
        return;
    QTcpServer* old = mServer;
    mServer = nullptr;
    old->disconnect(this);
    old->close();
    deleteSoon(old);
}

void SocketControl::adopt(QSslSocket* socket, bool lookedUp)
{
    dropSocket();
    mSocket = socket;
    socket->setParent(this);
    mLookedUp = lookedUp;
    // Every event is handled through the event loop, and only while the socket is still this
    // control's connection: an event of a connection closed meanwhile is dropped.
    QPointer<QSslSocket> s(socket);
    connect(
        socket, &QSslSocket::readyRead, this, [this, s] { onReadyRead(s); }, Qt::QueuedConnection);
    connect(
        socket, &QSslSocket::disconnected, this, [this, s] { onDisconnected(s); }, Qt::QueuedConnection);
    connect(
        socket, &QSslSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) { onError(s, e); },
        Qt::QueuedConnection);
    connect(
        socket, &QSslSocket::bytesWritten, this, [this, s](qint64 n) { onBytesWritten(s, n); }, Qt::QueuedConnection);
    // The certificate is judged during the handshake itself, where ignoring its errors is still
    // possible.
    connect(socket, &QSslSocket::sslErrors, this, [this, s](const QList<QSslError>& e) { onSslErrors(s, e); });
    connect(
        socket, &QSslSocket::encrypted, this, [this, s] { onEncrypted(s); }, Qt::QueuedConnection);
    connect(
        socket, &QSslSocket::hostFound, this,
        [this, s] {
            if (s && s == mSocket)
                mLookedUp = true;
            emit activity();
        },
        Qt::QueuedConnection);
    connect(socket, &QSslSocket::stateChanged, this, &SocketControl::activity, Qt::QueuedConnection);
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
    auto* socket = new QSslSocket(this);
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
            deleteSoon(it.value());
    auto* server = new SslServer(this);
    if (!server->listen(address, mLocalPort)) {
        const int32_t number = errorNumber(server->serverError());
        const QString text = server->errorString();
        deleteSoon(server);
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
    while (QTcpSocket* pending = server->nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(pending);
        if (!socket) {
            deleteSoon(pending);
            continue;
        }
        socket->setParent(this);
        const int id = ++mLastRequest;
        mRequests.insert(id, socket);
        emit ConnectionRequest(id);
    }
    emit activity();
}

void SocketControl::accept(int requestID)
{
    QPointer<QSslSocket> socket = mRequests.take(requestID);
    if (!socket)
        throw AppError(40020, QStringLiteral("There is no such connection request."));
    dropServer();
    adopt(socket, false);
    emit activity();
}

void SocketControl::refuse(int requestID)
{
    const QPointer<QSslSocket> socket = mRequests.take(requestID);
    if (socket) {
        socket->abort();
        deleteSoon(socket);
    }
}

void SocketControl::startClientEncryption(
    const QString& peerName, const QByteArray& acceptedFingerprint, const QList<QSslCertificate>& extraAuthorities)
{
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
        throw AppError(kNotConnected, QStringLiteral("The connection is not open."));
    mEncrypting = true;
    mAcceptedFingerprint = acceptedFingerprint;
    QSslConfiguration configuration = mSocket->sslConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraAuthorities.isEmpty())
        configuration.addCaCertificates(extraAuthorities);
    mSocket->setSslConfiguration(configuration);
    mSocket->setPeerVerifyName(peerName);
    mSocket->startClientEncryption();
    emit activity();
}

bool SocketControl::isEncrypted() const
{
    return mSocket && mSocket->isEncrypted();
}

void SocketControl::onSslErrors(QSslSocket* socket, const QList<QSslError>& errors)
{
    if (!socket || socket != mSocket)
        return;
    const QByteArray fingerprint = socket->peerCertificate().isNull()
        ? QByteArray()
        : socket->peerCertificate().digest(QCryptographicHash::Sha256);
    if (!fingerprint.isEmpty() && fingerprint == mAcceptedFingerprint) {
        socket->ignoreSslErrors(errors);
        return;
    }
    QStringList reasons;
    for (const QSslError& e : errors)
        if (!reasons.contains(e.errorString()))
            reasons << e.errorString();
    // Told at once, before the handshake fails on it and the connection closes.
    mFailed = true;
    emit TlsRefused(reasons.join(QLatin1String(" ")), fingerprint);
}

void SocketControl::onEncrypted(QSslSocket* socket)
{
    if (!socket || socket != mSocket)
        return;
    emit Encrypted();
    emit activity();
    // Bytes that came with the end of the handshake.
    onReadyRead(socket);
}

void SocketControl::sendData(const QByteArray& bytes)
{
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
        throw AppError(kNotConnected, QStringLiteral("The connection is not open."));
    if (bytes.isEmpty())
        return;
    mSocket->write(bytes);
    // Handed to the system at once, not at the next turn of the event loop: a command or a
    // block reaches the server without waiting for the loop to come round.
    mSocket->flush();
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

void SocketControl::onReadyRead(QSslSocket* socket)
{
    if (!socket || socket != mSocket)
        return;
    const qint64 available = socket->bytesAvailable();
    if (available > 0)
        emit DataArrival(available);
    emit activity();
}

void SocketControl::onDisconnected(QSslSocket* socket)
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

void SocketControl::onError(QSslSocket* socket, QAbstractSocket::SocketError error)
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

void SocketControl::onBytesWritten(QSslSocket* socket, qint64 bytes)
{
    if (!socket || socket != mSocket)
        return;
    const qint64 remaining = socket->bytesToWrite();
    emit SendProgress(bytes, remaining);
    if (socket == mSocket && socket->bytesToWrite() == 0)
        emit SendComplete();
    emit activity();
}
