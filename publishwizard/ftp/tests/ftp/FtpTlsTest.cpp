// The FTP client against a server that offers AUTH TLS (pyftpdlib's TLS handler on loopback, a
// server of each test's own with a certificate the test makes; label ftp): the log-in and the
// transfers encrypted, the password never in clear (the server records what came in clear), a
// certificate for another name refused with a message naming the server and the reason, and let
// through once it is the one accepted for this server.
#include "FtpServerSupport.h"
#include "publishwizard/ftp/FtpErrorTables.h"
#include "publishwizard/ftp/tests/FtpTestSupport.h"

#include "testsupport/TestCertificates.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QSslCertificate>
#include <gtest/gtest.h>

namespace {

// The server's certificate is made for `certifiedName`; the client connects to "localhost".
struct Encrypted {
    explicit Encrypted(const QString& certifiedName)
        : certificates(TestCertificates::make(QStringLiteral("certificates"), certifiedName))
    {
        if (certificates.error.isEmpty())
            server = std::make_unique<FtpServer::TlsServer>(certificates.certificate, certificates.key);
    }
    // Why the test cannot run, empty when it can.
    QString missing() const
    {
        if (!certificates.error.isEmpty())
            return certificates.error;
        return server->info() ? QString() : server->error();
    }
    std::unique_ptr<CFtpConnection> client()
    {
        auto c = FtpServer::connectionTo(*server->info());
        c->setFtpServer(QStringLiteral("localhost"));
        c->setExtraAuthorities(QSslCertificate::fromPath(certificates.authority));
        return c;
    }
    TestCertificates::Files certificates;
    std::unique_ptr<FtpServer::TlsServer> server;
};

std::string protocol(const FtpTest::Recorder& recorder)
{
    std::string text = "\nProtocol:";
    for (const auto& m : recorder.messages)
        text += "\n  " + std::to_string(m.second) + " " + m.first.toStdString();
    return text;
}

#define NEED(encrypted)                                                                                                \
    if (const QString why = (encrypted).missing(); !why.isEmpty())                                                     \
    GTEST_SKIP() << "No FTP server with TLS: " << why.toStdString()

TEST(FtpTlsTest, LogInAndTransfersAreEncryptedAndThePasswordNeverGoesInClear)
{
    Encrypted e(QStringLiteral("localhost"));
    NEED(e);
    const FtpServer::Info& info = *e.server->info();
    for (const bool passive : { true, false }) {
        SCOPED_TRACE(passive ? "passive" : "active");
        auto c = e.client();
        c->setPassiveMode(passive);
        FtpTest::Recorder recorder(*c);
        ASSERT_TRUE(c->Connect()) << c->GetFtpErrorDescription(c->FtpGetLastError()).toStdString();
        EXPECT_TRUE(c->Encrypted());
        EXPECT_TRUE(c->DataProtected());
        const QString name = passive ? QStringLiteral("passive.gif") : QStringLiteral("active.gif");
        QByteArray bytes;
        for (int i = 0; i < 30000; ++i)
            bytes += char(i * 13);
        const QString local = TestEnv::freshDir(QStringLiteral("local-") + name) + u'/' + name;
        TestEnv::writeBytes(local, bytes);
        ASSERT_TRUE(c->UploadFile(local, name, 1, 0)) << c->GetFtpErrorDescription(c->FtpGetLastError()).toStdString();
        EXPECT_EQ(TestEnv::readBytes(info.root + u'/' + name), bytes);
        std::unique_ptr<CFtpFiles> files;
        ASSERT_TRUE(c->EnumFiles(files)) << protocol(recorder);
        bool listed = false;
        for (const CFtpFile& f : *files)
            listed = listed || f.FileName == name;
        EXPECT_TRUE(listed);
        const QString back = TestEnv::freshDir(QStringLiteral("back-") + name) + u'/' + name;
        ASSERT_TRUE(c->DownloadFile(name, back, 1, 0))
            << c->GetFtpErrorDescription(c->FtpGetLastError()).toStdString() << protocol(recorder);
        EXPECT_EQ(TestEnv::readBytes(back), bytes);
        EXPECT_TRUE(recorder.messagesOf(3).contains(QStringLiteral("The connection is encrypted.")));
        c->CloseConnection();
    }
    // On the wire in clear: the features and the request to encrypt, nothing of the log-in.
    const QStringList clear = e.server->plainText();
    EXPECT_EQ(clear, (QStringList { "FEAT", "AUTH TLS", "FEAT", "AUTH TLS" }));
    for (const QString& line : clear)
        EXPECT_FALSE(line.contains(info.password)) << line.toStdString();
}

TEST(FtpTlsTest, ACertificateForAnotherNameStopsTheLogInUnlessItIsTheOneAccepted)
{
    Encrypted e(QStringLiteral("other.example"));
    NEED(e);
    auto c = e.client();
    EXPECT_FALSE(c->Connect());
    EXPECT_EQ(c->FtpGetLastError(), FtpErrors::kCertificateRefused);
    const QString text = c->GetFtpErrorDescription(c->FtpGetLastError());
    EXPECT_TRUE(text.startsWith(QLatin1String("The certificate of localhost could not be verified: ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("SHA-256 fingerprint"))) << text.toStdString();
    ASSERT_EQ(c->RefusedCertificate().size(), 32);
    EXPECT_EQ(e.server->plainText(), (QStringList { "FEAT", "AUTH TLS" })); // nothing after the refusal

    // Accepted for this server, the same certificate lets the log-in through.
    c->setAcceptedCertificate(c->RefusedCertificate());
    ASSERT_TRUE(c->Connect()) << c->GetFtpErrorDescription(c->FtpGetLastError()).toStdString();
    EXPECT_TRUE(c->Encrypted());
    // Another certificate is not what was accepted.
    auto other = e.client();
    other->setAcceptedCertificate(QByteArray(32, 'x'));
    EXPECT_FALSE(other->Connect());
    EXPECT_EQ(other->FtpGetLastError(), FtpErrors::kCertificateRefused);
}

} // namespace
