/*
 * Turns messages into Notes memos through a session that is made once, in the constructor. Send
 * opens the user's mail database through Logon and then gives MailBatch_Send a callback, sendMemo,
 * that builds and sends one memo. Since sendMemo catches its own failures, the sent mark on the
 * message is its only sign of success. MailDatabase is set by Logon alone, so sendMemo must not
 * run before it.
 */
#include "mail/VlmNotes.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "mail/MailBatch.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailWait.h"
#include "mail/core/VlmMessage.h"

#include <QDateTime>

const QString VlmNotes::kOpeningText = QStringLiteral("Sending Messages to Notes Client");

VlmNotes::VlmNotes(Prompter& prompts)
    : VlmNotes(prompts, Options {})
{
}

VlmNotes::VlmNotes(Prompter& prompts, Options options)
    : mPrompts(prompts)
    , mOptions(std::move(options))
{
    try {
        if (!mOptions.sessions)
            throw AppError(Rt::ErrCannotCreateObject);
        Session = mOptions.sessions();
        if (!Session)
            throw AppError(Rt::ErrCannotCreateObject);
    } catch (const AppError& e) {
        // Neither case leaves the constructor as an AppError: a session that cannot be created is
        // told to the user, other errors go to the event log. The object then exists with a null
        // Session, and Logon answers false from there on.
        if (e.number() == Rt::ErrCannotCreateObject)
            mPrompts.message(
                { QStringLiteral("Lotus Notes Not Found"), QStringLiteral("Mailer"), PromptIcon::Warning });
        else
            WriteEventLog(e.number(), e.text(), QStringLiteral("VlmNotes.Initialize"));
    }
}

VlmNotes::~VlmNotes() = default;

void VlmNotes::Register(iMailSenderSession* Parent_)
{
    Parent = Parent_;
}

QString VlmNotes::mailFileName(const QString& userName)
{
    // Only the first blank counts: "Ann Lee" gives "ALee.nsf", "Ann B Lee" gives "AB Lee.nsf", and
    // "Ann" without a blank gives "AAnn.nsf".
    const qsizetype blank = userName.indexOf(u' ');
    return userName.left(1) + (blank < 0 ? userName : userName.mid(blank + 1)) + QLatin1String(".nsf");
}

QStringList VlmNotes::AddressArray(const VlmCollection& Addresses)
{
    QStringList out;
    if (Addresses) {
        for (const QVariant& a : *Addresses)
            out << a.toString();
    }
    // Added even for a null collection, so the result is never an empty list: no addresses give
    // one empty text, one address gives two entries.
    out << QString();
    return out;
}

bool VlmNotes::Logon()
{
    // Returns without an event-log entry, since the constructor has already reported why there is
    // no session.
    if (!Session)
        return false;
    return mailGuarded(QStringLiteral("VlmNotes.Logon"), false, [&] {
        MailDatabase = Session->GETDATABASE(QString(), mailFileName(Session->UserName()));
        if (!MailDatabase)
            throw AppError(Rt::ErrObjectNotSet);
        if (!MailDatabase->ISOPEN())
            MailDatabase->OPENMAIL();
        return true;
    });
}

bool VlmNotes::Send(const VlmCollection& Messages, bool ShowDialog)
{
    // The order matters: Logon comes last, so a null or empty collection does not open the mail
    // database.
    if (!Messages || Messages->Count() == 0 || !Logon())
        return false;
    const MailBatch batch { kOpeningText, QStringLiteral("VlmNotes.iSendMail_Send"), !ShowDialog, mOptions.tray };
    return MailBatch_Send(batch, Messages, mStatusWindow, [&](_VlmMessage& message) { sendMemo(message); });
}

// The guard is around one message, so a memo that fails is logged here and its exception does not
// reach MailBatch_Send.
void VlmNotes::sendMemo(_VlmMessage& Message)
{
    // The procedure's name in its entries, as the event log has always shown it.
    mailGuarded(QStringLiteral("VlmNotes.Send:0"), [&] {
        const std::shared_ptr<NotesDocument> document = MailDatabase->CREATEDOCUMENT();
        if (!document)
            throw AppError(Rt::ErrObjectNotSet);
        document->setItem(QStringLiteral("Form"), QStringLiteral("Memo"));
        document->setItem(QStringLiteral("SendTo"), AddressArray(Message.TORecipients()));
        document->setItem(QStringLiteral("CopyTo"), AddressArray(Message.CCRecipients()));
        document->setItem(QStringLiteral("BlindCopyTo"), AddressArray(Message.BCCRecipients()));
        document->setItem(QStringLiteral("Subject"), Message.Subject());
        document->setItem(QStringLiteral("Body"), Message.Body());
        document->setSAVEMESSAGEONSEND(true);
        int number = 0;
        if (const VlmCollection attachments = Message.Attachments()) {
            for (const QVariant& path : *attachments) {
                // The number is raised before use, so the names run Attachment1, Attachment2 and
                // so on. Each attachment gets a rich text item of its own, with the name shared by
                // the item and the embedded object.
                const QString name = QLatin1String("Attachment") + QString::number(++number);
                const std::shared_ptr<NotesRichTextItem> item = document->CREATERICHTEXTITEM(name);
                // Throwing here skips the Send below, so a memo does not go out with an attachment
                // left out.
                if (!item)
                    throw AppError(Rt::ErrObjectNotSet);
                item->EMBEDOBJECT(1454, QString(), path.toString(), name);
            }
        }
        document->setItem(QStringLiteral("PostedDate"), QDateTime::currentDateTime());
        document->Send(false);
        // Reached only when every step above has returned without an exception.
        Message.setSent(true);
    });
}

void VlmNotes::CheckNow()
{
    Logon();
}

VlmCollection VlmNotes::GetMessages(bool, bool, bool)
{
    // A failed logon gives a null collection, a successful one an empty collection; callers have
    // to check for null before they loop.
    if (!Logon())
        return nullptr;
    return mailGuarded(QStringLiteral("VlmNotes.GetMessages"), VlmCollection(), [&] {
        auto window = new frmStatus(mOptions.tray);
        window->Af_Hide();
        return VlmCollection(std::make_shared<CoreCollection>());
    });
}

VlmCollection VlmNotes::AddressBook()
{
    return mailGuarded(QStringLiteral("VlmNotes.AddressBook"), VlmCollection(), [&] {
        // Needs no session or logon; the caller gets an empty collection, not null.
        mPrompts.message({ QStringLiteral("Not Currently Support for Lotus Notes"), QStringLiteral("Mailer"),
            PromptIcon::Information });
        return VlmCollection(std::make_shared<CoreCollection>());
    });
}
