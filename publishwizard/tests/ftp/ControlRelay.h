// A loopback relay for an FTP control connection: the client connects to the relay, which passes
// everything on to the real server and back. It can cut the connection once, right after it has
// passed on the n-th command of a verb (say the third STOR), as a network that fails in the middle
// of an upload would; or trickle the server's replies a byte at a time after such a command, as a
// server that stalls would. Later connections pass untouched. Data connections do not go through
// it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <functional>

class ControlRelay : public QObject {
public:
    ControlRelay(QString serverHost, quint16 serverPort);
    ~ControlRelay() override;

    bool listening() const { return mListener.isListening(); }
    int16_t port() const { return int16_t(mListener.serverPort()); }
    // Cuts the connection after passing on the `count`-th command that begins with `verb`.
    void cutAfter(const QString& verb, int count);
    bool cut() const { return mCut; }
    // After passing on the `count`-th command of `verb`, hands the server's replies on that
    // connection to the client a byte every few milliseconds, calling `eachByte` after each.
    void trickleAfter(const QString& verb, int count, std::function<void()> eachByte);
    int trickled() const { return mTrickled; }

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        QByteArray pending; // client bytes not yet split into lines
        bool trickling = false;
        QByteArray held; // server bytes not yet handed on while trickling
    };
    void trickle(Pair* pair);
    void accept();
    void fromClient(Pair* pair);

    QString mHost;
    quint16 mServerPort;
    QTcpServer mListener;
    QList<Pair*> mPairs;
    QString mVerb;
    int mCount = 0;
    int mSeen = 0;
    bool mCut = false;
    QString mTrickleVerb;
    int mTrickleCount = 0;
    int mTrickleSeen = 0;
    std::function<void()> mEachByte;
    int mTrickled = 0;
    QTimer mTrickleTimer;
};
