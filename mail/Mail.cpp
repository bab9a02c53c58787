/*
 * Runs the send, check and setup shortcuts each on a session created for that call from the stored
 * prompter and providers, so no call depends on an earlier one. Collecting subjects needs no
 * session and works on the caller's collection alone. The bodies all run inside mailGuarded, under
 * a name such as "Mail.CheckNow". The prompter is held by reference and must outlive the object.
 */
#include "mail/Mail.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "mail/VlmMailSession.h"
#include "mail/core/ComObject.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMessage.h"

Mail* Mail::make(Prompter& prompts)
{
    return new ComObject<Mail, _Mail>(prompts, MailProviders::standard(prompts));
}

QSharedPointer<Mail> Mail::create(Prompter& prompts)
{
    return QSharedPointer<Mail>(make(prompts));
}

QSharedPointer<Mail> Mail::create(Prompter& prompts, MailProviders providers)
{
    return QSharedPointer<Mail>(new ComObject<Mail, _Mail>(prompts, std::move(providers)));
}

Mail::Mail(Prompter& prompts, MailProviders providers)
    : mPrompts(prompts)
    , mProviders(std::move(providers))
{
}

void Mail::Mail_SendDialog(
    const QString& Address, const QString& Subject, const QString& Body, const QString& Attachments)
{
    mailGuarded(QStringLiteral("Mail.SendDialog"), [&] {
        const auto message = VlmMessage::create();
        // An empty address is skipped, so the message starts without a recipient instead of with a
        // blank one.
        if (!Address.isEmpty())
            message->TORecipients()->Add(Address);
        message->setSubject(Subject);
        message->setBody(Body);
        // Every piece counts, empty ones too: "a|" names two attachments, the second empty.
        if (!Attachments.isEmpty()) {
            for (const QString& path : Attachments.split(u'|'))
                message->Attachments()->Add(path);
        }
        VlmMailSession::create(mPrompts, mProviders)->SendDialog(message);
    });
}

void Mail::Mail_CheckNow()
{
    mailGuarded(QStringLiteral("Mail.CheckNow"), [&] { VlmMailSession::create(mPrompts, mProviders)->CheckNow(); });
}

void Mail::Mail_Setup()
{
    mailGuarded(QStringLiteral("Mail.Setup"), [&] { VlmMailSession::create(mPrompts, mProviders)->Setup(); });
}

VlmCollection Mail::Mail_Subjects(const VlmCollection& Messages)
{
    return mailGuarded(QStringLiteral("Mail.Subjects"), VlmCollection(), [&] {
        // Tested before the loop dereferences it; a collection that is there but empty passes and
        // gives an empty result.
        if (!Messages)
            throw AppError(Rt::ErrObjectNotSet);
        auto subjects = std::make_shared<CoreCollection>();
        for (const QVariant& item : *Messages) {
            _VlmMessage* message = VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item));
            if (!message)
                throw AppError(Rt::ErrTypeMismatch);
            // Keeps one entry per subject: messages with "B", "A", "B" add "B" and "A", and the
            // sort after the loop gives "A", "B".
            if (!subjects->Exists(message->Subject()))
                subjects->Add(message->Subject());
        }
        subjects->Sort();
        return subjects;
    });
}
