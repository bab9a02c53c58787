// The program's application data: where everything lives, per-user copies of the shipped
// settings files, free temporary names, the version text, the product's registry values and the
// "Powered by" tag line of generated survey pages. Initialize installs the object as the
// environment the lower layers see (appEnv()), with the settings store over QUORVEXA.INI.
//
// Folders (QUORVEX_ROOT moves every written one under a test root, HostPaths.h):
//   installation data, read-only   HostPaths::installDataDir(): Reserved/, Settings/, Styles/ ...
//   per-user data                  HostPaths::userDataDir(): the same sub-folders; everything the
//                                  program writes beside itself (backups, the diagnostics file,
//                                  lists, the custom dictionary) goes here
//   per-user settings (UserDir)    HostPaths::configDir(): QUORVEXA.INI, enterprise.ini, user.xml ...
//   temporary (TempDir)            this running copy's own folder in HostPaths::userTempDir()
//                                  (CopyTempFolder), emptied at exit
// The folder fields name the per-user folders, where files are written. The file builders
// (ReservedFile, StyleFile ...) give the per-user file when there is one, else the installation's,
// else the per-user path where it would be created. Names may use "\" or "/", match existing
// entries without regard to case, and stay inside their folder: a ".." component is refused with
// AppError 52. Every folder path ends with "/".
#pragma once

#include "host/AppEnvironment.h"
#include "host/CoreRandom.h"

#include <QDateTime>
#include <QString>
#include <memory>

class CopyTempFolder;
class SettingsFileStore;
class Prompter;

class ApplicationData : public AppEnvironment {
public:
    // Marks the user's temporary folder as the program's own; EmptyTempDir empties nothing
    // without it (the same name as CopyTempFolder::kMarker).
    static const QString kTempMarker;

    // The temporary folder is the running copy's (HostPaths::processTempFolder()) ...
    ApplicationData();
    // ... or the one given, which lets one process stand for two running copies.
    explicit ApplicationData(std::shared_ptr<CopyTempFolder> tempFolder);
    ~ApplicationData() override;
    ApplicationData(const ApplicationData&) = delete;
    ApplicationData& operator=(const ApplicationData&) = delete;

    // The scanner-panel client variants: the machine registry value "Variant" under the product
    // key is "DOZedorid" or "DOZedoridRDC" (set by such an installation); false otherwise.
    bool IsDOZedorid = false;
    bool IsDOZedoridRDC = false;
    // Registry values "UserName" and "CompanyName" of the product key.
    QString CustomerName;
    QString CustomerCompany;
    QString BackupDir;
    QString ReservedDir;
    QString AutoDropdownDir;
    QString DictionaryDir;
    QString SamplesDir;
    QString SettingsDir;
    QString StylesDir;
    QString TemplatesDir;
    QString TempDir;
    QString LibrariesDir;
    QString LanguagesDir;
    QString UserDir;

    // Sets every folder field (creating the per-user folders), the variants and the customer
    // fields, makes the settings store over Inifile() and installs this object as appEnv(). The
    // store tells the user through `prompts` when the file cannot be read or saved; `prompts` must
    // outlive the store (until the next Initialize or this object's end).
    // Throws AppError when the per-user settings folder cannot be created. The per-user folders
    // are made 0700. A temporary folder of the user's that is not a directory of the user's own (a
    // link, another owner's) is not used: a fresh private one is made instead.
    void Initialize(Prompter& prompts);
    // Major "." minor "." revision with at least three digits, such as 6.0.012.
    QString FormattedVersion() const;
    // TempDir, 8 random letters or digits, ".", the extension: a path no file or folder has at
    // the moment of the call. Nothing is created or reserved. Failures are reported as
    // "RandomFile" and give the empty text.
    QString RandomFile(const QString& extension);
    QString AutoDropdownFile(const QString& fileName) const;
    QString DictionaryFile(const QString& fileName) const;
    // DictionaryFile("English (U.S.).DCT").
    QString DefaultDictionaryFile() const;
    QString StyleFile(const QString& fileName) const;
    // StyleFile("default.css").
    QString DefaultStyleSheet() const;
    // The installation's TopStyle/TSLite25.exe when it exists, else the empty text.
    QString DefaultStyleEditor() const;
    QString Language(const QString& fileName) const;
    QString ReservedFile(const QString& fileName) const;
    QString SettingsFile(const QString& fileName) const;
    // UserDir's QUORVEXA.INI (any letter case of an existing file).
    QString Inifile() const;
    QString SampleFile(const QString& fileName) const;
    QString TempFile(const QString& fileName) const;
    QString LibraryFile(const QString& fileName) const;
    // The file in UserDir; when it is missing and SettingsFile(fileName) exists, that file is
    // copied there first (so the shipped defaults reach the user once and the user's changes stay).
    // A failed copy is reported as "UserFile" and the path is still returned.
    QString UserFile(const QString& fileName);
    // Whether the database components are there (here: Qt's SQLite driver). True at once when the
    // setting "Reported Missing MDAC" or "Verified MDAC" is YES; a pass sets "Verified MDAC", a
    // failure tells the user once through `prompts` and sets "Reported Missing MDAC".
    bool IsMdacInstalled(Prompter& prompts);
    // The handheld product counts as installed when the registry value "Fieldtally" is
    // "Installed" (an installation that set it), or when the setting "Pocket PC Device Folder"
    // names a folder: on Linux that folder is how the program reaches a Pocket PC, and the user
    // sets it in Tools, Options, Fieldtally.
    bool IsFieldtallyInstalled();
    // The same with this device folder in place of the stored one (what the Options dialog shows
    // while the user edits it).
    bool IsFieldtallyInstalled(const QString& deviceFolder);
    // The setting naming the local folder that stands for the Pocket PC's file system.
    static const QString kDeviceFolderKey;
    // Why the handheld commands are unavailable while the handheld product is not installed, and
    // what the user does about it (a tool's tip, a status-bar text).
    static QString FieldtallyMissingReason();
    // The handheld product's folder in the Palm desktop software (the user's registry value
    // "Path" of Software\U.S. Robotics\Pilot Desktop\Core, then "VLFT/"), or the empty text, with
    // a message through `prompts` when `displayWarning`. Failures are reported as "DuduviDuzirDir".
    QString FieldtallyDir(Prompter& prompts, bool displayWarning);
    // The same without a message (what the Options dialog shows).
    QString FieldtallyDir();
    // The value under Software\<company>\<product>\<major version>\<subPath>: the machine hive's
    // when it is not empty, else the user's. Failures are reported and give the empty text.
    QString GetRegistryValue(const QString& valueName, const QString& subPath);
    // Writes the value in the user's hive (useLocalUser) or the machine's, lets pending events run
    // once and gives "True"; "False" after a reported failure. The installation's machine hive is
    // read-only, so writing there always fails.
    QString SetRegistryValue(
        const QString& valueName, const QString& regValue, bool useLocalUser, const QString& subPath);
    // The HTML tag line of generated pages: the maker's (a randomly chosen sentence linking to the
    // maker's site, with the encrypted address when `affiliateLink`) or a partner's logo table.
    // Failures are reported as "GenerateTagLine" and give the empty text.
    QString GenerateTagLine(bool affiliateLink, const QString& emailAddress);
    // Variant of the maker's tag line for the number r (0 to 1000): each variant covers a range
    // of r as wide as its weight, a shared boundary going to the later variant. `plainText` drops
    // the markup and leaves the sentence.
    static QString TagLineVariant(int r, const QString& link, bool plainText);

    // Empties TempDir: every file and link in it is deleted, and every sub-folder last changed
    // more than 10 days before `now` with all it holds; TempDir itself goes when nothing is left.
    // The folders other copies left behind when they ended are emptied the same way, the folders
    // of copies still running are not touched, and anything else in the user's temporary folder
    // goes when last changed more than 10 days before `now` (CopyTempFolder::cleanUp). Links are
    // deleted, never followed, and nothing happens unless the user's temporary folder is a folder
    // (not a link to one) whose mark is a plain file. Failures are reported once as
    // "EmptyTempDir".
    void EmptyTempDir(const QDateTime& now = QDateTime::currentDateTime());

    // Makes the random names repeatable.
    void seedRandom(quint32 seed) { mRandom = CoreRandom(seed); }
    // The program's random source: drawn names, tag lines and test records.
    CoreRandom& random() { return mRandom; }

    // The environment seen by the lower layers.
    SettingsStore& settings() override;
    QString reservedDir() const override;
    QString productNameLong() const override;
    QString productNameShort() const override;
    QString companyNameShort() const override;
    QString fileExtension() const override;

private:
    // The file in the per-user folder, else in the installation's, else the per-user path.
    QString programFile(const QString& userFolder, const QString& installFolder, const QString& fileName) const;
    QString productKey(const QString& subPath) const;
    QString RandomTagLine(const QString& link, bool plainText);
    // FieldtallyDir, with its messages to `tell` (none when null).
    QString fieldtallyDir(Prompter* tell);

    QString mInstallDir; // the installation's data folder, ends with "/"
    std::unique_ptr<SettingsFileStore> mStore;
    std::shared_ptr<CopyTempFolder> mTempFolder;
    bool mTempFolderGiven = false;
    CoreRandom mRandom;
};

// While one lives, the program's folders are taken to stay as they are: the lookups of its files
// by name (AutoDropdownFile, StyleFile, ReservedFile, ...) read each folder's entries and test
// each path once, however often they are asked. For a run that asks for many names at once (an
// output run asks for every text field's drop-down list); held on the stack only. An inner one
// uses the outer one's.
class FolderLookupCache {
public:
    FolderLookupCache();
    ~FolderLookupCache();
    FolderLookupCache(const FolderLookupCache&) = delete;
    FolderLookupCache& operator=(const FolderLookupCache&) = delete;

private:
    bool mOwner = false;
};

// The program's one application-data object, created on first use.
ApplicationData& appData();
