/*
 * Hands out the desktop's notification-area icon through a factory, and passes the icon's clicks
 * on as the interface's own signal.
 */
#include "mail/MailTray.h"

#include <QApplication>
#include <QStyle>

namespace {

class SystemTrayIcon final : public MailTrayIcon {
public:
    SystemTrayIcon()
    {
        mIcon.setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
        connect(&mIcon, &QSystemTrayIcon::activated, this, &MailTrayIcon::activated);
    }
    void showIcon(const QString& tip) override
    {
        mIcon.setToolTip(tip);
        mIcon.show();
    }
    void removeIcon() override { mIcon.hide(); }

private:
    QSystemTrayIcon mIcon;
};

} // namespace

MailTrayFactory systemMailTray()
{
    return []() -> std::unique_ptr<MailTrayIcon> {
        // Asked at each call rather than once, so a tray that appears later is still found.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return nullptr;
        return std::make_unique<SystemTrayIcon>();
    };
}
