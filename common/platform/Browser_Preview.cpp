#include "platform/Browser_Preview.h"

#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "files/Shell_Execute.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "platform/CommonDialogs.h"
#include "platform/DesktopEntries.h"
#include "platform/InputBoxEx.h"
#include "platform/ListDialog.h"
#include "platform/Shell_System.h"
#include "textlib/LstPair_PairList.h"
#include "textlib/String_Pieces.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

const QString kWebBrowser = QStringLiteral("Web Browser");
const QString kBrowserCount = QStringLiteral("Number Of Added Browsers");
const QString kOpenOther = QStringLiteral("Open other file...");
const QString kChooseTitle = QStringLiteral("Select Web Browser To Use");

QString nameKey(int i)
{
    return QLatin1String("Browser Name(") + QString::number(i) + u')';
}

QString pathKey(int i)
{
    return QLatin1String("Browser Path(") + QString::number(i) + u')';
}

ProgramFilePicker& installedPicker()
{
    static ProgramFilePicker picker;
    return picker;
}

QString pickProgramFile(Prompter& prompts, const QString& title, const QString& extensions)
{
    if (installedPicker())
        return installedPicker()(title, extensions);
    return Prompt_FileOpen(prompts, title, extensions, QString());
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// How long after its start a browser that ends with a failure is taken to have died at once.
constexpr int kWatchMs = 6000;
constexpr int kWatchStepMs = 200;

// Starts the browser on its own, through a shell that keeps the browser's messages and, once the
// browser ends, its exit code, in files of the temporary folder. A browser that fails within the
// first seconds (Chromium refuses to run as root without switching its sandbox off, a browser
// finds no display) is told to the user with its last messages; one that hands the page to a
// browser already running ends at once too, but well, and is not told. The browser runs on after
// the program ends.
void startWatched(Prompter& prompts, const QString& browser, const QString& address)
{
    const QString base
        = HostPaths::tempDir() + QLatin1String("/browser-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString messages = base + QLatin1String(".err");
    const QString code = base + QLatin1String(".code");
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({ QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" 2>\"$2\"; echo $? >\"$3\""), browser,
        address, messages, code });
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw AppError(Rt::ErrFileNotFound, QLatin1String("The browser could not be started: ") + browser);
    auto* watch = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, watch, [=, &prompts] {
        *waited += kWatchStepMs;
        QFile done(code);
        const bool ended = done.open(QIODevice::ReadOnly) && done.size() > 0;
        if (!ended && *waited < kWatchMs)
            return;
        watch->stop();
        watch->deleteLater();
        if (!ended)
            return; // still running: it shows the page
        const int status = done.readAll().trimmed().toInt();
        if (status == 0)
            return;
        QFile said(messages);
        QStringList lines;
        if (said.open(QIODevice::ReadOnly)) {
            const QByteArray text = said.read(64 * 1024);
            for (const QByteArray& line : text.split('\n'))
                if (!line.trimmed().isEmpty())
                    lines.append(QString::fromLocal8Bit(line.trimmed()));
        }
        while (lines.size() > 3)
            lines.removeFirst();
        QString text = QLatin1String("The browser ") + QFileInfo(browser).fileName()
            + QLatin1String(" closed at once without showing the page (it ended with code ") + QString::number(status)
            + QLatin1String(").");
        if (!lines.isEmpty())
            text += QLatin1String("\r\n\r\nIt reported: ") + lines.join(QLatin1String("\r\n"));
        if (lines.join(u' ').contains(QLatin1String("--no-sandbox")))
            text += QLatin1String("\r\n\r\nThis browser does not run for the root user. Run the suite as a normal "
                                  "user, or choose another browser for previews.");
        prompts.message({ text, QStringLiteral("Browser Error"), PromptIcon::Warning, PromptButtons::Ok });
    });
    watch->start(kWatchStepMs);
}

QString slashes(QString path)
{
    return path.replace(u'\\', u'/');
}

// The program's file found without asking (File_ProgramPath without `ask`): the path itself, else
// under the add-on programs folder, else on the search path (a name ending in ".exe" also without
// it); "" when none is found. Failures reach the caller.
QString installedProgram(const QString& path)
{
    const QString file = slashes(path);
    if (fileExists(file))
        return file;
    const QString underPrograms = Shell_GetFolderLocation(CSIDL_PROGRAM_FILES) + u'/' + file;
    if (fileExists(underPrograms))
        return underPrograms;
    const QString name = QFileInfo(file).fileName();
    QString onSearchPath = QStandardPaths::findExecutable(name);
    if (onSearchPath.isEmpty() && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        onSearchPath = QStandardPaths::findExecutable(name.chopped(4));
    return onSearchPath;
}

// The folder of the program's own shipped files.
QString programDir()
{
    return HostPaths::installDataDir();
}

// A file of the reserved folder: the user's copy when there is one, else the installation's.
QString reservedFileToRead(const QString& name)
{
    const QString user = appEnv().reservedFile(name);
    return QFileInfo::exists(user) ? user : programDir() + QLatin1String("/Reserved/") + name;
}

int browserCount()
{
    return Rt::toInt32(Rt::val(AppCon_GetStr(kBrowserCount, QStringLiteral("0"))));
}

} // namespace

ProgramFilePicker File_SetProgramFilePicker(ProgramFilePicker picker)
{
    ProgramFilePicker old = installedPicker();
    installedPicker() = std::move(picker);
    return old;
}

QString PathToFileUrl(const QString& path)
{
    return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(slashes(path)).absoluteFilePath()).toEncoded());
}

void File_DetectBrowsers()
{
    guarded(QStringLiteral("File_DetectBrowsers"), [&] {
        int found = 0;
        QStringList desktopPrograms;
        const auto add = [&](const QString& name, const QString& program) {
            ++found;
            AppCon_SetVal(nameKey(found), name);
            AppCon_SetVal(pathKey(found), program);
        };
        // The browsers the desktop lists, by the names it shows them under.
        for (const InstalledBrowser& b : DesktopBrowsers()) {
            add(b.isDefault ? b.name + QLatin1String(" (default browser)") : b.name, b.program);
            desktopPrograms << b.program;
        }
        // Then the known browsers' programs that have no desktop entry.
        StrList names;
        StrList paths;
        LstPair_Read(reservedFileToRead(QStringLiteral("browsers.txt")), names, paths);
        for (int32_t j = 1; j <= names.count() && j <= paths.count(); ++j) {
            const QString program = guarded(QStringLiteral("File_ProgramPath"), QString(),
                [&] { return installedProgram(String_TrimCR(paths.at(j))); });
            if (fileExists(program) && !desktopPrograms.contains(program))
                add(names.at(j), program);
        }
        AppCon_SetVal(kBrowserCount, QString::number(found));
    });
}

bool File_SetDefaultBrowser(Prompter& prompts)
{
    return guarded(QStringLiteral("File_SetDefaultBrowser"), false, [&] {
        // Looked for while none is known, whether or not a browser was chosen before.
        int n = browserCount();
        if (n == 0)
            File_DetectBrowsers();
        n = browserCount();

        // Entries by name, the first of equal names kept, in the order read.
        QStringList names;
        QHash<QString, QString> pathOf;
        for (int i = 1; i <= n; ++i) {
            const QString name = AppCon_GetStr(nameKey(i), QString());
            const QString path = AppCon_GetStr(pathKey(i), QString());
            if (pathOf.contains(name))
                continue;
            names.append(name);
            pathOf.insert(name, path);
        }
        QString choices;
        for (const QString& name : names)
            choices += name + u'|';
        choices += kOpenOther;

        const QString answer = ListDialog::GetChoiceString(prompts, choices, 10, kChooseTitle, QString(), true);
        if (answer.isEmpty())
            return false;
        QString browser;
        if (answer == kOpenOther) {
            // Programs carry no extension here, so the picker offers every file.
            browser = pickProgramFile(prompts, kChooseTitle, QString());
            if (browser.isEmpty())
                return false;
            const QString title
                = InputBoxEx::Af_Open(prompts, QStringLiteral("Please enter a name to describe this application"),
                    QStringLiteral("Application Title"), QString());
            if (title.isEmpty())
                return false;
            AppCon_SetVal(nameKey(n + 1), title);
            AppCon_SetVal(pathKey(n + 1), browser);
            AppCon_SetVal(kBrowserCount, QString::number(n + 1));
        } else {
            browser = pathOf.value(answer);
        }
        AppCon_SetVal(kWebBrowser, browser);
        return true;
    });
}

void File_PreviewInBrowser(Prompter& prompts, const QString& path, bool chooseBrowser)
{
    QString browser;
    try {
        if (AppCon_IsPresent(kWebBrowser))
            browser = AppCon_GetStr(kWebBrowser, QString());
        if (!fileExists(browser) || chooseBrowser) {
            if (!File_SetDefaultBrowser(prompts))
                return;
            browser = AppCon_GetStr(kWebBrowser, QString());
        }
        // The address is percent-encoded, so it holds no blank or quote and stays one argument.
        if (QFileInfo(browser).isExecutable())
            startWatched(prompts, browser, PathToFileUrl(path));
        else
            Shell_Execute(prompts, browser, CoreStringUtil::Quote(PathToFileUrl(path)), QString(), SW_SHOWNORMAL);
    } catch (const std::exception&) {
        prompts.message({ QLatin1String("Error previewing ") + FileName_Capitalize(path)
                + QLatin1String(" in the browser ") + FileName_Capitalize(browser),
            QStringLiteral("Browser Error"), PromptIcon::Critical, PromptButtons::Ok });
    }
}

void File_DownloadWindowsComponent(Prompter& prompts, const QString& component, const QString& installerFile)
{
    guarded(QStringLiteral("File_DownloadWindowsComponent"), [&] {
        // The installation is read-only: the filled page goes to the user's own help folder.
        const QString templateName = QStringLiteral("Missing Windows component.htm");
        const QString userHelp = HostPaths::userDataDir() + QLatin1String("/Help/");
        const QString source = QFileInfo::exists(userHelp + templateName)
            ? userHelp + templateName
            : programDir() + QLatin1String("/Help/") + templateName;
        QString page = File_Read(prompts, source);
        page.replace(QLatin1String("%COMPONENT%"), component).replace(QLatin1String("%FILE%"), installerFile);
        QDir().mkpath(userHelp);
        const QString target = userHelp + QLatin1String("Missing ") + component + QLatin1String(".htm");
        File_Write(target, true, page);
        Shell_OpenURL(prompts, target);
    });
}

bool File_VerifiedInstalled(Prompter& prompts, const QString& path)
{
    const QString procedure = QStringLiteral("File_VerifiedInstalled");
    QString file = slashes(path);
    bool ownFile = false;
    bool result = false;
    guarded(procedure, [&] {
        if (!file.contains(u'/')) {
            file = programDir() + u'/' + file;
            ownFile = true;
        } else {
            ownFile = QFileInfo(file).absolutePath() == programDir();
        }
    });
    guarded(procedure, [&] { result = QFileInfo::exists(file); });
    if (result)
        return true;
    guarded(procedure, [&] {
        const QString upper = file.toUpper();
        const QString text = ownFile ? QLatin1String("The file ") + upper
                + QLatin1String(" needs to be present in the application directory (") + programDir()
                + QLatin1String(") to complete this action.\r\rYou will need to re-copy it to the "
                                "application directory from the appropriate installation disk-set "
                                "before you can perform this action.")
                                     : QLatin1String("The file ") + upper
                + QLatin1String(" needs to be present to complete this action.\r\rYou will need to "
                                "contact technical support for this missing file.");
        prompts.message({ text, appEnv().productNameLong(), PromptIcon::Information, PromptButtons::Ok });
    });
    return false;
}

QString File_ProgramPath(Prompter& prompts, const QString& path, bool ask)
{
    return guarded(QStringLiteral("File_ProgramPath"), QString(), [&]() -> QString {
        const QString found = installedProgram(path);
        if (!found.isEmpty() || !ask)
            return found;
        const QString file = slashes(path);
        const QString name = QFileInfo(file).fileName();

        const QString stored = AppCon_GetStr(path, QString());
        if (fileExists(stored))
            return stored;
        prompts.message({ QLatin1String("Could not find the file ") + name, QStringLiteral("Missing File"),
            PromptIcon::Information, PromptButtons::Ok });
        const QString chosen = pickProgramFile(prompts, QLatin1String("Missing File ") + name, FileName_Ext(file));
        if (!fileExists(chosen))
            return QString();
        AppCon_SetVal(path, chosen);
        return chosen;
    });
}
