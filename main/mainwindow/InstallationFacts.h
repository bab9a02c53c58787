// What the command-bar set-up and the menu state read of the installation: the running version
// and the version the user's layout changes were last accepted for, the branding texts and
// flags, the installed variants and the per-user files. The defaults answer from the program's
// application data (appData()) and branding (appBranding()); tests install fixed answers.
#pragma once

#include <QString>

class InstallationFacts {
public:
    virtual ~InstallationFacts() = default;

    // Major "." minor "." revision.
    virtual QString formattedVersion() const;
    // A value under the product's registry key: the machine hive first, the user's when the
    // machine's is empty. Failures are reported as "GetRegistryValue" and give "".
    virtual QString getRegistryValue(const QString& name) const;
    // Writes the value to the user's hive (useLocalUser) or the machine's; false after a
    // failure, which is reported as "SetRegistryValue".
    virtual bool setRegistryValue(const QString& name, const QString& value, bool useLocalUser);
    // The product's name in the Help and About captions.
    virtual QString productNameBase() const;
    // The maker's own branding (not a partner's).
    virtual bool isVelmora() const;
    // The scanner-panel client variant of the installation.
    virtual bool isDOZedorid() const;
    // The handheld product is installed (registry value "Fieldtally" is "Installed").
    virtual bool isFieldtallyInstalled() const;
    // The path of a per-user file in the settings folder (copied from the installation's
    // settings the first time it is asked for).
    virtual QString userFile(const QString& name) const;

    // The installation the program runs with (the defaults until another is installed).
    static InstallationFacts& current();
    // Installs `facts` (not owned; nullptr restores the defaults).
    static void install(InstallationFacts* facts);
};
