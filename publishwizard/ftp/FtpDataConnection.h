// The data side of one FTP connection: the data connection's socket, listening for the server in
// active mode (PORT, on the next port of this connection's own) or connecting to it in passive
// mode (PASV), and the running transfer: uploads in blocks of 4096 bytes with one block in flight,
// downloads written chunk by chunk as they arrive, a listing's text as it arrives. Data
// connections go only to and come only from the server of the control connection, and are
// encrypted when the server agreed to protect them (PROT P). The commands that open and use the
// data connection go over the control connection and wait through the connection that holds this
// part (CFtpConnection, its engine).
#pragma once

#include "CFtpFiles.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <memory>

class CFtpConnection;
struct FtpReply;
class SocketControl;

class FtpDataConnection {
public:
    // The socket is made here, a child of the connection's object, its events wired to this part.
    explicit FtpDataConnection(CFtpConnection& connection);
    ~FtpDataConnection();
    FtpDataConnection(const FtpDataConnection&) = delete;
    FtpDataConnection& operator=(const FtpDataConnection&) = delete;

    // What CFtpConnection's EnumFiles, UploadFile, DownloadFile and CancelTransfer do: list the
    // current remote directory, send a local file or fetch a remote one (from byte `startAt` on,
    // in the transfer mode `mode`), and abort the running transfer.
    bool listDirectory(std::unique_ptr<CFtpFiles>& files);
    bool upload(const QString& localPath, const QString& remoteName, int32_t mode, int32_t startAt);
    bool download(const QString& remoteName, const QString& localPath, int32_t mode, int32_t startAt);
    bool cancelTransfer();

    // A download or an upload runs.
    bool transferring() const { return mDownloadInProgress || mUploadInProgress; }
    // The data connection is not closed.
    bool isOpen() const;
    void close();
    // The server ended the running transfer (426): the data connection and the local file close
    // and what was moved is forgotten.
    void serverEndedTransfer();
    // Forgets the running transfer (the local file closed, what arrived dropped), the data
    // connection left as it is.
    void forgetTransfer();
    // The data connections are encrypted (PROT P was accepted).
    bool isProtected() const { return mDataProtected; }
    void setProtected(bool on) { mDataProtected = on; }

private:
    friend class FtpConnectionTestAccess;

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
    // ABOR: the server ends the running transfer (426).
    bool ProcessABORCommand();
    // The server said the transfer starts (150, 125): the protected data connection is encrypted
    // now, or as soon as it is there.
    void dataTransferStarts();
    void encryptDataWhenDue();
    // Takes the replies come so far up to the final one of a transfer command into `reply`,
    // passing over the preliminary ones (the transfer starts; `announce`: the state 9 is raised);
    // true when the final one has come.
    bool takeFinalReply(FtpReply& reply, bool announce);
    // The transfer command's final reply says it completed (226, 250); otherwise its code is mapped.
    bool transferCompleted(const FtpReply& reply);
    // Waits until the server has closed the data connection; false when the wait ended otherwise.
    bool waitDataClosed();

    // Socket events.
    void wscData_Close();
    void wscData_ConnectionRequest(int requestID);
    void wscData_DataArrival(qint64 bytesTotal);
    void wscData_Error(int32_t number, const QString& description);
    void wscData_SendComplete();
    void wscData_SendProgress(qint64 bytesSent, qint64 bytesRemaining);

    CFtpConnection& mConnection;
    SocketControl* wscData;

    // The running transfer.
    QString mLocalFileName;
    QFile mLocalFile;
    bool mDownloadInProgress = false;
    qint64 mBytesDownloaded = 0;
    bool mUploadInProgress = false;
    qint64 mBytesUploaded = 0;
    bool mDataFileOpen = false;
    int16_t mLastDataPort = 0;
    bool mDataPortWrapped = false;
    int32_t mUploadBlockCount = 0;
    int32_t mUploadBlockIndex = 0;
    int16_t mUploadRemainder = 0;
    qint64 mUploadLength = -1; // the length of the running upload's file when it was opened
    bool mUploadCompleted = false; // the client-side completion of the running upload ran
    bool mDataProtected = false;
    bool mDataTransferStarted = false; // the running transfer's preliminary reply came
    QString mListingBuffer;
    QStringDecoder mListingDecoder;
};
