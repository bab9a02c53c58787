// A notification area for the status-window tests: records the icons shown and lets the test
// click them.
#pragma once

#include "mail/MailTray.h"

#include <QPointer>
#include <QStringList>

namespace MailTest {

class FakeTrayIcon final : public MailTrayIcon {
public:
    explicit FakeTrayIcon(QStringList* log)
        : mLog(log)
    {
    }
    void showIcon(const QString& tip) override { *mLog << QLatin1String("icon ") + tip; }
    void removeIcon() override { *mLog << QStringLiteral("icon removed"); }
    void click(QSystemTrayIcon::ActivationReason reason) { emit activated(reason); }

private:
    QStringList* mLog;
};

struct FakeTray {
    QStringList log;
    QPointer<FakeTrayIcon> icon; // the one shown now
    bool available = true;

    MailTrayFactory factory()
    {
        return [this]() -> std::unique_ptr<MailTrayIcon> {
            if (!available)
                return nullptr;
            auto made = std::make_unique<FakeTrayIcon>(&log);
            icon = made.get();
            return made;
        };
    }
};

} // namespace MailTest
