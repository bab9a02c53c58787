/*
 * Keeps the mail account settings in fields and copies them to and from one registry key of the
 * user. A load branches on the stored "Provider" text: when it is empty, the key is filled from
 * this object's values and the first Internet mail account; otherwise the fields are read. Saving
 * writes the provider's name while that first fill writes a number, and this difference tells a
 * later load whether the user has chosen. The password stays Base64 text in both directions.
 */
#include "mail/core/VlmMailSettings.h"

#include "host/Runtime.h"
#include "mail/core/ComObject.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailNumbers.h"
#include "registry/RegAccess.h"

const QString VlmMailSettings::kKey = QStringLiteral("Software\\Velmora\\Mailer\\5.0");
const QString VlmMailSettings::kAccountKey
    = QStringLiteral("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001");

namespace {

// A text value; an empty text writes nothing (the registry class would clear the value).
void writeText(RegAccess& key, const QString& name, const QString& text)
{
    if (!text.isEmpty())
        key.Value(name, text);
}

void openUserKey(RegAccess& key, const QString& path)
{
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(path);
}

} // namespace

VlmMailSettings* VlmMailSettings::make()
{
    return new ComObject<VlmMailSettings, _VlmMailSettings>();
}

QSharedPointer<VlmMailSettings> VlmMailSettings::create()
{
    return QSharedPointer<VlmMailSettings>(make());
}

QString VlmMailSettings::providerText(MailProvider provider)
{
    switch (provider) {
    case PROVIDER_MAPI:
        return QStringLiteral("MAPI");
    case PROVIDER_SMTP:
        return QStringLiteral("SMTP");
    case PROVIDER_NOTES:
        return QStringLiteral("NOTES");
    }
    // Reached for a value outside the three providers; `writeText` then leaves the stored provider
    // alone.
    return QString();
}

MailProvider VlmMailSettings::providerFromText(const QString& text)
{
    if (text == QLatin1String("SMTP"))
        return PROVIDER_SMTP;
    if (text == QLatin1String("NOTES"))
        return PROVIDER_NOTES;
    // Any other text means MAPI, also "smtp" in small letters or the number the first run stores.
    return PROVIDER_MAPI;
}

void VlmMailSettings::setSMTPPassword(const QString& value)
{
    mPassword = Base64EncodeString(value);
}

void VlmMailSettings::LoadFromRegistry()
{
    mailGuarded(QStringLiteral("VlmMailSettings.LoadFromRegistry"), [&] {
        RegAccess key;
        openUserKey(key, kKey);
        const QString provider = key.Value(QStringLiteral("Provider"));
        if (provider.isEmpty()) {
            // First run: seed the key from the defaults and the first Internet mail account.
            // This object keeps its own values; the copies take effect at the next load.
            key.Value(QStringLiteral("Provider"), QString::number(mProvider));
            writeText(key, QStringLiteral("Profile"), mMAPIProfile);
            RegAccess account;
            openUserKey(account, kAccountKey);
            // These three values have the same names in both keys; one that is empty in the
            // account is left out.
            for (const char* name : { "SMTP Display Name", "SMTP Email Address", "SMTP Server" })
                writeText(key, QLatin1String(name), account.Value(QLatin1String(name)));
            const QString port = account.Value(QStringLiteral("SMTP Port"));
            // A port that is no number gives way to this object's own, 25 unless it was set.
            key.Value(QStringLiteral("SMTP Port"), MailNumbers::isNumber(port) ? port : QString::number(mSMTPPort));
            key.Value(QStringLiteral("SMTP TimeOut"), QString::number(mSMTPTimeOut));
            return;
        }
        mProvider = providerFromText(provider);
        // A seeded number reads as MAPI but does not equal the text "MAPI", so it does not count
        // as chosen; a stored "MAPI" does.
        mProviderChosen = !providerText(mProvider).isEmpty() && provider == providerText(mProvider);
        mMAPIProfile = key.Value(QStringLiteral("Profile"));
        mSMTPServer = key.Value(QStringLiteral("SMTP Server"));
        const QString port = key.Value(QStringLiteral("SMTP Port"));
        // A text that is no number keeps the field's value, while the text fields take even an
        // empty value. A number beyond 16 bits throws and ends the load: the fields above are
        // already new, those below keep their old values.
        if (MailNumbers::isNumber(port))
            mSMTPPort = MailNumbers::toInt16(port);
        const QString timeOut = key.Value(QStringLiteral("SMTP TimeOut"));
        if (MailNumbers::isNumber(timeOut))
            mSMTPTimeOut = MailNumbers::toInt16(timeOut);
        mSMTPDisplayName = key.Value(QStringLiteral("SMTP Display Name"));
        mSMTPEmailAddress = key.Value(QStringLiteral("SMTP Email Address"));
        mSMTPReplyAddress = key.Value(QStringLiteral("SMTP Reply Address"));
        mSMTPUseAuth = key.Value(QStringLiteral("SMTP Authentication")) == QLatin1String("1");
        mSMTPUserName = key.Value(QStringLiteral("SMTP Account Name"));
        mPassword = key.Value(QStringLiteral("SMTP Account Password"));
        // fromHex skips characters that are no hex digits, so the length is tested afterwards: a
        // SHA-256 value has 32 bytes, written as 64 digits. Any other length counts as no accepted
        // certificate.
        const QByteArray accepted
            = QByteArray::fromHex(key.Value(QStringLiteral("SMTP Accepted Certificate")).trimmed().toLatin1());
        mAcceptedCertificate = accepted.size() == 32 ? accepted : QByteArray();
    });
}

void VlmMailSettings::SaveToRegistry()
{
    mailGuarded(QStringLiteral("VlmMailSettings.SaveToRegistry"), [&] {
        RegAccess key;
        openUserKey(key, kKey);
        writeText(key, QStringLiteral("Provider"), providerText(mProvider));
        writeText(key, QStringLiteral("Profile"), mMAPIProfile);
        writeText(key, QStringLiteral("SMTP Server"), mSMTPServer);
        // The numbers and the login flag have no empty form, so they are written on every save.
        key.Value(QStringLiteral("SMTP Port"), QString::number(mSMTPPort));
        key.Value(QStringLiteral("SMTP TimeOut"), QString::number(mSMTPTimeOut));
        writeText(key, QStringLiteral("SMTP Display Name"), mSMTPDisplayName);
        writeText(key, QStringLiteral("SMTP Email Address"), mSMTPEmailAddress);
        writeText(key, QStringLiteral("SMTP Reply Address"), mSMTPReplyAddress);
        key.Value(QStringLiteral("SMTP Authentication"), mSMTPUseAuth ? QStringLiteral("1") : QStringLiteral("0"));
        writeText(key, QStringLiteral("SMTP Account Name"), mSMTPUserName);
        writeText(key, QStringLiteral("SMTP Account Password"), mPassword);
        writeText(key, QStringLiteral("SMTP Accepted Certificate"), QString::fromLatin1(mAcceptedCertificate.toHex()));
    });
}

void VlmMailSettings::AcceptSMTPCertificate(const QByteArray& sha256)
{
    // Set before the guarded part, so this object holds the accepted certificate even when storing
    // it fails.
    mAcceptedCertificate = sha256;
    mailGuarded(QStringLiteral("VlmMailSettings.AcceptSMTPCertificate"), [&] {
        RegAccess key;
        openUserKey(key, kKey);
        writeText(key, QStringLiteral("SMTP Accepted Certificate"), QString::fromLatin1(mAcceptedCertificate.toHex()));
    });
}
