// The sender of the SMTP provider: one connection to the server of the settings for a whole
// batch; greeting, login (AUTH LOGIN) when the settings ask for it, every message in turn
// (envelope, text, a reset after a failed one), QUIT. It reports each batch to the status its
// maker hands in (MailStatus: the progress, the errors of single messages, Stop) and makes no
// window itself.
//
// Every wait yields to the message loop until a whole reply has arrived (the last line of a
// multi-line reply has a blank after its code), the time-out passes on a monotonic clock, or the
// user presses Stop. There is no TLS: the login goes Base64-encoded over plain TCP, so the
// server must be a local or trusted one.
#pragma once

#include "mail/core/MailStatus.h"
#include "mail/core/MailWait.h"
#include "mail/core/SmtpReplies.h"
#include "mail/core/iSendMail.h"

#include <QObject>
#include <memory>

class QTcpSocket;
class _VlmMessage;

class VlmSMTP : public QObject, public iSendMail {
    Q_OBJECT

public:
    struct Options {
        MailStatusFactory status; // empty: a batch shows nothing and cannot be stopped
        MailWait::Clock clock; // empty: a monotonic clock
    };

    VlmSMTP();
    explicit VlmSMTP(Options options);
    ~VlmSMTP() override;

    void Register(iMailSenderSession* Parent) override;
    bool Send(const VlmCollection& Messages, bool ShowDialog) override;

    // The texts the sender shows.
    static const QString kTimedOut; // "Server Timed Out"
    static const QString kCancelled; // "Operation Cancelled"
    static const QString kRecipientRefused;
    static const QString kNoAuthentication;

private:
    void ConnectToServer(const QString& Server, int Port);
    void SendCommand(const QString& Text);
    void SendLine(const QString& Text);
    void Disconnect();
    QString NewBoundary() const;
    bool sendMessage(_VlmMessage& Message);
    void SMTPSession_DataArrival();
    // The socket failed (a QAbstractSocket::SocketError).
    void SMTPSession_Error(int error);

    void waitForReply();
    // Whether the reply's code (its last line's) is the one given.
    bool replyIs(const char* code) const;
    // The text of a login challenge.
    QString challenge() const;
    // Whether the challenge asks for the word ("username", "password").
    bool challengeAsksFor(const QString& word) const;
    // Ends the batch: the status window fails with the text, the socket is closed.
    bool fatal(const QString& text);
    void logError(const QString& text);
    // False when the connection is gone.
    bool writeBytes(const QByteArray& bytes);
    QString socketErrorText(int error) const;
    bool cancelled() const;

    Options mOptions;
    std::unique_ptr<QTcpSocket> SMTPSession;
    iMailSenderSession* Parent = nullptr;
    bool ReplyReceived = false;
    QString LastReply;
    SmtpReplies mReplies; // what arrived of the next reply
    QString SenderAddress;
    QString ReplyAddress;
    QString DisplayName;
    int TimeOut = 60;
    bool UseAuth = false;
    QString mServer;
    int mPort = 25;
    std::shared_ptr<MailStatus> mStatus; // the batch's, while it runs
};
