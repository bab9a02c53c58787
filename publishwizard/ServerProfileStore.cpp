/*
 * Keeps the server profiles in the current user's registry, one subkey per profile, named by its
 * label. load turns each subkey into a WebServerObject and save writes one back under the same
 * value names, so a name changed on one side must be changed on the other. Stored text that cannot
 * be read as its type is passed over, and the profile keeps the setting it was constructed with.
 * No state is held between calls; each one opens its own RegAccess.
 */
#include "ServerProfileStore.h"
#include "CommonRoutines.h"
#include "WebServerObject.h"

#include "host/Runtime.h"
#include "registry/RegAccess.h"

namespace ServerProfileStore {

const QString kKey = QStringLiteral("Software\\Velmora\\Sendwright");

namespace {

// Accepts the words boolText writes, in any case, and also whole numbers: "0" is false, "1" and
// "-1" are true. Anything else gives nullopt, so load can tell an unreadable value from a stored
// False.
std::optional<bool> readBoolean(const QString& text)
{
    const QString t = Rt::trimBlanks(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    return std::nullopt;
}

std::optional<int16_t> readPositive16(const QString& text)
{
    bool ok = false;
    const int n = Rt::trimBlanks(text).toInt(&ok);
    // The range is checked before the cast: 40000 forced into 16 bits would turn into -25536.
    if (!ok || n < 1 || n > INT16_MAX)
        return std::nullopt;
    return int16_t(n);
}

void write(RegAccess& key, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        key.Value(name, value);
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The caller owns the returned profiles, which come in the order AllKeys lists the labels.
// `prompts` is handed to every profile.
std::vector<std::unique_ptr<WebServerObject>> load(Prompter& prompts)
{
    std::vector<std::unique_ptr<WebServerObject>> profiles;
    RegAccess root;
    root.Root(RegAccess::HKEY_CURRENT_USER);
    root.Key(kKey);
    for (const QString& label : root.AllKeys()) {
        // A separate RegAccess for each profile leaves root on the parent key.
        RegAccess key;
        key.Root(RegAccess::HKEY_CURRENT_USER);
        key.Key(kKey + u'\\' + label);
        auto profile = std::make_unique<WebServerObject>(prompts);
        profile->setLabel(label);
        profile->setServerName(key.Value(QStringLiteral("Server Name")));
        profile->setDefaultDirectory(key.Value(QStringLiteral("Default Directory")));
        profile->setUserName(key.Value(QStringLiteral("User Name")));
        // The same routine is applied here and in save, so it must undo its own work; changing it
        // would make passwords already stored unreadable.
        profile->setPassword(CommonRoutines::String_Endecode(key.Value(QStringLiteral("Password"))));
        if (const auto on = readBoolean(key.Value(QStringLiteral("Show FTP Messages"))))
            profile->setLogFTPMessages(*on);
        if (const auto on = readBoolean(key.Value(QStringLiteral("Passive Mode"))))
            profile->setPassiveMode(*on);
        if (const auto seconds = readPositive16(key.Value(QStringLiteral("Timeout"))))
            profile->setTimeout(*seconds);
        if (const auto port = readPositive16(key.Value(QStringLiteral("Port Number"))))
            profile->setPortNumber(*port);
        // Hexadecimal; anything else is no fingerprint and accepts nothing.
        const QByteArray accepted
            = QByteArray::fromHex(Rt::trimBlanks(key.Value(QStringLiteral("Accepted Certificate"))).toLatin1());
        // 32 bytes are 64 hexadecimal digits. The length has to be tested because fromHex skips
        // invalid characters instead of reporting them.
        if (accepted.size() == 32)
            profile->setAcceptedCertificate(accepted);
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

// The label alone decides the key. Saving under a label already stored overwrites values there;
// after a rename the old key stays until remove is called with the old label.
void save(const WebServerObject& profile)
{
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    // A backslash in the label would make nested keys, which SendwrightRules::checkName prevents
    // for names it has passed.
    key.Key(kKey + u'\\' + profile.Label());
    write(key, QStringLiteral("Server Name"), profile.ServerName());
    write(key, QStringLiteral("Default Directory"), profile.DefaultDirectory());
    write(key, QStringLiteral("Show FTP Messages"), boolText(profile.LogFTPMessages()));
    write(key, QStringLiteral("User Name"), profile.UserName());
    write(key, QStringLiteral("Password"), CommonRoutines::String_Endecode(profile.Password()));
    write(key, QStringLiteral("Timeout"), QString::number(profile.Timeout()));
    write(key, QStringLiteral("Passive Mode"), boolText(profile.PassiveMode()));
    write(key, QStringLiteral("Port Number"), QString::number(profile.PortNumber()));
    write(key, QStringLiteral("Accepted Certificate"), QString::fromLatin1(profile.AcceptedCertificate().toHex()));
}

bool remove(const QString& label)
{
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(kKey + u'\\' + label);
    // Deletes the profile's key itself, not just its values, so that load no longer finds the
    // label; the result of DeleteKey goes to the caller.
    return key.DeleteKey();
}

} // namespace ServerProfileStore
