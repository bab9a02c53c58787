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
