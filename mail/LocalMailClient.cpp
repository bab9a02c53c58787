/*
 * Carries the mail controls out with what a desktop offers: a Maildir folder for reading, sendmail
 * for sending directly, and xdg-email for opening a message in the user's mail program. SignOn
 * finds the mail folder and puts it in a State shared by the session and message controls; Fetch
 * reads the folder from there, so it has messages to find only after a sign-on that found one.
 * Send turns the composed message into address lists, text and paths, and hands them to one of the
 * two sending routes. Failures are thrown as AppError with a MapiError number.
 */
#include "mail/LocalMailClient.h"

#include "host/AppError.h"
#include "host/CoreRandom.h"
#include "host/DesktopDefaults.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "mail/AddressBookFile.h"
#include "mail/MailMessageReader.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailMessageText.h"
#include "mail/frmAddressBook.h"
#include "registry/RegAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace LocalMailClient {

QString chooseSmtpText()
{
    return QStringLiteral("To send mail without one, choose \"Send Mail Using Internet Mail Settings\" in Tools, "
                          "Mail Setup, and enter your mail server there.");
}

QString noDesktopMailProgramText()
{
    return QStringLiteral("No desktop mail program is set up on this computer, so the message cannot be opened in "
                          "one.\r\n\r\nInstall a mail program (for example Thunderbird) and make it your program "
                          "for e-mail.\r\n")
        + chooseSmtpText();
}

namespace {

// Two minutes for sendmail to finish once it has been given the message.
constexpr int kProcessWaitMs = 120000;

QString firstExisting(std::initializer_list<const char*> paths)
{
    for (const char* p : paths) {
        if (QFileInfo(QLatin1String(p)).isExecutable())
            return QLatin1String(p);
    }
    return {};
}

// A name that stays inside the folder it is written to.
QString confinedName(const QString& name)
{
    QString out = File_NameFromPath(name);
    // Control characters, separators and colons each become one underscore, so the result is a
    // single path component.
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':')
            c = u'_';
    }
    // Leading dots are removed, which leaves nothing of a name such as "..". An empty result
    // becomes "attachment", and a long one is cut to 120 characters.
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("attachment") : out.left(120);
}

// When a message was delivered: the time its Maildir name begins with, else the file's.
QDateTime deliveredAt(const QFileInfo& file)
{
    bool ok = false;
    // A name such as "1700000000.V1.host:2,S" gives 1700000000 seconds since 1970. When the part
    // before the first dot is no number, the file's modification time is used instead.
    const qint64 seconds = file.fileName().section(u'.', 0, 0).toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(seconds) : file.lastModified();
}

// Decides at sign-on which mail folder the message control works with, and leaves the result in
// the shared State.
class Session final : public MapiSessionControl {
public:
    explicit Session(std::shared_ptr<State> state)
        : mState(std::move(state))
    {
    }

    void SignOn() override
    {
        const QString profile = UserName.isEmpty() ? QStringLiteral("Default") : UserName;
        const QString maildir = maildirOf(profile);
        // A named profile must lead to a folder name. Whether that folder exists is tested
        // separately, and its absence alone is no error as long as some way of sending remains.
        if (maildir.isEmpty() && profile != QLatin1String("Default"))
            throw AppError(MapiError::NoProfile,
                QLatin1String("The mail profile '") + profile + QLatin1String("' names no mail folder"));
        const bool folder = !maildir.isEmpty() && QFileInfo(maildir).isDir();
        // Without a mail folder or sendmail the desktop's mail program can still take a message
        // for its send window.
        if (!folder && sendmailProgram().isEmpty() && desktopMailProgram().isEmpty())
            throw AppError(MapiError::NoMailClient);
        // An empty path records that there is no folder to read; Fetch then delivers an empty list
        // instead of failing.
        mState->maildir = folder ? maildir : QString();
        mState->signedOn = true;
        // There are no numbered sessions behind this: 1 stands for signed on and 0, set by
        // SignOff, for signed off.
        mSessionID = 1;
    }

    void SignOff() override
    {
        mState->signedOn = false;
        mSessionID = 0;
    }

private:
    std::shared_ptr<State> mState;
};

// Resolves recipients, sends the composed message and fetches stored ones. It reads the mail
// folder from the State at each Fetch, so a later sign-on takes effect without a new control.
class Messages final : public MapiMessagesControl {
public:
    Messages(Prompter& prompts, std::shared_ptr<State> state)
        : mPrompts(prompts)
        , mState(std::move(state))
    {
    }

    void ResolveName() override
    {
        const QString name = Rt::trimBlanks(RecipDisplayName());
        // Something with an @ and no blank inside is taken as an address as it stands, without a
        // look in the address book; the display name stays unchanged.
        if (name.contains(u'@') && !name.contains(u' ')) {
            setRecipAddress(name);
            return;
        }
        QList<AddressBookEntry> found;
        for (const AddressBookEntry& e : AddressBookFile::load()) {
            // Part of a name is enough to match, but an address has to match in full; case counts
            // in neither.
            if (e.name.contains(name, Qt::CaseInsensitive) || e.address.compare(name, Qt::CaseInsensitive) == 0)
                found << e;
        }
        if (found.isEmpty())
            throw AppError(MapiError::UnknownRecipient, QLatin1String("Unknown recipient: ") + name);
        int chosen = 0;
        if (found.size() > 1) {
            // Several matches can only be settled by asking. Where the caller has switched the
            // dialog off, that is an error and no entry is picked silently.
            if (!AddressResolveUI)
                throw AppError(MapiError::AmbiguousRecipient, QLatin1String("Ambiguous recipient: ") + name);
            PromptList list;
            list.title = QStringLiteral("Check Names");
            for (const AddressBookEntry& e : found)
                list.choices << e.name + QLatin1String(" <") + e.address + u'>';
            const PromptChoice choice = mPrompts.choose(list);
            // The prompt counts its choices from 1, so anything lower means that none was chosen,
            // and 1 is taken off to index the list.
            if (choice.index < 1)
                throw AppError(MapiError::UserAbort, QStringLiteral("User cancelled process"));
            chosen = choice.index - 1;
        }
        setRecipDisplayName(found.at(chosen).name.isEmpty() ? found.at(chosen).address : found.at(chosen).name);
        setRecipAddress(found.at(chosen).address);
    }

    void Send(bool ShowDialog) override
    {
        const MapiMessage& m = composed();
        QStringList to, cc, bcc;
        // Type 2 goes to cc and 3 to bcc; every other type counts as a To recipient. A recipient
        // that was never resolved is tried with its display name as the address.
        for (const MapiRecipient& r : m.recipients) {
            QString address = r.address.isEmpty() ? r.displayName : r.address;
            // Show() stores addresses with this prefix of five characters, which neither sending
            // route expects.
            if (address.startsWith(QLatin1String("SMTP:"), Qt::CaseInsensitive))
                address = address.mid(5);
            address = Rt::trimBlanks(address);
            (r.type == 2 ? cc : r.type == 3 ? bcc : to) << address;
        }
        // The blanks that mark where attachments sit are no part of the text.
        QString text = m.noteText;
        QList<int32_t> positions;
        for (const MapiAttachment& a : m.attachments)
            positions << a.position;
        // Removal runs from the highest position down, so that it does not shift the positions
        // still to come. With "a b c" and the positions 1 and 3, taking 3 first and then 1 gives
        // "abc"; the other way round, 3 would already point at the "c" and its blank would stay.
        std::sort(positions.begin(), positions.end(), std::greater<>());
        for (int32_t p : positions) {
            // Positions outside the text, or where no blank stands, remove nothing, so real text
            // is not lost to a wrong position.
            if (p >= 0 && p < text.size() && text.at(p) == u' ')
                text.remove(p, 1);
        }
        QStringList paths;
        for (const MapiAttachment& a : m.attachments) {
            if (!a.pathName.isEmpty())
                paths << a.pathName;
        }
        if (ShowDialog)
            composeInDesktopClient(to, cc, bcc, m.subject, text, paths);
        else
            sendThroughSendmail(to, cc, bcc, m.subject, text, paths);
    }

    void Show(bool) override
    {
        const QList<AddressBookEntry> picked = frmAddressBook::pick(AddressBookFile::load(), AddressBookFile::path());
        for (const AddressBookEntry& e : picked) {
            // The index is set first because the three setters below take none themselves. The
            // count is read again for each entry, as it can grow with the one before.
            setRecipIndex(RecipCount());
            setRecipType(1);
            setRecipDisplayName(e.name.isEmpty() ? e.address : e.name);
            setRecipAddress(QLatin1String("SMTP:") + e.address);
        }
    }

    // Collects the files of the mail folder, filters and sorts them, and only then opens and
    // parses what is left. Message files are opened for reading only and keep their names, so
    // fetching does not mark anything as seen.
    void Fetch() override
    {
        QList<MapiMessage> out;
        if (mState->maildir.isEmpty()) {
            setFetched(out);
            return;
        }
        struct Stored {
            QFileInfo file;
            bool seen;
        };
        QList<Stored> files;
        for (const char* sub : { "new", "cur" }) {
            const QDir dir(mState->maildir + u'/' + QLatin1String(sub));
            for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
                // Maildir's flags follow ":2,"; S marks a message the user has seen.
                const QString flags = f.fileName().section(QLatin1String(":2,"), 1);
                // The flag counts only in cur: a message still in new is unread whatever its name
                // says. "1700000000.V1.host:2,FS" in cur is seen, because its flags "FS" contain
                // S.
                files.append({ f, QLatin1String(sub) == QLatin1String("cur") && flags.contains(u'S') });
            }
        }
        if (FetchUnreadOnly)
            files.erase(
                std::remove_if(files.begin(), files.end(), [](const Stored& s) { return s.seen; }), files.end());
        if (FetchSorted) {
            // The sort is stable, so messages of the same second keep the order they were listed
            // in: new before cur, and by name within each.
            std::stable_sort(files.begin(), files.end(),
                [](const Stored& a, const Stored& b) { return deliveredAt(a.file) < deliveredAt(b.file); });
        }
        // The random part gives each fetch a folder of its own, so copies saved by an earlier
        // fetch are not overwritten. The folder is made only when there is an attachment to save.
        const QString attachments = HostPaths::tempDir() + QLatin1String("/mail-") + CoreRandom().RandomText(8);
        // Counts through all messages of this fetch, so two attachments both named a.pdf are saved
        // as 1-a.pdf and 2-a.pdf.
        int saved = 0;
        for (const Stored& s : files) {
            QFile file(s.file.filePath());
            // A file that cannot be opened, for instance because another mail program has moved it
            // since the listing, is left out and the rest are still fetched.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const ReadMessage read = MailMessageReader::read(file.readAll());
            MapiMessage m;
            // The flags after the colon are cut off, so the id stays the same when a mail program
            // marks the message.
            m.id = s.file.fileName().section(u':', 0, 0);
            m.subject = read.subject;
            m.noteText = read.text;
            m.origDisplayName = read.fromName.isEmpty() ? read.fromAddress : read.fromName;
            const QDateTime received = deliveredAt(s.file);
            m.dateReceived = received.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
            for (const ReadAttachment& a : read.attachments) {
                QDir().mkpath(attachments);
                const QString path = attachments + u'/' + QString::number(++saved) + u'-' + confinedName(a.name);
                // This out is the attachment's file and hides the message list of the same name
                // inside the loop.
                QFile out(path);
                // An attachment that cannot be written is dropped, but its message is still
                // delivered.
                if (!out.open(QIODevice::WriteOnly) || out.write(a.bytes) != a.bytes.size())
                    continue;
                m.attachments.append({ path, a.name, 0, -1 });
            }
            out.append(m);
        }
        setFetched(out);
    }

private:
    void sendThroughSendmail(const QStringList& to, const QStringList& cc, const QStringList& bcc,
        const QString& subject, const QString& text, const QStringList& paths)
    {
        // The program, the presence of recipients and each address are checked before anything is
        // started, so one unacceptable address stops the whole message and nobody receives a part
        // of it.
        const QString program = sendmailProgram();
        if (program.isEmpty())
            throw AppError(MapiError::Failure,
                QStringLiteral("The message could not be sent: this computer has no sendmail program (looked on the "
                               "PATH and in /usr/sbin)."));
        const QStringList all = to + cc + bcc;
        if (all.isEmpty())
            throw AppError(MapiError::Failure, QStringLiteral("The message has no recipients."));
        for (const QString& a : all) {
            if (!MailMessageText::isAcceptableAddress(a) || a.startsWith(u'-'))
                throw AppError(MapiError::Failure,
                    QLatin1String("The address '") + a + QLatin1String("' is not a valid e-mail address."));
        }
        MailMessageParts parts;
        parts.to = to;
        parts.cc = cc;
        parts.subject = subject;
        parts.textBody = text;
        parts.attachments = paths;
        parts.date = QDateTime::currentDateTime();
        // Random text, the time in milliseconds and the host name together keep the message id
        // from repeating.
        parts.messageId = CoreRandom().RandomText(15) + u'.' + QString::number(QDateTime::currentMSecsSinceEpoch())
            + QLatin1String(".VelmoraMailer@") + QHostInfo::localHostName();
        // Given as a function, so that every call yields a fresh boundary.
        parts.newBoundary = [] { return QLatin1String("VelmoraMailerNextPart") + CoreRandom().RandomText(15); };
        // The recipients go as arguments, so blind copies stand in no header; sendmail takes
        // lines ended by LF.
        const QByteArray message = MailMessageText::lines(parts).join(u'\n').toLatin1() + '\n';
        QProcess process;
        // With -oi a line holding a single dot does not end the message early, and -- ends the
        // options, so all that follows is read as recipients. The arguments go to the program
        // directly, with no shell to interpret them.
        process.start(program, QStringList { QStringLiteral("-oi"), QStringLiteral("--") } + all);
        if (!process.waitForStarted())
            throw AppError(
                MapiError::Failure, QLatin1String("sendmail could not be started: ") + process.errorString());
        process.write(message);
        // sendmail reads the message up to the end of its input. Without this close it would wait
        // for more until the time limit ran out.
        process.closeWriteChannel();
        if (!process.waitForFinished(kProcessWaitMs)) {
            process.kill();
            // Waits for the killed process to be gone before the QProcess is destroyed.
            process.waitForFinished();
            throw AppError(MapiError::Failure, QStringLiteral("sendmail did not finish."));
        }
        // A crash and a non-zero exit code both count as refusal. What sendmail wrote to its error
        // output is added after the code when there is any.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            throw AppError(MapiError::Failure,
                QStringLiteral("sendmail refused the message (exit code %1)").arg(process.exitCode())
                    + (said.isEmpty() ? QString() : QLatin1String(": ") + said));
        }
    }

    // Hands the message to the desktop's mail program by way of xdg-email. When a requirement is
    // missing, the user is told in a message box what to install or choose, and the exception then
    // tells the caller that nothing was sent.
    void composeInDesktopClient(const QStringList& to, const QStringList& cc, const QStringList& bcc,
        const QString& subject, const QString& text, const QStringList& paths)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        if (program.isEmpty()) {
            mPrompts.message({ QStringLiteral("Your desktop mail program cannot be opened: xdg-email (from the package "
                                              "xdg-utils) is not installed.\r\n\r\n")
                    + chooseSmtpText(),
                QStringLiteral("Mail Manager"), PromptIcon::Information });
            throw AppError(MapiError::Failure, QStringLiteral("xdg-email is not installed"));
        }
        // Tested beforehand because the detached start below reports only whether xdg-email itself
        // could be started, not whether it found a mail program.
        if (desktopMailProgram().isEmpty()) {
            mPrompts.message({ noDesktopMailProgramText(), QStringLiteral("Mail Manager"), PromptIcon::Information });
            throw AppError(MapiError::Failure, QStringLiteral("no desktop mail program is set up"));
        }
        QStringList arguments { QStringLiteral("--utf8") };
        // Each copy address needs an option of its own, while the To addresses follow at the end
        // as plain arguments.
        for (const QString& a : cc)
            arguments << QStringLiteral("--cc") << a;
        for (const QString& a : bcc)
            arguments << QStringLiteral("--bcc") << a;
        if (!subject.isEmpty())
            arguments << QStringLiteral("--subject") << subject;
        // xdg-email writes every line end of the body as CR LF itself: the body goes with bare
        // line feeds, so a line ends once.
        QString body = text;
        // The pairs are replaced before the single carriage returns. In the other order "a\r\nb"
        // would become "a\n\nb", with an empty line added.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        body.replace(u'\r', u'\n');
        if (!body.isEmpty())
            arguments << QStringLiteral("--body") << body;
        for (const QString& p : paths)
            arguments << QStringLiteral("--attach") << p;
        arguments << to;
        // Does not wait: success means that xdg-email was started, not that the user sent the
        // message.
        if (!QProcess::startDetached(program, arguments))
            throw AppError(MapiError::Failure, QStringLiteral("The desktop's mail program could not be started."));
    }

    // Held by reference, so the Prompter must outlive this control.
    Prompter& mPrompts;
    std::shared_ptr<State> mState;
};

} // namespace

std::unique_ptr<MapiSessionControl> session(std::shared_ptr<State> state)
{
    return std::make_unique<Session>(std::move(state));
}

std::unique_ptr<MapiMessagesControl> messages(Prompter& prompts, std::shared_ptr<State> state)
{
    return std::make_unique<Messages>(prompts, std::move(state));
}

// Default is fixed to Maildir in the home folder and is not looked up in the registry. Any other
// profile must have a key there, matched without regard to case; an unknown one gives an empty
// string, which SignOn reports as a missing profile.
QString maildirOf(const QString& profile)
{
    if (profile == QLatin1String("Default"))
        return QDir::homePath() + QLatin1String("/Maildir");
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(kMapiProfilesKey);
    if (!key.AllKeys().contains(profile, Qt::CaseInsensitive))
        return {};
    key.Key(kMapiProfilesKey + u'\\' + profile);
    return key.Value(QStringLiteral("Maildir"));
}

QString desktopMailProgram()
{
    // xdg-email opens what xdg-mime names for mailto: addresses.
    return Desktop_DefaultSchemeHandler(QStringLiteral("mailto"));
}

QString sendmailProgram()
{
    // The PATH comes first, so a sendmail the user has put there wins. The fixed places are tried
    // next because /usr/sbin is often not on an ordinary user's PATH.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
    if (!onPath.isEmpty())
        return onPath;
    return firstExisting({ "/usr/sbin/sendmail", "/usr/lib/sendmail" });
}

} // namespace LocalMailClient

MapiControls MapiControls::local(Prompter& prompts)
{
    // One State is made per call and captured by both factories, which is how the folder found by
    // SignOn reaches Fetch. The shared pointer keeps it alive as long as a factory or control
    // remains; prompts is captured by reference and must outlive them.
    auto state = std::make_shared<LocalMailClient::State>();
    return { [state] { return LocalMailClient::session(state); },
        [state, &prompts] { return LocalMailClient::messages(prompts, state); } };
}
