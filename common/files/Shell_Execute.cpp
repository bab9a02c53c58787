/*
 * Decides from a target's form and state on disk whether it goes to the desktop's URL handler or
 * is started as a program, and expresses the outcome as a shell result code. Shell_Execute turns
 * that code into a message and a Boolean; the calls that open a file, edit a file or open an
 * address only fix its verb and parameters. Shell_ExecuteWait is separate: it runs a child process
 * under a local event loop until the process ends. The URL opener is one static shared by the
 * whole process, and an empty one means QDesktopServices.
 */
#include "files/Shell_Execute.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The shell's result codes: above 32 is success.
constexpr int kOk = 33;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoAssociation = 31;
constexpr int kNotStarted = 0;

// Returned by reference, so Shell_SetUrlOpener assigns the very object that openUrl calls; being a
// local static, it is ready whenever it is first used.
ShellUrlOpener& installedOpener()
{
    static ShellUrlOpener opener;
    return opener;
}

bool openUrl(const QUrl& url)
{
    return installedOpener() ? installedOpener()(url) : QDesktopServices::openUrl(url);
}

QString shellMessage(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("File Not Found");
    case 3:
        return QStringLiteral("Path Not Found");
    case 8:
        return QStringLiteral("Out of Memory");
    case 26:
        return QStringLiteral("Sharing Violation");
    case 31:
        return QStringLiteral("No Application associated for the Selected File Type");
    default:
        return QString();
    }
}

// "http:", "mailto:", "file:" and the like; a drive letter ("C:") is not a scheme.
bool isAddress(const QString& target)
{
    // At least two characters must stand before the colon: "C:/a" fails at its second character,
    // while "mailto:x" matches.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// Only a real program is started: an executable file that is a binary or a script with "#!".
// A document that merely carries the executable bit (as on some mounted file systems) is opened.
bool isProgram(const QFileInfo& fi)
{
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    QFile f(fi.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is split because the E would otherwise be read as another hex digit of the
    // escape. A file shorter than four bytes can still match "#!".
    return head
        == QByteArray("\x7f"
                      "ELF",
            4)
        || head.startsWith("#!");
}

// Returns a shell code and shows nothing itself. An unknown verb is refused before the target is
// looked at, and a "file:" address becomes a path that passes the same checks as a plain one.
int execute(const QString& target, const QString& parameters, const QString& verb)
{
    const QString v = verb.toLower();
    if (!v.isEmpty() && v != QLatin1String("open") && v != QLatin1String("edit") && v != QLatin1String("explore"))
        return kNoAssociation;
    QString path = target;
    if (isAddress(target)) {
        const QUrl url(target);
        if (!url.isLocalFile())
            return openUrl(url) ? kOk : kNoAssociation;
        path = url.toLocalFile();
    }
    if (path.isEmpty())
        return kFileNotFound;
    const QFileInfo fi(path);
    // For a missing "/a/b.txt" the result is 2 when "/a" is a folder and 3 when it is not, so the
    // user learns which part of the path is wrong.
    if (!fi.exists())
        return QFileInfo(fi.absolutePath()).isDir() ? kFileNotFound : kPathNotFound;
    // With "edit", a script is opened as a document instead of being run.
    if (v != QLatin1String("edit") && isProgram(fi))
        return QProcess::startDetached(fi.absoluteFilePath(), QProcess::splitCommand(parameters)) ? kOk : kNotStarted;
    return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath())) ? kOk : kNoAssociation;
}

} // namespace

ShellUrlOpener Shell_SetUrlOpener(ShellUrlOpener opener)
{
    ShellUrlOpener old = installedOpener();
    installedOpener() = std::move(opener);
    return old;
}

bool Shell_Execute(
    Prompter& prompts, const QString& target, const QString& parameters, const QString& verb, int showState)
{
    return guarded(QStringLiteral("WinApi.Shell_Execute"), false, [&] {
        const int code = execute(target, parameters, verb);
        if (code > 32)
            return true;
        const QString message = shellMessage(code);
        if (!message.isEmpty())
            prompts.message({ message, appEnv().productNameLong(), PromptIcon::Warning, PromptButtons::Ok });
        return false;
    });
}

bool Shell_OpenFile(Prompter& prompts, const QString& file)
{
    return guarded(QStringLiteral("WinApi.Shell_OpenFile"), false,
        [&] { return Shell_Execute(prompts, file, QString(), QStringLiteral("open"), SW_SHOWNORMAL); });
}

bool Shell_EditFile(Prompter& prompts, const QString& file)
{
    return guarded(QStringLiteral("WinApi.Shell_EditFile"), false,
        [&] { return Shell_Execute(prompts, file, QString(), QStringLiteral("edit"), SW_SHOWNORMAL); });
}

bool Shell_OpenURL(Prompter& prompts, const QString& address)
{
    return guarded(QStringLiteral("WinApi.Shell_OpenURL"), false,
        [&] { return Shell_Execute(prompts, address, QString(), QString(), SW_SHOWNORMAL); });
}

bool Shell_ExecuteWait(Prompter& prompts, const QString& program, const QStringList& arguments, int showState)
{
    return guarded(QStringLiteral("WinApi.Shell_ExecuteWait"), false, [&] {
        QProcess process;
        // The program shares the terminal and standard input, as an inherited console would.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
        QEventLoop loop;
        // Connected before the start, but quit() does nothing to a loop that is not running yet. A
        // program that ends during waitForStarted would leave exec() waiting for good, hence the
        // check of the state before the loop is entered.
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        process.start(program, arguments);
        // -1 waits without a time limit, so False means that the start failed, not that it was
        // slow.
        if (!process.waitForStarted(-1)) {
            prompts.message({ QLatin1String("Unable to launch application ") + program, appEnv().productNameLong(),
                PromptIcon::Warning, PromptButtons::Ok });
            return false;
        }
        // The process's end arrives through the event loop, which runs everything else too.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
        return true;
    });
}

bool Shell_ExecuteWait(Prompter& prompts, const QString& program, const QString& arguments, int showState)
{
    return Shell_ExecuteWait(prompts, program, QProcess::splitCommand(arguments), showState);
}
