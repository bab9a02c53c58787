// An SMTP server on loopback for the sender's tests, answering as a test scripts it: the replies
// a real server will not give (a refused greeting, silence, multi-line replies in separate
// writes, a challenge without its word, a refused reset, a cut connection). It records every
// command line and the text of every message.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <optional>

namespace MailTest {

class ScriptedSmtpServer : public QObject {
public:
    // A reply of its own for a command line, or none for the usual one. An empty QByteArray in
    // the optional means: say nothing.
    using Script = std::function<std::optional<QByteArray>(const QString& line)>;

    QByteArray greeting = "220 scripted.example ESMTP ready\r\n"; // empty: never greets
    bool advertiseAuth = true;
    bool advertiseStartTls = false;
    bool ehloInPieces = false; // every line of the EHLO reply in a write of its own
    QByteArray userChallenge = "334 VXNlcm5hbWU6\r\n"; // "Username:"
    QByteArray passwordChallenge = "334 UGFzc3dvcmQ6\r\n"; // "Password:"
    QStringList refusedRecipients;
    int cutAfterMessages = -1; // close the connection after this many messages
    Script script;

    ScriptedSmtpServer()
    {
        // A port the 16-bit port setting can hold.
        for (int tries = 0; tries < 100 && !mServer.isListening(); ++tries)
            mServer.listen(QHostAddress::LocalHost, quint16(20000 + QRandomGenerator::global()->bounded(12000)));
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            mClient = mServer.nextPendingConnection();
            connect(mClient, &QTcpSocket::readyRead, this, [this] { read(); });
            if (!greeting.isEmpty())
                mClient->write(greeting);
        });
    }

    quint16 port() const { return mServer.serverPort(); }
    const QStringList& commands() const { return mCommands; }
    const QList<QByteArray>& messages() const { return mMessages; }
    int count(const QString& command) const { return int(mCommands.filter(QRegularExpression(u'^' + command)).size()); }

private:
    void send(const QByteArray& reply)
    {
        if (mClient && !reply.isEmpty())
            mClient->write(reply);
    }

    void read()
    {
        mBuffer += mClient->readAll();
        qsizetype end;
        while (mClient && (end = mBuffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = mBuffer.left(end);
            mBuffer.remove(0, end + 2);
            if (mInData) {
                if (line == ".") {
                    mInData = false;
                    mMessages << mData;
                    mData.clear();
                    mCommands << QStringLiteral(".");
                    if (!answerScripted(QStringLiteral(".")))
                        send("250 2.0.0 Queued\r\n");
                    if (cutAfterMessages >= 0 && mMessages.size() >= cutAfterMessages) {
                        mClient->disconnectFromHost();
                        return;
                    }
                } else {
                    mData += line + "\r\n";
                }
                continue;
            }
            const QString command = QString::fromLatin1(line);
            mCommands << command;
            if (answerScripted(command))
                continue;
            answer(command);
        }
    }

    bool answerScripted(const QString& command)
    {
        if (!script)
            return false;
        const std::optional<QByteArray> reply = script(command);
        if (!reply)
            return false;
        send(*reply);
        if (command == QLatin1String("DATA") && reply->startsWith("354"))
            mInData = true;
        return true;
    }

    void answer(const QString& command)
    {
        const QString verb = command.section(u' ', 0, 0).toUpper();
        if (mLogin == 1) {
            mLogin = 2;
            send(passwordChallenge);
        } else if (mLogin == 2) {
            mLogin = 0;
            send("235 2.7.0 Authentication successful\r\n");
        } else if (verb == QLatin1String("EHLO")) {
            QList<QByteArray> lines { "250-scripted.example\r\n", "250-8BITMIME\r\n" };
            if (advertiseAuth)
                lines << "250-AUTH LOGIN PLAIN\r\n";
            if (advertiseStartTls)
                lines << "250-STARTTLS\r\n";
            lines << "250 HELP\r\n";
            if (!ehloInPieces) {
                send(lines.join());
            } else {
                // Each line on its own, a moment apart, as a server that drains every line does.
                for (int i = 0; i < lines.size(); ++i)
                    QTimer::singleShot(30 * i, this, [this, l = lines.at(i)] { send(l); });
            }
        } else if (verb == QLatin1String("HELO")) {
            send("250 scripted.example\r\n");
        } else if (command == QLatin1String("AUTH LOGIN")) {
            mLogin = 1;
            send(userChallenge);
        } else if (verb == QLatin1String("MAIL")) {
            send("250 2.1.0 OK\r\n");
        } else if (verb == QLatin1String("RCPT")) {
            const QString address = command.section(u'<', 1).section(u'>', 0, 0);
            send(refusedRecipients.contains(address) ? "550 5.1.1 Recipient refused\r\n" : "250 2.1.5 OK\r\n");
        } else if (verb == QLatin1String("DATA")) {
            mInData = true;
            send("354 End data with <CR><LF>.<CR><LF>\r\n");
        } else if (verb == QLatin1String("RSET")) {
            send("250 2.0.0 OK\r\n");
        } else if (verb == QLatin1String("QUIT")) {
            send("221 Bye\r\n");
            mClient->disconnectFromHost();
        } else {
            send("500 5.5.2 Unknown command\r\n");
        }
    }

    QTcpServer mServer;
    QPointer<QTcpSocket> mClient;
    QByteArray mBuffer;
    bool mInData = false;
    QByteArray mData;
    int mLogin = 0; // 1: the user name is next, 2: the password
    QStringList mCommands;
    QList<QByteArray> mMessages;
};

} // namespace MailTest
