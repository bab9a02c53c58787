// The user's choice of mail provider, the mail-client profile and the SMTP account, kept in the
// user hive under "Software\Velmora\Mailer\5.0". The first load for a user seeds the key.
//
// The password is held and stored only as Base64 text (lines of 76 characters, each ended by
// CR LF): encoded, not encrypted. The hive file is private to the user (0600 in a 0700 folder).
#pragma once

#include "host/VlmMailApi.h"

#include <QObject>

class VlmMailSettings : public QObject, public _VlmMailSettings {
    Q_OBJECT
    Q_INTERFACES(_VlmMailSettings)

public:
    // A new object: provider MAPI, profile "Default", port 25, time-out 60, no login, empty texts.
    static QSharedPointer<VlmMailSettings> create();
    // The same as a bare object the caller owns (the class registry's factories).
    static VlmMailSettings* make();

    static const QString kKey; // "Software\Velmora\Mailer\5.0"
    static const QString kAccountKey; // the first Internet mail account the first load copies

    MailProvider Provider() const override { return mProvider; }
    void setProvider(MailProvider value) override { mProvider = value; }
    QString MAPIProfile() const override { return mMAPIProfile; }
    void setMAPIProfile(const QString& value) override { mMAPIProfile = value; }
    QString SMTPServer() const override { return mSMTPServer; }
    void setSMTPServer(const QString& value) override { mSMTPServer = value; }
    int16_t SMTPPort() const override { return mSMTPPort; }
    void setSMTPPort(int16_t value) override { mSMTPPort = value; }
    int16_t SMTPTimeOut() const override { return mSMTPTimeOut; }
    void setSMTPTimeOut(int16_t value) override { mSMTPTimeOut = value; }
    QString SMTPDisplayName() const override { return mSMTPDisplayName; }
    void setSMTPDisplayName(const QString& value) override { mSMTPDisplayName = value; }
    QString SMTPEmailAddress() const override { return mSMTPEmailAddress; }
    void setSMTPEmailAddress(const QString& value) override { mSMTPEmailAddress = value; }
    QString SMTPReplyAddress() const override { return mSMTPReplyAddress; }
    void setSMTPReplyAddress(const QString& value) override { mSMTPReplyAddress = value; }
    bool SMTPUseAuth() const override { return mSMTPUseAuth; }
    void setSMTPUseAuth(bool value) override { mSMTPUseAuth = value; }
    QString SMTPUserName() const override { return mSMTPUserName; }
    void setSMTPUserName(const QString& value) override { mSMTPUserName = value; }

    // Reads the key into the fields; on a first run (no "Provider") seeds the key instead and
    // keeps the fields. A failure is written to the event log and stops the load there.
    void LoadFromRegistry() override;
    // Writes every field; an empty text writes nothing, so the value stored before stays.
    void SaveToRegistry() override;

    // Stores the Base64 form of the password (empty for an empty one).
    void setSMTPPassword(const QString& value) override;
    // The stored Base64 text, unchanged: for the set-up dialog and the SMTP login only.
    const QString& SMTPPasswordBase64() const { return mPassword; }

    // Whether the last load found a provider the user chose in the set-up dialog (a stored name),
    // rather than none or the first run's seeded number.
    bool providerChosen() const { return mProviderChosen; }
    // The SHA-256 fingerprint of the SMTP server's certificate that the user accepted although it
    // does not verify (stored as "SMTP Accepted Certificate", hexadecimal); empty: none.
    const QByteArray& SMTPAcceptedCertificate() const { return mAcceptedCertificate; }
    void setSMTPAcceptedCertificate(const QByteArray& sha256) { mAcceptedCertificate = sha256; }
    // Accepts the certificate for this account and stores that value alone at once.
    void AcceptSMTPCertificate(const QByteArray& sha256);

    // The stored text of a provider, and the provider of a stored text.
    static QString providerText(MailProvider provider);
    static MailProvider providerFromText(const QString& text);

protected:
    VlmMailSettings() = default;

private:
    MailProvider mProvider = PROVIDER_MAPI;
    QString mMAPIProfile = QStringLiteral("Default");
    QString mSMTPServer;
    int16_t mSMTPPort = 25;
    int16_t mSMTPTimeOut = 60;
    QString mSMTPDisplayName;
    QString mSMTPEmailAddress;
    QString mSMTPReplyAddress;
    bool mSMTPUseAuth = false;
    QString mSMTPUserName;
    QString mPassword; // Base64
    bool mProviderChosen = false;
    QByteArray mAcceptedCertificate;
};
