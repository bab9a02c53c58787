// The Tools menu's mail set-up in the started program: the entry is the mail library's, loaded
// from the program's folder through the class registry, and its dialog asks the program's
// prompter.
#include "mainwindow/MailServices.h"
#include "MainWindowTestSupport.h"
#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "host/ClassRegistry.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace MainWindowTest;

namespace {

TEST(MailServicesTest, MailSetUpOpensTheMailLibrarysDialog)
{
    MailComponentGuard guard;
    StartedProgram program;
    MailServices_Install();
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

} // namespace
