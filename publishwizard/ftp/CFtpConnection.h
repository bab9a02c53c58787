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
#pragma once

#include "CFtpFiles.h"
#include "CTimeout.h"
#include "FtpRaisedError.h"
#include "FtpReply.h"
#include "TimeoutMarks.h"

#include "host/WaitClock.h"

#include <QDate>
#include <QFile>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QStringDecoder>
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
    void setWindowHandle(quintptr handle) { mWindowHandle = handle; }
    int32_t FtpGetLastError() const { return mLastError; }
    // The socket layer's number (Winsock numbering: 10061 refused, 11001 host not found, ...) of
    // the control connection's last failure since Connect began; 0 for none. The wait it ends
    // leaves 61 as the last error, so this is what tells how a connection failed.
    int32_t lastControlSocketError() const { return mControlSocketError; }
    // The path the last successful PWD gave, with "/" for every "\".
    QString CurrentDirectory() const { return mCurrentDirectory; }
    QString GetLastServerResponse() const { return mLastServerResponse; }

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
    int16_t Timeout() const { return mTimeout; }
    void setTimeout(int16_t seconds);
    bool Busy() const { return mBusy; }
    // The control connection is open (the server may still have closed it unseen).
    bool IsConnected() const;
    // The continuation text of the last multi-line reply (a greeting's lines); reading empties it.
    QString WelcomeMessage();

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
    bool DataProtected() const { return mDataProtected; }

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

    // The listing reader: Unix long-listing lines and MS-DOS lines into entries. Linear in the text.
    static std::unique_ptr<CFtpFiles> ParseDirectoryListing(const QString& text, QDate today = QDate::currentDate());
    // The nine (Unix) or four (MS-DOS) fields of one listing line.
    static QStringList SplitListingLine(const QString& line);
    // The date of a Unix listing line; null when a field cannot be read.
    static QDateTime ListingDate(const QString& day, const QString& month, const QString& yearOrTime, QDate today);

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

    enum class WaitEnd { Complete, TimedOut, Cancelled, ControlLost };
    class BusyScope;
    class WaitTimer;
    class DeadlineScope;
    class TransferScope;

    // The engine.
    void yieldOnce();
    WaitEnd waitUntil(int32_t timerId, const std::function<bool()>& complete, bool needsControl);
    int32_t startWait();
    // The earliest deadline of the operations running (INT64_MAX: none).
    qint64 deadline() const;
    // Milliseconds an operation may take: the time-out, and for a transfer a second more for
    // every KiB.
    qint64 timeoutMs() const;
    void sendCommand(const QString& verb, const QString& argument, bool withArgument);
    // Sends the command and waits for its reply within the time-out; none when the wait ended
    // otherwise (LastError tells why).
    std::optional<FtpReply> exchange(const QString& verb, const QString& argument, bool withArgument);
    bool refusesArgument(const QString& argument);
    bool hasReply() const { return mReplies.hasReply(); }
    FtpReply takeReply();
    // A failure that ends every wait (the connection refused a server's reply or certificate).
    void failConnection(int32_t number, const QString& text);
    [[noreturn]] void errorTail(const AppError& e, const char* procedure);
    bool mappedTail(const AppError& e, const char* procedure);
    void setErrorMessage(const QString& text, bool fromSocket = false);
    int16_t ReadReplyCode(const FtpReply& reply);
    bool MapReplyCode(int32_t replyCode);
    bool MapWinsockError(int32_t number, const QString& description);
    bool simpleCommand(const char* procedure, const QString& verb, const QString& argument, bool withArgument,
        int32_t accepted, bool resetLastError = false);
    void raiseState(int32_t state);
    void releaseTransfer();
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
    bool ProcessABORCommand();
    bool ProcessCDUPCommand();
    bool ProcessCWDCommand(const QString& strNewDirectory);
    // FEAT, and when it lists AUTH TLS: AUTH TLS, the encryption, PBSZ 0 and PROT P. False when the
    // encryption failed (the certificate, the handshake) or the server did not answer.
    bool NegotiateEncryption();
    // Encrypts the socket and waits until it is; false (64 or the socket's error) otherwise.
    bool encrypt(SocketControl* socket);

    // Data connections and transfers.
    bool ProcessPORTCommand();
    int16_t NextDataPort();
    // The argument of PORT: the IPv4 address with "," for every ".", then the port's two bytes.
    static QString PortCommandArgument(const QString& address, int16_t port);
    bool ProcessPASVCommand();
    bool MakePassiveDataConnection(const QString& reply);
    bool ProcessRESTCommand(int32_t lStartPoint);
    bool ProcessRETRCommand(const QString& strFileName);
    bool ProcessSTORCommand(const QString& strLocalFileName, const QString& strRemoteFileName, int32_t lStartPoint);
    void UploadData(int32_t lStartPoint);
    static bool IsLocalFile(const QString& path);
    bool ProcessLISTCommand();
    // The server said the transfer starts (150, 125): the protected data connection is encrypted
    // now, or as soon as it is there.
    void dataTransferStarts();
    void encryptDataWhenDue();

    // Socket events.
    void wscControl_DataArrival(qint64 bytesTotal);
    void wscControl_Error(int32_t number, const QString& description);
    void wscData_Close();
    void wscData_ConnectionRequest(int requestID);
    void wscData_DataArrival(qint64 bytesTotal);
    void wscData_Error(int32_t number, const QString& description);
    void wscData_SendComplete();
    void wscData_SendProgress(qint64 bytesSent, qint64 bytesRemaining);
    void onTlsRefused(const QString& reasons, const QByteArray& fingerprint);

    // Session settings.
    QString mUserName;
    QString mPassword;
    QString mFtpServer;
    int16_t mPortNumber = 0;
    QString mCurrentDirectory;
    bool mPassiveMode = false;
    bool mBusy = false;
    int16_t mTimeout = 0;
    QString mWelcomeMessage;
    int32_t mTransferMode = 0;
    int32_t mLastError = 0;
    QString mLastErrorMessage;
    bool mMessageFromSocket = false; // the last text is a socket's description of a failure
    FtpReplyReader mReplies; // what arrived on the control connection and no wait has taken yet
    qsizetype mAnnounced = 0; // replies at the front of mReplies already logged
    QString mListingBuffer;
    QString mLastServerResponse;
    quintptr mWindowHandle = 0;
    RenameFailure mRenameFailure = RenameFailure::None;
    int32_t mControlSocketError = 0;

    // The running transfer.
    QString mLocalFileName;
    QFile mLocalFile;
    bool mDownloadInProgress = false;
    qint64 mBytesDownloaded = 0;
    bool mUploadInProgress = false;
    qint64 mBytesUploaded = 0;
    bool mDataFileOpen = false;
    bool mCancelRequested = false;
    int16_t mLastDataPort = 0;
    bool mDataPortWrapped = false;
    int32_t mUploadBlockCount = 0;
    int32_t mUploadBlockIndex = 0;
    int16_t mUploadRemainder = 0;
    qint64 mUploadLength = -1; // the length of the running upload's file when it was opened
    bool mUploadCompleted = false; // the client-side completion of the running upload ran
    std::optional<FtpRaisedError> mPendingError; // raised inside an event, passed on by the wait

    // The operations' deadlines and the transfer's share in them.
    std::vector<qint64> mDeadlines;
    qint64 mTransferStart = -1; // when the running transfer began; -1: none runs
    qint64 mTransferBytes = 0; // the bytes it will move (an upload) or has moved so far
    std::unique_ptr<WaitAlarm> mDeadlineAlarm;
    qint64 mArmedDeadline = 0;
    bool mWoken = false; // something happened since the running wait last looked
    std::optional<QPair<int32_t, QString>> mFailure; // ends every wait (failConnection)

    // Encryption.
    QByteArray mAcceptedCertificate;
    QByteArray mRefusedCertificate;
    QList<QSslCertificate> mExtraAuthorities;
    bool mDataProtected = false;
    bool mDataTransferStarted = false; // the running transfer's preliminary reply came

    QStringDecoder mListingDecoder;
    std::unique_ptr<WaitClock> mOwnClock;
    WaitClock* mClock;
    SocketControl* wscControl;
    SocketControl* wscData;
    TimeoutMarks mTimeoutMarks; // the marks of this connection's watch alone
    std::unique_ptr<CTimeout> mTimeoutWatch;
};
