// The designer's Send To with the SMTP server chosen in Mail Setup: the text and the HTML e-mail
// surveys go through the built mail library (libvlmmail.so), whose window takes the recipient, to
// aiosmtpd on loopback (started by scripts/test.sh; QUORVEX_SMTP_PORT and _SPOOL, _USER and
// _PASSWORD; without them the test skips); Python's email package reads what arrived. Each run
// sends to recipients of its own.
#include "designer/tests/DesignerTestSupport.h"

#include "appenv/ApplicationData.h"
#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "appenv/tests/SmtpMailSetup.h"
#include "host/CoreRandom.h"
#include "host/VlmMailApi.h"
#include "mainwindow/MailServices.h"
#include "model/Questionnaire.h"
#include "testsupport/SmtpTestServer.h"
#include "webgen/TextOutputs.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

using namespace DesignerTest;

namespace {

using Server = SmtpTestServer;

// What Python's email package reads from the message file.
QJsonObject parsed(const QString& file)
{
    QProcess p;
    p.start(
        QStandardPaths::findExecutable(QStringLiteral("python3")), { QStringLiteral(QUORVEX_MAIL_PARSE_SCRIPT), file });
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The library's message window, answered as a user would: the recipient typed, Send pressed.
void sendFromTheMessageWindowTo(const QString& recipient, QString& subjectShown)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, recipient, &subjectShown] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->objectName() == QLatin1String("frmCompose")) {
            timer->stop();
            timer->deleteLater();
            subjectShown = w->findChild<QLineEdit*>(QStringLiteral("TxtSubject"))->text();
            w->findChild<QLineEdit*>(QStringLiteral("TxtTo"))->setText(recipient);
            w->findChild<QPushButton*>(QStringLiteral("CmdSend"))->click();
            return;
        }
        if (++*tries > 3000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the message window did not come up";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    timer->start();
}

class DesignerSendTo : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        mTempBefore = appData().TempDir;
        appData().TempDir = TestEnv::freshDir(QStringLiteral("temp")) + QLatin1Char('/');
        services().sendMail = MailServices_SendDialog;
    }
    void TearDown() override
    {
        appData().TempDir = mTempBefore;
        DesignerFixture::TearDown();
    }

private:
    QString mTempBefore;
};

TEST_F(DesignerSendTo, TheTextAndTheHtmlSurveyGoThroughTheSmtpServerChosenInMailSetup)
{
    const Server server;
    if (!server.there())
        GTEST_SKIP() << "no SMTP server: scripts/test.sh starts aiosmtpd for the tests labelled smtp "
                        "(QUORVEX_SMTP_PORT, QUORVEX_SMTP_SPOOL)";
    MailComponentGuard guard;
    // Mail Setup with the SMTP server chosen, as the user saved it.
    SaveSmtpMailSetup(server, QStringLiteral("Survey Team"), QStringLiteral("surveys@example.com"));
    if (HasFatalFailure())
        return;
    // A questionnaire with what publishing needs, saved.
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    // A numbered heading: the number names the question and the rest is its text ("Q." would
    // make the rest the question's name).
    w->TXNormal().setSelText(QStringLiteral("1. How often do you travel?\n\tm Every week\n\tm Now and then"));
    w->QD_Parse();
    WebProperties& props = *w->questionnaire()->Properties();
    props.AdminEmail = QStringLiteral("admin@example.org");
    props.ProjectID = QStringLiteral("P1");
    props.SurveyTitle = QStringLiteral("Travel survey");
    ASSERT_TRUE(w->QD_FileSave(TestEnv::root() + QStringLiteral("/Travel Survey.que")));

    const QString run = CoreRandom().RandomText(10).toLower();
    const struct {
        int way; // in the Send Questionnaire list
        QString recipient;
    } ways[] = {
        { 1, QStringLiteral("text-") + run + QStringLiteral("@example.com") },
        { 2, QStringLiteral("html-") + run + QStringLiteral("@example.com") },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        prompts().clear();
        prompts().queueChoice(way.way);
        QString subjectShown;
        sendFromTheMessageWindowTo(way.recipient, subjectShown);
        w->QD_FileSend();
        // The sender is done when QD_FileSend returns; the server files the message at once.
        QStringList files;
        for (int i = 0; i < 300 && files.isEmpty(); ++i) {
            QCoreApplication::processEvents();
            files = server.received(way.recipient);
            if (files.isEmpty())
                QThread::msleep(100);
        }
        ASSERT_EQ(files.size(), 1) << "nothing arrived for " << way.recipient.toStdString();
        const QJsonObject m = parsed(files.first());
        EXPECT_EQ(m.value("defects").toArray(), QJsonArray());
        ASSERT_EQ(m.value("to").toArray().size(), 1);
        EXPECT_EQ(m.value("to").toArray().at(0).toObject().value("address").toString(), way.recipient);
        EXPECT_EQ(m.value("from").toArray().at(0).toObject().value("address").toString(),
            QStringLiteral("surveys@example.com"));
        const QJsonArray parts = m.value("parts").toArray();
        if (way.way == 1) {
            // The text survey: the survey title as the subject, the survey as the text.
            EXPECT_EQ(subjectShown, QStringLiteral("Travel survey"));
            EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Travel survey"));
            ASSERT_EQ(parts.size(), 1);
            EXPECT_EQ(parts.at(0).toObject().value("type").toString(), QStringLiteral("text/plain"));
            const QString text = parts.at(0).toObject().value("text").toString();
            EXPECT_TRUE(text.contains(QLatin1String("How often do you travel?"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("Now and then"))) << text.toStdString();
            QString expected = GenText(prompts(), *w->questionnaire(), false);
            expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            EXPECT_EQ(text.trimmed(), expected.trimmed());
        } else {
            // The HTML survey: one page attached, the whole survey with its form.
            QJsonObject page;
            for (const QJsonValue& p : parts)
                if (p.toObject().value("type").toString() == QLatin1String("text/html"))
                    page = p.toObject();
            ASSERT_FALSE(page.isEmpty()) << QJsonDocument(parts).toJson().toStdString();
            EXPECT_EQ(page.value("filename").toString(), QStringLiteral("travel_survey.htm"));
            const QString html = page.value("text").toString();
            EXPECT_TRUE(html.contains(QLatin1String("How often do you travel?")));
            EXPECT_TRUE(html.contains(QLatin1String("<form name=\"VlmSurvey\"")));
        }
    }
    // Nothing was asked of the user but the way and the recipient.
    EXPECT_TRUE(prompts().messages().isEmpty());
}

} // namespace
