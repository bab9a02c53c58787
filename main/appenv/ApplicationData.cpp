/*
 * Decides where the program's files lie and provides the registry values, settings store and tag
 * lines that go with an installation. Initialize fills the folder members, which end in "/", opens
 * the settings file and installs the object as the program's environment; before it, resolved
 * refuses to name a file. A file name passes through resolved, which matches it to the disk in any
 * letter case, and mostly through programFile, which prefers the user's copy to the
 * installation's. FolderLookupCache lets many lookups share their disk answers through
 * gFolderLookups. Product and company names come from appBranding(), so that is loaded first.
 */
#include "appenv/ApplicationData.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/FileCopy.h"
#include "appenv/SettingsFileStore.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/CopyTempFolder.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "registry/RegAccess.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Transforms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

const QString ApplicationData::kTempMarker = QStringLiteral(".quorvex-temp");

namespace {

const QLatin1String kCrLf("\r\n");
const QString kSettingsFileName = QStringLiteral("QUORVEXA.INI");
// The maker's web site, the target of the tag line's links.
const QString kMakerSite = QStringLiteral("https://www.velmora.example");
// A partner's tag line: its logo linking to its web-survey page, then a spacer image.
const QString kPartnerLogo = QStringLiteral("partnerlogo.gif");
const QString kPartnerSpacer = QStringLiteral("partnerspacer.gif");
const QString kPalmKey = QStringLiteral("Software\\U.S. Robotics\\Pilot Desktop\\Core");
const QString kHandheldErrorTitle = QStringLiteral("DuduviDuzir Error");

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// What a FolderLookupCache keeps while it lives.
struct FolderLookups {
    QHash<QString, bool> entries; // path -> something has the name
    QHash<QString, bool> existing; // path -> it exists (links followed)
    QHash<QString, QStringList> listings; // folder -> its entries
};
FolderLookups* gFolderLookups = nullptr;

// True when something (a file, folder or link, even a dangling one) has this name.
bool entryExists(const QString& path)
{
    // A remembered "no" is used as well, so a file made after the first question stays unseen
    // until the cache ends.
    if (gFolderLookups) {
        if (const auto known = gFolderLookups->entries.constFind(path); known != gFolderLookups->entries.constEnd())
            return *known;
    }
    struct stat st;
    // lstat looks at the link itself, so a dangling link still occupies its name. A call that
    // fails for another reason, such as a folder that may not be searched, also counts as no
    // entry.
    const bool exists = ::lstat(nativePath(path).constData(), &st) == 0;
    if (gFolderLookups)
        gFolderLookups->entries.insert(path, exists);
    return exists;
}

// Links are followed here: a dangling link in the user's folder does not count, and programFile
// goes on to the installation's file.
bool pathExists(const QString& path)
{
    if (!gFolderLookups)
        return QFileInfo::exists(path);
    const auto known = gFolderLookups->existing.constFind(path);
    if (known != gFolderLookups->existing.constEnd())
        return *known;
    const bool exists = QFileInfo::exists(path);
    gFolderLookups->existing.insert(path, exists);
    return exists;
}

QStringList folderEntries(const QString& folder)
{
    if (gFolderLookups) {
        if (const auto known = gFolderLookups->listings.constFind(folder); known != gFolderLookups->listings.constEnd())
            return *known;
    }
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (gFolderLookups)
        gFolderLookups->listings.insert(folder, entries);
    return entries;
}

// `relative` inside `folder` (which ends with "/"): each component is the existing entry of that
// name in any letter case when there is one, else the name as given. "\" separates like "/";
// a ".." component would leave the folder and is refused.
QString resolved(const QString& folder, const QString& relative)
{
    // Before Initialize there is no folder: a bare name would land wherever the program started.
    if (folder.isEmpty())
        throw AppError(Rt::ErrPathNotFound, QLatin1String("No folder is set for ") + relative);
    QString name = relative;
    name.replace(u'\\', u'/');
    QStringList parts;
    // Empty parts are skipped, so a leading separator does not make the path absolute:
    // "\Sub\a.css" gives the parts "Sub" and "a.css", both below `folder`.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        // Only a component that is exactly ".." is refused; "a..b" is a plain name. The refusal
        // holds even where the whole path would stay inside, as in "Sub/../a.css".
        if (part == QLatin1String(".."))
            throw AppError(
                Rt::ErrBadFileName, QLatin1String("The name ") + relative + QLatin1String(" leaves its folder."));
        if (part != QLatin1String("."))
            parts.append(part);
    }
    QString path = folder;
    // Turns false at the first component without a match: nothing can lie below a missing folder,
    // so the rest is added as given without asking the disk.
    bool searching = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // The exact name is asked for first, so the folder is listed only when needed and an entry
        // spelled as given wins over one in other letter case. With "Sub" on disk and
        // "SUB/New.css" asked for, the path becomes "Sub/New.css" when New.css has no match.
        if (searching && !entryExists(path + part)) {
            searching = false;
            const QStringList entries = folderEntries(path);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    path += entry;
                    searching = true;
                    break;
                }
            }
            if (!searching)
                path += part;
        } else {
            path += part;
        }
        if (i + 1 < parts.size())
            path += u'/';
    }
    return path;
}

} // namespace

ApplicationData::ApplicationData() = default;

// mTempFolderGiven tests the member, as the parameter has been moved from by then; mTempFolder
// must therefore be declared before it in the class. A null pointer counts as no folder given, and
// Initialize then supplies one.
ApplicationData::ApplicationData(std::shared_ptr<CopyTempFolder> tempFolder)
    : mTempFolder(std::move(tempFolder))
    , mTempFolderGiven(mTempFolder != nullptr)
{
}

ApplicationData::~ApplicationData()
{
    // Uninstalled without asking appEnv(), whose default object may be gone at program end.
    AppEnvironment* installed = setAppEnv(nullptr);
    if (installed != this)
        setAppEnv(installed);
}

// The steps depend on each other: Inifile needs UserDir, the registry reads need the branding
// names, and the object becomes the program's environment only when the rest has worked. An
// exception on the way is not caught here, and setAppEnv is then not reached.
void ApplicationData::Initialize(Prompter& prompts)
{
    mInstallDir = HostPaths::installDataDir() + u'/';
    const QString userData = HostPaths::userDataDir() + u'/';
    BackupDir = userData + QLatin1String("Backup/");
    ReservedDir = userData + QLatin1String("Reserved/");
    AutoDropdownDir = userData + QLatin1String("Auto Dropdown/");
    DictionaryDir = userData + QLatin1String("Dictionaries/");
    SamplesDir = userData + QLatin1String("Samples/");
    SettingsDir = userData + QLatin1String("Settings/");
    StylesDir = userData + QLatin1String("Styles/");
    TemplatesDir = userData + QLatin1String("Templates/");
    LibrariesDir = userData + QLatin1String("Libraries/");
    // Lies inside the settings folder, so SettingsDir must be set before it.
    LanguagesDir = SettingsDir + QLatin1String("Languages/");
    // The per-user tree mirrors the installation's, so writers find their folder in place. A
    // folder that cannot be made is reported by whoever writes there.
    for (const QString* dir : { &BackupDir, &ReservedDir, &AutoDropdownDir, &DictionaryDir, &SamplesDir, &SettingsDir,
             &StylesDir, &TemplatesDir, &LibrariesDir, &LanguagesDir })
        HostPaths::makePrivateFolder(*dir);

    // Every running copy works in a folder of its own, so the clean-up at exit leaves the files
    // of the other copies alone.
    if (!mTempFolderGiven)
        mTempFolder = HostPaths::processTempFolder();
    TempDir = mTempFolder->path() + u'/';

    // The settings must not fall back to a folder the program cannot write (the installation's):
    // every change would be lost at exit.
    const QString config = HostPaths::configDir();
    if (!QFileInfo(config).isDir())
        throw AppError(
            Rt::ErrPathNotFound, QLatin1String("The settings folder ") + config + QLatin1String(" cannot be created."));
    UserDir = config + u'/';

    CustomerName = GetRegistryValue(QStringLiteral("UserName"), QString());
    CustomerCompany = GetRegistryValue(QStringLiteral("CompanyName"), QString());
    // Read from the machine hive alone: unlike the two names above, which go through
    // GetRegistryValue, the variant cannot come from the user's hive.
    RegAccess machine;
    machine.Root(RegAccess::HKEY_LOCAL_MACHINE);
    machine.Key(productKey(QString()));
    const QString variant = machine.Value(QStringLiteral("Variant"));
    IsDOZedorid = variant == QLatin1String("DOZedorid");
    IsDOZedoridRDC = variant == QLatin1String("DOZedoridRDC");

    mStore = std::make_unique<SettingsFileStore>(prompts, Inifile());
    setAppEnv(this);
}

QString ApplicationData::FormattedVersion() const
{
    return formattedVersion();
}

// Chooses a name in the temporary folder that no entry has yet; the file itself is not made.
// `extension` comes without the point: "que" gives the random text followed by ".que".
QString ApplicationData::RandomFile(const QString& extension)
{
    return guarded(QStringLiteral("RandomFile"), QString(), [&] {
        if (TempDir.isEmpty())
            throw AppError(Rt::ErrPathNotFound, QStringLiteral("The temporary folder is not set."));
        if (extension.contains(u'/') || extension.contains(u'\\'))
            throw AppError(Rt::ErrBadFileName,
                QLatin1String("The extension ") + extension + QLatin1String(" is not a plain name."));
        QString path;
        do
            path = TempDir + mRandom.RandomText(8) + u'.' + extension;
        while (entryExists(path));
        return path;
    });
}

// The user's copy hides the installation's. With neither present the user's path is returned, so a
// caller that goes on to create the file does so in the per-user folder.
QString ApplicationData::programFile(
    const QString& userFolder, const QString& installFolder, const QString& fileName) const
{
    const QString user = resolved(userFolder, fileName);
    if (pathExists(user))
        return user;
    const QString installed = resolved(installFolder, fileName);
    if (pathExists(installed))
        return installed;
    return user;
}

// Only the outermost cache makes and deletes the shared answers; one made while another lives just
// uses them.
FolderLookupCache::FolderLookupCache()
{
    if (!gFolderLookups) {
        gFolderLookups = new FolderLookups;
        mOwner = true;
    }
}

FolderLookupCache::~FolderLookupCache()
{
    if (mOwner) {
        delete gFolderLookups;
        gFolderLookups = nullptr;
    }
}

QString ApplicationData::AutoDropdownFile(const QString& fileName) const
{
    return programFile(AutoDropdownDir, mInstallDir + QLatin1String("Auto Dropdown/"), fileName);
}

QString ApplicationData::DictionaryFile(const QString& fileName) const
{
    return programFile(DictionaryDir, mInstallDir + QLatin1String("Dictionaries/"), fileName);
}

QString ApplicationData::DefaultDictionaryFile() const
{
    return DictionaryFile(QStringLiteral("English (U.S.).DCT"));
}

QString ApplicationData::StyleFile(const QString& fileName) const
{
    return programFile(StylesDir, mInstallDir + QLatin1String("Styles/"), fileName);
}

QString ApplicationData::DefaultStyleSheet() const
{
    return StyleFile(QStringLiteral("default.css"));
}

// Looked for in the installation alone; a folder of that name does not count. Empty when there is
// no such file.
QString ApplicationData::DefaultStyleEditor() const
{
    const QString editor = resolved(mInstallDir, QStringLiteral("TopStyle/TSLite25.exe"));
    return QFileInfo(editor).isFile() ? editor : QString();
}

QString ApplicationData::Language(const QString& fileName) const
{
    return programFile(LanguagesDir, mInstallDir + QLatin1String("Settings/Languages/"), fileName);
}

QString ApplicationData::ReservedFile(const QString& fileName) const
{
    return programFile(ReservedDir, mInstallDir + QLatin1String("Reserved/"), fileName);
}

QString ApplicationData::SettingsFile(const QString& fileName) const
{
    return programFile(SettingsDir, mInstallDir + QLatin1String("Settings/"), fileName);
}

// No installed file is considered, unlike with programFile. A file already there in other letter
// case, such as "quorvexa.ini", is used again instead of a second one being started.
QString ApplicationData::Inifile() const
{
    return resolved(UserDir, kSettingsFileName);
}

QString ApplicationData::SampleFile(const QString& fileName) const
{
    return programFile(SamplesDir, mInstallDir + QLatin1String("Samples/"), fileName);
}

QString ApplicationData::TempFile(const QString& fileName) const
{
    return resolved(TempDir, fileName);
}

QString ApplicationData::LibraryFile(const QString& fileName) const
{
    return programFile(LibrariesDir, mInstallDir + QLatin1String("Libraries/"), fileName);
}

// Gives the path of a file in the user's settings folder and puts the shipped one there the first
// time. A file already there is left as it is, so the user's changes stay. When no shipped file
// exists either, the path is still returned and names nothing yet.
QString ApplicationData::UserFile(const QString& fileName)
{
    // Declared outside the guarded part so that a failed copy still returns the path; it stays
    // empty when the name itself is refused.
    QString path;
    guarded(QStringLiteral("UserFile"), [&] {
        path = resolved(UserDir, fileName);
        if (QFileInfo(path).isFile())
            return;
        const QString shipped = SettingsFile(fileName);
        if (QFileInfo(shipped).isFile() && !AppEnvFiles::copyReplacing(shipped, path))
            throw AppError(Rt::ErrPathFileAccess,
                QLatin1String("The file ") + shipped + QLatin1String(" cannot be copied to ") + path);
    });
    return path;
}

// True means that the user need not be told, not that the driver is there: once a call has
// reported it missing, later calls give true and show no message.
bool ApplicationData::IsMdacInstalled(Prompter& prompts)
{
    return guarded(QStringLiteral("IsMdacInstalled"), false, [&] {
        // Both settings are read, so both reach the settings file.
        const bool reported = AppCon_GetStr(QStringLiteral("Reported Missing MDAC"), QStringLiteral("NO")).toUpper()
            == QLatin1String("YES");
        const bool verified
            = AppCon_GetStr(QStringLiteral("Verified MDAC"), QStringLiteral("NO")).toUpper() == QLatin1String("YES");
        if (reported || verified)
            return true;
        if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
            AppCon_SetVal(QStringLiteral("Verified MDAC"), QStringLiteral("YES"));
            return true;
        }
        prompts.message(
            { QStringLiteral("This Product requires the Qt SQLite database driver (Debian package libqt6sql6-sqlite)."),
                QStringLiteral("Missing Component Detected"), PromptIcon::Information });
        AppCon_SetVal(QStringLiteral("Reported Missing MDAC"), QStringLiteral("YES"));
        return false;
    });
}

const QString ApplicationData::kDeviceFolderKey = QStringLiteral("Pocket PC Device Folder");

bool ApplicationData::IsFieldtallyInstalled()
{
    // Read only when present: asking for a missing key would add it to the settings file.
    return IsFieldtallyInstalled(
        AppCon_IsPresent(kDeviceFolderKey) ? AppCon_GetStr(kDeviceFolderKey, QString()) : QString());
}

// Either sign is enough: the registry value spelled exactly "Installed", or a device folder that
// holds more than blanks.
bool ApplicationData::IsFieldtallyInstalled(const QString& deviceFolder)
{
    return GetRegistryValue(QStringLiteral("Fieldtally"), QString()) == QLatin1String("Installed")
        || !deviceFolder.trimmed().isEmpty();
}

QString ApplicationData::FieldtallyMissingReason()
{
    return QStringLiteral("Fieldtally, the handheld software, is not set up on this computer. To use a Pocket PC, "
                          "choose its device folder in Tools, Options, Fieldtally.");
}

QString ApplicationData::FieldtallyDir()
{
    return fieldtallyDir(nullptr);
}

QString ApplicationData::FieldtallyDir(Prompter& prompts, bool displayWarning)
{
    return fieldtallyDir(displayWarning ? &prompts : nullptr);
}

// A null `tell` keeps the search silent. Both failures, no registry path and no folder below it,
// give an empty string and differ only in the message.
QString ApplicationData::fieldtallyDir(Prompter* tell)
{
    return guarded(QStringLiteral("DuduviDuzirDir"), QString(), [&] {
        RegAccess key;
        key.Root(RegAccess::HKEY_CURRENT_USER);
        key.Key(kPalmKey);
        QString palm = key.Value(QStringLiteral("Path"));
        if (palm.isEmpty()) {
            if (tell)
                tell->message({ QLatin1String("Quorvex could not determine the location of your Palm software.") + kCrLf
                        + QLatin1String("Please ensure you that you have a properly installed Palm desktop"),
                    kHandheldErrorTitle, PromptIcon::Critical });
            return QString();
        }
        // The stored path may use "\" and lack the last separator: "C:\Palm" becomes "C:/Palm/",
        // and the folder looked for is "C:/Palm/VLFT/".
        palm.replace(u'\\', u'/');
        if (!palm.endsWith(u'/'))
            palm += u'/';
        const QString dir = palm + QLatin1String("VLFT/");
        if (QFileInfo(dir).isDir())
            return dir;
        if (tell)
            tell->message(
                { QLatin1String("Quorvex could not determine the location of your Fieldtally software.") + kCrLf
                        + QLatin1String(
                            "Please ensure that Fieldtally and your Palm desktop have been properly installed."),
                    kHandheldErrorTitle, PromptIcon::Critical });
        return QString();
    });
}

// Only the part of the version before the first point goes into the key, so versions that share it
// share their values: "7.2.1" and "7.3" both end the key in "\7", and `subPath` follows that.
QString ApplicationData::productKey(const QString& subPath) const
{
    QString key = QLatin1String("Software\\") + companyNameShort() + u'\\' + productNameShort() + u'\\'
        + FormattedVersion().section(u'.', 0, 0);
    if (!subPath.isEmpty())
        key += u'\\' + subPath;
    return key;
}

// The machine's value wins over the user's, and an empty one counts as absent. A value that
// SetRegistryValue writes to the user's hive is therefore seen here only while the machine's hive
// has none under that name.
QString ApplicationData::GetRegistryValue(const QString& valueName, const QString& subPath)
{
    return guarded(QStringLiteral("GetRegistryValue"), QString(), [&] {
        RegAccess machine;
        machine.Root(RegAccess::HKEY_LOCAL_MACHINE);
        machine.Key(productKey(subPath));
        const QString value = machine.Value(valueName);
        if (!value.isEmpty())
            return value;
        RegAccess user;
        user.Root(RegAccess::HKEY_CURRENT_USER);
        user.Key(productKey(subPath));
        return user.Value(valueName);
    });
}

// The answer is the text "True" or "False", not a bool; a failure is reported by the guard and
// gives "False".
QString ApplicationData::SetRegistryValue(
    const QString& valueName, const QString& regValue, bool useLocalUser, const QString& subPath)
{
    return guarded(QStringLiteral("SetRegistryValue"), QStringLiteral("False"), [&] {
        // The registry object cannot tell a write it did not make: the machine hive is refused here
        // and a user write is read back.
        if (!useLocalUser)
            throw AppError(Rt::ErrPermissionDenied,
                QLatin1String("The installation's registry is read-only: ") + valueName
                    + QLatin1String(" was not written."));
        {
            RegAccess user;
            user.Root(RegAccess::HKEY_CURRENT_USER);
            user.Key(productKey(subPath));
            user.Value(valueName, regValue);
        }
        RegAccess check;
        check.Root(RegAccess::HKEY_CURRENT_USER);
        check.Key(productKey(subPath));
        const QString stored = check.Value(valueName);
        // The same number in another form counts as written; numbers beyond the range of a double
        // are the same only as the same text.
        const auto sameNumber = [&] {
            // Both texts must be numbers: "5" and "5.0" agree, while "5" and an empty text do not.
            if (!Rt::isNumeric(regValue) || !Rt::isNumeric(stored))
                return false;
            const double wanted = Rt::valUnbounded(regValue);
            return std::isfinite(wanted) && wanted == Rt::valUnbounded(stored);
        };
        if (stored != regValue && !sameNumber())
            throw AppError(Rt::ErrPathFileAccess,
                QLatin1String("The registry value ") + valueName + QLatin1String(" could not be written."));
        // Waiting events are handled before the return, so other handlers of the program can run
        // inside this call; a caller must not count on shared state being unchanged after it.
        QCoreApplication::processEvents();
        return QStringLiteral("True");
    });
}

// Turns a number from 0 to 1000 into one of the weighted texts with the link filled in. Nothing is
// drawn here, so the same number gives the same line; a number outside the range matches no text
// and gives an empty one.
QString ApplicationData::TagLineVariant(int r, const QString& link, bool plainText)
{
    struct Variant {
        int weight;
        const char* text;
    };
    // The weights add up to 1000, the upper bound RandomTagLine draws with. A changed weight has
    // to be balanced by another, else some numbers match nothing or the last texts lose part of
    // their share.
    static const Variant kVariants[] = {
        { 182,
            "<span class=\"velmora-link\">Powered by Quorvex: Conduct your own <a href=\"%LINK%\" "
            "target=\"_blank\">online surveys</a></span>" },
        { 180,
            "<span class=\"velmora-link\">Powered by Quorvex: Conduct your own <a href=\"%LINK%\" "
            "target=\"_blank\">customer satisfaction surveys</a></span>" },
        { 87,
            "<span class=\"velmora-link\">Powered by Quorvex: Conduct your own <a href=\"%LINK%\" "
            "target=\"_blank\">employee satisfaction survey</a></span>" },
        { 48,
            "<span class=\"velmora-link\">Powered by Quorvex: Conduct your own <a href=\"%LINK%\" "
            "target=\"_blank\">internet surveys</a></span>" },
        { 47,
            "<span class=\"velmora-link\">Powered by Quorvex: Conduct your own <a href=\"%LINK%\" "
            "target=\"_blank\">internet survey</a></span>" },
        { 45,
            "<span class=\"velmora-link\">Powered by Quorvex: Conduct your own <a href=\"%LINK%\" "
            "target=\"_blank\">web survey</a></span>" },
        { 171,
            "<span class=\"velmora-link\">Powered by Quorvex <a href=\"%LINK%\" target=\"_blank\">survey "
            "software</a></span>" },
        { 43,
            "<span class=\"velmora-link\">Powered by Quorvex <a href=\"%LINK%\" target=\"_blank\">online survey "
            "software</a></span>" },
        { 41,
            "<span class=\"velmora-link\">Powered by Quorvex <a href=\"%LINK%\" target=\"_blank\">web survey "
            "software</a></span>" },
        { 156,
            "<span class=\"velmora-link\">Powered by Quorvex: Used by more <a href=\"%LINK%\" target=\"_blank\">market "
            "research companies</a></span>" },
    };
    // The link lands in an attribute: an address typed by the user cannot end it.
    const QString href = EscapeHtmlAttribute(link);
    QString result;
    int start = 0;
    for (const Variant& v : kVariants) {
        // Each text covers `start` to `start + weight` with both ends, so neighbours share a
        // number and the later one wins, as the loop does not stop: 182 fits the first text (0 to
        // 182) and the second (182 to 362) and gives the second. 1000 fits only the last (844 to
        // 1000).
        if (r >= start && r <= start + v.weight)
            result = QString::fromLatin1(v.text);
        start += v.weight;
    }
    result.replace(QLatin1String("%LINK%"), href);
    if (plainText) {
        // The tags are taken out by their exact text, so these strings must change together with
        // the table. For the number 0 this leaves "Powered by Quorvex: Conduct your own online
        // surveys".
        result.remove(QLatin1String("<span class=\"velmora-link\">"));
        result.remove(QLatin1String("<a href=\"") + href + QLatin1String("\" target=\"_blank\">"));
        result.remove(QLatin1String("</a></span>"));
    }
    return result;
}

QString ApplicationData::RandomTagLine(const QString& link, bool plainText)
{
    return guarded(QStringLiteral("GenerateTagLine"), QString(),
        [&] { return TagLineVariant(mRandom.RandomInt(1000, 0), link, plainText); });
}

// The maker's build gets one of the weighted text lines; any other gets a small table with a logo
// and, below it, a spacer image that becomes a link once the installation is old enough.
QString ApplicationData::GenerateTagLine(bool affiliateLink, const QString& emailAddress)
{
    return guarded(QStringLiteral("GenerateTagLine"), QString(), [&] {
        if (companyNameShort() == QLatin1String("Velmora")) {
            const QString link = kMakerSite
                + (affiliateLink ? QLatin1String("/e?") + EncryptAddress(emailAddress)
                                 : QStringLiteral("/fromsurv.htm"));
            return RandomTagLine(link, false);
        }
        const ApplicationBranding& b = appBranding();
        const QString partnerPage = b.TechSupportURL.isEmpty() ? kMakerSite : b.TechSupportURL;
        QString html = QLatin1String("<table width=\"82\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
            + QLatin1String("<tr><td><a href=\"") + EscapeHtmlAttribute(partnerPage)
            + QLatin1String("\" target=\"_blank\"><img src=\"") + kPartnerLogo
            + QLatin1String(
                "\" width=\"82\" height=\"37\" alt=\"Create Internet Web Surveys\" border=\"0\"></a></td></tr>");
        // The installation date is kept as the registry value InstallDate (yyyy-MM-dd); without one
        // the installation counts as new.
        const QDate installed
            = QDate::fromString(GetRegistryValue(QStringLiteral("InstallDate"), QString()), Qt::ISODate);
        // Left without the closing ">": one branch below adds an alt text first, the other closes
        // the tag at once.
        const QString spacer = QLatin1String("<img src=\"") + kPartnerSpacer
            + QLatin1String("\" width=\"82\" height=\"4\" border=\"0\"");
        // More than 90 days are needed: on day 90 the spacer is still plain, on day 91 it becomes
        // a link. A date in the future gives a negative count and stays plain.
        if (installed.isValid() && installed.daysTo(QDate::currentDate()) > 90) {
            const QString link = kMakerSite + QLatin1String("/e?") + EncryptAddress(b.AffiliateEmail);
            // The random line goes into an alt attribute, so it is asked for as plain text and
            // escaped.
            html += QLatin1String("<tr><td><a href=\"") + EscapeHtmlAttribute(link)
                + QLatin1String("\" target=\"_blank\">") + spacer + QLatin1String(" alt=\"")
                + EscapeHtmlAttribute(RandomTagLine(QString(), true)) + QLatin1String("\"></a></td></tr>");
        } else {
            html += QLatin1String("<tr><td>") + spacer + QLatin1String("></td></tr>");
        }
        return html + QLatin1String("</table>");
    });
}

// Does nothing until Initialize has set TempDir, even when a folder was given to the constructor.
void ApplicationData::EmptyTempDir(const QDateTime& now)
{
    if (TempDir.isEmpty() || !mTempFolder)
        return;
    // Hands over the base folder, this copy's own folder and the moment ten days before `now`.
    // What could not be deleted is only logged, so the caller does not learn of it.
    const QStringList failed = CopyTempFolder::cleanUp(mTempFolder->base(), mTempFolder.get(), now.addDays(-10));
    if (!failed.isEmpty())
        Debug_Log(Rt::ErrPathFileAccess, QLatin1String("Not deleted: ") + failed.join(QLatin1String(", ")),
            QStringLiteral("EmptyTempDir"));
}

// Until Initialize has opened the settings file, the base class's store is used.
SettingsStore& ApplicationData::settings()
{
    return mStore ? *mStore : AppEnvironment::settings();
}

QString ApplicationData::reservedDir() const
{
    return ReservedDir.isEmpty() ? AppEnvironment::reservedDir() : ReservedDir;
}

// An empty branding field, as before loading or when the file lacks the element, falls back to the
// base class's name; the getters below keep the same rule.
QString ApplicationData::productNameLong() const
{
    const QString& name = appBranding().ProductNameLong;
    return name.isEmpty() ? AppEnvironment::productNameLong() : name;
}

QString ApplicationData::productNameShort() const
{
    const QString& name = appBranding().ProductNameShort;
    return name.isEmpty() ? AppEnvironment::productNameShort() : name;
}

QString ApplicationData::companyNameShort() const
{
    const QString& name = appBranding().CompanyNameShort;
    return name.isEmpty() ? AppEnvironment::companyNameShort() : name;
}

QString ApplicationData::fileExtension() const
{
    const QString& ext = appBranding().FileExtension;
    return ext.isEmpty() ? AppEnvironment::fileExtension() : ext;
}

ApplicationData& appData()
{
    static ApplicationData data;
    return data;
}
