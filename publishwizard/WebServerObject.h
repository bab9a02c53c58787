// One FTP server profile of the publishing wizard and the publishing session that runs over it.
// It connects and changes to the profile's directory, and publishes a list of local files there:
// before the upload every file that is about to be replaced is kept on the server under its name
// followed by ".archive"; after the upload the archives are deleted (everything arrived) or, when
// the user agrees, renamed back (the upload failed). Every step goes into the log; every decision
// that needs the user (retry a file, go on without backups, restore) is a yes/no question.
//
// After a good upload only the archives this run made are deleted (and those whose making was left
// in doubt): a file new to the server has no archive, so nothing is asked of the server for it.
//
// A restore renames back only the archives this run made, and first connects again when the
// connection was lost or left in doubt (a time-out or a cancel in the middle of a transfer), so a
// failure in the middle of an upload leaves the server's previous survey as it was. When the
// archiving fails and the user does not go on, the archives this run made are renamed back at
// once: nothing of the run was uploaded, so there is nothing to ask.
//
// A server certificate that does not verify stops the log-in; the user is asked whether to accept
// that one certificate for this server from now on (the profile keeps its fingerprint).
#pragma once

#include "publishwizard/ftp/CFtpConnection.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class Prompter;
class PublishLog;

class WebServerObject : public QObject {
    Q_OBJECT
public:
    // `prompts` hears the profile's errors and questions. The clock the connection measures its
    // time-outs on (not owned); none: the system's.
    explicit WebServerObject(Prompter& prompts, WaitClock* clock = nullptr, QObject* parent = nullptr);
    ~WebServerObject() override;

    QString Label() const { return mLabel; }
    void setLabel(const QString& label) { mLabel = label; }
    QString Password() const;
    void setPassword(const QString& password);
    // Read back without leading and trailing blanks.
    QString UserName() const;
    void setUserName(const QString& name);
    // The directory to change to after logging in; set without leading and trailing blanks.
    QString DefaultDirectory() const { return mDefaultDirectory; }
    void setDefaultDirectory(const QString& directory);
    QString ServerName() const;
    void setServerName(const QString& server);
    bool PassiveMode() const;
    void setPassiveMode(bool on);
    int16_t Timeout() const;
    void setTimeout(int16_t seconds);
    int16_t PortNumber() const;
    void setPortNumber(int16_t port);
    bool LogFTPMessages() const { return mLogFTPMessages; }
    void setLogFTPMessages(bool on) { mLogFTPMessages = on; }
    // The SHA-256 fingerprint of the server certificate the user accepted although it does not
    // verify; empty: none.
    QByteArray AcceptedCertificate() const;
    void setAcceptedCertificate(const QByteArray& sha256);

    // The log every line goes to (not owned).
    void SpecifyLogTextBox(PublishLog* log) { mLog = log; }

    // Why the last Connect failed, so the window can tell the user in words of their own.
    enum class ConnectFailure {
        None,
        HostNotFound, // the server's name does not resolve
        Refused, // nothing accepts connections at the server's port
        LoginRefused, // the server refused the user name or the password
        TimedOut, // the server did not answer in time
        FolderMissing, // logged in, but the directory to change to is not there; still connected
        Other,
    };

    // Connects, logs in and changes to DefaultDirectory. When that directory is missing the
    // session stays connected (FolderMissing), so that CreateDefaultDirectory can make it.
    bool Connect();
    ConnectFailure lastConnectFailure() const { return mConnectFailure; }
    // Makes the missing DefaultDirectory (each missing folder of its path in turn) and changes
    // to it; false, with the reason logged, when the server refuses.
    bool CreateDefaultDirectory();
    bool Disconnect();
    // Renames each remote file of the list to its archive name.
    bool ArchiveFiles(const QStringList& FileList_ac);
    // Renames back each archive this run made.
    bool UnarchiveFiles(const QStringList& FileList_ac);
    bool DeleteFiles(const QStringList& FileList_ac, bool ReportFileNotFound_zb, const QString& LogMessage_zs);
    bool DeleteArchiveFiles(const QStringList& FileList_ac);
    // How many of the list's files the current remote directory holds; -1 when it cannot be listed.
    int16_t CountFilesPresent(const QStringList& FileList_ac, const QString& LogMessage_zs);
    // Uploads the list into the current directory, with archives and roll-back when
    // ArchiveFilesFirst is set.
    bool PublishFiles(const QStringList& FileList_ac, bool ArchiveFilesFirst);

    // Ends the running wait of the connection (the window's Cancel): the session's failure path
    // runs without asking to retry.
    void cancel();
    bool cancelled() const { return mCancelled; }

    CFtpConnection& connection() { return *mFtpConnection; }

    // The name a file is kept under on the server while it is replaced.
    static QString ArchiveName(const QString& name) { return name + QLatin1String(".archive"); }
    // A name as one line of the log: its line breaks and NUL written as \r, \n and \0.
    static QString OneLine(const QString& name);

signals:
    // The user accepted the server's certificate: the profile has changed and is to be stored.
    void CertificateAccepted();

private:
    void AddLogLine(const QString& text);
    QString lastErrorText();
    // Connects again when the connection was lost or may hold a reply that belongs to a command
    // that gave up waiting; false when that fails.
    bool ensureFreshSession(const QString& why);
    void mFtpConnection_SessionProtocolMessage(const QString& strMessage, int32_t MessageType);
    void mFtpConnection_StateChanged(int32_t State);
    // Logs in; asks to accept a certificate that does not verify (once).
    bool connectAndLogIn();

    Prompter& mPrompts;
    QString mLabel;
    QString mDefaultDirectory;
    bool mLogFTPMessages = false;
    PublishLog* mLog = nullptr;
    std::unique_ptr<CFtpConnection> mFtpConnection;
    QSet<QString> mArchivedThisRun; // remote names whose archive this run made
    // Remote names whose rename to their archive failed in a way that leaves open whether the
    // server made it (the reply was lost or was no refusal of the file): their archives may exist.
    QSet<QString> mArchiveInDoubt;
    bool mCancelled = false;
    ConnectFailure mConnectFailure = ConnectFailure::None;
};
