/*
 * Plays the table on one control listener and one data listener, both driven by the event loop.
 * Incoming bytes gather in mBuffer; each complete line is recorded, compared with the row at
 * mNext, and on a match that row is played. Playing writes the reply pieces from timers, then
 * afterRow does the row's work on the data connection, which withDataConnection supplies in active
 * or passive form. mNext moves on when a row starts and mPending falls once its pieces are out, so
 * done() can be true while a transfer still runs.
 */
#include "ScriptedFtpServer.h"
#include "FtpTestSupport.h"

#include <QTimer>

ScriptedFtpServer::ScriptedFtpServer(QList<Row> rows)
    : mRows(std::move(rows))
{
    // The control port has to fit the int16_t that port() returns; the data port has no such
    // limit, as clients get it as two numbers.
    FtpTest::listenBelow32768(mControlServer);
    mDataServer.listen(QHostAddress(QHostAddress::LocalHost));
    connect(&mControlServer, &QTcpServer::newConnection, this, &ScriptedFtpServer::onControlConnection);
    connect(&mDataServer, &QTcpServer::newConnection, this, [this] {
        // The newest data connection is the current one, and taking it over as a child keeps it
        // independent of the listener.
        while (QTcpSocket* s = mDataServer.nextPendingConnection()) {
            s->setParent(this);
            mPassiveData = s;
            ++mDataConnections;
        }
    });
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    // The sockets are children of this object and so outlive its members. With their signals cut
    // first, neither can call a handler that uses mBuffer or mUploaded during teardown.
    if (mControl)
        mControl->disconnect(this);
    if (mPassiveData)
        mPassiveData->disconnect(this);
}

void ScriptedFtpServer::onControlConnection()
{
    QTcpSocket* socket = mControlServer.nextPendingConnection();
    if (!socket)
        return;
    socket->setParent(this);
    mControl = socket;
    connect(socket, &QTcpSocket::readyRead, this, &ScriptedFtpServer::onControlData);
    // The script position carries over between control connections, so a later row with an empty
    // expect greets a client that connects again. Without such a row the client meets silence.
    if (mNext < mRows.size() && mRows[mNext].expect.isEmpty())
        play(mRows[mNext++]);
}

void ScriptedFtpServer::write(const QString& text)
{
    // A delayed piece may come due after the client has hung up; it is then dropped.
    if (mControl && mControl->state() == QAbstractSocket::ConnectedState)
        mControl->write(text.toUtf8());
}

void ScriptedFtpServer::onControlData()
{
    // A read may bring half a line or several lines, so only complete ones are taken and the rest
    // waits in mBuffer.
    mBuffer += mControl->readAll();
    for (;;) {
        const qsizetype end = mBuffer.indexOf("\r\n");
        if (end < 0)
            return;
        const QString line = QString::fromUtf8(mBuffer.left(end));
        mBuffer.remove(0, end + 2);
        mReceived << line;
        if (line.startsWith(QLatin1String("PORT "))) {
            const QStringList f = line.mid(5).split(u',');
            if (f.size() == 6) {
                mActiveHost = f.mid(0, 4).join(u'.');
                mActivePort = quint16(f[4].toInt() * 256 + f[5].toInt());
                mActive = true;
            }
        } else if (line == QLatin1String("PASV")) {
            mActive = false;
        }
        // An unscripted FEAT uses up no row and does not count as unexpected.
        if (line == QLatin1String("FEAT") && (mNext >= mRows.size() || mRows[mNext].expect != line)) {
            write(QStringLiteral("502 Command not implemented.\r\n"));
            continue;
        }
        if (mNext >= mRows.size()) {
            mUnexpected << line;
            write(QStringLiteral("500 Unexpected command.\r\n"));
            continue;
        }
        const QString& expect = mRows[mNext].expect;
        // "STOR *" matches any line that starts with "STOR ". A mismatch leaves mNext alone, so
        // the same row waits for the next command.
        const bool matches = expect.endsWith(u'*') ? line.startsWith(expect.chopped(1)) : line == expect;
        if (!matches) {
            mUnexpected << line;
            write(QStringLiteral("500 Unexpected command.\r\n"));
            continue;
        }
        play(mRows[mNext++]);
    }
}

void ScriptedFtpServer::play(const Row& row)
{
    // Holds done() back until the last piece is written. Even the first piece goes through a
    // timer, so no reply is written from inside the read handler.
    ++mPending;
    playFrom(row, 0, 0);
}

// Each piece is written from the timer the one before it started, so however late the event loop
// runs, the client sees what every piece brings (and the test's step after it) before the next
// piece comes.
void ScriptedFtpServer::playFrom(const Row& row, qsizetype index, int delay)
{
    QTimer::singleShot(delay, this, [this, row, index] {
        // The end is reached through a timer too, so the data connection work starts one pause
        // after the last piece.
        if (index >= row.replies.size()) {
            --mPending;
            afterRow(row);
            return;
        }
        const quint16 dataPort = mDataServer.serverPort();
        // Port 50000 becomes "195,80", since 195 * 256 + 80 = 50000.
        const QString pasvPort = QStringLiteral("%1,%2").arg(dataPort / 256).arg(dataPort % 256);
        const QString pasv = QStringLiteral("127,0,0,1,") + pasvPort;
        QString text = row.replies.at(index);
        text.replace(QLatin1String("%PASV%"), pasv).replace(QLatin1String("%PASVPORT%"), pasvPort);
        write(text);
        if (row.afterEachPiece)
            row.afterEachPiece();
        playFrom(row, index + 1, row.pieceDelayMs);
    });
}

void ScriptedFtpServer::withDataConnection(std::function<void(QTcpSocket*)> use)
{
    if (mActive) {
        auto* socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, [socket, use] { use(socket); });
        socket->connectToHost(mActiveHost, mActivePort);
        return;
    }
    // mPassiveData turns null once a finished transfer's socket is deleted, so the next transfer
    // waits for its own connection.
    if (mPassiveData) {
        use(mPassiveData);
        return;
    }
    // The client has not connected yet: take the connection when it comes.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&mDataServer, &QTcpServer::newConnection, this, [this, use, connection] {
        // Serves one transfer only. The constructor's handler takes the socket from the listener,
        // and mPassiveData holds it by the time the timer runs.
        disconnect(*connection);
        QTimer::singleShot(0, this, [this, use] {
            if (mPassiveData)
                use(mPassiveData);
        });
    });
}

void ScriptedFtpServer::afterRow(const Row& row)
{
    switch (row.after) {
    case After::Nothing:
        return;
    case After::CloseControl:
        if (mControl)
            mControl->disconnectFromHost();
        return;
    case After::ReceiveUpload:
        withDataConnection([this, row](QTcpSocket* data) {
            const auto take = [this, data] { mUploaded += data->readAll(); };
            connect(data, &QTcpSocket::readyRead, this, take);
            connect(data, &QTcpSocket::disconnected, this, [this, data, row, take] {
                take();
                data->deleteLater();
                if (!row.finalReply.isEmpty())
                    write(row.finalReply);
            });
            // The client may have sent everything and closed before the signals were connected.
            // What has already come is read here, and a socket no longer connected gets its final
            // reply here.
            take();
            if (data->state() != QAbstractSocket::ConnectedState) {
                data->deleteLater();
                if (!row.finalReply.isEmpty())
                    write(row.finalReply);
            }
        });
        return;
    case After::SendData:
        withDataConnection([this, row](QTcpSocket* data) {
            connect(data, &QTcpSocket::disconnected, this, [this, data, row] {
                data->deleteLater();
                if (!row.finalReply.isEmpty())
                    write(row.finalReply);
            });
            data->write(row.data);
            // Closes only after the pending bytes are written, so the final reply follows the
            // data.
            data->disconnectFromHost();
        });
        return;
    case After::AbortTransfer:
        withDataConnection([this, row](QTcpSocket* data) {
            write(row.finalReply);
            // Drops the connection at once, without the orderly close that would mark a complete
            // transfer.
            data->abort();
            data->deleteLater();
        });
        return;
    }
}
