// Send Now of the invitation window as a program of its own, so that bench/invitations-vs-smtplib.sh
// can time it beside Python's smtplib sending the same merged messages:
//   quorvex_invitation_send <port> <user> <password> <count> send
//     an offscreen invitation window with a list of <count> recipients and a 1.5 KB message with
//     five placeholders sends the initial invitation through the mail library (its status window
//     shown) to the SMTP server on 127.0.0.1:<port>; prints the seconds SendEmail took.
//   quorvex_invitation_send <port> <user> <password> <count> merged <file>
//     writes the same merged messages (recipient, subject and body, as JSON lines) for the peer.
// Exit status 0 when every message was sent (or written).
#include "InvitationBenchMessage.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/MailComponent.h"
#include "host/ScriptedPrompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationManager.h"
#include "invitations/core/InvitationMailing.h"
#include "invitations/tests/InvitationTestServices.h"
#include "richtext/RichText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void fill(Grid& grid, int count)
{
    grid.setRows(count + 1);
    for (int i = 1; i <= count; ++i)
        grid.setRowTexts(i,
            { QString(), QString::number(i), QStringLiteral("r%1@example.org").arg(i), QStringLiteral("First%1").arg(i),
                QStringLiteral("Last%1").arg(i), QStringLiteral("555-%1").arg(i) });
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QUORVEX_DATA_DIR"))
        qputenv("QUORVEX_DATA_DIR", QUORVEX_SOURCE_DATA);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fputs("usage: quorvex_invitation_send <port> <user> <password> <count> send|merged <file>\n", stderr);
        return 2;
    }
    const int count = args.at(4).toInt();
    // The window is made with the services its tests make it with; its questions go to their
    // scripted prompter (no user).
    InvitationTest::InvitationTestServices made;
    ScriptedPrompter& prompter = made.prompts;
    appBranding().LoadBrandingXML(prompter);
    appData().Initialize(prompter);

    InvitationManager window(made.services);
    window.resize(900, 640);
    window.show();
    if (!window.switchToTab(InvitationManager::ListTab))
        return 1;
    fill(window.list().grid(), count);
    window.Invitation.URL = QStringLiteral("http://www.example.com/customer survey.htm?id=%User Id%");
    window.message().txtSubject()->setText(kInvitationBenchSubject);
    window.message().TXNormal().setText(QString::fromStdString(invitationBenchBody()));

    if (args.at(5) == QLatin1String("merged")) {
        QFile out(args.value(6));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        const InvitationMerge merge(window.list().grid().store(), window.Invitation.URL, window.Invitation.AOLMessage);
        const QString text = window.message().TXNormal().Text().replace(u'\n', QLatin1String("\r\n"));
        for (int r = 1; r <= count; ++r) {
            const MergedInvitation m
                = merge.CreateMessage(r, window.list().grid().TextMatrix(r, 2), kInvitationBenchSubject, text, r);
            QJsonObject line { { "to", m.address }, { "subject", m.subject }, { "body", m.body } };
            out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
        return 0;
    }

    {
        const VlmObject object = MailComponent_Create(prompter, VlmMailIds::kVlmMailSettingsClass);
        auto* settings = VlmMail_cast<_VlmMailSettings>(object);
        if (!settings)
            return 1;
        settings->setProvider(PROVIDER_SMTP);
        settings->setSMTPServer(QStringLiteral("127.0.0.1"));
        settings->setSMTPPort(int16_t(args.at(1).toInt()));
        settings->setSMTPTimeOut(60);
        settings->setSMTPDisplayName(QStringLiteral("Survey Team"));
        settings->setSMTPEmailAddress(QStringLiteral("surveys@example.com"));
        settings->setSMTPUseAuth(!args.at(2).isEmpty());
        settings->setSMTPUserName(args.at(2));
        settings->setSMTPPassword(args.at(3));
        settings->SaveToRegistry();
    }
    prompter.queueChoice(1);
    QElapsedTimer clock;
    clock.start();
    const bool sent = window.mailing().SendEmail(true, 0);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    for (const PromptMessage& m : prompter.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    std::printf("%.6f\n", seconds);
    const bool all = sent && !prompter.messages().isEmpty()
        && prompter.messages().last().text == QString::number(count) + QLatin1String(" messages sent. ");
    return all ? 0 : 1;
}
