// The contract between the mail session and its senders: the session registers itself (the
// sender reads the settings through it when it sends) and hands over a list of messages. Send
// returns true only when the batch ran to its end; each message's Sent flag tells its own fate.
#pragma once

#include "host/VlmMailApi.h"

#include <functional>
#include <memory>

// What a sender reads of the session that registered it, when it sends: the session's settings
// (null before the first sign-on unless a caller set them) and the stored Base64 form of the SMTP
// password (empty when the settings are not the library's own).
class iMailSenderSession {
public:
    virtual ~iMailSenderSession() = default;
    virtual _VlmMailSettings* Settings() const = 0;
    virtual QString SMTPPasswordBase64() const = 0;
};

class iSendMail {
public:
    virtual ~iSendMail() = default;
    virtual void Register(iMailSenderSession* Parent) = 0;
    // False for an empty list, a failed sign-on, a batch stopped by the user or a time-out, and a
    // failure the sender caught. ShowDialog is true only for the mail client's send dialog.
    virtual bool Send(const VlmCollection& Messages, bool ShowDialog) = 0;
};

// The user's mail client: the sender of the mail-client provider and, whatever the provider,
// the reader of the inbox, the address book and the interactive send dialog.
class iMailClient : public iSendMail {
public:
    // Signs on with new-mail download.
    virtual void CheckNow() = 0;
    // The inbox as a list of messages; null when signing on failed.
    virtual VlmCollection GetMessages(bool CheckNow, bool WithAttachments, bool IncludeBody) = 0;
    // The addresses the user picks; null when signing on failed.
    virtual VlmCollection AddressBook() = 0;
};
