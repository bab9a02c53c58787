// The sender of the mail-client provider and, for every provider, the reader of the inbox, the
// address book and the send dialog: everything goes through the mail client's session and
// messages controls (MapiControls). On Linux those are the local layer: sendmail and the
// desktop's mail composer for sending, a Maildir folder for the inbox, a vCard file for the
// address book.
#pragma once

#include "mail/MailTray.h"
#include "mail/MapiControls.h"
#include "mail/core/iSendMail.h"
#include "mail/frmStatus.h"

#include <QPointer>
#include <memory>

class Prompter;
class _VlmMessage;

class VlmMAPI : public iMailClient {
public:
    struct Options {
        MapiControls controls; // the local layer: MapiControls::local
        MailTrayFactory tray = systemMailTray();
    };

    // Over the local layer. `prompts` hears what the sender tells and asks.
    explicit VlmMAPI(Prompter& prompts);
    VlmMAPI(Prompter& prompts, Options options);
    ~VlmMAPI() override;

    void Register(iMailSenderSession* Parent) override;
    bool Send(const VlmCollection& Messages, bool ShowDialog) override;
    void CheckNow() override;
    VlmCollection GetMessages(bool CheckNow, bool WithAttachments, bool IncludeBody) override;
    VlmCollection AddressBook() override;

    // The status window of the last job, while it is open.
    frmStatus* StatusWindow() const { return mStatusWindow; }

    // The 30000 message: no desktop mail program, and what to do.
    static QString noMailClientText();

private:
    bool Logon(bool DownloadMail);
    void sendMessage(_VlmMessage& Message, bool ShowDialog);
    void AddAttachment(const QString& Path);
    void AddRecipient(const QString& Address, int32_t RecipientType);
    QString profile() const;

    Prompter& mPrompts;
    Options mOptions;
    std::unique_ptr<MapiSessionControl> SessionControl;
    std::unique_ptr<MapiMessagesControl> MessagesControl;
    iMailSenderSession* Parent = nullptr;
    QPointer<frmStatus> mStatusWindow;
};
