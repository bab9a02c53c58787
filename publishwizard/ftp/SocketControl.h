// One TCP connection or listener, driven by events, with the state numbers and error numbers that
// the FTP client's tables use. It stands in for the socket control the client was designed over:
// the client connects, listens, accepts, sends and reads through it, and every event arrives
// through the event loop, never inside the call that caused it.
//
// States: 0 closed, 2 listening, 4 resolving the host, 5 host resolved and connecting, 6
// connecting to an address, 7 connected, 8 closing, 9 failed (after an error event). Connections
// are made over IPv4 only: the active-mode data connection names the local address in PORT, which
// carries an IPv4 address.
//
// Errors raised by the operations are AppErrors with the socket numbers of the table (10048
// address in use, 40006 not connected ...); errors of the connection in progress arrive as the
// Error event. A connection the peer closes ends with the Close event after every byte that came
// before the close has been handed out through DataArrival.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QTcpServer;
class QTcpSocket;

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
    };

    explicit SocketControl(QObject* parent = nullptr);
    ~SocketControl() override;

    int16_t state() const;
    // The port the next listen() uses; 0 lets the system choose.
    void setLocalPort(quint16 port) { mLocalPort = port; }
    quint16 localPort() const { return mLocalPort; }
    // The local IPv4 address of the connection in dotted decimal; empty when not connected.
    QString localIP() const;

    // Starts connecting to the host (a name or an IPv4 address); any connection or listener this
    // control held is closed first.
    void connectTo(const QString& host, quint16 port);
    // Listens on the local port at the given address; raises the socket number of the failure
    // (10048 when the port is in use).
    void listen(const QHostAddress& address);
    // Makes the connection of a ConnectionRequest this control's connection.
    void accept(int requestID);
    // Sends the bytes; raises 40006 when not connected.
    void sendData(const QByteArray& bytes);
    // Every byte that has arrived and was not read yet.
    QByteArray getData();
    // Closes the connection or the listener at once (requests not accepted yet stay acceptable).
    void close();

    // The socket number of a failure of the socket library.
    static int32_t errorNumber(QAbstractSocket::SocketError error);

signals:
    void DataArrival(qint64 bytesTotal);
    void Close();
    void ConnectionRequest(int requestID);
    void SendProgress(qint64 bytesSent, qint64 bytesRemaining);
    void SendComplete();
    void Error(int32_t number, const QString& description);
    // After every event and every change of state: wakes a wait that watches this control.
    void activity();

private:
    void adopt(QTcpSocket* socket, bool lookedUp);
    void dropSocket();
    void dropServer();
    void onReadyRead(QTcpSocket* socket);
    void onDisconnected(QTcpSocket* socket);
    void onError(QTcpSocket* socket, QAbstractSocket::SocketError error);
    void onBytesWritten(QTcpSocket* socket, qint64 bytes);
    void onNewConnection(QTcpServer* server);

    QTcpSocket* mSocket = nullptr; // child of this control
    QTcpServer* mServer = nullptr; // child of this control
    QHash<int, QPointer<QTcpSocket>> mRequests;
    int mLastRequest = 0;
    quint16 mLocalPort = 0;
    bool mLookedUp = false;
    bool mFailed = false;
    bool mPeerClosed = false;
};
