// The sender of the Notes provider: every message becomes a Notes memo ("Form" Memo, the
// recipient lists, subject, body, attachments, posted date, a copy kept), sent through the
// Notes session (NotesSession; on Linux the drop folder of NotesDropFolder). It only sends; the
// reader's operations it carries say what they cannot do.
#pragma once

#include "mail/MailTray.h"
#include "mail/NotesDropFolder.h"
#include "mail/core/iSendMail.h"
#include "mail/frmStatus.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class Prompter;
class _VlmMessage;

class VlmNotes : public iMailClient {
public:
    struct Options {
        NotesSessionFactory sessions = NotesDropFolder::factory();
        MailTrayFactory tray = systemMailTray();
    };

    // `prompts` hears what the sender tells.
    explicit VlmNotes(Prompter& prompts);
    VlmNotes(Prompter& prompts, Options options);
    ~VlmNotes() override;

    void Register(iMailSenderSession* Parent) override;
    bool Send(const VlmCollection& Messages, bool ShowDialog) override;
    void CheckNow() override;
    VlmCollection GetMessages(bool CheckNow, bool WithAttachments, bool IncludeBody) override;
    VlmCollection AddressBook() override;

    frmStatus* StatusWindow() const { return mStatusWindow; }

    // The mail file of a user name: its first character, then what follows its first blank
    // (the whole name without one), then ".nsf".
    static QString mailFileName(const QString& userName);
    // The texts of an address list, with one more, empty, entry at the end.
    static QStringList AddressArray(const VlmCollection& Addresses);

    static const QString kOpeningText; // "Sending Messages to Notes Client"

private:
    bool Logon();
    void sendMemo(_VlmMessage& Message);

    Prompter& mPrompts;
    Options mOptions;
    std::unique_ptr<NotesSession> Session;
    std::shared_ptr<NotesDatabase> MailDatabase;
    iMailSenderSession* Parent = nullptr;
    QPointer<frmStatus> mStatusWindow;
};
