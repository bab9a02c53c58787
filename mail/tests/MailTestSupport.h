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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QThread>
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

// A desktop of the test's own: its XDG folders under the test root (none of this computer's
// programs), with or without a mail program. The mail program is a desktop entry for mailto:
// addresses whose program writes the address it is given into a file.
struct TestDesktop {
    explicit TestDesktop(bool withMailProgram)
        : folder(TestEnv::freshDir(QStringLiteral("desktop")))
    {
        for (const char* sub : { "/data/applications", "/system/applications", "/config" })
            QDir().mkpath(folder + QLatin1String(sub));
        env.set("XDG_DATA_HOME", folder + QLatin1String("/data"))
            .set("XDG_DATA_DIRS", folder + QLatin1String("/system"))
            .set("XDG_CONFIG_HOME", folder + QLatin1String("/config"))
            .set("XDG_CONFIG_DIRS", folder + QLatin1String("/config"))
            .unset("XDG_CURRENT_DESKTOP")
            .unset("DESKTOP_SESSION")
            .unset("KDE_FULL_SESSION")
            .unset("GNOME_DESKTOP_SESSION_ID")
            .unset("MAILER")
            .unset("BROWSER")
            // xdg-open hands a mailto: address to a desktop entry only on a display; nothing
            // connects to it.
            .set("DISPLAY", ":99");
        if (!withMailProgram)
            return;
        const QString program = folder + QLatin1String("/mailprogram");
        TestEnv::writeBytes(program,
            "#!/bin/sh\nprintf '%s' \"$1\" > '" + folder.toUtf8() + "/address.tmp'\nmv '" + folder.toUtf8()
                + "/address.tmp' '" + folder.toUtf8() + "/address'\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TestEnv::writeBytes(folder + QLatin1String("/system/applications/testmail.desktop"),
            "[Desktop Entry]\nType=Application\nName=Test Mail\nExec=" + program.toUtf8()
                + " %u\nMimeType=x-scheme-handler/mailto;\n");
        TestEnv::writeBytes(folder + QLatin1String("/config/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/mailto=testmail.desktop\n");
    }
    // The mailto: address the mail program was started with (waits up to ten seconds for it).
    QString address() const
    {
        const QString file = folder + QLatin1String("/address");
        for (int i = 0; i < 200 && !QFileInfo::exists(file); ++i)
            QThread::msleep(50);
        return QString::fromUtf8(TestEnv::readBytes(file));
    }

    QString folder;
    TestEnv::ScopedEnv env;
};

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
