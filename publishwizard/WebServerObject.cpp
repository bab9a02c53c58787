/*
 * Runs an FTP session for one server profile and uses it to replace a set of files on the server,
 * with a way back when the upload fails. PublishFiles drives the work: it checks the names, has
 * ArchiveFiles rename the remote files aside, uploads, and then either deletes the archives or has
 * UnarchiveFiles rename them back. Two sets of remote names, those surely archived and those in
 * doubt, carry the outcome of the archiving to the later steps. Commands name files without a
 * folder, so Connect must first have brought the session to the profile's directory. Failures come
 * back as false, with the reason read from the connection's last error.
 */
#include "WebServerObject.h"
#include "CommonRoutines.h"
#include "PublishLog.h"

#include "publishwizard/ftp/FtpErrorTables.h"

#include "host/AppError.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

using namespace CommonRoutines;

namespace {

// The reply "file unavailable": for a rename's first half, the file is not on the server.
constexpr int32_t kFileUnavailable = 54;
// This number and kCancelled mark a session whose next reply may belong to an earlier command;
// ensureFreshSession does not reuse such a session even when it is still connected.
constexpr int32_t kTimedOut = 58;
constexpr int32_t kCancelled = 61;
// The reply "not logged in" (530).
constexpr int32_t kNotLoggedIn = 52;
// The socket layer's numbers of a connection that could not be made.
constexpr int32_t kSocketRefused = 10061;
constexpr int32_t kSocketTimedOut = 10060;
// Connect folds this number and the three below it into one result, HostNotFound.
constexpr int32_t kSocketHostNotFound = 11001;
constexpr int32_t kSocketHostNotFoundTryAgain = 11002;
constexpr int32_t kSocketNoAddressRecord = 11004;
constexpr int32_t kSocketNameServerFailure = 11003;

// Picks the transfer mode in PublishFiles. The list holds bare upper-case extensions, so the match
// relies on UpperCaseExtension returning that form; a file of another kind is sent with mode 1.
bool isTextFile(const QString& path)
{
    static const QStringList text { QStringLiteral("ASC"), QStringLiteral("HTM"), QStringLiteral("HTML"),
        QStringLiteral("JS"), QStringLiteral("TXT"), QStringLiteral("XML") };
    return text.contains(UpperCaseExtension(path));
}

// Wording for the state numbers 0 to 10 that the connection reports. A number outside that range
// gives an empty string, so a new state needs its own case here to be readable in the log.
QString stateText(int32_t state)
{
    switch (state) {
    case 0:
        return QStringLiteral("Resolving host...");
    case 1:
        return QStringLiteral("Host resolved");
    case 2:
        return QStringLiteral("Connected");
    case 3:
        return QStringLiteral("Authentication...");
    case 4:
        return QStringLiteral("You are logged in. Connection ready.");
    case 5:
        return QStringLiteral("Establishing data connection...");
    case 6:
        return QStringLiteral("Data connection established.");
    case 7:
        return QStringLiteral("Retrieving directory info...");
    case 8:
        return QStringLiteral("Directory listing completed.");
    case 9:
        return QStringLiteral("Transfer in progress...");
    case 10:
        return QStringLiteral("Transfer completed.");
    default:
        return QString();
    }
}

// Only an explicit Yes counts as agreement. Any other answer is a no, which in the retry loops
// means giving up on the file.
bool askYesNo(Prompter& prompts, const QString& text, const QString& title, PromptIcon icon)
{
    return prompts.message({ text, title, icon, PromptButtons::YesNo }) == PromptAnswer::Yes;
}

} // namespace

WebServerObject::WebServerObject(Prompter& prompts, WaitClock* clock, QObject* parent)
    : QObject(parent)
    , mPrompts(prompts)
    , mFtpConnection(std::make_unique<CFtpConnection>(clock))
{
    // Until a profile sets other values, the session waits 60 seconds, uses active mode and talks
    // to port 21.
    mFtpConnection->setTimeout(60);
    mFtpConnection->setPassiveMode(false);
    mFtpConnection->setPortNumber(21);
    connect(mFtpConnection.get(), &CFtpConnection::SessionProtocolMessage, this,
        &WebServerObject::mFtpConnection_SessionProtocolMessage);
    connect(mFtpConnection.get(), &CFtpConnection::StateChanged, this, &WebServerObject::mFtpConnection_StateChanged);
    // What the connection must tell whatever the log shows of the protocol.
    connect(mFtpConnection.get(), &CFtpConnection::Notice, this, &WebServerObject::AddLogLine);
}

WebServerObject::~WebServerObject()
{
    // The connection is a member and is destroyed after this body has run, but before the QObject
    // base would drop its signal links. Cutting them here keeps a signal sent while the connection
    // closes from reaching a half-destroyed object.
    mFtpConnection->disconnect(this);
}

// The password, user name, server, port, time-out, passive switch and accepted certificate have no
// field in this class. Their accessors pass straight through to the connection, which holds the
// one copy.
QString WebServerObject::Password() const
{
    return mFtpConnection->Password();
}

void WebServerObject::setPassword(const QString& password)
{
    mFtpConnection->setPassword(password);
}

QString WebServerObject::UserName() const
{
    return Rt::trimBlanks(mFtpConnection->UserName());
}

void WebServerObject::setUserName(const QString& name)
{
    mFtpConnection->setUserName(name);
}

void WebServerObject::setDefaultDirectory(const QString& directory)
{
    // A directory made of blanks only becomes empty here, and Connect then stays in the folder the
    // log-in leads to.
    mDefaultDirectory = Rt::trimBlanks(directory);
}

QString WebServerObject::ServerName() const
{
    return mFtpConnection->FtpServer();
}

void WebServerObject::setServerName(const QString& server)
{
    mFtpConnection->setFtpServer(server);
}

bool WebServerObject::PassiveMode() const
{
    return mFtpConnection->PassiveMode();
}

void WebServerObject::setPassiveMode(bool on)
{
    mFtpConnection->setPassiveMode(on);
}

int16_t WebServerObject::Timeout() const
{
    return mFtpConnection->Timeout();
}

void WebServerObject::setTimeout(int16_t seconds)
{
    mFtpConnection->setTimeout(seconds);
}

int16_t WebServerObject::PortNumber() const
{
    return mFtpConnection->PortNumber();
}

void WebServerObject::setPortNumber(int16_t port)
{
    mFtpConnection->setPortNumber(port);
}

QByteArray WebServerObject::AcceptedCertificate() const
{
    return mFtpConnection->AcceptedCertificate();
}

void WebServerObject::setAcceptedCertificate(const QByteArray& sha256)
{
    mFtpConnection->setAcceptedCertificate(sha256);
}

// Lets a name that PublishFiles refuses still be quoted in the log. Backslashes already in the
// name are not doubled, so the result is for reading and cannot be turned back into the name with
// certainty.
QString WebServerObject::OneLine(const QString& name)
{
    QString line = name;
    line.replace(u'\r', QLatin1String("\\r"))
        .replace(u'\n', QLatin1String("\\n"))
        .replace(QChar(0), QLatin1String("\\0"));
    return line;
}

// Without a log the line is dropped, so the class also works before SpecifyLogTextBox was called.
// The log is not owned and must outlive its use here.
void WebServerObject::AddLogLine(const QString& text)
{
    if (mLog)
        mLog->AddLogLine(text);
}

// Describes the connection's latest error, so it has to be read before another command replaces
// that error.
QString WebServerObject::lastErrorText()
{
    return mFtpConnection->GetFtpErrorDescription(mFtpConnection->FtpGetLastError());
}

void WebServerObject::cancel()
{
    // The flag is set before the running call is ended, so the code that wakes from that call
    // already sees it and goes down the failure path without offering a retry.
    mCancelled = true;
    mFtpConnection->CancelAnyCall();
}

// Keeps the session when it is connected and the last error was neither a time-out nor a cancel,
// such as after a plainly refused command. Otherwise it drops the session and goes through the
// whole of Connect, not just the log-in, because the commands that follow use bare file names and
// need the profile's directory to be current again. It also overwrites the last connect failure.
bool WebServerObject::ensureFreshSession(const QString& purpose)
{
    const int32_t error = mFtpConnection->FtpGetLastError();
    if (mFtpConnection->IsConnected() && error != kTimedOut && error != kCancelled)
        return true;
    // A command that gave up waiting may still be answered, and that reply would be taken for
    // the next command's: a new session starts clean.
    AddLogLine(
        QStringLiteral("The connection to ") + ServerName() + QLatin1String(" was lost or interrupted. ") + purpose);
    mFtpConnection->BreakeConnection();
    mFtpConnection->BreakeConnection();
    return Connect();
}

// Tries the log-in once, and a second time only after the user accepted the certificate. A second
// refusal is not asked about again but returned as a failure, so this cannot loop.
bool WebServerObject::connectAndLogIn()
{
    if (mFtpConnection->Connect())
        return true;
    const QByteArray refused = mFtpConnection->RefusedCertificate();
    // The question is asked only for a certificate refusal that comes with a fingerprint to store,
    // and not after a cancel. In the other cases the last error stays as it is for Connect to log
    // and classify.
    if (mFtpConnection->FtpGetLastError() != FtpErrors::kCertificateRefused || refused.isEmpty() || mCancelled)
        return false;
    AddLogLine(lastErrorText());
    if (!askYesNo(mPrompts,
            lastErrorText() + QLatin1String("\r\n\r\nDo you want to accept this certificate for ") + ServerName()
                + QLatin1String(" from now on and connect?"),
            kProgramName, PromptIcon::Warning))
        return false;
    // The fingerprint must be in the connection before the second attempt, which would otherwise
    // be refused in the same way. The signal goes out before that attempt, so the acceptance is
    // announced even if the log-in then fails for another reason.
    setAcceptedCertificate(refused);
    emit CertificateAccepted();
    AddLogLine(QStringLiteral("The certificate of ") + ServerName() + QLatin1String(" was accepted."));
    return mFtpConnection->Connect();
}

// ---- Connecting ---------------------------------------------------------------------------------

bool WebServerObject::Connect()
{
    // Set in advance so that the exits that do not set a more exact reason, including an AppError,
    // report Other and not the result of an earlier call.
    mConnectFailure = ConnectFailure::Other;
    try {
        AddLogLine(QStringLiteral("Connecting to ") + ServerName() + QLatin1String(" ..."));
        if (!connectAndLogIn()) {
            AddLogLine(QStringLiteral("Could not connect to ") + ServerName()
                + QLatin1String(". Received the following message from the server: ") + lastErrorText());
            // A failure of the connection itself is told by the socket's number; a refused
            // log-in and a time-out by the client's own.
            switch (mFtpConnection->lastControlSocketError()) {
            case kSocketHostNotFound:
            case kSocketHostNotFoundTryAgain:
            case kSocketNoAddressRecord:
            case kSocketNameServerFailure:
                mConnectFailure = ConnectFailure::HostNotFound;
                break;
            case kSocketRefused:
                mConnectFailure = ConnectFailure::Refused;
                break;
            case kSocketTimedOut:
                mConnectFailure = ConnectFailure::TimedOut;
                break;
            default:
                // Reached when the socket reported none of the numbers above. With a wrong
                // password, for example, the connection itself was made, so the client's last
                // error of 52 decides and gives LoginRefused.
                if (mFtpConnection->FtpGetLastError() == kNotLoggedIn)
                    mConnectFailure = ConnectFailure::LoginRefused;
                else if (mFtpConnection->FtpGetLastError() == kTimedOut)
                    mConnectFailure = ConnectFailure::TimedOut;
                break;
            }
            return false;
        }
        // An empty directory means there is nothing to change to, and the folder after the log-in
        // is taken as it is.
        if (mDefaultDirectory.isEmpty() || mFtpConnection->SetCurrentDirectory(mDefaultDirectory)) {
            AddLogLine(QStringLiteral("Successfully connected to ") + ServerName() + QLatin1String(" in the directory ")
                + mFtpConnection->GetCurrentDirectory());
            mConnectFailure = ConnectFailure::None;
            return true;
        }
        AddLogLine(QStringLiteral("Moving to the directory ") + mDefaultDirectory + QLatin1String(" failed."));
        // "File unavailable": the folder is not there. The session stays, to make it if the user
        // wants.
        if (mFtpConnection->FtpGetLastError() == kFileUnavailable) {
            mConnectFailure = ConnectFailure::FolderMissing;
            return false;
        }
        // For an error other than a missing folder there is nothing CreateDefaultDirectory could
        // repair, so the session is closed and the reason remains Other.
        Disconnect();
        return false;
    } catch (const AppError& e) {
        // The error is shown to the user and becomes a plain false. The other public steps do the
        // same under their own names, so their callers check a result and need no handler for it.
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("Connect"));
        return false;
    }
}

// Meant to follow a Connect that ended with FolderMissing, while the session is still in the
// folder the log-in chose; a relative path is walked from there. Success sets the connect failure
// back to None.
bool WebServerObject::CreateDefaultDirectory()
{
    try {
        // One folder of the path at a time, from where the log-in left the session (or from the
        // top for a path that starts with "/"): one that can be changed to is there, the first
        // that cannot is made, and so is every one below it. Each step is relative to the folder
        // the session is in, so a relative path is made where the server would look for it.
        const bool rooted = mDefaultDirectory.startsWith(u'/');
        QString path = rooted ? QStringLiteral("/") : QString();
        if (rooted && !mFtpConnection->SetCurrentDirectory(path)) {
            AddLogLine(QStringLiteral("Moving to the directory / failed: ") + lastErrorText());
            return false;
        }
        bool making = false;
        // With "/www/forms/new" and only "/www" present, the session changes to "/" and "www",
        // fails at "forms", makes and enters it, then makes and enters "new". Empty parts are
        // skipped, so doubled or trailing slashes do no harm.
        for (const QString& part : mDefaultDirectory.split(u'/', Qt::SkipEmptyParts)) {
            // The path is built up for the log lines only; the commands get the single part. It
            // grows as "/", "/www", "/www/forms".
            path += (path.isEmpty() || path.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
            if (!making && mFtpConnection->SetCurrentDirectory(part))
                continue;
            // Below a folder that was just made nothing can exist yet, so the remaining parts are
            // created without first trying to change to them.
            making = true;
            if (!mFtpConnection->CreateDirectory(part)) {
                AddLogLine(
                    QStringLiteral("Creating the directory ") + path + QLatin1String(" failed: ") + lastErrorText());
                return false;
            }
            AddLogLine(QStringLiteral("Created the directory ") + path + u'.');
            if (!mFtpConnection->SetCurrentDirectory(part)) {
                AddLogLine(
                    QStringLiteral("Moving to the directory ") + path + QLatin1String(" failed: ") + lastErrorText());
                return false;
            }
        }
        AddLogLine(QStringLiteral("Successfully connected to ") + ServerName() + QLatin1String(" in the directory ")
            + mFtpConnection->GetCurrentDirectory());
        mConnectFailure = ConnectFailure::None;
        return true;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("CreateDefaultDirectory"));
        return false;
    }
}

// False means only that the close was not confirmed, for instance because the session had already
// ended. Connect calls this on its way out and ignores the result.
bool WebServerObject::Disconnect()
{
    try {
        if (mFtpConnection->CloseConnection())
            return true;
        AddLogLine(QStringLiteral("Disconnecting from ") + ServerName()
            + QLatin1String(" failed.  The connection may have already been closed."));
        return false;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("Disconnect"));
        return false;
    }
}

// ---- Archives -----------------------------------------------------------------------------------

bool WebServerObject::ArchiveFiles(const QStringList& FileList_ac)
{
    // Works through the list one file at a time and stops at the first one the user gives up on.
    // Files renamed before that stay recorded in mArchivedThisRun, which is how PublishFiles can
    // bring them back after a false result.
    try {
        AddLogLine(QStringLiteral("Before uploading local files, archiving remote files with the same names."));
        for (const QString& item : FileList_ac) {
            const QString name = FileNameFromPath(item);
            for (;;) {
                if (mCancelled)
                    return false;
                if (mFtpConnection->RenameFile(name, ArchiveName(name))) {
                    // Recorded only after the server confirmed the rename, since a restore relies
                    // on every name in this set having an archive.
                    mArchivedThisRun.insert(name);
                    break;
                }
                // A file the server does not have (its first half refused with "file
                // unavailable") has nothing to keep. A refused second half is a failure: an
                // archive left from an earlier run may stand in the way, and passing over it would
                // let a later restore bring back that stale file.
                if (mFtpConnection->FtpGetLastError() == kFileUnavailable
                    && mFtpConnection->lastRenameFailure() == CFtpConnection::RenameFailure::From)
                    break;
                // The name stays in this set even if a retry passes. If the reply to a rename was
                // lost but the server had made it, the retry finds the file gone and moves on; the
                // entry here still gets the archive deleted after a good upload.
                mArchiveInDoubt.insert(name);
                AddLogLine(QStringLiteral("Error Archiving File: ") + name + QLatin1String(". ") + lastErrorText());
                if (mCancelled
                    || !askYesNo(mPrompts,
                        QStringLiteral("An Error occurred while archiving the file:") + name
                            + QLatin1String(". Would you like to retry archiving that file?"),
                        kProgramName, PromptIcon::Critical))
                    return false;
                // The result is not checked. The loop goes round again and the next rename shows
                // whether the session works.
                ensureFreshSession(QStringLiteral("Connecting again."));
            }
        }
        return true;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("ArchiveFiles"));
        return false;
    }
}

// Runs ArchiveFiles backwards for the names in mArchivedThisRun. The first file the user gives up
// on ends the restore, so later files of the list stay under their archive names and the closing
// message tells the user so.
bool WebServerObject::UnarchiveFiles(const QStringList& FileList_ac)
{
    try {
        AddLogLine(QStringLiteral("Restoring files to state they were in before attempt to publish."));
        // With nothing archived there is nothing to rename, so a lost connection is not rebuilt
        // and the call succeeds. After a cancelled upload the last error forces a new session here
        // before the first rename.
        if (!mArchivedThisRun.isEmpty()
            && !ensureFreshSession(QStringLiteral("Connecting again to restore the files.")))
            return false;
        bool lastRenamed = true;
        for (const QString& item : FileList_ac) {
            const QString name = FileNameFromPath(item);
            // Only what this run moved aside comes back: a file that was new to the server has no
            // archive, and an archive of an earlier run is not this run's to restore.
            if (!mArchivedThisRun.contains(name))
                continue;
            for (;;) {
                if (mFtpConnection->RenameFile(ArchiveName(name), name)) {
                    // Taking the name out once it is back keeps a further restore from asking for
                    // an archive that no longer exists.
                    mArchivedThisRun.remove(name);
                    lastRenamed = true;
                    break;
                }
                lastRenamed = false;
                AddLogLine(QStringLiteral("An error occurred while unarchiving the file: ") + name
                    + QLatin1String(". The file was not unarchived"));
                if (!askYesNo(mPrompts,
                        QStringLiteral("An error occurred while unarchiving the file ") + name
                            + QLatin1String(". Would you like to try unarchiving it again?"),
                        kProgramName, PromptIcon::Information))
                    break;
                ensureFreshSession(QStringLiteral("Connecting again to restore the files."));
            }
            if (!lastRenamed)
                break;
        }
        if (lastRenamed)
            return true;
        const QString text = QStringLiteral("Not all the files could be unarchived.");
        AddLogLine(text);
        mPrompts.message({ text, kProgramName, PromptIcon::Critical, PromptButtons::Ok });
        return false;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("UnarchiveFiles"));
        return false;
    }
}

// Deletes by bare file name in the current remote directory. Each file is retried for as long as
// the user agrees; the first one given up ends the call with false and leaves the rest of the list
// untouched.
bool WebServerObject::DeleteFiles(
    const QStringList& FileList_ac, bool ReportFileNotFound_zb, const QString& LogMessage_zs)
{
    try {
        AddLogLine(LogMessage_zs);
        for (const QString& item : FileList_ac) {
            const QString name = FileNameFromPath(item);
            for (;;) {
                if (mFtpConnection->DeleteFile(name))
                    break;
                // With ReportFileNotFound_zb off, a file that is not there counts as deleted.
                // DeleteArchiveFiles depends on this, since an archive in doubt may never have
                // been made.
                if (mFtpConnection->FtpGetLastError() == kFileUnavailable && !ReportFileNotFound_zb)
                    break;
                AddLogLine(QStringLiteral("Error deleting file ") + name);
                if (!askYesNo(mPrompts,
                        QStringLiteral("An error occurred while deleting the file ") + name
                            + QLatin1String(". Would you like to try deleting it again?"),
                        kProgramName, PromptIcon::Information))
                    return false;
                ensureFreshSession(QStringLiteral("Connecting again."));
            }
        }
        return true;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("DeleteFiles"));
        return false;
    }
}

// The suffix goes onto the whole local path and DeleteFiles then cuts it to the file name, so
// "survey/page.htm" leads to deleting "page.htm.archive".
bool WebServerObject::DeleteArchiveFiles(const QStringList& FileList_ac)
{
    try {
        QStringList archives;
        for (const QString& item : FileList_ac)
            archives << ArchiveName(item);
        if (DeleteFiles(archives, false, QString()) || mFtpConnection->FtpGetLastError() == kFileUnavailable)
            return true;
        // The directory is listed to choose the wording: of three archives, three still present
        // means none was deleted, and two still present means some are left.
        const int16_t present = CountFilesPresent(archives, QString());
        const QString text = QStringLiteral("Deleting The Archive Files Failed. ")
            + (present == archives.size() || present == -1
                    ? QStringLiteral("None of the archive files could be deleted.")
                    : QStringLiteral("Some of the archive files could not be deleted."))
            + QLatin1String(" Archive files have the suffix \".archive\"; you can try deleting them by republishing "
                            "the survey or manually deleting them using FTP.");
        AddLogLine(text);
        mPrompts.message({ text, kProgramName, PromptIcon::Information, PromptButtons::Ok });
        return false;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("DeleteArchiveFiles"));
        return false;
    }
}

// Compares names without surrounding blanks and in upper case, so "Page.HTM" and "page.htm" match.
// An error that is thrown gives 0, while a listing the server refused gives -1.
int16_t WebServerObject::CountFilesPresent(const QStringList& FileList_ac, const QString& LogMessage_zs)
{
    try {
        std::unique_ptr<CFtpFiles> files;
        if (!mFtpConnection->EnumFiles(files)) {
            AddLogLine(
                QStringLiteral("An error occurred while retrieving the directory listing for the current directory"));
            return -1;
        }
        int16_t count = 0;
        for (const QString& item : FileList_ac) {
            const QString name = Rt::trimBlanks(FileNameFromPath(item)).toUpper();
            for (const CFtpFile& file : *files)
                if (Rt::trimBlanks(file.FileName).toUpper() == name) {
                    ++count;
                    // Stops at the first match, so a list entry adds at most one even when the
                    // server holds two names that differ only in case.
                    break;
                }
        }
        AddLogLine(LogMessage_zs);
        return count;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("CountFilesPresent"));
        return 0;
    }
}

// ---- Publishing ---------------------------------------------------------------------------------

bool WebServerObject::PublishFiles(const QStringList& FileList_ac, bool ArchiveFilesFirst)
{
    // Order matters here: names are checked before any command, archives are made before the first
    // upload, and they are deleted only once every file has arrived. Without ArchiveFilesFirst the
    // files are replaced directly and a failure offers no restore.
    try {
        // Names of an earlier run must not remain, or this run would restore or delete archives it
        // did not make.
        mArchivedThisRun.clear();
        mArchiveInDoubt.clear();
        // A name with a line break would end its command early and smuggle in another: such a
        // folder is refused before any command is sent for its files.
        for (const QString& item : FileList_ac) {
            const QString name = FileNameFromPath(item);
            if (name.contains(u'\r') || name.contains(u'\n') || name.contains(QChar(0))) {
                AddLogLine(QStringLiteral("The file name \"") + OneLine(name)
                    + QLatin1String(
                        "\" holds a line break, which an FTP server cannot be sent; nothing was published."));
                return false;
            }
        }
        bool archived = false;
        if (ArchiveFilesFirst) {
            archived = ArchiveFiles(FileList_ac);
            // After a cancel the run ends without a question. If the user chooses to go on after a
            // failed archiving, the files that were moved aside are still recorded and are
            // restored or deleted like those of a full archiving.
            if (!archived
                && (mCancelled
                    || !askYesNo(mPrompts,
                        QStringLiteral("Archiving Files failed. Would you like to continue and try publishing "
                                       "your files to the web?"),
                        kProgramName, PromptIcon::Warning))) {
                // Nothing of this run was uploaded: what it moved aside comes back without a further
                // question, so the survey on the server stays as it was.
                if (!mArchivedThisRun.isEmpty() && !UnarchiveFiles(FileList_ac))
                    AddLogLine(QStringLiteral("Unarchiving the files failed. The connection to the ftp server may have "
                                              "been lost."));
                return false;
            }
        }
        const QStringList files = FileList_ac;
        bool result = true;
        for (const QString& item : files) {
            const int32_t mode = isTextFile(item) ? 0 : 1;
            bool sent = false;
            while (!sent) {
                // Leaves the file unsent, so a cancel between two files takes the same failure
                // path as a refused upload.
                if (mCancelled)
                    break;
                try {
                    sent = mFtpConnection->UploadFile(item, FileNameFromPath(item), mode, 0);
                } catch (const AppError& e) {
                    // An error of the session: shown, then the publication fails as a whole (so
                    // the files already moved aside can still come back).
                    ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("PublishFiles"));
                    break;
                }
                if (sent)
                    break;
                AddLogLine(QStringLiteral("Error publishing file: ") + item + QLatin1String(". ") + lastErrorText());
                if (mCancelled
                    || !askYesNo(mPrompts,
                        QStringLiteral("An error occurred while publishing the file ") + item
                            + QLatin1String(". Would you like to try publishing it again?"),
                        kProgramName, PromptIcon::Information))
                    break;
                ensureFreshSession(QStringLiteral("Connecting again."));
            }
            // One file that could not be sent ends the upload, since a partly replaced set counts
            // as a failed publication as a whole.
            if (!sent) {
                result = false;
                break;
            }
        }
        if (!result) {
            AddLogLine(
                QStringLiteral("An error occurred while publishing files. The operation could not be completed"));
            // Restoring is offered only when this run surely moved something aside. If the user
            // declines, the archives stay on the server and the recorded names stay until the next
            // PublishFiles clears them.
            if (ArchiveFilesFirst && !mArchivedThisRun.isEmpty()
                && askYesNo(mPrompts,
                    QStringLiteral("Publishing was unsuccessful.  Would you like to restore all files to their "
                                   "original version proir to this publishing attempt?"),
                    kProgramName, PromptIcon::Question)
                && !UnarchiveFiles(FileList_ac))
                AddLogLine(QStringLiteral(
                    "Unarchiving the files failed. The connection to the ftp server may have been lost."));
        } else if (ArchiveFilesFirst) {
            // The archives this run made, and those it may have made; a file new to the server has
            // none, and its archive is not asked for.
            QStringList archivedFiles;
            // The sets hold remote names while the list holds local paths, so each path is reduced
            // to its file name for the lookup and passed on unchanged to DeleteArchiveFiles.
            for (const QString& item : FileList_ac) {
                const QString name = FileNameFromPath(item);
                if (mArchivedThisRun.contains(name) || mArchiveInDoubt.contains(name))
                    archivedFiles << item;
            }
            // A failed clean-up is only logged; the new files have all arrived, so the publication
            // still counts as successful.
            if (!archivedFiles.isEmpty() && !DeleteArchiveFiles(archivedFiles))
                AddLogLine(
                    QStringLiteral("Deleting the archived files failed. Some or all of the files were not deleted."));
            mArchivedThisRun.clear();
            mArchiveInDoubt.clear();
        }
        return result;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("PublishFiles"));
        return false;
    }
}

// ---- Events of the connection -------------------------------------------------------------------

void WebServerObject::mFtpConnection_SessionProtocolMessage(const QString& strMessage, int32_t)
{
    // The switch is read for each message, so it can be changed in the middle of a session. It
    // affects the log only; notices from the connection bypass it.
    if (mLogFTPMessages)
        AddLogLine(strMessage);
}

void WebServerObject::mFtpConnection_StateChanged(int32_t State)
{
    // Uses the same switch as the protocol messages, so progress texts such as "Connected" appear
    // only while protocol logging is on.
    if (mLogFTPMessages)
        AddLogLine(stateText(State));
}
