// A loopback relay for an FTP control connection: the client connects to the relay, which passes
// everything on to the real server and back. It can cut the connection once, right after it has
// passed on the n-th command of a verb (say the third STOR), as a network that fails in the middle
// of an upload would; later connections pass untouched. Data connections do not go through it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>

class ControlRelay : public QObject {
public:
    ControlRelay(QString serverHost, quint16 serverPort);
    ~ControlRelay() override;

    bool listening() const { return mListener.isListening(); }
    int16_t port() const { return int16_t(mListener.serverPort()); }
    // Cuts the connection after passing on the `count`-th command that begins with `verb`.
    void cutAfter(const QString& verb, int count);
    bool cut() const { return mCut; }

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        QByteArray pending; // client bytes not yet split into lines
    };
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
};
