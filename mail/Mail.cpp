#include "mail/Mail.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "mail/VlmMailSession.h"
#include "mail/core/ComObject.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMessage.h"

Mail* Mail::make(MailProviders providers)
{
    return new ComObject<Mail, _Mail>(std::move(providers));
}

QSharedPointer<Mail> Mail::create(MailProviders providers)
{
    return QSharedPointer<Mail>(make(std::move(providers)));
}

Mail::Mail(MailProviders providers)
    : mProviders(std::move(providers))
{
}

void Mail::Mail_SendDialog(
    const QString& Address, const QString& Subject, const QString& Body, const QString& Attachments)
{
    mailGuarded(QStringLiteral("Mail.SendDialog"), [&] {
        const auto message = VlmMessage::create();
        if (!Address.isEmpty())
            message->TORecipients()->Add(Address);
        message->setSubject(Subject);
        message->setBody(Body);
        // Every piece counts, empty ones too: "a|" names two attachments, the second empty.
        if (!Attachments.isEmpty()) {
            for (const QString& path : Attachments.split(u'|'))
                message->Attachments()->Add(path);
        }
        VlmMailSession::create(mProviders)->SendDialog(message);
    });
}

void Mail::Mail_CheckNow()
{
    mailGuarded(QStringLiteral("Mail.CheckNow"), [&] { VlmMailSession::create(mProviders)->CheckNow(); });
}

void Mail::Mail_Setup()
{
    mailGuarded(QStringLiteral("Mail.Setup"), [&] { VlmMailSession::create(mProviders)->Setup(); });
}

VlmCollection Mail::Mail_Subjects(const VlmCollection& Messages)
{
    return mailGuarded(QStringLiteral("Mail.Subjects"), VlmCollection(), [&] {
        if (!Messages)
            throw AppError(Rt::ErrObjectNotSet);
        auto subjects = std::make_shared<CoreCollection>();
        for (const QVariant& item : *Messages) {
            _VlmMessage* message = VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item));
            if (!message)
                throw AppError(Rt::ErrTypeMismatch);
            if (!subjects->Exists(message->Subject()))
                subjects->Add(message->Subject());
        }
        subjects->Sort();
        return subjects;
    });
}
