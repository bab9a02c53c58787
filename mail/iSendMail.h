// The contract between the mail session and its senders: the session registers itself (the
// sender reads the settings through it when it sends) and hands over a list of messages. Send
// returns true only when the batch ran to its end; each message's Sent flag tells its own fate.
#pragma once

#include "host/VlmMailApi.h"

#include <functional>
#include <memory>

class VlmMailSession;

class iSendMail {
public:
    virtual ~iSendMail() = default;
    virtual void Register(VlmMailSession* Parent) = 0;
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

// Makes the sender of each provider. A factory that is empty, or gives nothing, means the
// provider cannot be created (error 429).
struct MailProviders {
    std::function<std::unique_ptr<iMailClient>()> mapi;
    std::function<std::unique_ptr<iSendMail>()> smtp;
    std::function<std::unique_ptr<iSendMail>()> notes;
    // Completes a message before the library's own sender (SMTP, Notes) sends it from the send
    // dialog: true when the user chose to send. `from` names the sender. Empty: the window
    // frmCompose.
    std::function<bool(_VlmMessage& message, const QString& from)> compose;

    // The library's own senders.
    static MailProviders standard();
};
