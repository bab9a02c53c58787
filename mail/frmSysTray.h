// The notification-area icon of a mail job the user hid: tip "Mailer", and on a right click a
// menu with "&Details...", which brings the status window back and removes the icon.
#pragma once

#include "mail/MailTray.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QMenu;
class QAction;
class frmStatus;

class frmSysTray : public QObject {
    Q_OBJECT

public:
    // Adds the icon for the window (Form_Load).
    frmSysTray(frmStatus* form, std::unique_ptr<MailTrayIcon> icon);
    // Removes the icon (Form_Unload).
    ~frmSysTray() override;

    QMenu* popupMenu() const { return mPopupMenu.get(); }

signals:
    // "&Details..." was chosen: the status window has been shown; the owner drops this object.
    void restored();

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void Restore_Click();

    QPointer<frmStatus> pForm;
    std::unique_ptr<MailTrayIcon> mIcon;
    std::unique_ptr<QMenu> mPopupMenu;
};
