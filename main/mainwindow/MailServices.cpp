#include "mainwindow/MailServices.h"

#include "appenv/MailComponent.h"
#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"

void MailServices_Setup()
{
    if (_Mail* mail = MailComponent_Mail(prompter()))
        mail->Mail_Setup();
}

std::optional<QStringList> MailServices_PickAddresses()
{
    // A library that cannot be loaded has told the user so.
    if (!MailComponent_Register(prompter()))
        return std::nullopt;
    const VlmObject object = MailComponent_Create(prompter(), VlmMailIds::kVlmMailSessionClass);
    auto* session = VlmMail_cast<_VlmMailSession>(object);
    if (!session)
        return std::nullopt;
    // The session signs on to the mail client; a failure there is the library's to tell.
    const VlmCollection addresses = session->AddressBook();
    if (!addresses)
        return std::nullopt;
    QStringList picked;
    for (const QVariant& address : *addresses)
        picked << address.toString();
    return picked;
}

void MailServices_SendDialog(
    const QString& address, const QString& subject, const QString& body, const QStringList& attachments)
{
    if (_Mail* mail = MailComponent_Mail(prompter()))
        mail->Mail_SendDialog(address, subject, body, attachments.join(QLatin1Char('|')));
}
