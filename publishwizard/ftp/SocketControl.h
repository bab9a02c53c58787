// One TCP connection or listener, driven by events, with the state numbers and error numbers that
// the FTP client's tables use. It stands in for the socket control the client was designed over:
// the client connects, listens, accepts, sends and reads through it, and every event arrives
// through the event loop, never inside the call that caused it.
//
// States: 0 closed, 2 listening, 4 resolving the host, 5 host resolved and connecting, 6
// connecting to an address, 7 connected (and, once encryption was started, encrypted), 8 closing,
// 9 failed (after an error event), 10 negotiating encryption. Connections are made over IPv4 only:
// the active-mode data connection names the local address in PORT, which carries an IPv4 address.
//
// Encryption (TLS) is started on a connected socket with the name the user gave the server: the
// server's certificate must be valid for that name and issued by a trusted authority, or be the
// one certificate accepted for it (its SHA-256 fingerprint); otherwise the connection is closed
// and TlsRefused tells why.
//
// Errors raised by the operations are AppErrors with the socket numbers of the table (10048
// address in use, 40006 not connected ...); errors of the connection in progress arrive as the
// Error event. A connection the peer closes ends with the Close event after every byte that came
// before the close has been handed out through DataArrival. Closing a connection whose last bytes
// are still on their way (or an encrypted one, which ends with its own closing message) lets them
// go first, in the background.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <cstdint>

class QTcpServer;
class QSslSocket;

class SocketControl : public QObject {
    Q_OBJECT
public:
    enum StateNumber : int16_t {
        Closed = 0,
        Listening = 2,
        ResolvingHost = 4,
        HostResolved = 5,
        Connecting = 6,
        Connected = 7,
        Closing = 8,
        Failed = 9,
        Negotiating = 10,
    };

    explicit SocketControl(QObject* parent = nullptr);
    ~SocketControl() override;

    int16_t state() const;
    // The port the next listen() uses; 0 lets the system choose.
    void setLocalPort(quint16 port) { mLocalPort = port; }
    quint16 localPort() const { return mLocalPort; }
    // The local IPv4 address of the connection in dotted decimal; empty when not connected.
    QString localIP() const;
    // The IPv4 address of the other end in dotted decimal; empty when not connected.
    QString peerIP() const;
    // The address a connection request comes from; empty when there is no such request.
    QString requestPeerIP(int requestID) const;

    // Starts connecting to the host (a name or an IPv4 address); any connection or listener this
    // control held is closed first.
    void connectTo(const QString& host, quint16 port);
    // Listens on the local port at the given address; raises the socket number of the failure
    // (10048 when the port is in use).
    void listen(const QHostAddress& address);
    // Makes the connection of a ConnectionRequest this control's connection.
    void accept(int requestID);
    // Refuses a ConnectionRequest: its connection is closed.
    void refuse(int requestID);
    // Starts encrypting the connection (this side is the TLS client) and checking the server's
    // certificate for `peerName`; the state is Negotiating until it is done. A certificate that
    // does not verify is still accepted when its SHA-256 fingerprint is `acceptedFingerprint`.
    // Raises 40006 when not connected.
    void startClientEncryption(const QString& peerName, const QByteArray& acceptedFingerprint,
        const QList<QSslCertificate>& extraAuthorities = {});
    bool isEncrypted() const;
    // Encryption was started on the connection (it may still be negotiating).
    bool encryptionStarted() const { return mSocket && mEncrypting; }
    // Sends the bytes; raises 40006 when not connected.
    void sendData(const QByteArray& bytes);
    // Every byte that has arrived and was not read yet.
    QByteArray getData();
    // Closes the connection or the listener (requests not accepted yet stay acceptable).
    void close();

    // The socket number of a failure of the socket library.
    static int32_t errorNumber(QAbstractSocket::SocketError error);
    // The SHA-256 fingerprint of a certificate, as hexadecimal pairs joined by ":".
    static QString fingerprintText(const QByteArray& sha256);

signals:
    void DataArrival(qint64 bytesTotal);
    void Close();
    void ConnectionRequest(int requestID);
    void SendProgress(qint64 bytesSent, qint64 bytesRemaining);
    void SendComplete();
    void Error(int32_t number, const QString& description);
    // Encryption is set up.
    void Encrypted();
    // The server's certificate did not verify: why, and its SHA-256 fingerprint. The handshake
    // then fails and the connection closes.
    void TlsRefused(const QString& reasons, const QByteArray& fingerprint);
    // After every event and every change of state: wakes a wait that watches this control.
    void activity();

private:
    void adopt(QSslSocket* socket, bool lookedUp);
    void dropSocket();
    void dropServer();
    void onReadyRead(QSslSocket* socket);
    void onDisconnected(QSslSocket* socket);
    void onError(QSslSocket* socket, QAbstractSocket::SocketError error);
    void onBytesWritten(QSslSocket* socket, qint64 bytes);
    void onSslErrors(QSslSocket* socket, const QList<QSslError>& errors);
    void onEncrypted(QSslSocket* socket);
    void onNewConnection(QTcpServer* server);

    QSslSocket* mSocket = nullptr; // child of this control
    QTcpServer* mServer = nullptr; // child of this control
    QHash<int, QPointer<QSslSocket>> mRequests;
    int mLastRequest = 0;
    quint16 mLocalPort = 0;
    bool mLookedUp = false;
    bool mFailed = false;
    bool mPeerClosed = false;
    bool mEncrypting = false; // encryption was started on the connection
    QByteArray mAcceptedFingerprint;
};
