// The SMTP sender against a real server: aiosmtpd on loopback, started by scripts/test.sh for
// the run (QUORVEX_SMTP_PORT and _SPOOL, _USER and _PASSWORD; without them the tests skip). It
// files each message by recipient; the tests read what it received with Python's email package.
// Each test sends to recipients of its own. The tests of STARTTLS start a second aiosmtpd of their
// own that requires encryption, with a certificate the test makes, behind a relay that records
// what goes over the wire.
#include "../FakeTray.h"
#include "../MailParse.h"
#include "../MailTestSupport.h"
#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "host/CoreRandom.h"
#include "mail/core/VlmMailSettings.h"
#include "mail/core/VlmSMTP.h"
#include "mail/frmStatus.h"
#include "testsupport/TestEnvironment.h"

#include "host/ScriptedPrompter.h"
#include "testsupport/SmtpTestServer.h"
#include "testsupport/TestCertificates.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>

using namespace MailTest;

namespace {

using Server = SmtpTestServer;

// Recipients no other test or run uses.
QString recipient(const QString& tag, const QString& name)
{
    // The random part is drawn once per process, so calling this again with the same tag and name
    // gives the same address. The tests rely on that: they rebuild an address in their checks
    // instead of keeping it.
    static const QString run = CoreRandom().RandomText(10);
    return name + u'-' + tag + u'-' + run + QLatin1String("@example.com");
}

QSharedPointer<VlmMailSettings> account(const Server& server)
{
    auto s = VlmMailSettings::create();
    s->setProvider(PROVIDER_SMTP);
    s->setSMTPServer(QStringLiteral("127.0.0.1"));
    s->setSMTPPort(int16_t(server.port.toInt()));
    s->setSMTPTimeOut(30);
    // Letters outside ASCII force the sender to encode the name in the From header;
    // WhatArrivesReadsBackWhole checks that it decodes to the same text.
    s->setSMTPDisplayName(QStringLiteral("Zo\u00eb \u0141ukasz"));
    s->setSMTPEmailAddress(QStringLiteral("surveys@example.com"));
    s->setSMTPUseAuth(true);
    s->setSMTPUserName(server.user);
    s->setSMTPPassword(server.password);
    return s;
}

// Sends three messages in one batch, the middle one to a recipient the server turns down with a
// 550, and checks that the third still goes out and that the refusal stays readable in the job's
// window.
TEST(SmtpServerTest, ABatchWithARefusedRecipientGoesOnAfterIt)
{
    Server server;
    NEED_SMTP_SERVER(server);
    FakeTray tray;
    const auto session = VlmMailSession::create(prompter(), MailProviders {});
    session->setSettings(account(server));
    VlmSMTP sender(prompter(), VlmSMTP::Options { frmStatus::jobs(tray.factory()), {} });
    sender.Register(session.data());
    const QString first = recipient("batch", "first");
    const QString third = recipient("batch", "third");
    const QList<QSharedPointer<VlmMessage>> messages { message("One", { first }),
        message("Two", { recipient("batch", "refuse") }), message("Three", { third }) };
    // Send returns true although one message was refused, so the result alone does not show the
    // loss; the Sent flags, compared in batch order, do.
    EXPECT_TRUE(sender.Send(collectionOf(messages), false));
    EXPECT_EQ((QList<bool> { messages[0]->Sent(), messages[1]->Sent(), messages[2]->Sent() }),
        (QList<bool> { true, false, true }));
    // The job's status window, made by the library for the sender.
    QPointer<frmStatus> window;
    // The sender hands out no pointer to the window it had made, so the test looks for it among
    // the application's top-level widgets. The visibility check passes over status windows that
    // are hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* status = qobject_cast<frmStatus*>(w); status && status->isVisible())
            window = status;
    ASSERT_TRUE(window) << "the window stays with its error";
    auto* errors = window->findChild<QTableWidget*>(QStringLiteral("FG"));
    ASSERT_EQ(errors->rowCount(), 1);
    EXPECT_EQ(errors->item(0, 0)->text(),
        VlmSMTP::kRecipientRefused + QLatin1String("\r\nRecipient: '") + recipient("batch", "refuse")
            + QLatin1String("'\r\nServer Response: '550 5.1.1 Recipient refused'"));
    // Deleting at once keeps the window out of later searches through the top-level widgets. If
    // closing had already destroyed it, the QPointer is null and the delete does nothing.
    window->close();
    delete window.data();
    EXPECT_EQ(server.received(first).size(), 1);
    EXPECT_EQ(server.received(third).size(), 1);
}

// Sends one message that combines the awkward cases (encoded headers, lines of dots, a very long
// line, binary and text attachments, a hidden recipient) and compares what a separate parser reads
// from the server's file with what was put in.
TEST(SmtpServerTest, WhatArrivesReadsBackWhole)
{
    Server server;
    NEED_SMTP_SERVER(server);
    const QString dir = TestEnv::freshDir(QStringLiteral("attachments"));
    QByteArray random;
    // 45 * 3 + 14 is 149 bytes: three full uuencoded lines of 45 bytes and a rest of 14. Such a
    // line starts with its length as the character 32 + length, here 46, which is ".", the
    // character SMTP uses to mark the end of the data.
    for (int i = 0; i < 45 * 3 + 14; ++i) // a last uuencoding block of 14 bytes once made a "." line
        random.append(char(CoreRandom().RandomInt(255, 0)));
    const QString binary = dir + QLatin1String("/random.bin");
    const QString named = dir + QString::fromUtf8("/Ergebnis \u00dcbersicht \u0142\u00f3d\u017a.txt");
    TestEnv::writeBytes(binary, random);
    // A line holding a single dot ends the message in SMTP unless the sender doubles the dot, so
    // the third line would be lost if that step were missing for attachments.
    TestEnv::writeBytes(named, "line one\r\n.\r\nline three\r\n");

    const QString to1 = recipient("content", "ann");
    const QString to2 = recipient("content", "bo");
    const QString cc = recipient("content", "cy");
    const QString bcc = recipient("content", "hidden");
    auto m = message(QStringLiteral("R\u00e9sum\u00e9 of the \u0142\u00f3d\u017a survey"), { to1, to2 });
    m->CCRecipients()->Add(cc);
    m->BCCRecipients()->Add(bcc);
    // 37 characters repeated 50 times make a single line of 1850 characters, far beyond the 998
    // that mail allows, so the sender has to encode and break it. The check of the longest line
    // below depends on this.
    const QString paragraph = QString(QStringLiteral("A long paragraph with words and caf\u00e9 ")).repeated(50);
    // The dot lines test the doubling of leading dots in the body, and the vertical tab between
    // "before" and "after" is expected to arrive as a line break.
    m->setTextBody(QStringLiteral("Hello,\r\n.\r\n..\r\nbefore\vafter\r\n") + paragraph + QStringLiteral("\r\nEnd."));
    m->setHTMLBody(QStringLiteral("<p>Hello,</p>\r\n<p>.</p>\r\n<p>caf\u00e9</p>"));
    m->Attachments()->Add(binary);
    m->Attachments()->Add(named);
    m->setPriority(PRIORITY_LOWEST);

    const auto session = VlmMailSession::create(prompter(), MailProviders {});
    session->setSettings(account(server));
    FakeTray tray;
    VlmSMTP sender(prompter(), VlmSMTP::Options { frmStatus::jobs(tray.factory()), {} });
    sender.Register(session.data());
    ASSERT_TRUE(sender.Send(collectionOf({ m }), false));
    EXPECT_TRUE(m->Sent());

    // The server files by envelope recipient, so one message to four addresses must turn up four
    // times, the hidden recipient included.
    for (const QString& address : { to1, to2, cc, bcc })
        EXPECT_EQ(server.received(address).size(), 1) << address.toStdString();
    QString error;
    // If nothing arrived, value(0) gives an empty path instead of reading past the end of the
    // list, and the failure shows at the assertion with the parser's error.
    const std::optional<QJsonObject> parsed = parsedMessage(server.received(to1).value(0), &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    const QJsonObject& p = *parsed;
    // Python's parser accepts malformed mail and notes the faults as defects, so an empty list is
    // a stronger check than a successful parse.
    EXPECT_EQ(p.value("defects").toArray().size(), 0);
    EXPECT_EQ(p.value("subject").toString(), m->Subject());
    const QJsonObject from = p.value("from").toArray().at(0).toObject();
    EXPECT_EQ(from.value("name").toString(), QStringLiteral("Zo\u00eb \u0141ukasz"));
    EXPECT_EQ(from.value("address").toString(), QStringLiteral("surveys@example.com"));
    QStringList toAddresses;
    for (const QJsonValue& a : p.value("to").toArray())
        toAddresses << a.toObject().value("address").toString();
    EXPECT_EQ(toAddresses, (QStringList { to1, to2 }));
    ASSERT_EQ(p.value("cc").toArray().size(), 1);
    EXPECT_EQ(p.value("cc").toArray().at(0).toObject().value("address").toString(), cc);
    EXPECT_FALSE(p.value("has_bcc").toBool());
    // Searches the raw file as well, because the hidden address could also appear somewhere other
    // than in a Bcc header.
    EXPECT_FALSE(QString::fromUtf8(TestEnv::readBytes(server.received(to1).value(0))).contains(bcc));
    EXPECT_TRUE(p.value("date_parsed").toBool());
    EXPECT_TRUE(p.value("message_id").toString().endsWith(QLatin1String("@example.com>")));
    EXPECT_EQ(p.value("x_priority").toString(), QStringLiteral("5 (Lowest)"));
    EXPECT_EQ(p.value("x_msmail_priority").toString(), QStringLiteral("Low"));
    EXPECT_EQ(p.value("x_mailer").toString(), QStringLiteral("Velmora Mailer, Build 2.1.002"));
    // 78 characters, without the line end, is the length the mail format recommends as a maximum;
    // it covers the folded headers as well as the encoded bodies and attachments.
    EXPECT_LE(p.value("longest_line").toInt(), 78);

    const QJsonArray parts = p.value("parts").toArray();
    // The order is fixed: plain text, HTML, then the attachments in the order they were added. The
    // checks below go by index.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.at(0).toObject().value("type").toString(), QStringLiteral("text/plain"));
    // The parsed text has bare "\n" line ends, so the expected text differs from the body that was
    // set in its line breaks and in the vertical tab, which has become one.
    QString expectedText = QStringLiteral("Hello,\n.\n..\nbefore\nafter\n") + paragraph + QStringLiteral("\nEnd.");
    EXPECT_EQ(parts.at(0).toObject().value("text").toString(), expectedText);
    EXPECT_EQ(parts.at(1).toObject().value("type").toString(), QStringLiteral("text/html"));
    EXPECT_EQ(
        parts.at(1).toObject().value("text").toString(), QStringLiteral("<p>Hello,</p>\n<p>.</p>\n<p>caf\u00e9</p>"));
    EXPECT_EQ(parts.at(2).toObject().value("filename").toString(), QStringLiteral("random.bin"));
    // The bytes come back as hex text because JSON strings cannot hold arbitrary binary data.
    EXPECT_EQ(QByteArray::fromHex(parts.at(2).toObject().value("hex").toString().toLatin1()), random);
    EXPECT_EQ(parts.at(3).toObject().value("filename").toString(),
        QString::fromUtf8("Ergebnis \u00dcbersicht \u0142\u00f3d\u017a.txt"));
    EXPECT_EQ(parts.at(3).toObject().value("text").toString(), QStringLiteral("line one\n.\nline three\n"));
}

// Takes the way the program takes: objects created by class id and used through their interfaces,
// with the account read from the registry rather than handed to the session.
TEST(SmtpServerTest, TheProgramSendsThroughTheBuiltLibrary)
{
    Server server;
    NEED_SMTP_SERVER(server);
    MailComponentGuard guard;
    // The account as the user saved it, in the test's hive.
    {
        // Must be saved before the messages are sent: no settings are given to the session in this
        // test, so the stored account is where it gets the server and login from.
        const auto stored = account(server);
        stored->SaveToRegistry();
    }
    const VlmObject session = MailComponent_Create(prompter(), VlmMailIds::kVlmMailSessionClass);
    ASSERT_TRUE(session);
    auto list = std::make_shared<CoreCollection>();
    QList<VlmObject> messages;
    for (int i = 1; i <= 3; ++i) {
        const VlmObject m = MailComponent_Create(prompter(), VlmMailIds::kVlmMessageClass);
        auto* message = VlmMail_cast<_VlmMessage>(m);
        message->setSubject(QStringLiteral("From the program %1").arg(i));
        message->TORecipients()->Add(recipient("module", QStringLiteral("to%1").arg(i)));
        list->Add(m);
        // The same object goes into the collection and into the test's list, so the Sent flags
        // read after the batch are those of the objects that were sent.
        messages << m;
    }
    const QVariant result = VlmMail_cast<_VlmMailSession>(session)->SendMessages(list);
    EXPECT_EQ(result, QVariant(int32_t(SEND_SUCCESS)));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(VlmMail_cast<_VlmMessage>(messages.at(i - 1))->Sent());
        EXPECT_EQ(server.received(recipient("module", QStringLiteral("to%1").arg(i))).size(), 1);
    }
}

// Runs a batch of one message for each long subject and display name, and checks that folding and
// encoding keep the lines within 78 characters without changing the text.
TEST(SmtpServerTest, SubjectsAndNamesOfAnyLengthArriveWhole)
{
    Server server;
    NEED_SMTP_SERVER(server);
    for (const MailTest::LongHeaderCase& c : MailTest::longHeaderCases()) {
        SCOPED_TRACE(c.what);
        // The address uses the first five characters of the case's description without spaces:
        // "one two" would give "one t" and then "onet". Descriptions must differ there, or two
        // cases would share a spool folder and value(0) below could pick the other case's message.
        const QString to = recipient(QStringLiteral("long"), QString::fromLatin1(c.what).left(5).remove(u' '));
        auto settings = account(server);
        settings->setSMTPDisplayName(c.displayName);
        const auto session = VlmMailSession::create(prompter(), MailProviders {});
        session->setSettings(settings);
        FakeTray tray;
        VlmSMTP sender(prompter(), VlmSMTP::Options { frmStatus::jobs(tray.factory()), {} });
        sender.Register(session.data());
        auto m = message(c.subject, { to });
        // A failed assertion leaves the whole test, not just this turn of the loop, so the
        // remaining cases do not run; the trace names the case that failed.
        ASSERT_TRUE(sender.Send(collectionOf({ m }), false));
        QString error;
        const std::optional<QJsonObject> parsed = parsedMessage(server.received(to).value(0), &error);
        ASSERT_TRUE(parsed) << error.toStdString();
        EXPECT_EQ(parsed->value("subject").toString(), c.subject);
        EXPECT_EQ(parsed->value("from_name_rfc2047").toString(), c.displayName);
        EXPECT_EQ(parsed->value("defects").toArray().size(), 0);
        EXPECT_LE(parsed->value("longest_line").toInt(), 78);
    }
}

// ---- STARTTLS ------------------------------------------------------------------------------------

// A relay on loopback between the sender and the server that records every byte the sender sends:
// what anyone on the wire could read.
class WireRecorder : public QObject {
public:
    // Starts listening at once and pairs each accepted connection with one of its own to the
    // server. It has no thread, so bytes move while the event loop of the creating thread runs,
    // which the sender's waiting must allow.
    explicit WireRecorder(quint16 serverPort)
        : mServerPort(serverPort)
    {
        // Picks ports from 20000 to 31999 and tries another when one is taken. The upper end
        // matters: account() narrows the port to int16_t, which holds at most 32767.
        for (int tries = 0; tries < 100 && !mListener.isListening(); ++tries)
            mListener.listen(QHostAddress::LocalHost, quint16(20000 + QRandomGenerator::global()->bounded(12000)));
        connect(&mListener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = mListener.nextPendingConnection()) {
                // The upstream socket is a child of the client socket, which belongs to the
                // listener, so destroying the recorder frees both.
                auto* upstream = new QTcpSocket(client);
                connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
                    const QByteArray bytes = client->readAll();
                    // Recorded as it came, before it is passed on. The relay takes no part in the
                    // encryption, so after STARTTLS this holds TLS records, not commands.
                    wire += bytes;
                    upstream->write(bytes);
                });
                // The server's replies are passed on but not recorded. Its greeting may list AUTH
                // among its abilities, and recording that would break the test that looks for AUTH
                // before STARTTLS.
                connect(upstream, &QTcpSocket::readyRead, client,
                    [client, upstream] { client->write(upstream->readAll()); });
                // A close on either side is carried to the other, so neither end waits for a
                // partner that has gone; disconnectFromHost first sends what is still buffered.
                connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
                // Connects last, when the handlers are in place, so that no reply or close from
                // the server is missed.
                upstream->connectToHost(QHostAddress::LocalHost, mServerPort);
            }
        });
    }
    quint16 port() const { return mListener.serverPort(); }
    // Grows over all connections made through this relay; a test that sends several batches
    // searches the bytes of them all.
    QByteArray wire;

private:
    quint16 mServerPort;
    QTcpServer mListener;
};

// An aiosmtpd of the test's own that requires STARTTLS, with a certificate for `certifiedName`.
struct EncryptedServer {
    // On a failure it sets `missing` and returns early, leaving `relay` null. A test must
    // therefore use NEED_ENCRYPTED before it calls account() or reads the relay.
    explicit EncryptedServer(const QString& certifiedName)
        : certificates(TestCertificates::make(QStringLiteral("certificates"), certifiedName))
        , folder(TestEnv::freshDir(QStringLiteral("tls-smtp-server")))
    {
        if (!certificates.error.isEmpty()) {
            missing = certificates.error;
            return;
        }
        // A non-zero result covers both a failed import and an interpreter that could not be
        // started, for which execute returns a negative number.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), { "-c", "import aiosmtpd" }) != 0) {
            missing = QStringLiteral("aiosmtpd (python3-aiosmtpd) is not installed");
            return;
        }
        // A copy of the environment with the login replaced, so the child gets this server's
        // account while the test process keeps its own variables for the shared server.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVEX_SMTP_USER"), user);
        environment.insert(QStringLiteral("QUORVEX_SMTP_PASSWORD"), password);
        process.setProcessEnvironment(environment);
        // Python writes its tracebacks to standard error; merging the channels puts them into the
        // text of `missing` when the start fails.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(QUORVEX_SCRIPTS_DIR "/smtp-test-server.py"), QStringLiteral("--folder"), folder,
                QStringLiteral("--tls"), certificates.certificate, certificates.key });
        const QString portFile = folder + QLatin1String("/port");
        // The server writes its port once it listens (up to half a minute on a busy machine).
        const QDeadlineTimer startUp(30000);
        // Ends when the file appears, the process exits or the time runs out. waitForFinished
        // serves as a pause of up to 100 ms that ends early if the process stops.
        while (!QFileInfo::exists(portFile) && process.state() != QProcess::NotRunning && !startUp.hasExpired())
            process.waitForFinished(100);
        if (!QFileInfo::exists(portFile)) {
            missing = QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(process.readAll());
            return;
        }
        relay = std::make_unique<WireRecorder>(quint16(TestEnv::readBytes(portFile).toInt()));
    }
    ~EncryptedServer()
    {
        // The relay goes first, closing its connections, and then the server is asked to stop. It
        // has ten seconds before it is killed, and the last wait lets it end before the QProcess
        // member is destroyed.
        relay.reset();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000))
                process.kill();
            process.waitForFinished(10000);
        }
    }
    // The account of the server's user, through the relay, by the name "localhost".
    QSharedPointer<VlmMailSettings> account() const
    {
        auto s = VlmMailSettings::create();
        s->setProvider(PROVIDER_SMTP);
        // The certificate is checked against this name, so a server certified for "localhost"
        // matches and one certified for "other.example" does not.
        s->setSMTPServer(QStringLiteral("localhost"));
        s->setSMTPPort(int16_t(relay->port()));
        s->setSMTPTimeOut(30);
        s->setSMTPEmailAddress(QStringLiteral("surveys@example.com"));
        s->setSMTPUseAuth(true);
        s->setSMTPUserName(user);
        s->setSMTPPassword(password);
        return s;
    }
    QStringList received(const QString& to) const
    {
        // The spool folders are in lower case, while the random part of an address may have
        // capitals. A folder that does not exist gives an empty list, which the tests read as
        // nothing received; the entries are file names without their path.
        return QDir(folder + QLatin1String("/spool/") + to.toLower())
            .entryList({ QStringLiteral("*.eml") }, QDir::Files);
    }
    QByteArray fingerprint() const
    {
        // The SHA-256 digest of the server's certificate, the form in which the settings keep an
        // accepted one, so the two compare directly.
        return QSslCertificate::fromPath(certificates.certificate).value(0).digest(QCryptographicHash::Sha256);
    }

    TestCertificates::Files certificates;
    QString folder;
    QString user = QStringLiteral("tls-user");
    // Member initialisers run before the constructor's body, so the login is ready when the body
    // puts it into the server's environment. The random part makes a chance match in the recorded
    // bytes very unlikely.
    QString password = QStringLiteral("Pw-") + CoreRandom().RandomText(12);
    QProcess process;
    std::unique_ptr<WireRecorder> relay;
    QString missing;
};

// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test's
// body; in a helper it would leave the helper alone and the test would go on.
#define NEED_ENCRYPTED(server)                                                                                         \
    if (!(server).missing.isEmpty())                                                                                   \
    GTEST_SKIP() << "no SMTP server with STARTTLS: " << (server).missing.toStdString()

// Sends one message to `to` with the account; the error lines the batch showed.
QStringList sendOne(const QSharedPointer<VlmMailSettings>& settings, const TestCertificates::Files& certificates,
    const QString& to, bool* sent, Prompter& prompts = prompter())
{
    // Each call has a new session, sender and status recorder, so what carries over between calls
    // is what the settings object and the registry hold.
    const auto session = VlmMailSession::create(prompts, MailProviders {});
    session->setSettings(settings);
    RecordingStatus status;
    // Passes the test's own authority along, so a certificate it issued fails on its name and not
    // for an unknown issuer.
    VlmSMTP sender(
        prompts, VlmSMTP::Options { status.factory(), nullptr, { TestEnv::readBytes(certificates.authority) } });
    sender.Register(session.data());
    auto m = message(QStringLiteral("Encrypted"), { to });
    *sent = sender.Send(collectionOf({ m }), false);
    return status.errors;
}

TEST(SmtpServerTest, StartTlsComesBeforeTheLoginAndThePasswordNeverGoesInClear)
{
    EncryptedServer server(QStringLiteral("localhost"));
    NEED_ENCRYPTED(server);
    const QString to = recipient(QStringLiteral("tls"), QStringLiteral("ann"));
    bool sent = false;
    EXPECT_EQ(sendOne(server.account(), server.certificates, to, &sent), QStringList());
    EXPECT_TRUE(sent);
    EXPECT_EQ(server.received(to).size(), 1);
    const QByteArray& wire = server.relay->wire;
    // Marks the last point where commands may be readable: what lies before it went in clear, and
    // the login must not be there.
    const qsizetype startTls = wire.indexOf("STARTTLS\r\n");
    ASSERT_GE(startTls, 0) << wire.left(200).toStdString();
    EXPECT_FALSE(wire.left(startTls).contains("AUTH")) << "no login before the encryption";
    // A login can send the name and the password each in Base64, so those forms are looked for
    // besides the plain password. The absence of MAIL FROM shows that the envelope was encrypted
    // too.
    for (const QByteArray& secret : { server.password.toUtf8(), server.password.toUtf8().toBase64(),
             server.user.toUtf8().toBase64(), QByteArray("MAIL FROM") })
        EXPECT_FALSE(wire.contains(secret)) << secret.toStdString();
}

// The three blocks share one server and one settings object and must run in this order: a refusal
// that leaves nothing behind, an acceptance that is stored, and a batch that relies on it.
TEST(SmtpServerTest, ACertificateForAnotherNameStopsTheBatchUnlessItIsTheOneAccepted)
{
    EncryptedServer server(QStringLiteral("other.example"));
    NEED_ENCRYPTED(server);
    const QString to = recipient(QStringLiteral("tls-other"), QStringLiteral("ann"));
    const auto settings = server.account();
    settings->SaveToRegistry(); // the account as the user set it up
    {
        ScriptedPrompter prompter;
        prompter.queueAnswer(PromptAnswer::No); // accept the certificate?
        // Starts with the opposite of the expected result, so the check fails if sendOne does not
        // write it.
        bool sent = true;
        const QStringList errors = sendOne(settings, server.certificates, to, &sent, prompter);
        EXPECT_FALSE(sent);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(QLatin1String("The certificate of localhost could not be verified: ")))
            << errors.first().toStdString();
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages().first().text.endsWith(
            QLatin1String("Do you want to accept this certificate for localhost from now on and send the messages?")));
        // Refusing must leave the account unchanged, or the next block would find the certificate
        // accepted and its question would not come.
        EXPECT_TRUE(settings->SMTPAcceptedCertificate().isEmpty());
        EXPECT_TRUE(server.received(to).isEmpty());
    }
    {
        // Accepted at the question: kept with the account, and the message goes.
        ScriptedPrompter prompter;
        prompter.queueAnswer(PromptAnswer::Yes);
        bool sent = false;
        EXPECT_EQ(sendOne(settings, server.certificates, to, &sent, prompter), QStringList());
        EXPECT_TRUE(sent);
        EXPECT_EQ(settings->SMTPAcceptedCertificate(), server.fingerprint());
        // Reads the account into a new object: the test itself does not save after the question,
        // so a match shows that the acceptance was written to the registry and not just kept in
        // memory.
        const auto reloaded = VlmMailSettings::create();
        reloaded->LoadFromRegistry();
        EXPECT_EQ(reloaded->SMTPAcceptedCertificate(), server.fingerprint());
    }
    {
        // The account's acceptance lets it through without a question.
        ScriptedPrompter prompter;
        // No answer is queued here because no question is expected; the empty message list
        // confirms it.
        bool sent = false;
        EXPECT_EQ(sendOne(settings, server.certificates, to, &sent, prompter), QStringList());
        EXPECT_TRUE(sent);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    // None from the refused batch and one from each of the two that followed.
    EXPECT_EQ(server.received(to).size(), 2);
    EXPECT_FALSE(server.relay->wire.contains(server.password.toUtf8().toBase64()));
}

} // namespace
