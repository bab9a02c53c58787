/*
 * Answers from the application data and the branding at the moment of the call, so nothing is
 * cached here. Callers go through current(), which hands out the installed replacement or else a
 * shared default object. install() only swaps a pointer, so a replacement must stay alive until
 * another or nullptr is installed.
 */
#include "mainwindow/InstallationFacts.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/HostPaths.h"

namespace {

InstallationFacts* gInstalled = nullptr;

} // namespace

QString InstallationFacts::formattedVersion() const
{
    return appData().FormattedVersion();
}

QString InstallationFacts::getRegistryValue(const QString& name) const
{
    return appData().GetRegistryValue(name, QString());
}

bool InstallationFacts::setRegistryValue(const QString& name, const QString& value, bool useLocalUser)
{
    // The outcome comes back as text, and only exactly "True" counts as success.
    return appData().SetRegistryValue(name, value, useLocalUser, QString()) == QLatin1String("True");
}

QString InstallationFacts::productNameBase() const
{
    const QString& base = appBranding().ProductNameBase;
    // A branding without a base name falls back to the short product name.
    return base.isEmpty() ? appData().productNameShort() : base;
}

bool InstallationFacts::isVelmora() const
{
    return appBranding().IsVelmora();
}

bool InstallationFacts::isDOZedorid() const
{
    return appData().IsDOZedorid;
}

bool InstallationFacts::isFieldtallyInstalled() const
{
    return appData().IsFieldtallyInstalled();
}

QString InstallationFacts::userFile(const QString& name) const
{
    // Before the application data knows its folders (tests of the bar alone) the settings
    // folder itself serves.
    if (appData().UserDir.isEmpty())
        return HostPaths::configDir() + u'/' + name;
    return appData().UserFile(name);
}

InstallationFacts& InstallationFacts::current()
{
    static InstallationFacts defaults;
    return gInstalled ? *gInstalled : defaults;
}

void InstallationFacts::install(InstallationFacts* facts)
{
    gInstalled = facts;
}
