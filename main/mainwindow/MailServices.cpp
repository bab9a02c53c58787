#include "mainwindow/MailServices.h"

#include "appenv/MailComponent.h"
#include "mainwindow/MainWindowServices.h"

void MailServices_Install()
{
    mainWindowServices().mailSetup = [] {
        if (_Mail* mail = MailComponent_Mail())
            mail->Mail_Setup();
    };
}

void MailServices_SendDialog(
    const QString& address, const QString& subject, const QString& body, const QStringList& attachments)
{
    if (_Mail* mail = MailComponent_Mail())
        mail->Mail_SendDialog(address, subject, body, attachments.join(QLatin1Char('|')));
}
