// The icon a hidden mail job shows in the notification area, behind a small interface so that
// the status window works the same where there is no tray (offscreen, minimal desktops) and in
// tests, which hand in an icon of their own.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class MailTrayIcon : public QObject {
    Q_OBJECT

public:
    // Shows the icon with its tip.
    virtual void showIcon(const QString& tip) = 0;
    // Removes it from the notification area.
    virtual void removeIcon() = 0;

signals:
    // The user clicked the icon (Context: the right button).
    void activated(QSystemTrayIcon::ActivationReason reason);
};

// Makes the icon of a job hidden to the tray; nullptr where there is no notification area.
using MailTrayFactory = std::function<std::unique_ptr<MailTrayIcon>()>;

// The desktop's notification area (QSystemTrayIcon), or nothing when the desktop has none.
MailTrayFactory systemMailTray();
