// The FTP client of the publishing wizard: one object is one session with one server. It opens
// the control connection, logs in, sends the session's commands one at a time and waits for each
// reply, opens data connections (active or passive) for listings and transfers, and turns replies
// and socket errors into success flags and its own error numbers (FtpErrorTables.h), reporting its
// progress through signals.
//
// Every wait is a loop on the program's one thread: it checks, in this order, whether the
// operation's deadline has passed or the watch reports the server silent for the time-out (58),
// whether a cancel was asked for (61), and whether what it waits for has come; then it lets the
// event loop block until something happens (a socket's signal, an alarm of the wait clock, the
// user's click), so a wait ends as soon as its condition holds and never polls on a tick. Every
// operation has a deadline from its start: connecting (with the greeting), each command, and each
// transfer, whose limit is the time-out plus a second for every KiB of the file, so a server that
// trickles a byte a second cannot hold the wizard for ever. Busy keeps a second public operation
// from starting while one waits (60).
//
// Replies are read by FtpReplyReader: a reply counts only once its line has ended, and a server
// that sends more than a reply may hold is refused (63). When the server's FEAT lists AUTH TLS,
// the control connection is encrypted before USER (with PBSZ 0 and PROT P, the data connections
// too); a certificate that does not verify for the server's name stops the log-in (64) unless it
// is the one accepted for this server. Data connections go only to the server of the control
// connection: a PASV reply naming another address is not followed, and in active mode a
// connection from another address is refused.
//
// Text on the control connection is UTF-8 both ways; data connections carry bytes as they are.
//
// The connection holds its parts: the time-outs (FtpTimeouts: the watch of the server's silence,
// with marks of this connection's own, and the operations' deadlines), the data side
// (FtpDataConnection: the data connection and the running transfer, whose public operations are
// forwarded from here) and the replies (FtpControlReplies: what arrived on the control connection
// and no wait has taken yet, which of it the log was told, the welcome message). The listing
// reader is FtpListingReader.h.
#pragma once

#include "CFtpFiles.h"
#include "FtpControlReplies.h"
#include "FtpDataConnection.h"
#include "FtpRaisedError.h"
#include "FtpReply.h"
#include "FtpTimeouts.h"

#include "host/WaitClock.h"

#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SocketControl;

class CFtpConnection : public QObject {
    Q_OBJECT
public:
    // The half of the last RenameFile that the server refused.
    enum class RenameFailure { None, From, To };

    // What an anonymous log-in without a password sends as the password.
    static const QString kAnonymousPassword;

    // The clock measures the time-outs and deadlines (not owned); none: the system's monotonic
    // clock.
    explicit CFtpConnection(WaitClock* clock = nullptr, QObject* parent = nullptr);
    ~CFtpConnection() override;
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Ends the running wait with 61 at its next pass; leaves 61 as the last error.
    void CancelAnyCall();
    void setWindowHandle(quintptr handle) { mTimeouts.watch().setWindowHandle(handle); }
    int32_t FtpGetLastError() const { return mLastError; }
    // The socket layer's number (Winsock numbering: 10061 refused, 11001 host not found, ...) of
    // the control connection's last failure since Connect began; 0 for none. The wait it ends
    // leaves 61 as the last error, so this is what tells how a connection failed.
    int32_t lastControlSocketError() const { return mControlSocketError; }
    // The path the last successful PWD gave, with "/" for every "\".
    QString CurrentDirectory() const { return mCurrentDirectory; }
    QString GetLastServerResponse() const { return mReplies.lastServerResponse(); }

    // 0: text transfers (TYPE A), any other value binary ones (TYPE I). Writing a new value sends
    // TYPE and keeps the value when the server accepted it.
    int32_t TransferMode() const { return mTransferMode; }
    void setTransferMode(int32_t mode);
    bool PassiveMode() const { return mPassiveMode; }
    void setPassiveMode(bool on) { mPassiveMode = on; }
    int16_t PortNumber() const { return mPortNumber; }
    void setPortNumber(int16_t port) { mPortNumber = port; }
    QString FtpServer() const { return mFtpServer; }
    void setFtpServer(const QString& server) { mFtpServer = server; }
    QString Password() const { return mPassword; }
    void setPassword(const QString& password) { mPassword = password; }
    QString UserName() const { return mUserName; }
    void setUserName(const QString& name) { mUserName = name; }
    // Seconds of silence after which every wait gives up (58).
    int16_t Timeout() const { return mTimeouts.seconds(); }
    void setTimeout(int16_t seconds);
    bool Busy() const { return mBusy; }
    // The control connection is open (the server may still have closed it unseen).
    bool IsConnected() const;
    // The continuation text of the last multi-line reply (a greeting's lines); reading empties it.
    QString WelcomeMessage() { return mReplies.takeWelcomeMessage(); }

    // The SHA-256 fingerprint of the one certificate accepted for this server although it does
    // not verify (the user accepted it); empty: none.
    QByteArray AcceptedCertificate() const { return mAcceptedCertificate; }
    void setAcceptedCertificate(const QByteArray& sha256) { mAcceptedCertificate = sha256; }
    // The fingerprint of the certificate the last connection refused (64), to offer it to the user.
    QByteArray RefusedCertificate() const { return mRefusedCertificate; }
    // Certificate authorities trusted besides the system's.
    void setExtraAuthorities(const QList<QSslCertificate>& authorities) { mExtraAuthorities = authorities; }
    // The control connection is encrypted; DataProtected: the data connections are too.
    bool Encrypted() const;
    bool DataProtected() const { return mData->isProtected(); }

    // Opens the control connection, waits for the greeting and logs in; true when logged in.
    // Raises an error when no server is set.
    bool Connect();
    bool SetCurrentDirectory(const QString& strNewDirectory);
    // The current remote directory (PWD), or an empty text on failure.
    QString GetCurrentDirectory();
    bool SetParentAsCurrentDirectory();
    bool CreateDirectory(const QString& strDirName);
    bool RemoveDirectory(const QString& strDirName);
    bool DeleteFile(const QString& strFileName);
    // RNFR, then RNTO when the server accepted RNFR; lastRenameFailure() tells which half failed.
    bool RenameFile(const QString& strOldFileName, const QString& strNewFileName);
    RenameFailure lastRenameFailure() const { return mRenameFailure; }
    // QUIT when connected; true when the server acknowledged it. Leaves 61 as the last error.
    bool CloseConnection();
    // Drops the innermost open connection (data, else control) and forgets a running transfer.
    void BreakeConnection();

    // Lists the current remote directory; on success oFiles receives the entries.
    bool EnumFiles(std::unique_ptr<CFtpFiles>& oFiles);
    // Sends the local file under the remote name, from byte lStartPoint on (REST when not 0).
    bool UploadFile(
        const QString& strLocalFileName, const QString& strRemoteFileName, int32_t vTransferMode, int32_t lStartPoint);
    // Fetches the remote file into the local file, from byte lStartPoint on when above 0.
    bool DownloadFile(
        const QString& strFileName, const QString& strLocalFileName, int32_t vTransferMode, int32_t lStartPoint);
    // Aborts the running transfer (ABOR); the transfer then fails with 61.
    bool CancelTransfer();

    // The text of the last failure; for 58 to 63 that number's own text is stored first (except
    // for a 61 that a socket error caused: its text is the socket's own).
    QString GetFtpErrorDescription(int32_t lngErrorCode);

signals:
    // 0 resolving, 1 resolved, 2 connected, 3 authenticating, 4 logged in, 5 opening the data
    // connection, 6 data connection open, 7 listing, 8 listing done, 9 transferring, 10 transferred.
    void StateChanged(int32_t State);
    void DownloadProgress(qint64 lBytes);
    void UploadProgress(qint64 lBytes);
    void ListingDataArrived(qint64 lTotalBytes);
    // 0 a command line sent (a password masked), 1 a reply below 400, 2 a reply of 400 or above,
    // 3 a note about the data connection.
    void SessionProtocolMessage(const QString& strMessage, int32_t MessageType);
    // Something the log must show whatever its settings (a PASV address not followed, a data
    // connection from another address refused).
    void Notice(const QString& text);
    // Wakes the running wait (socket activity).
    void wakeWaits();

private:
    friend class FtpConnectionTestAccess;
    friend class FtpDataConnection;

    enum class WaitEnd { Complete, TimedOut, Cancelled, ControlLost };
    class BusyScope;
    class WaitTimer;

    // The engine.
    void yieldOnce();
    WaitEnd waitUntil(int32_t timerId, const std::function<bool()>& complete, bool needsControl);
    int32_t startWait();
    void sendCommand(const QString& verb, const QString& argument, bool withArgument);
    // Sends the command and waits for its reply within the time-out; none when the wait ended
    // otherwise (LastError tells why).
    std::optional<FtpReply> exchange(const QString& verb, const QString& argument, bool withArgument);
    bool refusesArgument(const QString& argument);
    // A failure that ends every wait (the connection refused a server's reply or certificate).
    void failConnection(int32_t number, const QString& text);
    bool mappedTail(const AppError& e, const char* procedure);
    void setErrorMessage(const QString& text, bool fromSocket = false);
    bool MapReplyCode(int32_t replyCode);
    bool MapWinsockError(int32_t number, const QString& description);
    bool simpleCommand(const char* procedure, const QString& verb, const QString& argument, bool withArgument,
        int32_t accepted, bool resetLastError = false);
    void raiseState(int32_t state);
    void storePendingError(const AppError& e, const char* procedure);

    // The control connection's commands.
    int32_t ProcessUSERCommand();
    int32_t ProcessPASSCommand();
    bool ProcessPWDCommand();
    bool ProcessTYPECommand(int32_t vTransferMode);
    bool ProcessDELECommand(const QString& strFileName);
    bool ProcessMKDCommand(const QString& strDirName);
    bool ProcessRMDCommand(const QString& strDirName);
    bool ProcessRNFRCommand(const QString& strOldFileName);
    bool ProcessRNTOCommand(const QString& strNewFileName);
    bool ProcessQUITCommand();
    bool ProcessCDUPCommand();
    bool ProcessCWDCommand(const QString& strNewDirectory);
    // FEAT, and when it lists AUTH TLS: AUTH TLS, the encryption, PBSZ 0 and PROT P. False when the
    // encryption failed (the certificate, the handshake) or the server did not answer.
    bool NegotiateEncryption();
    // Encrypts the socket and waits until it is; false (64 or the socket's error) otherwise.
    bool encrypt(SocketControl* socket);

    // Events of the control connection.
    void wscControl_DataArrival(qint64 bytesTotal);
    void wscControl_Error(int32_t number, const QString& description);
    void onTlsRefused(const QString& reasons, const QByteArray& fingerprint);

    // Session settings.
    QString mUserName;
    QString mPassword;
    QString mFtpServer;
    int16_t mPortNumber = 0;
    QString mCurrentDirectory;
    bool mPassiveMode = false;
    bool mBusy = false;
    int32_t mTransferMode = 0;
    int32_t mLastError = 0;
    QString mLastErrorMessage;
    bool mMessageFromSocket = false; // the last text is a socket's description of a failure
    FtpControlReplies mReplies; // what arrived on the control connection and no wait has taken yet
    RenameFailure mRenameFailure = RenameFailure::None;
    int32_t mControlSocketError = 0;

    // The waits.
    bool mCancelRequested = false;
    std::optional<FtpRaisedError> mPendingError; // raised inside an event, passed on by the wait
    bool mWoken = false; // something happened since the running wait last looked
    std::optional<QPair<int32_t, QString>> mFailure; // ends every wait (failConnection)

    // Encryption.
    QByteArray mAcceptedCertificate;
    QByteArray mRefusedCertificate;
    QList<QSslCertificate> mExtraAuthorities;

    std::unique_ptr<WaitClock> mOwnClock;
    SocketControl* wscControl;
    FtpTimeouts mTimeouts; // the watch of the server's silence and the operations' deadlines
    std::unique_ptr<FtpDataConnection> mData; // the data connection and the running transfer
};
