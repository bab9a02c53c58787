// The sender of the SMTP provider: one connection to the server of the settings for a whole
// batch; greeting, login (AUTH LOGIN) when the settings ask for it, every message in turn
// (envelope, text, a reset after a failed one), QUIT. It reports each batch to the status its
// maker hands in (MailStatus: the progress, the errors of single messages, Stop) and makes no
// window itself.
//
// The client always greets with EHLO (HELO when the server refuses it). When the server's EHLO
// lists STARTTLS the connection is encrypted before anything else, the login above all: the
// server's certificate must be valid for the server's name in the settings, or be the one the
// user accepted for this account (its SHA-256 fingerprint); otherwise the batch stops with a
// message that names the server and the reason, and the user is asked whether to accept that
// certificate from now on. A server that offers no STARTTLS gets the login Base64-encoded over
// plain TCP, as before.
//
// Every wait lets the event loop block until something happens and then tests whether a whole
// reply has arrived (the last line of a multi-line reply has a blank after its code), the
// time-out passed on the wait clock, or the user pressed Stop.
#pragma once

#include "mail/core/MailStatus.h"
#include "mail/core/MailWait.h"
#include "mail/core/SmtpReplies.h"
#include "mail/core/iSendMail.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QSslSocket;
class QSslError;
class Prompter;
class _VlmMessage;

class VlmSMTP : public QObject, public iSendMail {
    Q_OBJECT

public:
    struct Options {
        MailStatusFactory status = {}; // empty: a batch shows nothing and cannot be stopped
        WaitClock* clock = nullptr; // not owned; none: the system's monotonic clock
        QList<QByteArray> authorities = {}; // PEM: certificate authorities trusted besides the system's
    };

    // `prompts` hears whether a certificate the server showed is to be accepted.
    explicit VlmSMTP(Prompter& prompts);
    VlmSMTP(Prompter& prompts, Options options);
    ~VlmSMTP() override;

    void Register(iMailSenderSession* Parent) override;
    bool Send(const VlmCollection& Messages, bool ShowDialog) override;

    // The texts the sender shows.
    static const QString kTimedOut; // "Server Timed Out"
    static const QString kCancelled; // "Operation Cancelled"
    static const QString kRecipientRefused;
    static const QString kNoAuthentication;
    // "The server refused to encrypt the connection: " and its reply.
    static const QString kNoEncryption;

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
    // Whether a wait ends at the user's Stop (not while the reply to a message's end is awaited).
    bool mStopHeard = true;
    // Waits like waitForReply until `done` holds or a reply (or failure) arrives.
    void waitFor(const std::function<bool()>& done);
    // Greets with EHLO (HELO when refused); true when the server said 250.
    bool greet(const QString& host);
    // Whether the last EHLO reply lists the keyword as an extension.
    bool offers(const QString& keyword) const;
    // STARTTLS and the encryption; false with LastReply telling why.
    bool encrypt();
    void SMTPSession_SslErrors(const QList<QSslError>& errors);
    // Connects, greets, encrypts; asks to accept a certificate that does not verify (once).
    bool open(const QString& host);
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

    Prompter& mPrompts;
    Options mOptions;
    std::unique_ptr<WaitClock> mOwnClock;
    WaitClock* mClock;
    std::unique_ptr<QSslSocket> SMTPSession;
    QString mEhloReply; // the last EHLO reply
    QByteArray mRefusedCertificate; // the certificate the last encryption refused
    QString mCertificateProblem; // why, naming the server; empty when none was refused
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
