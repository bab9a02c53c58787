// The data side of the FTP client: active (PORT) and passive (PASV) data connections, uploads in
// blocks of 4096 bytes with one block in flight, downloads written chunk by chunk as they arrive,
// the listing over a data connection, the cancel of a running transfer, and the data connection's
// events.
#include "FtpDataConnection.h"
#include "CFtpConnection.h"
#include "CFtpConnectionPrivate.h"
#include "FtpErrorTables.h"
#include "FtpListingReader.h"
#include "FtpReply.h"
#include "SocketControl.h"

#include "host/FileErrors.h"
#include "host/Runtime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <cerrno>

namespace {

constexpr int16_t kFirstDataPort = 11000;
constexpr int kBlockSize = 4096;
// The most a directory listing may hold; a server that sends more is refused.
constexpr qsizetype kMaxListing = 32 * 1024 * 1024;

bool isTransferStart(int16_t code)
{
    return code == 150 || code == 125;
}

qint64 fileLength(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// One number of a 227 reply's address: 0 to 255, or none.
std::optional<int> addressByte(const QString& field)
{
    bool ok = false;
    const int value = Rt::trimBlanks(field).toInt(&ok);
    if (!ok || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

} // namespace

FtpDataConnection::FtpDataConnection(CFtpConnection& connection)
    : mConnection(connection)
    , wscData(new SocketControl(&connection))
    , mListingDecoder(QStringDecoder::Utf8)
{
    CFtpConnection* const c = &connection;
    QObject::connect(wscData, &SocketControl::Close, c, [this] { wscData_Close(); });
    QObject::connect(
        wscData, &SocketControl::ConnectionRequest, c, [this](int requestID) { wscData_ConnectionRequest(requestID); });
    QObject::connect(wscData, &SocketControl::DataArrival, c, [this](qint64 bytes) { wscData_DataArrival(bytes); });
    QObject::connect(wscData, &SocketControl::Error, c,
        [this](int32_t number, const QString& description) { wscData_Error(number, description); });
    QObject::connect(wscData, &SocketControl::SendComplete, c, [this] { wscData_SendComplete(); });
    QObject::connect(wscData, &SocketControl::SendProgress, c,
        [this](qint64 sent, qint64 remaining) { wscData_SendProgress(sent, remaining); });
    QObject::connect(wscData, &SocketControl::TlsRefused, c, &CFtpConnection::onTlsRefused);
    QObject::connect(wscData, &SocketControl::activity, c, &CFtpConnection::wakeWaits);
}

FtpDataConnection::~FtpDataConnection()
{
    wscData->disconnect(&mConnection);
    delete wscData;
}

bool FtpDataConnection::isOpen() const
{
    return wscData->state() != SocketControl::Closed;
}

void FtpDataConnection::close()
{
    wscData->close();
}

void FtpDataConnection::serverEndedTransfer()
{
    if (!transferring())
        return;
    wscData->close();
    forgetTransfer();
}

void FtpDataConnection::forgetTransfer()
{
    if (transferring()) {
        mLocalFile.close();
        mListingBuffer.clear();
        mListingDecoder.resetState();
        mBytesDownloaded = 0;
        mBytesUploaded = 0;
        mDownloadInProgress = false;
        mUploadInProgress = false;
    }
    mDataFileOpen = false;
}

// ---- Data connections ---------------------------------------------------------------------------

int16_t FtpDataConnection::NextDataPort()
{
    // Ports count up from 11000 for the whole life of the connection; after the last 16-bit port
    // they start again once, and a second time round there is no port left (0).
    if (mLastDataPort == 0) {
        mLastDataPort = kFirstDataPort;
    } else if (mLastDataPort == INT16_MAX) {
        if (mDataPortWrapped)
            return 0;
        mDataPortWrapped = true;
        mLastDataPort = kFirstDataPort;
    } else {
        ++mLastDataPort;
    }
    return mLastDataPort;
}

QString FtpDataConnection::PortCommandArgument(const QString& address, int16_t port)
{
    return QString(address).replace(u'.', u',') + u',' + QString::number(port / 256) + u','
        + QString::number(port % 256);
}

bool FtpDataConnection::ProcessPORTCommand()
{
    try {
        mDataTransferStarted = false;
        mConnection.raiseState(5);
        // The data connection listens on the address the control connection uses, which is the
        // address PORT names.
        const QString address = mConnection.wscControl->localIP();
        if (address.isEmpty())
            throw AppError(40006, QStringLiteral("The connection is not open."));
        int16_t port = 0;
        for (;;) {
            QCoreApplication::processEvents();
            port = NextDataPort();
            if (port == 0) {
                mConnection.mLastError = 0;
                mConnection.setErrorMessage(QStringLiteral("No local port is left for a data connection."));
                return false;
            }
            try {
                if (wscData->state() != SocketControl::Closed)
                    wscData->close();
                wscData->setLocalPort(quint16(port));
                wscData->listen(QHostAddress(address));
                break;
            } catch (const AppError&) {
                // The port is taken: the next one.
            }
        }
        const std::optional<FtpReply> reply
            = mConnection.exchange(QStringLiteral("PORT"), PortCommandArgument(address, port), true);
        if (!reply)
            return false;
        const int16_t code = mConnection.mReplies.readCode(*reply);
        if (code != 200) {
            mConnection.MapReplyCode(code);
            return false;
        }
        mConnection.raiseState(6);
        return true;
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "ProcessPORTCommand");
    }
}

bool FtpDataConnection::ProcessPASVCommand()
{
    try {
        mDataTransferStarted = false;
        mConnection.raiseState(5);
        const std::optional<FtpReply> reply = mConnection.exchange(QStringLiteral("PASV"), QString(), false);
        if (!reply)
            return false;
        const int16_t code = mConnection.mReplies.readCode(*reply);
        if (code == 227)
            return MakePassiveDataConnection(reply->text);
        mConnection.MapReplyCode(code);
        return false;
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "ProcessPASVCommand");
    }
}

bool FtpDataConnection::MakePassiveDataConnection(const QString& reply)
{
    try {
        const qsizetype open = reply.indexOf(u'(');
        const qsizetype close = reply.indexOf(u')');
        const QString noAddress = QStringLiteral("The server's reply to PASV names no address to connect to: ")
            + reply.section(QLatin1String("\r\n"), 0, 0);
        if (open < 0 || close < open)
            throw AppError(Rt::ErrInvalidCall, noAddress);
        const QStringList fields = reply.mid(open + 1, close - open - 1).split(u',');
        if (fields.size() < 6)
            throw AppError(Rt::ErrSubscript, noAddress);
        int numbers[6] = {};
        for (int i = 0; i < 6; ++i) {
            const auto value = addressByte(fields[i]);
            if (!value)
                throw AppError(Rt::ErrTypeMismatch, noAddress);
            numbers[i] = *value;
        }
        QString host = QStringLiteral("%1.%2.%3.%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]);
        // Servers usually offer ports above 32767: the port is read as a whole 16-bit unsigned number.
        const int port = numbers[4] * 256 + numbers[5];
        // The data goes to the server the user named, whatever address the reply names (a server
        // behind a router names its inner address; a hostile one, a third machine).
        const QString peer = mConnection.wscControl->peerIP();
        if (!peer.isEmpty() && host != peer) {
            emit mConnection.Notice(QLatin1String("The server's reply to PASV names the address ") + host
                + QLatin1String("; the data connection goes to the server's own address ") + peer
                + QLatin1String(" instead."));
            host = peer;
        }
        wscData->close();
        wscData->setLocalPort(0);
        wscData->connectTo(host, quint16(port));
        CFtpConnection::WaitTimer timer(mConnection);
        const auto connected = [this] {
            const int16_t state = wscData->state();
            return state == SocketControl::Connected || state == SocketControl::Negotiating;
        };
        if (mConnection.waitUntil(timer.id(), connected, false) != CFtpConnection::WaitEnd::Complete)
            return false;
        mConnection.raiseState(6);
        emit mConnection.SessionProtocolMessage(
            QLatin1String("Connected to: ") + host + u':' + QString::number(port), 3);
        return true;
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "MakePassiveDataConnection");
    }
}

void FtpDataConnection::dataTransferStarts()
{
    mDataTransferStarted = true;
    encryptDataWhenDue();
}

void FtpDataConnection::encryptDataWhenDue()
{
    // A protected data connection is encrypted once the server has said the transfer starts and
    // the connection is there, whichever comes last: a server may take the connection only then,
    // and one that answers at once may not yet be ready to read before.
    if (mDataProtected && mDataTransferStarted && wscData->state() == SocketControl::Connected
        && !wscData->encryptionStarted())
        wscData->startClientEncryption(
            mConnection.mFtpServer, mConnection.mAcceptedCertificate, mConnection.mExtraAuthorities);
}

bool FtpDataConnection::ProcessRESTCommand(int32_t lStartPoint)
{
    return mConnection.simpleCommand(
        "ProcessRESTCommand", QStringLiteral("REST"), QString::number(lStartPoint), true, 350);
}

bool FtpDataConnection::IsLocalFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// ---- Upload -------------------------------------------------------------------------------------

bool FtpDataConnection::upload(
    const QString& strLocalFileName, const QString& strRemoteFileName, int32_t vTransferMode, int32_t lStartPoint)
{
    if (mConnection.mBusy) {
        mConnection.mLastError = FtpErrors::kBusy;
        return false;
    }
    // A name that cannot be sent fails the upload before anything is sent.
    if (mConnection.refusesArgument(strRemoteFileName))
        return false;
    CFtpConnection::BusyScope busy(mConnection);
    mUploadCompleted = false;
    // The whole transfer has a limit from its start that grows with the file's size.
    FtpTimeouts::Transfer transfer(mConnection.mTimeouts, fileLength(strLocalFileName));
    // An upload that ends before its client-side completion forgets what it had sent, so that a
    // repeated UploadFile starts again from the first block; its data connection is closed, so
    // that the server ends the transfer as well.
    struct Release {
        FtpDataConnection& c;
        ~Release()
        {
            if (c.mUploadCompleted)
                return;
            c.wscData->close();
            c.mLocalFile.close();
            c.mUploadInProgress = false;
            c.mDataFileOpen = false;
            c.mBytesUploaded = 0;
            c.mUploadBlockIndex = 0;
        }
    } release { *this };

    if (!mConnection.ProcessTYPECommand(vTransferMode))
        return false;
    mConnection.mTransferMode = vTransferMode;
    if (!(mConnection.mPassiveMode ? ProcessPASVCommand() : ProcessPORTCommand()))
        return false;
    if (lStartPoint != 0 && !ProcessRESTCommand(lStartPoint))
        return false;
    mLocalFileName = strLocalFileName;
    mUploadInProgress = true;
    if (!ProcessSTORCommand(strLocalFileName, strRemoteFileName, lStartPoint))
        return false;
    CFtpConnection::WaitTimer timer(mConnection);
    const auto dataClosed = [this] {
        const int16_t state = wscData->state();
        return state == SocketControl::Closed || state == SocketControl::Closing;
    };
    if (mConnection.waitUntil(timer.id(), dataClosed, false) == CFtpConnection::WaitEnd::Complete)
        mConnection.raiseState(10);
    return true;
}

bool FtpDataConnection::ProcessSTORCommand(
    const QString& strLocalFileName, const QString& strRemoteFileName, int32_t lStartPoint)
{
    try {
        if (mConnection.refusesArgument(strRemoteFileName))
            return false;
        mListingBuffer.clear();
        mListingDecoder.resetState();
        mConnection.sendCommand(QStringLiteral("STOR"), strRemoteFileName, true);
        CFtpConnection::WaitTimer timer(mConnection);
        FtpReply reply;
        const auto turn = [&] {
            // The client's side is complete when every byte of the file has been handed to the
            // data connection. That is judged only once the server has said it is ready and the
            // data connection is open: an empty file would otherwise count as sent while an
            // active-mode connection still waits for the server, and closing it then would refuse
            // the server's connection.
            if (mUploadInProgress && mDataFileOpen && wscData->state() == SocketControl::Connected
                && mUploadLength == mBytesUploaded) {
                wscData->close();
                while (wscData->state() != SocketControl::Closed) {
                    mConnection.yieldOnce();
                    wscData->close();
                }
                mLocalFile.close();
                mConnection.raiseState(10);
                mBytesUploaded = 0;
                mDataFileOpen = false;
                mUploadInProgress = false;
                mUploadCompleted = true;
            }
            if (!mConnection.mReplies.hasReply())
                return false;
            reply = mConnection.mReplies.take();
            if (!isTransferStart(reply.code))
                return true;
            mConnection.raiseState(9);
            dataTransferStarts();
            mLocalFileName = strLocalFileName;
            UploadData(lStartPoint);
            // What it did (an empty file sends nothing), and a reply that came with the first,
            // are looked at without waiting for another event.
            mConnection.mWoken = true;
            return false;
        };
        return mConnection.waitUntil(timer.id(), turn, true) == CFtpConnection::WaitEnd::Complete
            && transferCompleted(reply);
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "ProcessSTORCommand");
    }
}

void FtpDataConnection::UploadData(int32_t lStartPoint)
{
    try {
        // A block goes out once the data connection is open; when the connection is gone or the
        // upload was ended meanwhile (the server's 426), nothing is sent and the server's reply
        // decides.
        bool sendable = false;
        const auto dataReady = [this, &sendable] {
            const int16_t state = wscData->state();
            // Nothing of the file goes out in clear on a protected data connection.
            sendable
                = state == SocketControl::Connected && mUploadInProgress && (!mDataProtected || wscData->isEncrypted());
            return sendable || !mUploadInProgress || state == SocketControl::Closed || state == SocketControl::Failed;
        };
        QByteArray block;
        if (!mDataFileOpen) {
            mDataFileOpen = true;
            mLocalFile.setFileName(mLocalFileName);
            if (!mLocalFile.open(QIODevice::ReadOnly))
                throw FileErrors::openError(mLocalFileName, false, errno);
            qint64 n = mLocalFile.size();
            mUploadLength = n;
            if (lStartPoint > 0) {
                mLocalFile.seek(lStartPoint);
                mBytesUploaded = lStartPoint;
                n -= lStartPoint;
            }
            n = std::max<qint64>(n, 0);
            mUploadBlockCount = int32_t(n / kBlockSize);
            mUploadRemainder = int16_t(n % kBlockSize);
            if (mUploadBlockCount != 0) {
                block = mLocalFile.read(kBlockSize);
                mUploadBlockIndex = 1;
            } else {
                block = mLocalFile.read(mUploadRemainder);
            }
            // The first block waits for the data connection, bounded by the watch and the cancel
            // like every wait.
            CFtpConnection::WaitTimer timer(mConnection);
            if (mConnection.waitUntil(timer.id(), dataReady, false) == CFtpConnection::WaitEnd::Complete && sendable)
                wscData->sendData(block);
            return;
        }
        if (mUploadBlockIndex > 0 && mUploadBlockIndex < mUploadBlockCount) {
            block = mLocalFile.read(kBlockSize);
            ++mUploadBlockIndex;
            wscData->sendData(block);
        } else if (mUploadBlockIndex != 0) {
            block = mLocalFile.read(mUploadRemainder);
            mUploadBlockIndex = 0;
            CFtpConnection::WaitTimer timer(mConnection);
            if (mConnection.waitUntil(timer.id(), dataReady, false) == CFtpConnection::WaitEnd::Complete && sendable)
                wscData->sendData(block);
        }
    } catch (const AppError& e) {
        mConnection.mappedTail(e, "UploadData");
        mLocalFile.close();
    }
}

void FtpDataConnection::wscData_SendComplete()
{
    if (mUploadInProgress) {
        try {
            UploadData(0);
        } catch (const AppError& e) {
            mConnection.storePendingError(e, "UploadData");
        }
    }
    mConnection.mTimeouts.watch().Reset();
}

void FtpDataConnection::wscData_SendProgress(qint64 bytesSent, qint64)
{
    mBytesUploaded += bytesSent;
    emit mConnection.UploadProgress(mBytesUploaded);
}

// ---- Download -----------------------------------------------------------------------------------

bool FtpDataConnection::download(
    const QString& strFileName, const QString& strLocalFileName, int32_t vTransferMode, int32_t lStartPoint)
{
    if (mConnection.mBusy) {
        mConnection.mLastError = FtpErrors::kBusy;
        return false;
    }
    if (mConnection.refusesArgument(strFileName))
        return false;
    CFtpConnection::BusyScope busy(mConnection);
    // The limit grows with what arrives.
    FtpTimeouts::Transfer transfer(mConnection.mTimeouts, 0);
    struct Release {
        FtpDataConnection& c;
        ~Release()
        {
            c.mLocalFile.close();
            c.mDownloadInProgress = false;
            c.mDataFileOpen = false;
            c.mBytesDownloaded = 0;
        }
    } release { *this };

    if (!mConnection.ProcessTYPECommand(vTransferMode))
        return false;
    mConnection.mTransferMode = vTransferMode;
    if (!(mConnection.mPassiveMode ? ProcessPASVCommand() : ProcessPORTCommand()))
        return false;
    if (lStartPoint > 0) {
        mBytesDownloaded = lStartPoint;
        if (!ProcessRESTCommand(lStartPoint))
            return false;
    }
    mDownloadInProgress = true;
    mLocalFileName = strLocalFileName;
    // From the first byte: the file holds exactly what arrives. From an offset: the file stays and
    // is written over from there.
    if (lStartPoint == 0 && IsLocalFile(mLocalFileName) && !QFile::remove(mLocalFileName))
        throw FileErrors::openError(mLocalFileName, true, errno);
    mLocalFile.setFileName(mLocalFileName);
    if (!mLocalFile.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw FileErrors::openError(mLocalFileName, true, errno);
    if (lStartPoint > 0)
        mLocalFile.seek(lStartPoint);
    mDataFileOpen = true;
    if (!ProcessRETRCommand(strFileName) || !waitDataClosed())
        return false;
    mConnection.raiseState(10);
    mDataFileOpen = false;
    mDownloadInProgress = false;
    mBytesDownloaded = 0;
    if (mConnection.mReplies.lastServerResponse().startsWith(QLatin1String("426"))) {
        mConnection.mLastError = 426;
        mConnection.MapReplyCode(426);
        return false;
    }
    return true;
}

bool FtpDataConnection::ProcessRETRCommand(const QString& strFileName)
{
    try {
        if (mConnection.refusesArgument(strFileName))
            return false;
        mListingBuffer.clear();
        mListingDecoder.resetState();
        mConnection.sendCommand(QStringLiteral("RETR"), strFileName, true);
        CFtpConnection::WaitTimer timer(mConnection);
        FtpReply reply;
        const auto turn = [&] {
            if (!mDownloadInProgress) {
                // The transfer was ended meanwhile (a cancel or the server's 426).
                if (mConnection.mReplies.hasReply())
                    reply = mConnection.mReplies.take();
                return true;
            }
            // The final reply may have come with the preliminary one.
            return takeFinalReply(reply, true);
        };
        return mConnection.waitUntil(timer.id(), turn, true) == CFtpConnection::WaitEnd::Complete
            && transferCompleted(reply);
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "ProcessRETRCommand");
    }
}

bool FtpDataConnection::takeFinalReply(FtpReply& reply, bool announce)
{
    while (mConnection.mReplies.hasReply()) {
        reply = mConnection.mReplies.take();
        if (!isTransferStart(reply.code))
            return true;
        if (announce)
            mConnection.raiseState(9);
        dataTransferStarts();
    }
    return false;
}

bool FtpDataConnection::transferCompleted(const FtpReply& reply)
{
    const int16_t code = mConnection.mReplies.readCode(reply);
    if (code == 226 || code == 250)
        return true;
    mConnection.MapReplyCode(code);
    return false;
}

bool FtpDataConnection::waitDataClosed()
{
    CFtpConnection::WaitTimer timer(mConnection);
    const auto dataClosed = [this] {
        const int16_t state = wscData->state();
        return state == SocketControl::Closed || state == SocketControl::Closing;
    };
    return mConnection.waitUntil(timer.id(), dataClosed, false) == CFtpConnection::WaitEnd::Complete;
}

// ---- Listing ------------------------------------------------------------------------------------

bool FtpDataConnection::listDirectory(std::unique_ptr<CFtpFiles>& oFiles)
{
    if (mConnection.mBusy) {
        mConnection.mLastError = FtpErrors::kBusy;
        return false;
    }
    CFtpConnection::BusyScope busy(mConnection);
    if (!(mConnection.mPassiveMode ? ProcessPASVCommand() : ProcessPORTCommand()))
        return false;
    mConnection.raiseState(7);
    // The listing's limit grows with what arrives.
    FtpTimeouts::Transfer transfer(mConnection.mTimeouts, 0);
    if (!ProcessLISTCommand())
        return false;
    // The listing is whole once the server has closed the data connection after its last byte.
    if (!waitDataClosed()) {
        mListingBuffer.clear();
        mListingDecoder.resetState();
        return false;
    }
    oFiles = FtpListing::ParseDirectoryListing(mListingBuffer);
    mConnection.raiseState(8);
    mListingBuffer.clear();
    mListingDecoder.resetState();
    return true;
}

bool FtpDataConnection::ProcessLISTCommand()
{
    try {
        mConnection.mLastError = 0;
        mConnection.mReplies.clear();
        mConnection.sendCommand(QStringLiteral("LIST"), QString(), false);
        CFtpConnection::WaitTimer timer(mConnection);
        FtpReply reply;
        const auto turn = [&] {
            // A preliminary reply (the listing starts) is passed over; the next one is final,
            // and may have come with it.
            return takeFinalReply(reply, false);
        };
        return mConnection.waitUntil(timer.id(), turn, true) == CFtpConnection::WaitEnd::Complete
            && transferCompleted(reply);
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "ProcessLISTCommand");
    }
}

// ---- Cancel -------------------------------------------------------------------------------------

bool FtpDataConnection::ProcessABORCommand()
{
    try {
        const std::optional<FtpReply> reply = mConnection.exchange(QStringLiteral("ABOR"), QString(), false);
        if (!reply)
            return false;
        // A transfer's wait that still runs ends as cancelled (CancelTransfer).
        const int16_t code = mConnection.mReplies.readCode(*reply);
        if (code == 426)
            return true;
        mConnection.MapReplyCode(code);
        return false;
    } catch (const AppError& e) {
        return mConnection.mappedTail(e, "ProcessABORCommand");
    }
}

bool FtpDataConnection::cancelTransfer()
{
    CFtpConnection::BusyScope busy(mConnection);
    const bool transferring = mDownloadInProgress || mUploadInProgress;
    const bool result = ProcessABORCommand();
    forgetTransfer();
    // The transfer that was running fails as cancelled: its wait ends at its next pass.
    if (transferring) {
        mConnection.mCancelRequested = true;
        mConnection.mLastError = FtpErrors::kCancelled;
        mConnection.mMessageFromSocket = false;
    }
    return result;
}

// ---- Events of the data connection --------------------------------------------------------------

void FtpDataConnection::wscData_Close()
{
    while (wscData->state() == SocketControl::Closing)
        wscData->close();
}

void FtpDataConnection::wscData_ConnectionRequest(int requestID)
{
    try {
        // Only the server may connect: a connection from another address would take the file.
        const QString from = wscData->requestPeerIP(requestID);
        const QString server = mConnection.wscControl->peerIP();
        if (!server.isEmpty() && from != server) {
            wscData->refuse(requestID);
            emit mConnection.Notice(QLatin1String("A data connection from ") + from
                + QLatin1String(", which is not the server's address, was refused."));
            return;
        }
        if (wscData->state() != SocketControl::Closed)
            wscData->close();
        wscData->accept(requestID);
        encryptDataWhenDue();
    } catch (const AppError& e) {
        mConnection.storePendingError(e, "wscData_ConnectionRequest");
    }
}

void FtpDataConnection::wscData_DataArrival(qint64 bytesTotal)
{
    if (bytesTotal == 0)
        return;
    const QByteArray bytes = wscData->getData();
    if (bytes.isEmpty())
        return;
    mConnection.mTimeouts.addTransferBytes(mUploadInProgress ? 0 : bytes.size());
    if (!mDownloadInProgress) {
        if (mListingBuffer.size() + bytes.size() > kMaxListing) {
            // A listing no directory of a survey needs: refused before it fills the memory.
            wscData->close();
            mListingBuffer.clear();
            mConnection.failConnection(FtpErrors::kReplyTooLong,
                QStringLiteral("The server sent a directory listing of more than %1 MiB; it was refused.")
                    .arg(kMaxListing / (1024 * 1024)));
            return;
        }
        mListingBuffer += QString(mListingDecoder.decode(bytes));
        emit mConnection.ListingDataArrived(mListingBuffer.size());
    } else if (mDataFileOpen) {
        try {
            FileErrors::writeAll(mLocalFile, bytes);
            mBytesDownloaded += bytes.size();
            emit mConnection.DownloadProgress(mBytesDownloaded);
        } catch (const AppError& e) {
            mConnection.storePendingError(e, "wscData_DataArrival");
        }
    }
    mConnection.mTimeouts.watch().Reset();
}

void FtpDataConnection::wscData_Error(int32_t number, const QString& description)
{
    mConnection.CancelAnyCall();
    mConnection.mLastError = number;
    mConnection.setErrorMessage(description, true);
}
