// Helpers of the mail tests: recording fakes of the senders and the mail client, the user hive's
// values, acting on a modal window once it is up, and pictures of windows when
// QUORVEX_SCREENSHOT_DIR names a folder.
#pragma once

#include "host/CoreCollection.h"
#include "host/VlmMailApi.h"
#include "mail/VlmMailSession.h"
#include "mail/core/EventLog.h"
#include "mail/core/VlmMessage.h"
#include "mail/core/iSendMail.h"
#include "mail/core/tests/MailCoreTestSupport.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace MailTest {

// What the fakes did, in order: "smtp Register", "smtp Send 2 dialog=0", "mapi GetMessages 1 0 1".
inline QStringList& calls()
{
    static QStringList list;
    return list;
}

struct FakeBehaviour {
    bool sendResult = true;
    VlmCollection messages; // what GetMessages gives
    VlmCollection addresses; // what AddressBook gives
    bool sawSettings = false; // Register's session had settings when the sender sent
};

class FakeSender : public iMailClient {
public:
    FakeSender(QString name, std::shared_ptr<FakeBehaviour> behaviour)
        : mName(std::move(name))
        , mBehaviour(std::move(behaviour))
    {
    }
    void Register(iMailSenderSession* Parent) override
    {
        mParent = Parent;
        calls() << mName + QLatin1String(" Register");
    }
    bool Send(const VlmCollection& Messages, bool ShowDialog) override
    {
        calls() << mName + QStringLiteral(" Send %1 dialog=%2").arg(Messages->Count()).arg(int(ShowDialog));
        mBehaviour->sawSettings = mParent && mParent->Settings();
        return mBehaviour->sendResult && Messages->Count() > 0;
    }
    void CheckNow() override { calls() << mName + QLatin1String(" CheckNow"); }
    VlmCollection GetMessages(bool CheckNow, bool WithAttachments, bool IncludeBody) override
    {
        calls() << mName
                + QStringLiteral(" GetMessages %1 %2 %3")
                      .arg(int(CheckNow))
                      .arg(int(WithAttachments))
                      .arg(int(IncludeBody));
        return mBehaviour->messages;
    }
    VlmCollection AddressBook() override
    {
        calls() << mName + QLatin1String(" AddressBook");
        return mBehaviour->addresses;
    }

private:
    QString mName;
    std::shared_ptr<FakeBehaviour> mBehaviour;
    iMailSenderSession* mParent = nullptr;
};

// Providers whose senders are recording fakes named "mapi", "smtp" and "notes".
inline MailProviders fakeProviders(std::shared_ptr<FakeBehaviour> behaviour = std::make_shared<FakeBehaviour>())
{
    calls().clear();
    MailProviders p;
    p.mapi = [behaviour] { return std::make_unique<FakeSender>(QStringLiteral("mapi"), behaviour); };
    p.smtp = [behaviour] { return std::make_unique<FakeSender>(QStringLiteral("smtp"), behaviour); };
    p.notes = [behaviour] { return std::make_unique<FakeSender>(QStringLiteral("notes"), behaviour); };
    return p;
}

// A value of a key of the user hive.
inline QString hiveValue(const QString& key, const QString& name)
{
    RegAccess reg;
    reg.Root(RegAccess::HKEY_CURRENT_USER);
    reg.Key(key);
    return reg.Value(name);
}

inline void setHiveValue(const QString& key, const QString& name, const QString& value)
{
    RegAccess reg;
    reg.Root(RegAccess::HKEY_CURRENT_USER);
    reg.Key(key);
    reg.Value(name, value);
}

// Runs `act` on the next modal window to be shown. Gives up after about ten seconds (failing the
// test and rejecting whatever modal window is up), so a window that never comes cannot hang it.
inline void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
        if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window came up";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    timer->start();
}

template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Lets the windows that closed themselves go (they are deleted later, by the event loop).
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void screenshot(QWidget& window, const QString& file)
{
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        shot.save(out + u'/' + file);
}

} // namespace MailTest
