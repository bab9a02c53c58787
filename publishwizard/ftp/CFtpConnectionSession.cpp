// The FTP client's session operations: connecting and logging in, the directory and file
// commands, the transfer type, closing and breaking the connection; the listing and the transfers
// are the data side's (FtpDataConnection).
#include "CFtpConnection.h"
#include "CFtpConnectionPrivate.h"
#include "FtpErrorTables.h"
#include "FtpReply.h"
#include "SocketControl.h"

namespace {

// The number of the error raised when Connect is called without a server.
const int32_t kServerUnspecified = int32_t(0x800403E9u);

} // namespace

// Success means a 230 to USER or to PASS. An empty server name raises an error out of the call
// instead of returning false, because that throw stands before the try.
bool CFtpConnection::Connect()
{
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    // A reply left from an earlier session would satisfy hasReply() below and be read as this
    // server's greeting.
    mReplies.clear();
    mLastError = 0;
    mControlSocketError = 0;
    BusyScope busy(*this);
    if (mFtpServer.isEmpty())
        throw FtpRaisedError(
            kServerUnspecified, QStringLiteral("FTP server is unspecified"), QStringLiteral("CFtpConnection.Connect"));

    bool loggedIn = false;
    try {
        mData->setProtected(false);
        mRefusedCertificate.clear();
        wscControl->close();
        wscControl->setLocalPort(0);
        wscControl->connectTo(mFtpServer, quint16(mPortNumber));
        int16_t code = 0;
        {
            // Reaching the server and its greeting: one deadline for both.
            FtpTimeouts::Deadline deadline(mTimeouts, mTimeouts.timeoutMs());
            WaitTimer timer(*this);
            // The states of the connection in progress are reported once each as they come.
            int32_t reported = -1;
            const auto connected = [this, &reported] {
                const int16_t state = wscControl->state();
                if (state == SocketControl::Connected)
                    return true;
                const int32_t event = state == SocketControl::ResolvingHost ? 0
                    : state == SocketControl::HostResolved                  ? 1
                                                                            : -1;
                if (event >= 0 && event != reported) {
                    reported = event;
                    raiseState(event);
                }
                return false;
            };
            if (waitUntil(timer.id(), connected, false) != WaitEnd::Complete)
                return false;
            // The timer is off while state 2 is raised, and the greeting then gets a full period
            // of its own.
            timer.stop();
            raiseState(2);
            timer.restart();
            const WaitEnd end = waitUntil(
                timer.id(), [this] { return mReplies.hasReply(); }, true);
            timer.stop();
            if (end != WaitEnd::Complete)
                return false;
            code = mReplies.readCode(mReplies.take());
        }
        if (code == 220) {
            // Encryption first, where the server offers it: the password never goes in clear to
            // a server that can do better.
            if (!NegotiateEncryption()) {
                // A reason already in mLastError stays; 52 only fills in when there is none. A
                // failed login below sets 52 whatever was there.
                if (mLastError == 0)
                    mLastError = 52;
                wscControl->close();
                return false;
            }
            // USER may be enough: 230 logs in without a password, and PASS is sent only after 331.
            const int32_t user = ProcessUSERCommand();
            if (user == 230)
                loggedIn = true;
            else if (user == 331)
                loggedIn = ProcessPASSCommand() == 230;
            if (loggedIn) {
                // The result is not looked at: the login stands even when PWD fails.
                ProcessPWDCommand();
            } else {
                mLastError = 52;
                wscControl->close();
            }
        } else if (code == 120) {
            mLastError = 37;
            wscControl->close();
        } else if (code == 421) {
            mLastError = 41;
            wscControl->close();
        }
    } catch (const AppError& e) {
        mappedTail(e, "Connect");
        return false;
    }
    if (loggedIn)
        raiseState(4);
    return loggedIn;
}

bool CFtpConnection::IsConnected() const
{
    return wscControl->state() == SocketControl::Connected;
}

bool CFtpConnection::SetCurrentDirectory(const QString& strNewDirectory)
{
    // The check must come before the scope. BusyScope does not nest: its end clears the flag
    // whoever set it, so a second scope would release an operation that is still running.
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    BusyScope busy(*this);
    return ProcessCWDCommand(strNewDirectory);
}

QString CFtpConnection::GetCurrentDirectory()
{
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return QString();
    }
    BusyScope busy(*this);
    // A failed PWD gives an empty text, not the directory remembered from before.
    return ProcessPWDCommand() ? mCurrentDirectory : QString();
}

bool CFtpConnection::SetParentAsCurrentDirectory()
{
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    BusyScope busy(*this);
    return ProcessCDUPCommand();
}

bool CFtpConnection::CreateDirectory(const QString& strDirName)
{
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    BusyScope busy(*this);
    return ProcessMKDCommand(strDirName);
}

bool CFtpConnection::RemoveDirectory(const QString& strDirName)
{
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    BusyScope busy(*this);
    return ProcessRMDCommand(strDirName);
}

bool CFtpConnection::DeleteFile(const QString& strFileName)
{
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    BusyScope busy(*this);
    return ProcessDELECommand(strFileName);
}

bool CFtpConnection::RenameFile(const QString& strOldFileName, const QString& strNewFileName)
{
    // Cleared before the busy check, so a call turned away as busy does not still show the last
    // rename's From or To.
    mRenameFailure = RenameFailure::None;
    if (mBusy) {
        mLastError = FtpErrors::kBusy;
        return false;
    }
    BusyScope busy(*this);
    if (!ProcessRNFRCommand(strOldFileName)) {
        mRenameFailure = RenameFailure::From;
        return false;
    }
    if (!ProcessRNTOCommand(strNewFileName)) {
        mRenameFailure = RenameFailure::To;
        return false;
    }
    return true;
}

void CFtpConnection::setTransferMode(int32_t mode)
{
    BusyScope busy(*this);
    // An unchanged mode sends nothing. A new one is kept only after TYPE succeeds, so a failed
    // change can be tried again with the same value.
    if (mode != mTransferMode && ProcessTYPECommand(mode))
        mTransferMode = mode;
}

bool CFtpConnection::CloseConnection()
{
    BusyScope busy(*this);
    if (mData->transferring()) {
        mLastError = FtpErrors::kTransferInProgress;
        return false;
    }
    // QUIT needs the control connection, so it goes out before the sockets close. They close
    // whatever it returns, and a session that was not connected gives false.
    const bool result = wscControl->state() == SocketControl::Connected && ProcessQUITCommand();
    CancelAnyCall();
    mData->close();
    wscControl->close();
    return result;
}

// Sends the server no command. While a data connection is open only that one is closed, and the
// control connection stays.
void CFtpConnection::BreakeConnection()
{
    if (mData->isOpen())
        mData->close();
    else
        wscControl->close();
    mData->forgetTransfer();
    mBusy = false;
}

// ---- The data side's operations -----------------------------------------------------------------

bool CFtpConnection::EnumFiles(std::unique_ptr<CFtpFiles>& oFiles)
{
    // No busy check here: the data side makes its own, and a BusyScope opened first would make it
    // refuse.
    return mData->listDirectory(oFiles);
}

bool CFtpConnection::UploadFile(
    const QString& strLocalFileName, const QString& strRemoteFileName, int32_t vTransferMode, int32_t lStartPoint)
{
    // A start point other than 0 sends REST first. A 12000-byte file from 4096 has 7904 bytes
    // left: one block of 4096, then the remaining 3808.
    return mData->upload(strLocalFileName, strRemoteFileName, vTransferMode, lStartPoint);
}

bool CFtpConnection::DownloadFile(
    const QString& strFileName, const QString& strLocalFileName, int32_t vTransferMode, int32_t lStartPoint)
{
    // From 0 an existing local file is removed first; from a later offset it is kept and written
    // over from there. A local file that cannot be opened raises an error out of the call.
    return mData->download(strFileName, strLocalFileName, vTransferMode, lStartPoint);
}

bool CFtpConnection::CancelTransfer()
{
    // Being busy does not turn this call away, since the running transfer is what it ends.
    return mData->cancelTransfer();
}
