#include "InstallationFacts.h"

#include "AppEnvironment.h"
#include "AppError.h"
#include "Debug.h"
#include "HostPaths.h"
#include "RegAccess.h"

namespace {

InstallationFacts* gInstalled = nullptr;

// The product's short name in the registry key; the branding file's ProductNameShort replaces
// it when the branding object overrides these facts.
const QLatin1String kProductNameShort("Quorvex");

} // namespace

QString InstallationFacts::formattedVersion() const
{
    return appEnv().formattedVersion();
}

QString InstallationFacts::productKey() const
{
    return QLatin1String("Software\\") + appEnv().companyNameShort() + u'\\' + kProductNameShort + u'\\'
        + formattedVersion().section(u'.', 0, 0);
}

QString InstallationFacts::getRegistryValue(const QString& name) const
{
    return guarded(QStringLiteral("GetRegistryValue"), QString(), [&] {
        RegAccess machine;
        machine.Root(RegAccess::HKEY_LOCAL_MACHINE);
        machine.Key(productKey());
        const QString value = machine.Value(name);
        if (!value.isEmpty())
            return value;
        RegAccess user;
        user.Root(RegAccess::HKEY_CURRENT_USER);
        user.Key(productKey());
        return user.Value(name);
    });
}

bool InstallationFacts::setRegistryValue(const QString& name, const QString& value, bool useLocalUser)
{
    return guarded(QStringLiteral("SetRegistryValue"), false, [&] {
        RegAccess key;
        key.Root(useLocalUser ? RegAccess::HKEY_CURRENT_USER : RegAccess::HKEY_LOCAL_MACHINE);
        key.Key(productKey());
        key.Value(name, value);
        return true;
    });
}

QString InstallationFacts::productNameBase() const
{
    return QStringLiteral("Quorvex");
}

bool InstallationFacts::isVelmora() const
{
    return appEnv().companyNameShort() == QLatin1String("Velmora");
}

bool InstallationFacts::isDOZedorid() const
{
    return false;
}

bool InstallationFacts::isFieldtallyInstalled() const
{
    return getRegistryValue(QStringLiteral("Fieldtally")) == QLatin1String("Installed");
}

QString InstallationFacts::userFile(const QString& name) const
{
    return HostPaths::userDataDir() + u'/' + name;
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
