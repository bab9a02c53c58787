// The engine of the FTP client: construction, the waits, the command and reply exchange of the
// control connection, its commands, the mapping of replies and socket errors, and the control
// connection's events. The session operations, transfers and listing are in the files beside.
#include "CFtpConnection.h"
#include "CFtpConnectionPrivate.h"
#include "FtpErrorTables.h"
#include "FtpReply.h"
#include "SocketControl.h"

#include <QCoreApplication>
#include <QRegularExpression>

const QString CFtpConnection::kAnonymousPassword = QStringLiteral("guest@example.com");

CFtpConnection::CFtpConnection(WaitClock* clock, QObject* parent)
    : QObject(parent)
    , mOwnClock(clock ? nullptr : std::make_unique<SteadyWaitClock>())
    , wscControl(new SocketControl(this))
    , mTimeouts(clock ? *clock : *mOwnClock)
    , mData(std::make_unique<FtpDataConnection>(*this))
{
    connect(wscControl, &SocketControl::DataArrival, this, &CFtpConnection::wscControl_DataArrival);
    connect(wscControl, &SocketControl::Error, this, &CFtpConnection::wscControl_Error);
    connect(wscControl, &SocketControl::TlsRefused, this, &CFtpConnection::onTlsRefused);
    connect(wscControl, &SocketControl::activity, this, &CFtpConnection::wakeWaits);
    connect(this, &CFtpConnection::wakeWaits, this, [this] { mWoken = true; });
}

CFtpConnection::~CFtpConnection()
{
    BreakeConnection();
    mData.reset();
    wscControl->disconnect(this);
    delete wscControl;
}

// ---- Members ------------------------------------------------------------------------------------

void CFtpConnection::CancelAnyCall()
{
    mCancelRequested = true;
    mLastError = FtpErrors::kCancelled;
    mMessageFromSocket = false;
    mWoken = true;
}

bool CFtpConnection::Encrypted() const
{
    return wscControl->isEncrypted();
}

void CFtpConnection::setTimeout(int16_t seconds)
{
    mTimeouts.setSeconds(seconds);
}

QString CFtpConnection::GetFtpErrorDescription(int32_t lngErrorCode)
{
    const QString own = FtpErrors::conditionMessage(lngErrorCode);
    // A wait that a socket error ended reports 61; its text stays the socket's, so that a log
    // never says the user cancelled when nobody did.
    if (!own.isEmpty() && !(lngErrorCode == FtpErrors::kCancelled && mMessageFromSocket))
        setErrorMessage(own);
    return mLastErrorMessage;
}

void CFtpConnection::setErrorMessage(const QString& text, bool fromSocket)
{
    mLastErrorMessage = text;
    mMessageFromSocket = fromSocket;
}

// ---- Waits --------------------------------------------------------------------------------------

void CFtpConnection::yieldOnce()
{
    // Something happened while the wait looked: the events it brought are handled without
    // blocking. Otherwise the event loop blocks until the next event (a socket's, the clock's
    // alarm, the user's).
    const bool woken = mWoken;
    mWoken = false;
    QCoreApplication::processEvents(
        woken ? QEventLoop::AllEvents : QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int32_t CFtpConnection::startWait()
{
    const int32_t id = mTimeouts.startTimer();
    mCancelRequested = false;
    return id;
}

CFtpConnection::WaitEnd CFtpConnection::waitUntil(
    int32_t timerId, const std::function<bool()>& complete, bool needsControl)
{
    for (;;) {
        mWoken = false;
        const qint64 due = mTimeouts.deadline();
        if (mTimeouts.expired(timerId, due)) {
            mLastError = FtpErrors::kTimedOut;
            return WaitEnd::TimedOut;
        }
        if (mFailure) {
            // The connection refused what the server sent (a reply too long, a certificate).
            mLastError = mFailure->first;
            setErrorMessage(mFailure->second);
            return WaitEnd::ControlLost;
        }
        if (mCancelRequested) {
            if (mPendingError) {
                // An event handler met an error it could not keep as a number: it goes on to the
                // caller from here, where the procedure that waited can pass it on.
                const FtpRaisedError error = *mPendingError;
                mPendingError.reset();
                throw error;
            }
            mLastError = FtpErrors::kCancelled;
            return WaitEnd::Cancelled;
        }
        if (complete())
            return WaitEnd::Complete;
        // No reply can come once the server has closed the control connection: the wait ends as
        // a socket error ends it, instead of running into the time-out.
        if (needsControl && wscControl->state() != SocketControl::Connected) {
            mLastError = FtpErrors::kCancelled;
            setErrorMessage(QStringLiteral("The server closed the connection."), true);
            return WaitEnd::ControlLost;
        }
        // The deadline wakes the wait when nothing else does.
        mTimeouts.wakeAt(due, [this] { mWoken = true; });
        yieldOnce();
    }
}

// ---- Commands and replies -----------------------------------------------------------------------

bool CFtpConnection::refusesArgument(const QString& argument)
{
    if (!argument.contains(u'\r') && !argument.contains(u'\n') && !argument.contains(QChar(0)))
        return false;
    mLastError = FtpErrors::kUnsendableName;
    setErrorMessage(FtpErrors::conditionMessage(FtpErrors::kUnsendableName));
    return true;
}

void CFtpConnection::sendCommand(const QString& verb, const QString& argument, bool withArgument)
{
    const QString line = withArgument ? verb + u' ' + argument : verb;
    wscControl->sendData((line + QLatin1String("\r\n")).toUtf8());
    const QString logged
        = verb == QLatin1String("PASS") ? QLatin1String("PASS ") + QString(argument.toUcs4().size(), u'*') : line;
    emit SessionProtocolMessage(logged, 0);
}

std::optional<FtpReply> CFtpConnection::exchange(const QString& verb, const QString& argument, bool withArgument)
{
    sendCommand(verb, argument, withArgument);
    FtpTimeouts::Deadline deadline(mTimeouts, mTimeouts.timeoutMs());
    WaitTimer timer(*this);
    if (waitUntil(
            timer.id(), [this] { return mReplies.hasReply(); }, true)
        != WaitEnd::Complete)
        return std::nullopt;
    return mReplies.take();
}

void CFtpConnection::failConnection(int32_t number, const QString& text)
{
    mFailure = qMakePair(number, text);
    mLastError = number;
    setErrorMessage(text);
    mWoken = true;
}

bool CFtpConnection::MapReplyCode(int32_t replyCode)
{
    if (const auto mapped = FtpErrors::ownNumberOfReply(replyCode)) {
        mLastError = mapped->number;
        if (!mapped->message.isEmpty())
            setErrorMessage(mapped->message);
        return true;
    }
    return FtpErrors::isPositiveReply(replyCode);
}

bool CFtpConnection::MapWinsockError(int32_t number, const QString& description)
{
    setErrorMessage(description, true);
    if (const auto own = FtpErrors::ownNumberOfSocketError(number)) {
        mLastError = *own;
        return true;
    }
    return false;
}

bool CFtpConnection::mappedTail(const AppError& e, const char* procedure)
{
    // An error passed on from further in keeps the procedure that met it.
    if (const auto* raised = dynamic_cast<const FtpRaisedError*>(&e))
        throw *raised;
    if (MapWinsockError(e.number(), e.text()))
        return false;
    throw FtpRaisedError(e.number(), e.text(), QLatin1String("CFtpConnection.") + QLatin1String(procedure));
}

void CFtpConnection::storePendingError(const AppError& e, const char* procedure)
{
    try {
        mappedTail(e, procedure);
    } catch (const FtpRaisedError& raised) {
        mPendingError = raised;
    }
    mCancelRequested = true;
}

void CFtpConnection::raiseState(int32_t state)
{
    emit StateChanged(state);
}

bool CFtpConnection::simpleCommand(const char* procedure, const QString& verb, const QString& argument,
    bool withArgument, int32_t accepted, bool resetLastError)
{
    try {
        if (resetLastError)
            mLastError = 0;
        if (withArgument && refusesArgument(argument))
            return false;
        const std::optional<FtpReply> reply = exchange(verb, argument, withArgument);
        if (!reply)
            return false;
        const int16_t code = mReplies.readCode(*reply);
        if (code == accepted)
            return true;
        MapReplyCode(code);
        return false;
    } catch (const AppError& e) {
        return mappedTail(e, procedure);
    }
}

int32_t CFtpConnection::ProcessUSERCommand()
{
    try {
        mLastError = 0;
        raiseState(3);
        if (mUserName.isEmpty())
            mUserName = QStringLiteral("anonymous");
        if (mPassword.isEmpty()) {
            if (mUserName != QLatin1String("anonymous"))
                return 0;
            mPassword = kAnonymousPassword;
        }
        if (refusesArgument(mUserName))
            return 0;
        const std::optional<FtpReply> reply = exchange(QStringLiteral("USER"), mUserName, true);
        if (!reply)
            return 0;
        const int16_t code = mReplies.readCode(*reply);
        if (code == 230 || code == 331)
            return code;
        // A code the tables do not know stays visible as the last error.
        mLastError = code;
        MapReplyCode(code);
        return 0;
    } catch (const AppError& e) {
        mappedTail(e, "ProcessUSERCommand");
        return 0;
    }
}

int32_t CFtpConnection::ProcessPASSCommand()
{
    try {
        mLastError = 0;
        if (refusesArgument(mPassword))
            return 0;
        const std::optional<FtpReply> reply = exchange(QStringLiteral("PASS"), mPassword, true);
        if (!reply)
            return 0;
        const int16_t code = mReplies.readCode(*reply);
        if (code == 230)
            return code;
        MapReplyCode(code);
        return 0;
    } catch (const AppError& e) {
        mappedTail(e, "ProcessPASSCommand");
        return 0;
    }
}

bool CFtpConnection::ProcessPWDCommand()
{
    try {
        mLastError = 0;
        const std::optional<FtpReply> reply = exchange(QStringLiteral("PWD"), QString(), false);
        if (!reply)
            return false;
        const int16_t code = mReplies.readCode(*reply);
        if (code != 257) {
            MapReplyCode(code);
            return false;
        }
        const QString& text = reply->text;
        const qsizetype open = text.indexOf(u'"');
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
        if (close < 0)
            return false;
        mCurrentDirectory = text.mid(open + 1, close - open - 1).replace(u'\\', u'/');
        return true;
    } catch (const AppError& e) {
        return mappedTail(e, "ProcessPWDCommand");
    }
}

bool CFtpConnection::ProcessTYPECommand(int32_t vTransferMode)
{
    return simpleCommand("ProcessTYPECommand", QStringLiteral("TYPE"),
        vTransferMode == 0 ? QStringLiteral("A") : QStringLiteral("I"), true, 200);
}

bool CFtpConnection::ProcessDELECommand(const QString& strFileName)
{
    return simpleCommand("ProcessDELECommand", QStringLiteral("DELE"), strFileName, true, 250);
}

bool CFtpConnection::ProcessMKDCommand(const QString& strDirName)
{
    return simpleCommand("ProcessMKDCommand", QStringLiteral("MKD"), strDirName, true, 257);
}

bool CFtpConnection::ProcessRMDCommand(const QString& strDirName)
{
    return simpleCommand("ProcessRMDCommand", QStringLiteral("RMD"), strDirName, true, 250);
}

bool CFtpConnection::ProcessRNFRCommand(const QString& strOldFileName)
{
    return simpleCommand("ProcessRNFRCommand", QStringLiteral("RNFR"), strOldFileName, true, 350);
}

bool CFtpConnection::ProcessRNTOCommand(const QString& strNewFileName)
{
    return simpleCommand("ProcessRNTOCommand", QStringLiteral("RNTO"), strNewFileName, true, 250);
}

bool CFtpConnection::ProcessQUITCommand()
{
    return simpleCommand("ProcessQUITCommand", QStringLiteral("QUIT"), QString(), false, 221);
}

bool CFtpConnection::ProcessCDUPCommand()
{
    return simpleCommand("ProcessCDUPCommand", QStringLiteral("CDUP"), QString(), false, 250);
}

bool CFtpConnection::ProcessCWDCommand(const QString& strNewDirectory)
{
    // A reply of several lines is whole only at its final line (FtpReplyReader): there is no
    // second wait for it.
    return simpleCommand("ProcessCWDCommand", QStringLiteral("CWD"), strNewDirectory, true, 250);
}

bool CFtpConnection::encrypt(SocketControl* socket)
{
    mRefusedCertificate.clear();
    socket->startClientEncryption(mFtpServer, mAcceptedCertificate, mExtraAuthorities);
    FtpTimeouts::Deadline deadline(mTimeouts, mTimeouts.timeoutMs());
    WaitTimer timer(*this);
    const auto done = [socket] {
        const int16_t state = socket->state();
        return state != SocketControl::Negotiating;
    };
    if (waitUntil(timer.id(), done, false) != WaitEnd::Complete)
        return false;
    if (socket->state() == SocketControl::Connected && socket->isEncrypted())
        return true;
    // The handshake failed without a word about the certificate: the socket's own error told why.
    if (mLastError == 0)
        mLastError = FtpErrors::kCancelled;
    return false;
}

bool CFtpConnection::NegotiateEncryption()
{
    try {
        mData->setProtected(false);
        const std::optional<FtpReply> features = exchange(QStringLiteral("FEAT"), QString(), false);
        if (!features)
            return false;
        bool offered = false;
        // The features' lines are no welcome message: the reply's code is read without it.
        if (features->code == 211) {
            for (const QString& line : features->lines) {
                const QStringList words = line.trimmed().toUpper().split(u' ', Qt::SkipEmptyParts);
                if (words.size() >= 2 && words.first() == QLatin1String("AUTH")) {
                    for (const QString& mechanism :
                        words.mid(1).join(u' ').split(QRegularExpression(QStringLiteral("[ ;,]")), Qt::SkipEmptyParts))
                        offered = offered || mechanism == QLatin1String("TLS");
                }
            }
        }
        if (!offered)
            return true;
        const std::optional<FtpReply> auth = exchange(QStringLiteral("AUTH"), QStringLiteral("TLS"), true);
        if (!auth)
            return false;
        if (mReplies.readCode(*auth) != 234)
            return true; // offered but refused: the session goes on as before, unencrypted
        if (!encrypt(wscControl))
            return false;
        emit SessionProtocolMessage(QStringLiteral("The connection is encrypted."), 3);
        // Data connections are protected as well, when the server agrees.
        const std::optional<FtpReply> pbsz = exchange(QStringLiteral("PBSZ"), QStringLiteral("0"), true);
        if (!pbsz)
            return false;
        if (mReplies.readCode(*pbsz) == 200) {
            const std::optional<FtpReply> prot = exchange(QStringLiteral("PROT"), QStringLiteral("P"), true);
            if (!prot)
                return false;
            mData->setProtected(mReplies.readCode(*prot) == 200);
        }
        return true;
    } catch (const AppError& e) {
        return mappedTail(e, "NegotiateEncryption");
    }
}

void CFtpConnection::onTlsRefused(const QString& reasons, const QByteArray& fingerprint)
{
    mRefusedCertificate = fingerprint;
    failConnection(FtpErrors::kCertificateRefused,
        QStringLiteral("The certificate of ") + mFtpServer + QLatin1String(" could not be verified: ") + reasons
            + (fingerprint.isEmpty()
                    ? QString()
                    : QLatin1String(" (SHA-256 fingerprint ") + SocketControl::fingerprintText(fingerprint) + u')'));
}

// ---- Events of the control connection -----------------------------------------------------------

void CFtpConnection::wscControl_DataArrival(qint64)
{
    QByteArray arrival;
    for (;;) {
        const QByteArray bytes = wscControl->getData();
        if (bytes.isEmpty())
            break;
        arrival += bytes;
    }
    if (arrival.isEmpty())
        return;
    mTimeouts.watch().Reset();
    if (!mReplies.append(arrival)) {
        // A server that never ends its line (or floods replies) is refused: what it sent is
        // dropped and the connection closed.
        wscControl->close();
        failConnection(FtpErrors::kReplyTooLong, FtpErrors::conditionMessage(FtpErrors::kReplyTooLong));
        emit SessionProtocolMessage(mLastErrorMessage, 2);
        return;
    }
    for (const QString& line : mReplies.takeStrayLines())
        emit SessionProtocolMessage(line, 1);
    // Each reply is told once, when its last line has come.
    while (const FtpReply* reply = mReplies.announceNext()) {
        const int16_t code = reply->code;
        const QString text = reply->text;
        if (code == 426) {
            // The server ended the transfer: the data connection, the local file and the control
            // connection close.
            mData->serverEndedTransfer();
            wscControl->close();
            mBusy = false;
        }
        emit SessionProtocolMessage(text, code < 400 ? 1 : 2);
    }
}

void CFtpConnection::wscControl_Error(int32_t number, const QString& description)
{
    CancelAnyCall();
    mControlSocketError = number;
    mLastError = number;
    setErrorMessage(description, true);
}
