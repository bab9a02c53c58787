/*
 * Sends a batch of messages over one socket as a strict exchange of one command and one awaited
 * reply. The socket's signals write LastReply and raise ReplyReceived; SendCommand lowers that
 * flag, writes, and blocks in waitFor until it is raised. A socket failure, a time-out or a Stop
 * therefore reaches the callers as text in LastReply, which replyIs tests. Send copies the
 * settings, has open() connect and encrypt, logs in, and hands each message to sendMessage. A
 * refused message is followed by RSET so that the next can go; a failed connection or login ends
 * the batch through fatal().
 */
#include "mail/core/VlmSMTP.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreRandom.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailMessageText.h"
#include "mail/core/SmtpReplies.h"

#include "host/Prompter.h"
#include "mail/core/VlmMailSettings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostInfo>
#include <QSslConfiguration>
#include <QSslSocket>

const QString VlmSMTP::kTimedOut = QStringLiteral("Server Timed Out");
const QString VlmSMTP::kCancelled = QStringLiteral("Operation Cancelled");
const QString VlmSMTP::kRecipientRefused
    = QStringLiteral("The message could not be sent because one of the recipients was rejected by the server.");
const QString VlmSMTP::kNoAuthentication = QStringLiteral("Server does not support Authentication");
const QString VlmSMTP::kNoEncryption = QStringLiteral("The server refused to encrypt the connection: ");

namespace {

const QString kProcedure = QStringLiteral("VlmSMTP.Send");
const QString kCrLf = QStringLiteral("\r\n");

// The socket layer's number for a connection that is not there.
constexpr int kNotConnected = 10057;

// The number the socket layer has always given each failure.
int winsockNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    default:
        // Qt's own value is offset by 10000: UnknownSocketError is -1 and gives 9999.
        return 10000 + int(error);
    }
}

QString withoutLineBreaks(QString text)
{
    // Only whole CR LF pairs go, and nothing takes their place: "250-a\r\n250 b" becomes "250-a250
    // b".
    return text.remove(kCrLf);
}

// The one line a Base64 text goes on: without the encoder's line breaks.
QString oneLine(const QString& base64)
{
    return withoutLineBreaks(base64);
}

// What an error line shows of an address: its control characters as blanks.
QString shown(QString text)
{
    // The text came by value, so the caller's address stays as it was. The length is kept too: a
    // CR LF inside an address shows as two blanks and the log line stays one line.
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return text;
}

VlmCollection listOf(const VlmCollection& list)
{
    return list ? list : std::make_shared<CoreCollection>();
}

} // namespace

VlmSMTP::VlmSMTP(Prompter& prompts)
    : VlmSMTP(prompts, Options {})
{
}

// The initialisers follow the order of declaration in the class: mClock reads mOptions and
// mOwnClock, so both must be built before it. They read mOptions, not options, because options has
// been moved from by then.
VlmSMTP::VlmSMTP(Prompter& prompts, Options options)
    : mPrompts(prompts)
    , mOptions(std::move(options))
    , mOwnClock(mOptions.clock ? nullptr : std::make_unique<SteadyWaitClock>())
    , mClock(mOptions.clock ? mOptions.clock : mOwnClock.get())
{
    mailGuarded(QStringLiteral("VlmSMTP.Initialize"), [&] {
        SMTPSession = std::make_unique<QSslSocket>();
        connect(SMTPSession.get(), &QSslSocket::readyRead, this, &VlmSMTP::SMTPSession_DataArrival);
        connect(SMTPSession.get(), &QSslSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { SMTPSession_Error(int(error)); });
        // The handler must run directly inside the signal, as it does for a socket of the same
        // thread: ignoreSslErrors has no effect once the signal has returned.
        connect(SMTPSession.get(), &QSslSocket::sslErrors, this, &VlmSMTP::SMTPSession_SslErrors);
    });
}

VlmSMTP::~VlmSMTP()
{
    if (SMTPSession) {
        // abort() can emit signals; cutting the connections first keeps the handlers from running
        // on an object that is being destroyed.
        SMTPSession->disconnect(this);
        SMTPSession->abort();
    }
}

void VlmSMTP::Register(iMailSenderSession* Parent_)
{
    // Kept as a plain pointer, so the session must outlive every later Send, which reads the
    // settings and the password through it and fails while it is null.
    Parent = Parent_;
}

bool VlmSMTP::cancelled() const
{
    return mStatus && mStatus->Cancelled();
}

void VlmSMTP::SMTPSession_DataArrival()
{
    // A reply may come in pieces: "250-si" and later "ze\r\n250 ok\r\n" raise the flag only at the
    // second call, because mReplies keeps the first piece between signals.
    mReplies.append(SMTPSession->readAll());
    if (ReplyReceived)
        return; // a whole reply waits to be read; what follows it belongs to no command
    if (const std::optional<QByteArray> reply = mReplies.takeReply()) {
        LastReply = Win1252::decode(*reply);
        ReplyReceived = true;
    }
}

QString VlmSMTP::socketErrorText(int error) const
{
    // The argument is Qt's value, not the number shown to the user: ConnectionRefusedError is 0
    // and becomes 10061 here.
    const int number = winsockNumber(QAbstractSocket::SocketError(error));
    switch (number) {
    case 10061:
        return QLatin1String("No SMTP Server found at ") + mServer + QLatin1String(" on port ")
            + QString::number(mPort);
    case 11001:
        return QLatin1String("Invalid Server Name ") + mServer;
    case 10060:
        return QStringLiteral("Connection Timed Out");
    default:
        return QLatin1String("Winsock Error number ") + QString::number(number) + kCrLf + SMTPSession->errorString();
    }
}

void VlmSMTP::SMTPSession_Error(int error)
{
    if (ReplyReceived)
        return; // the reply that came before the failure is the answer
    // A failure takes the place of a reply. Its text carries no reply code, so the caller's
    // replyIs test fails and the text is what gets reported.
    LastReply = socketErrorText(error);
    ReplyReceived = true;
}

void VlmSMTP::SMTPSession_SslErrors(const QList<QSslError>& errors)
{
    const QSslCertificate certificate = SMTPSession->peerCertificate();
    const QByteArray fingerprint = certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256);
    const auto* settings
        = Parent && Parent->Settings() ? dynamic_cast<const VlmMailSettings*>(Parent->Settings()) : nullptr;
    // Without the test for an empty fingerprint, a connection that showed no certificate would
    // match settings in which none has been accepted.
    if (!fingerprint.isEmpty() && settings && settings->SMTPAcceptedCertificate() == fingerprint) {
        // Only the errors listed in this signal are ignored; the handshake then goes on and
        // encrypt() sees the connection become encrypted.
        SMTPSession->ignoreSslErrors(errors);
        return;
    }
    QStringList reasons;
    for (const QSslError& e : errors)
        if (!reasons.contains(e.errorString()))
            reasons << e.errorString();
    // The handshake then fails; the wait takes this text for the socket's.
    mRefusedCertificate = fingerprint;
    mCertificateProblem = QLatin1String("The certificate of ") + mServer + QLatin1String(" could not be verified: ")
        + reasons.join(u' ')
        + (fingerprint.isEmpty() ? QString()
                                 : QLatin1String(" (SHA-256 fingerprint ")
                    + QString::fromLatin1(fingerprint.toHex(':').toUpper()) + u')');
}

void VlmSMTP::waitFor(const std::function<bool()>& done)
{
    MailWait wait(*mClock);
    // On Done LastReply is left alone: a socket handler has written it, or done() held and the
    // text of the previous reply remains. A time-out or Stop writes LastReply but leaves
    // ReplyReceived false.
    switch (
        wait.until([&] { return ReplyReceived || done(); }, TimeOut, [this] { return mStopHeard && cancelled(); })) {
    case MailWaitEnd::Done:
        return;
    case MailWaitEnd::TimedOut:
        LastReply = kTimedOut;
        return;
    case MailWaitEnd::Cancelled:
        LastReply = kCancelled;
        return;
    }
}

void VlmSMTP::waitForReply()
{
    // The condition never holds, so only a reply, a failure, the time-out or Stop ends this wait.
    waitFor([] { return false; });
}

bool VlmSMTP::greet(const QString& host)
{
    // Emptied before the command, so that a failed greeting, or one that falls back to HELO,
    // leaves no extensions from an earlier greeting for offers() to find.
    mEhloReply.clear();
    SendCommand(QLatin1String("EHLO ") + host);
    if (replyIs("250")) {
        mEhloReply = LastReply;
        return true;
    }
    // A server of the old kind refuses EHLO: without a login, HELO will do.
    if (UseAuth || !SmtpReplies::codeOf(LastReply).startsWith(u'5'))
        return false;
    // Reached only after a code such as 500 or 502: a time-out or a lost connection has no leading
    // 5 and has already returned. mEhloReply stays empty after HELO, so offers() finds nothing.
    SendCommand(QLatin1String("HELO ") + host);
    return replyIs("250");
}

bool VlmSMTP::offers(const QString& keyword) const
{
    for (const QString& line : mEhloReply.split(kCrLf, Qt::SkipEmptyParts)) {
        // The code and its separator take four characters: "250-AUTH LOGIN PLAIN" gives the words
        // AUTH, LOGIN and PLAIN, and only the first is compared, since the rest are parameters.
        const QStringList words = line.mid(4).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.first().compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool VlmSMTP::encrypt()
{
    SendCommand(QStringLiteral("STARTTLS"));
    if (!replyIs("220")) {
        // Time-out and Stop keep their exact texts; only an answer from the server or the socket
        // gets the prefix.
        if (LastReply != kTimedOut && LastReply != kCancelled)
            LastReply = kNoEncryption + withoutLineBreaks(LastReply);
        return false;
    }
    // open() reads these two after a failure to tell a refused certificate from any other trouble,
    // so nothing may remain from an earlier attempt.
    mRefusedCertificate.clear();
    mCertificateProblem.clear();
    // The 220 reply left ReplyReceived true, which would end the wait below at once. Leftover
    // bytes in mReplies go too, so that they are not read as the start of the first encrypted
    // reply.
    mReplies.clear();
    ReplyReceived = false;
    // The certificate must be valid for the server's name as the settings give it.
    QSslConfiguration configuration = SMTPSession->sslConfiguration();
    // Certificate errors now fail the handshake unless SMTPSession_SslErrors ignores them. The
    // configuration and the peer name must both be set before startClientEncryption.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    for (const QByteArray& pem : mOptions.authorities)
        configuration.addCaCertificates(QSslCertificate::fromData(pem, QSsl::Pem));
    SMTPSession->setSslConfiguration(configuration);
    SMTPSession->setPeerVerifyName(mServer);
    SMTPSession->startClientEncryption();
    // A finished handshake brings no SMTP reply, so the wait watches isEncrypted; a failed one
    // ends it through SMTPSession_Error.
    waitFor([this] { return SMTPSession->isEncrypted(); });
    if (SMTPSession->isEncrypted())
        return true;
    if (!mCertificateProblem.isEmpty())
        LastReply = mCertificateProblem;
    return false;
}

bool VlmSMTP::open(const QString& host)
{
    // Runs at most twice: attempt 0, and attempt 1 after the user has accepted the certificate.
    // STARTTLS needs a fresh connection, so the second pass starts again from the connect.
    for (int attempt = 0;; ++attempt) {
        ConnectToServer(mServer, mPort);
        if (!replyIs("220"))
            return false;
        if (mStatus)
            mStatus->SetStatus(QStringLiteral("Authorizing..."));
        if (!greet(host))
            return false;
        if (!offers(QStringLiteral("STARTTLS")))
            return true;
        if (encrypt()) {
            // What the server offers may change once the connection is encrypted.
            if (!greet(host))
                return false;
            return true;
        }
        // An empty problem text means the certificate was not the cause, and an empty fingerprint
        // means there is nothing to remember. In both cases, on the second attempt and after Stop,
        // the user is not asked.
        if (mCertificateProblem.isEmpty() || mRefusedCertificate.isEmpty() || attempt > 0 || cancelled())
            return false;
        auto* settings = Parent && Parent->Settings() ? dynamic_cast<VlmMailSettings*>(Parent->Settings()) : nullptr;
        if (!settings
            || mPrompts.message(
                   { mCertificateProblem + QLatin1String("\r\n\r\nDo you want to accept this certificate for ")
                           + mServer + QLatin1String(" from now on and send the messages?"),
                       QStringLiteral("Mail Manager"), PromptIcon::Warning, PromptButtons::YesNo })
                != PromptAnswer::Yes)
            return false;
        // Stored before the next attempt, because SMTPSession_SslErrors compares the fingerprint
        // with the settings during the new handshake.
        settings->AcceptSMTPCertificate(mRefusedCertificate);
        SMTPSession->abort();
    }
}

void VlmSMTP::ConnectToServer(const QString& Server, int Port)
{
    ReplyReceived = false;
    mReplies.clear();
    mServer = Server;
    mPort = Port;
    // Drops whatever an earlier batch or attempt left open: connectToHost refuses a socket that is
    // still in use.
    SMTPSession->abort();
    mEhloReply.clear();
    SMTPSession->connectToHost(Server, quint16(Port));
    // No command has been sent: the server speaks first, and its greeting is the reply that open()
    // tests for 220.
    waitForReply();
}

bool VlmSMTP::writeBytes(const QByteArray& bytes)
{
    // True means that the socket has taken all the bytes into its buffer, not that the server has
    // received them.
    return SMTPSession->state() == QAbstractSocket::ConnectedState && SMTPSession->write(bytes) == bytes.size();
}

void VlmSMTP::SendCommand(const QString& Text)
{
    // Whatever came in since the last reply belongs to no command.
    mReplies.clear();
    // The socket may hold bytes that readyRead has not reported yet; left there, they would be
    // taken for the answer to this command.
    if (SMTPSession->bytesAvailable() > 0)
        SMTPSession->readAll();
    ReplyReceived = false;
    if (!writeBytes(Win1252::encode(Text) + "\r\n")) {
        // The connection is gone: that is the answer, at once, whenever the loss was noticed.
        const QAbstractSocket::SocketError error = SMTPSession->error();
        // UnknownSocketError is also what a socket reports when it has recorded no error, for
        // instance after an abort. It has no useful text, so the fixed "not connected" one stands
        // in.
        LastReply = error != QAbstractSocket::UnknownSocketError ? socketErrorText(int(error))
                                                                 : QLatin1String("Winsock Error number ")
                + QString::number(kNotConnected) + kCrLf + QLatin1String("Socket is not connected");
        ReplyReceived = true;
        return;
    }
    waitForReply();
}

// Serves the message text between DATA and the final dot. The server sends no reply to these
// lines, so nothing is awaited and ReplyReceived is not touched.
void VlmSMTP::SendLine(const QString& Text)
{
    // On a lost connection the line goes nowhere; the final "." finds the loss.
    writeBytes(Win1252::encode(Text) + "\r\n");
}

void VlmSMTP::Disconnect()
{
    if (SMTPSession->state() == QAbstractSocket::ConnectedState) {
        // Sending this may block for up to 2000 ms; that wait follows neither the wait clock nor
        // Stop.
        SMTPSession->write("QUIT\r\n");
        // QUIT's reply is not awaited, but the command itself must leave before the close.
        if (SMTPSession->bytesToWrite() > 0)
            SMTPSession->waitForBytesWritten(2000);
    }
    // disconnectFromHost may leave the socket still closing; the abort then completes the close,
    // so this returns with the socket unconnected.
    SMTPSession->disconnectFromHost();
    if (SMTPSession->state() != QAbstractSocket::UnconnectedState)
        SMTPSession->abort();
}

QString VlmSMTP::NewBoundary() const
{
    return QLatin1String("VelmoraMailerNextPart") + CoreRandom().RandomText(15);
}

bool VlmSMTP::replyIs(const char* code) const
{
    // A multi-line reply repeats its code on every line; the last line's counts.
    return SmtpReplies::codeOf(LastReply) == QLatin1String(code);
}

QString VlmSMTP::challenge() const
{
    // Only the last line counts. mid(3) drops the code, so "334 abc=" leaves " abc=", which is
    // trimmed and decoded; a bare "334" leaves an empty string to decode.
    const QString last = SmtpReplies::lastLine(LastReply);
    return Base64DecodeString(withoutLineBreaks(Rt::trimBlanks(last.mid(3))));
}

// The word must be given without blanks, since they are removed from the challenge: "User Name:"
// becomes "UserName:" and matches "username".
bool VlmSMTP::challengeAsksFor(const QString& word) const
{
    // Servers word their prompts differently ("Username:", "User Name"): blanks do not count.
    return challenge().remove(u' ').contains(word, Qt::CaseInsensitive);
}

// The result is always false, so that Send can return it as its own. No QUIT is sent: the
// connection is dropped in whatever state it is.
bool VlmSMTP::fatal(const QString& text)
{
    if (mStatus)
        mStatus->Fail(withoutLineBreaks(text));
    SMTPSession->abort();
    return false;
}

void VlmSMTP::logError(const QString& text)
{
    if (mStatus)
        mStatus->LogError(text);
}

bool VlmSMTP::Send(const VlmCollection& Messages, bool ShowDialog)
{
    Q_UNUSED(ShowDialog);
    // A null or empty batch returns before a status is made or the server is contacted.
    if (!Messages || Messages->Count() == 0)
        return false;
    // The status belongs to this batch only: what it shows afterwards is its own business.
    struct BatchStatus {
        std::shared_ptr<MailStatus>& status;
        ~BatchStatus() { status.reset(); }
    } batchStatus { mStatus };
    // batchStatus is declared outside this block, so the handlers below still have mStatus to
    // hide; it is released when Send returns, by whichever way.
    try {
        if (!SMTPSession || !Parent || !Parent->Settings())
            throw AppError(Rt::ErrObjectNotSet);
        _VlmMailSettings& settings = *Parent->Settings();
        // These values are copied once for the batch, so a later change to the settings does not
        // reach messages still to be sent. The login name and password are read only when the
        // login needs them.
        SenderAddress = settings.SMTPEmailAddress();
        ReplyAddress = settings.SMTPReplyAddress();
        DisplayName = settings.SMTPDisplayName();
        mStatus = mOptions.status ? mOptions.status() : nullptr;
        if (mStatus)
            mStatus->Af_Open(QStringLiteral("Connecting to server..."));
        TimeOut = settings.SMTPTimeOut();
        UseAuth = settings.SMTPUseAuth();

        mServer = settings.SMTPServer();
        mPort = settings.SMTPPort();
        const QString host = QHostInfo::localHostName();
        if (!open(host))
            return fatal(LastReply);
        if (UseAuth) {
            // A substring search, unlike offers(): it also accepts "AUTH=LOGIN", whose first word
            // is not the bare keyword. After encryption this is the reply to the second EHLO.
            if (!mEhloReply.contains(QLatin1String("AUTH")))
                return fatal(kNoAuthentication);
            if (mStatus)
                mStatus->SetStatus(QStringLiteral("Sending Login Authentication..."));
            SendCommand(QStringLiteral("AUTH LOGIN"));
            // The wording is tested as well as the code, so that the user name and then the
            // password go out only in answer to the matching prompt.
            if (!replyIs("334") || !challengeAsksFor(QStringLiteral("username")))
                return fatal(LastReply);
            // Each answer must be one line: a line break inside the Base64 text would end it early
            // and make the server read the rest as another command.
            SendCommand(oneLine(Base64EncodeString(settings.SMTPUserName())));
            if (!replyIs("334") || !challengeAsksFor(QStringLiteral("password")))
                return fatal(LastReply);
            SendCommand(oneLine(Parent->SMTPPasswordBase64()));
            if (!replyIs("235"))
                return fatal(LastReply);
        }

        if (mStatus)
            mStatus->SetTotal(Messages->Count());
        bool stopped = false;
        for (const QVariant& item : *Messages) {
            if (cancelled()) {
                stopped = true;
                break;
            }
            if (mStatus)
                mStatus->NextMessage(0);
            // An item that is no message gives null. The test for it stands inside the guarded
            // call below, so it counts as one failed message.
            _VlmMessage* message = VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item));
            const bool sent = mailGuarded(kProcedure, false, [&] {
                if (!message)
                    throw AppError(Rt::ErrTypeMismatch);
                return sendMessage(*message);
            });
            if (sent)
                continue;
            // After a time-out the reply may still arrive and would pass for the answer to RSET.
            // The loop therefore ends here, goes on to QUIT, and Send returns false.
            if (LastReply == kTimedOut || LastReply == kCancelled) {
                stopped = true;
                break;
            }
            // Clears the sender and recipients the server has already accepted, which would
            // otherwise still be pending at the next MAIL FROM. On a lost connection SendCommand
            // answers at once and the batch ends here.
            SendCommand(QStringLiteral("RSET"));
            if (!replyIs("250"))
                return fatal(LastReply);
        }
        if (mStatus)
            mStatus->SetStatus(QStringLiteral("Disconnecting..."));
        Disconnect();
        if (mStatus)
            mStatus->Af_Hide();
        // True means that the batch ran to its end, not that each message went out: for a refused
        // one setSent is not called.
        return !stopped;
    } catch (const AppError& e) {
        if (mStatus)
            mStatus->Af_Hide();
        if (SMTPSession)
            SMTPSession->abort();
        WriteEventLog(e.number(), e.text(), kProcedure);
    } catch (const std::exception& e) {
        if (mStatus)
            mStatus->Af_Hide();
        if (SMTPSession)
            SMTPSession->abort();
        WriteEventLog(51, QString::fromLocal8Bit(e.what()), kProcedure);
    }
    return false;
}

// Addresses are checked and the whole text is built, attachments included, before MAIL FROM, so a
// local problem costs no exchange beyond the RSET that Send issues.
bool VlmSMTP::sendMessage(_VlmMessage& Message)
{
    // A message stopped before its first command leaves this empty, so Send does not take it for a
    // time-out and carries on with the next one.
    LastReply.clear();
    // The envelope's addresses, trimmed; duplicates stay.
    const QString sender = Rt::trimBlanks(SenderAddress);
    QStringList recipients;
    QStringList to;
    QStringList cc;
    for (const QVariant& a : *listOf(Message.TORecipients()))
        to << Rt::trimBlanks(a.toString());
    for (const QVariant& a : *listOf(Message.CCRecipients()))
        cc << Rt::trimBlanks(a.toString());
    recipients << to << cc;
    // Blind copies join only the envelope: they are not put into parts, so the text builder never
    // gets their addresses.
    for (const QVariant& a : *listOf(Message.BCCRecipients()))
        recipients << Rt::trimBlanks(a.toString());

    // An address that could end a command or a header line, or that no server takes, stops the
    // message before the server hears of it.
    QStringList checked { sender };
    if (!Rt::trimBlanks(ReplyAddress).isEmpty())
        checked << Rt::trimBlanks(ReplyAddress);
    for (const QString& address : checked + recipients) {
        if (!MailMessageText::isAcceptableAddress(address)) {
            logError(QLatin1String("The message could not be sent because the address '") + shown(address)
                + QLatin1String("' is not a valid e-mail address."));
            return false;
        }
    }

    MailMessageParts parts;
    parts.displayName = DisplayName;
    parts.senderAddress = SenderAddress;
    parts.replyAddress = ReplyAddress;
    parts.to = to;
    parts.cc = cc;
    parts.subject = Message.Subject();
    parts.textBody = Message.TextBody();
    parts.htmlBody = Message.HTMLBody();
    for (const QVariant& path : *listOf(Message.Attachments()))
        parts.attachments << path.toString();
    parts.priority = Message.Priority();
    parts.date = QDateTime::currentDateTime();
    const qsizetype at = sender.lastIndexOf(u'@');
    const QString domain = at >= 0 && at + 1 < sender.size() ? sender.mid(at + 1) : QHostInfo::localHostName();
    // The random text and the milliseconds together keep the ids of messages sent in quick
    // succession apart.
    parts.messageId = CoreRandom().RandomText(15) + u'.' + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QLatin1String(".VelmoraMailer@") + domain;
    parts.newBoundary = [this] { return NewBoundary(); };
    QStringList text;
    try {
        text = MailMessageText::lines(parts);
    } catch (const AppError& e) {
        logError(QLatin1String("The message could not be sent because an attachment could not be read: ") + e.text());
        // Goes on to the guarded call in Send, so the user's log line is written here and the
        // failure is still treated as this message's.
        throw;
    }

    SendCommand(QLatin1String("MAIL FROM:<") + sender + u'>');
    if (!replyIs("250")) {
        logError(withoutLineBreaks(LastReply));
        return false;
    }
    // One refused recipient stops the whole message: DATA is not sent, so those accepted before it
    // get nothing either.
    for (const QString& recipient : recipients) {
        SendCommand(QLatin1String("RCPT TO:<") + recipient + u'>');
        if (!replyIs("250")) {
            // The server's reply seldom names the address: the line does, so that the user knows
            // whom the message did not reach.
            logError(kRecipientRefused + kCrLf + QLatin1String("Recipient: '") + shown(recipient) + u'\'' + kCrLf
                + QLatin1String("Server Response: '") + withoutLineBreaks(LastReply) + u'\'');
            return false;
        }
    }
    // 354 is the server's leave to send the text; any other reply means that the lines would be
    // read as commands.
    SendCommand(QStringLiteral("DATA"));
    if (!replyIs("354")) {
        logError(withoutLineBreaks(LastReply));
        return false;
    }
    // SMTP's transparency rule: a line that begins with a dot gets one more.
    for (const QString& line : text)
        SendLine(line.startsWith(u'.') ? u'.' + line : line);
    // Once the message's end has gone out the server may already have taken it: its answer is
    // waited for (up to the time-out) before a Stop counts, so a message taken is never counted
    // as unsent.
    {
        // A destructor restores the flag, so that Stop is heard again even if the wait throws.
        struct HearStopAgain {
            bool& heard;
            ~HearStopAgain() { heard = true; }
        } again { mStopHeard };
        // waitFor asks for Stop only while this is true, so the wait inside SendCommand can end
        // only by a reply, a failure or the time-out.
        mStopHeard = false;
        SendCommand(QStringLiteral("."));
    }
    if (!replyIs("250")) {
        logError(withoutLineBreaks(LastReply));
        return false;
    }
    // Set only after the 250 that follows the final dot, the point at which the server has taken
    // the message over.
    Message.setSent(true);
    return true;
}
