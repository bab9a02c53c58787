/*
 * Accepts FTP clients on a local port, opens a connection to the real server for each, and copies
 * bytes both ways. Replies are passed on as they come, but the client's bytes are split into
 * lines, because commands are counted by their verb. When a count is reached, either the link is
 * cut, once in the relay's life, or the replies are stored and a timer hands them out byte by
 * byte. The counts run over all connections together, and everything depends on the event loop
 * running.
 */
#include "ControlRelay.h"

#include "publishwizard/ftp/tests/FtpTestSupport.h"

ControlRelay::ControlRelay(QString serverHost, quint16 serverPort)
    : mHost(std::move(serverHost))
    , mServerPort(serverPort)
{
    // port() gives the number as a signed 16-bit value, which would turn negative from 32768 on.
    FtpTest::listenBelow32768(mListener);
    connect(&mListener, &QTcpServer::newConnection, this, &ControlRelay::accept);
}

ControlRelay::~ControlRelay()
{
    // The sockets are children of the relay and are destroyed after this body has run. Their
    // signals are disconnected first, since a late one would reach a lambda that holds the deleted
    // pair.
    for (Pair* pair : mPairs) {
        if (pair->client)
            pair->client->disconnect(this);
        if (pair->server)
            pair->server->disconnect(this);
        delete pair;
    }
}

void ControlRelay::cutAfter(const QString& verb, int count)
{
    mVerb = verb;
    mCount = count;
}

void ControlRelay::trickleAfter(const QString& verb, int count, std::function<void()> eachByte)
{
    mTrickleVerb = verb;
    mTrickleCount = count;
    mEachByte = std::move(eachByte);
}

void ControlRelay::trickle(Pair* pair)
{
    // From here on new replies go into held instead of straight to the client, which keeps the
    // bytes in order.
    pair->trickling = true;
    mTrickleTimer.setInterval(3);
    connect(&mTrickleTimer, &QTimer::timeout, this, [this, pair] {
        // The client gave up (it closed the connection): the trickle ends with it.
        if (!pair->client || pair->client->state() != QAbstractSocket::ConnectedState) {
            mTrickleTimer.stop();
            return;
        }
        // Nothing is waiting at the moment, but the timer keeps running, as the server may still
        // reply.
        if (pair->held.isEmpty())
            return;
        pair->client->write(pair->held.left(1));
        pair->held.remove(0, 1);
        ++mTrickled;
        if (mEachByte)
            mEachByte();
    });
    mTrickleTimer.start();
}

void ControlRelay::accept()
{
    while (QTcpSocket* client = mListener.nextPendingConnection()) {
        client->setParent(this);
        auto* server = new QTcpSocket(this);
        auto* pair = new Pair { client, server, {}, false, {} };
        mPairs << pair;
        connect(server, &QTcpSocket::readyRead, this, [pair] {
            if (pair->trickling)
                pair->held += pair->server->readAll();
            else if (pair->client)
                pair->client->write(pair->server->readAll());
        });
        connect(server, &QTcpSocket::disconnected, this, [pair] {
            if (pair->client)
                pair->client->disconnectFromHost();
        });
        connect(client, &QTcpSocket::readyRead, this, [this, pair] { fromClient(pair); });
        connect(client, &QTcpSocket::disconnected, this, [pair] {
            if (pair->server)
                pair->server->disconnectFromHost();
        });
        server->connectToHost(mHost, mServerPort);
    }
}

void ControlRelay::fromClient(Pair* pair)
{
    if (!pair->client || !pair->server)
        return;
    pair->pending += pair->client->readAll();
    // One read can bring half a command or several. "STOR a\r\nPA" passes on the first line and
    // leaves "PA" in pending until the rest comes.
    for (;;) {
        const qsizetype end = pair->pending.indexOf("\r\n");
        if (end < 0)
            return;
        const QByteArray line = pair->pending.left(end + 2);
        pair->pending.remove(0, end + 2);
        pair->server->write(line); // held back by the socket until it is connected
        // The blank after the verb means that only commands with an argument are counted. The
        // counter stands last in the condition, so it goes up just for lines that match.
        if (!pair->trickling && !mTrickleVerb.isEmpty() && line.startsWith(mTrickleVerb.toUtf8() + ' ')
            && ++mTrickleSeen == mTrickleCount)
            trickle(pair);
        if (!mCut && !mVerb.isEmpty() && line.startsWith(mVerb.toUtf8() + ' ') && ++mSeen == mCount) {
            // The command reaches the server; then the connection is gone both ways.
            mCut = true;
            pair->server->flush();
            pair->client->abort();
            pair->server->disconnectFromHost();
            return;
        }
    }
}
