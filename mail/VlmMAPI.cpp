/*
 * Sends mail, reads the inbox and picks addresses through a session control and a messages control
 * made in the constructor. Register has to supply the parent before any logon, because the profile
 * comes from its settings. Sending, fetching and the address book each log on first and then pass
 * the session's id to the messages control. Sending goes through a batch that calls back for a
 * message, and the outcome is kept in that message's Sent flag.
 */
#include "mail/VlmMAPI.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "mail/LocalMailClient.h"
#include "mail/MailBatch.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailWait.h"
#include "mail/core/VlmMessage.h"

QString VlmMAPI::noMailClientText()
{
    return LocalMailClient::noDesktopMailProgramText();
}

namespace {

const QString kTitle = QStringLiteral("Mail Manager");

VlmCollection listOf(const VlmCollection& list)
{
    return list ? list : std::make_shared<CoreCollection>();
}

} // namespace

VlmMAPI::VlmMAPI(Prompter& prompts)
    : VlmMAPI(prompts, Options { MapiControls::local(prompts) })
{
}

VlmMAPI::VlmMAPI(Prompter& prompts, Options options)
    : mPrompts(prompts)
    , mOptions(std::move(options))
{
    mailGuarded(QStringLiteral("VlmMAPI.Initialize"), [&] {
        // A maker may be empty or may return null; both cases end in the one check below. Logon
        // and the destructor test SessionControl again for that reason.
        if (mOptions.controls.session)
            SessionControl = mOptions.controls.session();
        if (mOptions.controls.messages)
            MessagesControl = mOptions.controls.messages();
        if (!SessionControl || !MessagesControl)
            throw AppError(Rt::ErrCannotCreateObject);
    });
}

VlmMAPI::~VlmMAPI()
{
    // Only a session that is signed on has an id above 0. The guard matters because an exception
    // leaving a destructor would end the program.
    mailGuarded(QStringLiteral("VlmMAPI.Terminate"), [&] {
        if (SessionControl && SessionControl->SessionID() > 0)
            SessionControl->SignOff();
    });
}

void VlmMAPI::Register(iMailSenderSession* Parent_)
{
    Parent = Parent_;
}

QString VlmMAPI::profile() const
{
    if (!Parent || !Parent->Settings())
        throw AppError(Rt::ErrObjectNotSet);
    return Parent->Settings()->MAPIProfile();
}

bool VlmMAPI::Logon(bool DownloadMail)
{
    // Preparation is guarded apart from SignOn: a missing control or parent simply gives false,
    // whereas errors from SignOn are told apart by number below.
    const bool ready = mailGuarded(QStringLiteral("VlmMAPI.Logon"), false, [&] {
        if (!SessionControl)
            throw AppError(Rt::ErrObjectNotSet);
        const QString name = profile();
        SessionControl->DownLoadMail = DownloadMail;
        // "Default" (exactly) shares the client's session and lets it ask; any other profile
        // signs on silently in a session of its own.
        const bool shared = name == QLatin1String("Default");
        // With the profile "Work" this gives a new session, no logon dialog and the user name
        // "Work"; with "Default" it gives a shared session, the dialog allowed and an empty name.
        SessionControl->NewSession = !shared;
        SessionControl->LogonUI = shared;
        SessionControl->UserName = shared ? QString() : name;
        SessionControl->Password.clear();
        return true;
    });
    if (!ready)
        return false;
    try {
        SessionControl->SignOn();
        return true;
    } catch (const AppError& e) {
        // The first two numbers give false without a message, a missing mail client gets an
        // information box, and other errors show their number and text. Callers see false in every
        // case.
        switch (e.number()) {
        case MapiError::LoginFailure:
        case 48389:
            return false;
        case MapiError::NoMailClient:
            mPrompts.message({ noMailClientText(), kTitle, PromptIcon::Information });
            return false;
        default:
            mPrompts.message(
                { QString::number(e.number()) + QLatin1String(": ") + e.text(), kTitle, PromptIcon::Critical });
            return false;
        }
    }
}

void VlmMAPI::CheckNow()
{
    // Signing on with DownLoadMail set is the whole check. Nothing is put in the read buffer, and
    // the result of the logon is dropped.
    Logon(true);
}

bool VlmMAPI::Send(const VlmCollection& Messages, bool ShowDialog)
{
    // The collection is tested before Logon, so a null or empty one never brings up a logon
    // dialog.
    if (!Messages || Messages->Count() == 0 || !Logon(false))
        return false;
    const MailBatch batch { QStringLiteral("Sending Messages to MAPI Client"), QStringLiteral("VlmMAPI.Send"),
        !ShowDialog, mOptions.tray };
    // The batch gets mStatusWindow, the same member to which sendMessage reports its errors.
    return MailBatch_Send(
        batch, Messages, mStatusWindow, [&](_VlmMessage& message) { sendMessage(message, ShowDialog); });
}

void VlmMAPI::sendMessage(_VlmMessage& Message, bool ShowDialog)
{
    const bool composed = mailGuarded(QStringLiteral("VlmMAPI.Send"), false, [&] {
        MessagesControl->SessionID = SessionControl->SessionID();
        // Compose has to come before the setters: it empties the compose buffer and makes it
        // current. Without it they would write into whichever message was selected last, such as a
        // fetched one left current by GetMessages.
        MessagesControl->Compose();
        MessagesControl->setMsgSubject(Message.Subject());
        // The text goes in before the attachments, because AddAttachment lengthens it and records
        // positions in it. Setting it afterwards would drop the added blanks.
        MessagesControl->setMsgNoteText(Message.Body());
        for (const QVariant& path : *listOf(Message.Attachments()))
            AddAttachment(path.toString());
        for (const QVariant& a : *listOf(Message.TORecipients()))
            AddRecipient(a.toString(), 1);
        for (const QVariant& a : *listOf(Message.CCRecipients()))
            AddRecipient(a.toString(), 2);
        for (const QVariant& a : *listOf(Message.BCCRecipients()))
            AddRecipient(a.toString(), 3);
        return true;
    });
    if (!composed)
        return; // not sent; Sent stays as it was
    try {
        MessagesControl->Send(ShowDialog);
        Message.setSent(true);
    } catch (const AppError& e) {
        // This number counts as sent, just like a normal return, and nothing is logged.
        if (e.number() == 32000) {
            Message.setSent(true);
            return;
        }
        Message.setSent(false);
        // Without a dialog the error goes to the status window, if there still is one. The event
        // log below is separate: it is written with or without a dialog, but not for
        // MapiError::Failure.
        if (!ShowDialog && mStatusWindow)
            mStatusWindow->LogError(QString::number(e.number()) + u':' + e.text());
        if (e.number() != MapiError::Failure)
            WriteEventLog(e.number(), e.text(), QStringLiteral("VlmMAPI.Send"));
    }
}

void VlmMAPI::AddAttachment(const QString& Path)
{
    mailGuarded(QStringLiteral("VlmMAPI.AddAttachment"), [&] {
        // The count is one past the last index, so this appends a blank attachment and selects it
        // for the setters that follow.
        MessagesControl->setAttachmentIndex(MessagesControl->AttachmentCount());
        MessagesControl->setAttachmentPathName(Path);
        MessagesControl->setAttachmentName(File_NameFromPath(Path));
        MessagesControl->setAttachmentType(0);
        // Each attachment has a blank of its own at the end of the text, where the client
        // places it.
        MessagesControl->setMsgNoteText(MessagesControl->MsgNoteText() + u' ');
        // Positions count from 0, so the new blank sits at the length less one. A text of 10
        // characters grows to 11 and the first attachment gets position 10; a second one gets 11.
        MessagesControl->setAttachmentPosition(int32_t(MessagesControl->MsgNoteText().size()) - 1);
    });
}

void VlmMAPI::AddRecipient(const QString& Address, int32_t RecipientType)
{
    const bool ready = mailGuarded(QStringLiteral("VlmMAPI.AddRecipient"), false, [&] {
        MessagesControl->setRecipIndex(MessagesControl->RecipCount());
        MessagesControl->setRecipType(RecipientType);
        // The given text is stored as the display name because that is what ResolveName turns into
        // an address.
        MessagesControl->setRecipDisplayName(Address);
        MessagesControl->AddressResolveUI = true;
        return true;
    });
    if (!ready)
        return;
    try {
        MessagesControl->ResolveName();
    } catch (const AppError& e) {
        // The error decides what becomes of the recipient just appended. Nothing is thrown on from
        // here for an AppError, so sendMessage carries on with the remaining recipients.
        switch (e.number()) {
        case MapiError::UserAbort:
        case MapiError::UnknownRecipient:
            // The user cancelled the choice, or no such name: the recipient is dropped.
            MessagesControl->Delete(1);
            break;
        case MapiError::NotSupported:
            // Where names cannot be resolved, the text as given serves as the address.
            MessagesControl->setRecipAddress(MessagesControl->RecipDisplayName());
            break;
        default:
            break; // left as the client left it
        }
    }
}

// Returns null when the logon or the fetch fails and an empty collection when the inbox holds
// nothing, so callers can tell the two apart.
VlmCollection VlmMAPI::GetMessages(bool CheckNow, bool WithAttachments, bool IncludeBody)
{
    if (!Logon(CheckNow))
        return nullptr;
    // Declared outside the try so that the handlers can hide the window. The pointer turns null if
    // the window is deleted while events run, hence the tests in the loop and at the end.
    QPointer<frmStatus> window;
    try {
        auto result = std::make_shared<CoreCollection>();
        window = new frmStatus(mOptions.tray);
        mStatusWindow = window;
        MessagesControl->SessionID = SessionControl->SessionID();
        // Messages already read are wanted too, so this overrides the control's default of unread
        // ones only.
        MessagesControl->FetchUnreadOnly = false;
        MessagesControl->FetchSorted = true;
        MailWait::yield();
        window->Af_Open(QStringLiteral("Fetching Messages from Inbox. This may take a while"));
        MailWait::yield();
        MessagesControl->Fetch();
        const int32_t count = MessagesControl->MsgCount();
        if (count > 0) {
            if (window)
                window->SetTotal(count);
            for (int32_t index = 0; index < count; ++index) {
                MailWait::yield();
                // Cancelling takes effect between messages, after Fetch has finished. The messages
                // added so far are still returned as a normal result.
                if (window && window->Cancelled)
                    break;
                if (window)
                    window->NextMessage(1);
                // Selecting the message points the accessors below at it and puts the attachment
                // cursor back to 0.
                MessagesControl->setMsgIndex(index);
                const auto message = VlmMessage::create();
                message->setSender(MessagesControl->MsgOrigDisplayName());
                message->setSubject(MessagesControl->MsgSubject());
                message->setDateReceived(MessagesControl->MsgDateReceived());
                message->setMsgID(MessagesControl->MsgID());
                if (IncludeBody)
                    message->setBody(MessagesControl->MsgNoteText());
                if (WithAttachments) {
                    // Attached files are not kept as attachments; what File_Read gives is added to
                    // the body after a line break. A body "Hi" and a file "abc" give "Hi", CRLF,
                    // "abc"; without IncludeBody the body starts with the CRLF.
                    for (int32_t a = 0; a < MessagesControl->AttachmentCount(); ++a) {
                        MailWait::yield();
                        MessagesControl->setAttachmentIndex(a);
                        message->setBody(
                            message->Body() + QLatin1String("\r\n") + File_Read(MessagesControl->AttachmentPathName()));
                    }
                }
                result->Add(message);
            }
        }
        if (window)
            window->Af_Hide();
        return VlmCollection(result);
    } catch (const AppError& e) {
        if (window)
            window->Af_Hide();
        WriteEventLog(e.number(), e.text(), QStringLiteral("VlmMAPI.GetMessages"));
    } catch (const std::exception& e) {
        if (window)
            window->Af_Hide();
        // A standard exception carries no error number, so it is logged under a fixed one.
        WriteEventLog(51, QString::fromLocal8Bit(e.what()), QStringLiteral("VlmMAPI.GetMessages"));
    }
    return nullptr;
}

VlmCollection VlmMAPI::AddressBook()
{
    if (!Logon(false))
        return nullptr;
    const bool shown = mailGuarded(QStringLiteral("VlmMAPI.AddressBook"), false, [&] {
        MessagesControl->SessionID = SessionControl->SessionID();
        // Starts from an empty compose buffer, so recipients of an earlier message do not turn up
        // among those picked.
        MessagesControl->Compose();
        MessagesControl->AddressModifiable = true;
        return true;
    });
    if (!shown)
        return nullptr;
    auto result = std::make_shared<CoreCollection>();
    // From the dialog on every failure is ignored: a cancelled dialog leaves no recipients.
    try {
        MessagesControl->Show(false);
        for (int32_t i = 0; i < MessagesControl->RecipCount(); ++i) {
            MessagesControl->setRecipIndex(i);
            QString address = MessagesControl->RecipAddress();
            // Entries without an address and fax entries are left out. The test works on an
            // upper-case copy, so "Fax:123" is skipped as well, while "SMTP:ann" is returned as
            // "ann".
            if (address.isEmpty() || address.toUpper().contains(QLatin1String("FAX:")))
                continue;
            result->Add(address.remove(QStringLiteral("SMTP:")));
        }
    } catch (const std::exception&) {
    }
    // Null therefore means that the logon or the preparation failed. A failure part way through
    // the list still returns the addresses gathered before it.
    return result;
}
