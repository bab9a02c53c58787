// The engine of the FTP client: construction, the waits, the command and reply exchange of the
// control connection, its commands, the mapping of replies and socket errors, and the control
// connection's events. The session operations, transfers and listing are in the files beside.
#include "CFtpConnection.h"
#include "CFtpConnectionPrivate.h"
#include "FtpErrorTables.h"
#include "FtpReply.h"
#include "SocketControl.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

const QString CFtpConnection::kAnonymousPassword = QStringLiteral("guest@example.com");

namespace {

// How long one pass of a wait lets the event loop run at most when nothing happens: socket
// activity ends a pass at once, the tick only bounds the wait for the time-out and the cancel.
constexpr int kWaitTickMs = 10;

int32_t tickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return int32_t(clock.elapsed() & 0x7fffffff);
}

} // namespace

CFtpConnection::CFtpConnection(QObject* parent)
    : QObject(parent)
    , mControlDecoder(QStringDecoder::Utf8)
    , mListingDecoder(QStringDecoder::Utf8)
    , wscControl(new SocketControl(this))
    , wscData(new SocketControl(this))
    , mTimeoutWatch(std::make_unique<CTimeout>())
{
    mTimeoutWatch->setWindowHandle(mWindowHandle);
    connect(wscControl, &SocketControl::DataArrival, this, &CFtpConnection::wscControl_DataArrival);
    connect(wscControl, &SocketControl::Error, this, &CFtpConnection::wscControl_Error);
    connect(wscControl, &SocketControl::activity, this, &CFtpConnection::wakeWaits);
    connect(wscData, &SocketControl::Close, this, &CFtpConnection::wscData_Close);
    connect(wscData, &SocketControl::ConnectionRequest, this, &CFtpConnection::wscData_ConnectionRequest);
    connect(wscData, &SocketControl::DataArrival, this, &CFtpConnection::wscData_DataArrival);
    connect(wscData, &SocketControl::Error, this, &CFtpConnection::wscData_Error);
    connect(wscData, &SocketControl::SendComplete, this, &CFtpConnection::wscData_SendComplete);
    connect(wscData, &SocketControl::SendProgress, this, &CFtpConnection::wscData_SendProgress);
    connect(wscData, &SocketControl::activity, this, &CFtpConnection::wakeWaits);
}

CFtpConnection::~CFtpConnection()
{
    BreakeConnection();
    wscData->disconnect(this);
    wscControl->disconnect(this);
    delete wscData;
    delete wscControl;
    mTimeoutWatch.reset();
}

// ---- Members ------------------------------------------------------------------------------------

void CFtpConnection::CancelAnyCall()
{
    mCancelRequested = true;
    mLastError = FtpErrors::kCancelled;
    mMessageFromSocket = false;
}

void CFtpConnection::setTimeout(int16_t seconds)
{
    mTimeout = seconds;
    mTimeoutWatch->setTimeoutValue(seconds);
}

QString CFtpConnection::WelcomeMessage()
{
    QString text;
    text.swap(mWelcomeMessage);
    return text;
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
    QEventLoop loop;
    connect(this, &CFtpConnection::wakeWaits, &loop, &QEventLoop::quit);
    QTimer::singleShot(kWaitTickMs, &loop, &QEventLoop::quit);
    loop.exec();
}

int32_t CFtpConnection::startWait()
{
    int32_t id = tickCount();
    mTimeoutWatch->StartTimer(id);
    mCancelRequested = false;
    return id;
}

CFtpConnection::WaitEnd CFtpConnection::waitUntil(
    int32_t timerId, const std::function<bool()>& complete, bool needsControl)
{
    for (;;) {
        yieldOnce();
        if (mTimeoutWatch->Timeout(timerId)) {
            mLastError = FtpErrors::kTimedOut;
            return WaitEnd::TimedOut;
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

bool CFtpConnection::replyHasFinalLine(const QString& text) const
{
    // A multi-line reply is whole once its final line is there; a "221-" reply (the server says
    // goodbye) and a closed connection end the wait for it as well.
    return !FtpReply::parse(text).awaitsFinalLine() || text.startsWith(QLatin1String("221-"))
        || wscControl->state() != SocketControl::Connected;
}

bool CFtpConnection::holdsLine(const QString& text) const
{
    return text.contains(QLatin1String("\r\n")) && replyHasFinalLine(text);
}

QString CFtpConnection::takeReply()
{
    QString reply;
    reply.swap(mReceiveBuffer);
    return reply;
}

void CFtpConnection::removeFirstReply()
{
    // Up to and with the first line that is no continuation line: a preliminary reply may come
    // in several lines, and what follows it belongs to the next reply.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = mReceiveBuffer.indexOf(QLatin1String("\r\n"), start);
        if (end < 0) {
            mReceiveBuffer.remove(0, start);
            return;
        }
        const QStringView line = QStringView(mReceiveBuffer).mid(start, end - start);
        const bool continuation
            = line.size() >= 4 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() && line[3] == u'-';
        if (!continuation) {
            mReceiveBuffer.remove(0, end + 2);
            return;
        }
        start = end + 2;
    }
}

int16_t CFtpConnection::ReadReplyCode(const QString& text)
{
    const FtpReply reply = FtpReply::parse(text);
    if (reply.continuation.size() > 2)
        mWelcomeMessage = reply.continuation.chopped(2);
    return reply.code;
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
        sendCommand(verb, argument, withArgument);
        WaitTimer timer(*this);
        if (waitUntil(
                timer.id(), [this] { return holdsLine(mReceiveBuffer); }, true)
            != WaitEnd::Complete)
            return false;
        const int16_t code = ReadReplyCode(takeReply());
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
        sendCommand(QStringLiteral("USER"), mUserName, true);
        WaitTimer timer(*this);
        const auto complete = [this] { return mReceiveBuffer.size() > 3 && replyHasFinalLine(mReceiveBuffer); };
        if (waitUntil(timer.id(), complete, true) != WaitEnd::Complete)
            return 0;
        const int16_t code = ReadReplyCode(takeReply());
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
        sendCommand(QStringLiteral("PASS"), mPassword, true);
        WaitTimer timer(*this);
        const auto complete = [this] { return FtpReply::parse(mReceiveBuffer).code > 0; };
        if (waitUntil(timer.id(), complete, true) != WaitEnd::Complete)
            return 0;
        const int16_t code = ReadReplyCode(takeReply());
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
        sendCommand(QStringLiteral("PWD"), QString(), false);
        WaitTimer timer(*this);
        if (waitUntil(
                timer.id(), [this] { return holdsLine(mReceiveBuffer); }, true)
            != WaitEnd::Complete)
            return false;
        const QString reply = takeReply();
        const int16_t code = ReadReplyCode(reply);
        if (code != 257) {
            MapReplyCode(code);
            return false;
        }
        const qsizetype open = reply.indexOf(u'"');
        const qsizetype close = open < 0 ? -1 : reply.indexOf(u'"', open + 1);
        if (close < 0)
            return false;
        mCurrentDirectory = reply.mid(open + 1, close - open - 1).replace(u'\\', u'/');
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

bool CFtpConnection::ProcessABORCommand()
{
    try {
        sendCommand(QStringLiteral("ABOR"), QString(), false);
        WaitTimer timer(*this);
        if (waitUntil(
                timer.id(), [this] { return holdsLine(mReceiveBuffer); }, true)
            != WaitEnd::Complete)
            return false;
        const QString reply = mReceiveBuffer;
        // Left for a transfer's wait that still runs, so that it ends.
        mReceiveBuffer = QStringLiteral("226\r\n");
        const int16_t code = ReadReplyCode(reply);
        if (code == 426)
            return true;
        MapReplyCode(code);
        return false;
    } catch (const AppError& e) {
        return mappedTail(e, "ProcessABORCommand");
    }
}

bool CFtpConnection::ProcessCWDCommand(const QString& strNewDirectory)
{
    try {
        if (refusesArgument(strNewDirectory))
            return false;
        sendCommand(QStringLiteral("CWD"), strNewDirectory, true);
        WaitTimer timer(*this);
        for (;;) {
            if (waitUntil(
                    timer.id(), [this] { return holdsLine(mReceiveBuffer); }, true)
                != WaitEnd::Complete)
                return false;
            const int16_t code = ReadReplyCode(takeReply());
            timer.stop();
            if (code == 250)
                return true;
            if (code > 0) {
                MapReplyCode(code);
                return false;
            }
            // Only continuation lines so far: wait again for the final line.
            timer.restart();
        }
    } catch (const AppError& e) {
        return mappedTail(e, "ProcessCWDCommand");
    }
}

// ---- Events of the control connection -----------------------------------------------------------

void CFtpConnection::wscControl_DataArrival(qint64)
{
    QString arrival;
    for (;;) {
        const QByteArray bytes = wscControl->getData();
        if (bytes.isEmpty())
            break;
        arrival += QString(mControlDecoder.decode(bytes));
    }
    if (arrival.isEmpty())
        return;
    mReceiveBuffer += arrival;
    mLastServerResponse = arrival;
    mTimeoutWatch->Reset();
    const int16_t code = ReadReplyCode(arrival);
    if (code == 426) {
        // The server ended the transfer: the data connection, the local file and the control
        // connection close.
        if (mDownloadInProgress || mUploadInProgress) {
            wscData->close();
            mLocalFile.close();
            mListingBuffer.clear();
            mBytesDownloaded = 0;
            mBytesUploaded = 0;
            mDownloadInProgress = false;
            mUploadInProgress = false;
            mDataFileOpen = false;
        }
        wscControl->close();
        mBusy = false;
    }
    emit SessionProtocolMessage(arrival.size() >= 2 ? arrival.chopped(2) : QString(), code < 400 ? 1 : 2);
}

void CFtpConnection::wscControl_Error(int32_t number, const QString& description)
{
    CancelAnyCall();
    mControlSocketError = number;
    mLastError = number;
    setErrorMessage(description, true);
}
