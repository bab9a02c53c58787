// The Tools menu's mail set-up in the started program: the entry is the mail library's, loaded
// from the program's folder through the class registry, and its dialog asks the program's
// prompter. The trigger's address book is the mail library's too.
#include "mainwindow/MailServices.h"
#include "MainWindowTestSupport.h"
#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "host/ClassRegistry.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "mainwindow/MainWindowServices.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace MainWindowTest;

namespace {

TEST(MailServicesTest, MailSetUpOpensTheMailLibrarysDialog)
{
    MailComponentGuard guard;
    StartedProgram program;
    program.mainServices->mailSetup = &MailServices_Setup;
    QStringList seen;
    auto* timer = new QTimer;
    timer->setInterval(10);
    int tries = 0;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            if (++tries > 1000) {
                timer->stop();
                ADD_FAILURE() << "the mail set-up did not open";
            }
            return;
        }
        timer->stop();
        seen << w->objectName() << w->windowTitle();
        // OK with the SMTP provider and no address: the library's check asks the program's
        // prompter, and the dialog stays.
        w->findChild<QRadioButton*>(QStringLiteral("OptSMTP"))->click();
        w->findChild<QLineEdit*>(QStringLiteral("TxtEmailAddress"))->clear();
        w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        seen << (w->isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
        w->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    });
    timer->start();
    CommandBar& bar = program.window->commandBar();
    emit bar.toolClick(&bar.tool(QStringLiteral("miTMailSetup")));
    delete timer;

    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("frmSetup"), QStringLiteral("Mail Settings"), QStringLiteral("still open") }));
    ASSERT_EQ(program.prompts.messages().size(), 1);
    EXPECT_EQ(program.prompts.messages().first().text, QStringLiteral("Please Enter a valid E-mail Address"));
    EXPECT_EQ(program.prompts.messages().first().title, QStringLiteral("VlmMail"));
    EXPECT_TRUE(ClassRegistry::instance().isRegistered(QLatin1String(VlmMailIds::kVlmMailSettingsClass)));
}

// The address book the trigger's E-mail dialog picks from is the mail library's: its dialog over
// the user's vCard file, the addresses picked in the list's order; Cancel picks nobody.
TEST(MailServicesTest, TheAddressBookIsTheMailLibrarys)
{
    MailComponentGuard guard;
    ScriptedPrompter prompts;
    // The mail client signs on to the user's Maildir.
    const QString home = TestEnv::freshDir(QStringLiteral("home"));
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Maildir/new")));
    TestEnv::ScopedEnv env("HOME", home);
    QDir().mkpath(HostPaths::userDataDir());
    TestEnv::writeBytes(HostPaths::userDataDir() + QLatin1String("/addressbook.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEMAIL:ann@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Sun\r\nEMAIL:bo@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Ross\r\nEMAIL:cy@example.com\r\nEND:VCARD\r\n");

    const auto pickWith = [](const std::function<void(QWidget*)>& act) {
        QStringList seen;
        auto* timer = new QTimer;
        timer->setInterval(10);
        int tries = 0;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) {
                if (++tries > 1000) {
                    timer->stop();
                    ADD_FAILURE() << "the address book did not open";
                }
                return;
            }
            timer->stop();
            seen << w->objectName();
            act(w);
        });
        timer->start();
        const std::optional<QStringList> picked = MailServices_PickAddresses();
        delete timer;
        EXPECT_EQ(seen, QStringList { QStringLiteral("frmAddressBook") });
        return picked;
    };

    const std::optional<QStringList> picked = pickWith([](QWidget* w) {
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("LstAddresses"));
        list->topLevelItem(2)->setSelected(true);
        list->topLevelItem(0)->setSelected(true);
        w->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, (QStringList { QStringLiteral("ann@example.com"), QStringLiteral("cy@example.com") }));

    const std::optional<QStringList> none
        = pickWith([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click(); });
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace
