/*
 * Shows an icon with a one-entry menu in the notification area for a hidden status window, and
 * brings that window back when the entry is chosen.
 */
#include "mail/frmSysTray.h"

#include "mail/frmStatus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

frmSysTray::frmSysTray(frmStatus* form, std::unique_ptr<MailTrayIcon> icon)
    : pForm(form)
    , mIcon(std::move(icon))
    , mPopupMenu(std::make_unique<QMenu>())
{
    mPopupMenu->setObjectName(QStringLiteral("mPopupMenu"));
    QAction* restore = mPopupMenu->addAction(QStringLiteral("&Details..."));
    restore->setObjectName(QStringLiteral("Restore"));
    connect(restore, &QAction::triggered, this, &frmSysTray::Restore_Click);
    connect(mIcon.get(), &MailTrayIcon::activated, this, &frmSysTray::iconActivated);
    mIcon->showIcon(QStringLiteral("Mailer"));
}

frmSysTray::~frmSysTray()
{
    mIcon->removeIcon();
}

void frmSysTray::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only the right button opens the menu; every other click on the icon does nothing.
    if (reason == QSystemTrayIcon::Context)
        mPopupMenu->popup(QCursor::pos());
}

void frmSysTray::Restore_Click()
{
    if (pForm) {
        pForm->show();
        pForm->raise();
        pForm->activateWindow();
    }
    // Comes last: the status window answers by deleting this object, queued so that the menu's
    // signal has returned by then.
    emit restored();
}
