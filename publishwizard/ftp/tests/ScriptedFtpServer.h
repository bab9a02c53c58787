// An FTP server for the tests that plays a table of commands and replies on loopback: it gives
// the replies a real server will not give on demand (odd greetings, unknown codes, silence, a 426
// in the middle of a transfer, a reply split across several reads, a reply that trickles). Each
// row names the command it expects and the pieces of its reply, written one by one with a pause
// between, so that each arrives on its own; then, optionally, what the server does on the data
// connection. FEAT is answered "502" unless a row expects it, as by a server without extensions.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>

class ScriptedFtpServer : public QObject {
public:
    enum class After {
        Nothing,
        CloseControl, // closes the control connection
        ReceiveUpload, // takes the data connection's bytes until the client closes it, then finalReply
        SendData, // sends `data` on the data connection and closes it, then finalReply
        AbortTransfer, // sends finalReply (a 426) once the data connection is open, and closes it
    };
    struct Row {
        QString expect; // the command line; one ending in "*" matches by prefix; empty: the greeting
        // "%PASV%" stands for the data listener's address, "%PASVPORT%" for its port's two numbers
        QStringList replies;
        After after = After::Nothing;
        QByteArray data = {};
        QString finalReply = {};
        int pieceDelayMs = 30;
        std::function<void()> afterEachPiece = {}; // called after each piece is written
    };

    explicit ScriptedFtpServer(QList<Row> rows);
    ~ScriptedFtpServer() override;

    bool listening() const { return mControlServer.isListening(); }
    int16_t port() const { return int16_t(mControlServer.serverPort()); }
    quint16 dataPort() const { return mDataServer.serverPort(); }
    // Connections the data listener took.
    int dataConnections() const { return mDataConnections; }
    // Every command line received, in order.
    const QStringList& received() const { return mReceived; }
    QByteArray uploaded() const { return mUploaded; }
    // Commands that did not match their row.
    const QStringList& unexpected() const { return mUnexpected; }
    // All rows were played.
    bool done() const { return mNext >= mRows.size() && mPending == 0; }

private:
    void onControlConnection();
    void onControlData();
    void play(const Row& row);
    void playFrom(const Row& row, qsizetype index, int delay);
    void afterRow(const Row& row);
    void withDataConnection(std::function<void(QTcpSocket*)> use);
    void write(const QString& text);

    QList<Row> mRows;
    qsizetype mNext = 0;
    int mPending = 0;
    QTcpServer mControlServer;
    QTcpServer mDataServer;
    QPointer<QTcpSocket> mControl;
    QPointer<QTcpSocket> mPassiveData;
    QByteArray mBuffer;
    QStringList mReceived;
    QStringList mUnexpected;
    QByteArray mUploaded;
    QString mActiveHost;
    quint16 mActivePort = 0;
    bool mActive = false;
    int mDataConnections = 0;
};
