// The session through which the program sends and reads mail: it loads the user's mail settings
// once, picks for every send the sender of the provider the settings name, and turns its answer
// into SEND_SUCCESS or SEND_FAILURE. The inbox, the address book, the new-mail check and the send
// dialog always go through the mail client, whatever the provider. Every operation writes the
// failures it catches to the event log and returns its neutral result.
#pragma once

#include "host/VlmMailApi.h"
#include "mail/MailProviders.h"
#include "mail/core/iSendMail.h"

#include <QObject>
#include <memory>

class Prompter;
class VlmMailSettings;

class VlmMailSession : public QObject, public _VlmMailSession, public iMailSenderSession {
    Q_OBJECT
    Q_INTERFACES(_VlmMailSession)

public:
    // `prompts` hears what the session and its senders tell and ask; without providers the
    // session uses the library's own (MailProviders::standard).
    static QSharedPointer<VlmMailSession> create(Prompter& prompts);
    static QSharedPointer<VlmMailSession> create(Prompter& prompts, MailProviders providers);
    // The same as a bare object the caller owns (the class registry's factories).
    static VlmMailSession* make(Prompter& prompts);
    ~VlmMailSession() override;

    void Setup() override;
    void CheckNow() override;
    VlmCollection GetMessages(bool CheckNow = false, bool WithAttachments = false) override;
    VlmCollection GetMessageHeaders(bool CheckNow = false) override;
    QVariant SendMessage(const VlmObject& Message) override;
    QVariant SendMessages(const VlmCollection& Messages) override;
    QVariant SendDialog(const VlmObject& Message) override;
    VlmCollection AddressBook() override;
    void setSettings(const VlmObject& Settings) override;

    // For the senders: the settings of this session (null before the first sign-on unless a
    // caller set them), and the stored Base64 form of the SMTP password (empty when the settings
    // are not the library's own).
    _VlmMailSettings* Settings() const override;
    QString SMTPPasswordBase64() const override;

protected:
    VlmMailSession(Prompter& prompts, MailProviders providers);

private:
    void Logon();
    void LoadSettings();
    void release();
    // The provider's sender, or AppError 91 when there is none.
    iSendMail& sender() const;
    iMailClient& mailClient() const;
    QVariant sendResult(bool sent) const;

    Prompter& mPrompts;
    MailProviders mProviders;
    VlmObject mSettings;
    std::unique_ptr<iMailClient> mMapi;
    std::unique_ptr<iSendMail> mOwnSender; // the SMTP or Notes sender
    iSendMail* mSender = nullptr; // mMapi or mOwnSender
};
