/*
 * Gives the tests a server to talk to, either the one named by the environment or a TLS server run
 * as a child process, and cleans up on it. Both kinds are described by an Info, from which
 * connectionTo makes a configured client. removeTree uses such a client to empty a folder depth
 * first, relying on the server's current directory at each step. TlsServer does all its starting
 * in the constructor and leaves either mInfo or mError set.
 */
#include "FtpServerSupport.h"

#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtGlobal>

namespace FtpServer {

std::optional<Info> fromEnvironment()
{
    // The port alone decides whether there is a server; a missing host falls back to loopback and
    // the other values to empty strings.
    const QString port = qEnvironmentVariable("QUORVEX_FTP_PORT");
    if (port.isEmpty())
        return std::nullopt;
    Info info;
    info.host = qEnvironmentVariable("QUORVEX_FTP_HOST", QStringLiteral("127.0.0.1"));
    info.port = int16_t(port.toInt());
    info.user = qEnvironmentVariable("QUORVEX_FTP_USER");
    info.password = qEnvironmentVariable("QUORVEX_FTP_PASSWORD");
    info.root = qEnvironmentVariable("QUORVEX_FTP_ROOT");
    info.anonymousRoot = qEnvironmentVariable("QUORVEX_FTP_ANONYMOUS_ROOT");
    return info;
}

std::unique_ptr<CFtpConnection> connectionTo(const Info& server)
{
    auto connection = std::make_unique<CFtpConnection>();
    connection->setFtpServer(server.host);
    connection->setPortNumber(server.port);
    connection->setUserName(server.user);
    connection->setPassword(server.password);
    connection->setTimeout(20);
    connection->setPassiveMode(true);
    return connection;
}

namespace {

// Works on the connection's current directory and must return with it unchanged. Each call stands
// before "&& ok", so it is made even after an earlier failure and as much as possible is removed.
bool emptyFolder(CFtpConnection& c)
{
    std::unique_ptr<CFtpFiles> files;
    if (!c.EnumFiles(files))
        return false;
    bool ok = true;
    for (const CFtpFile& f : *files) {
        if (!f.IsDirectory) {
            ok = c.DeleteFile(f.FileName) && ok;
            continue;
        }
        // Going on without having entered the folder would list the same directory again and
        // recurse without end.
        if (!c.SetCurrentDirectory(f.FileName))
            return false;
        ok = emptyFolder(c) && ok;
        ok = c.SetParentAsCurrentDirectory() && ok;
        ok = c.RemoveDirectory(f.FileName) && ok;
    }
    return ok;
}

} // namespace

bool removeTree(const Info& server, const QString& folder)
{
    auto c = connectionTo(server);
    if (!c->Connect() || !c->SetCurrentDirectory(folder))
        return false;
    bool ok = emptyFolder(*c);
    // The connection has to leave the folder before removing it, and the name is relative to the
    // log-in directory.
    ok = c->SetParentAsCurrentDirectory() && ok;
    ok = c->RemoveDirectory(folder) && ok;
    c->CloseConnection();
    return ok;
}

TlsServer::TlsServer(const QString& certificate, const QString& key)
    : mFolder(TestEnv::freshDir(QStringLiteral("tls-ftp-server")))
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // Trying the imports first lets a missing package be told apart from a server that fails to
    // start.
    if (QProcess::execute(python, { QStringLiteral("-c"), QStringLiteral("import pyftpdlib, OpenSSL") }) != 0) {
        mError = QStringLiteral("pyftpdlib with pyOpenSSL is not installed (python3-pyftpdlib, python3-openssl)");
        return;
    }
    const QString ready = mFolder + QLatin1String("/ready");
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    // One process: the test's server has one client at a time, and goes with the process.
    mProcess.start(python,
        { QStringLiteral(QUORVEX_SCRIPTS_DIR "/ftp-test-server.py"), mFolder + QLatin1String("/root"), ready,
            QStringLiteral("--tls"), certificate, key, mFolder + QLatin1String("/plain-text.log") });
    // The wait ends early when the process dies. The second look at the file tells a started
    // server from a dead one or from 30 seconds without an answer.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(ready) || mProcess.state() == QProcess::NotRunning; }, 30000)
        || !QFileInfo::exists(ready)) {
        mError = QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(mProcess.readAll());
        return;
    }
    // The ready file holds port, user and password in that order, separated by white space.
    const QStringList words = QString::fromUtf8(TestEnv::readBytes(ready)).simplified().split(u' ');
    if (words.size() < 3) {
        mError = QStringLiteral("the server named no port");
        return;
    }
    Info info;
    info.host = QStringLiteral("127.0.0.1");
    info.port = int16_t(words[0].toInt());
    info.user = words[1];
    info.password = words[2];
    info.root = mFolder + QLatin1String("/root/named");
    info.anonymousRoot = mFolder + QLatin1String("/root/anonymous");
    mInfo = info;
}

TlsServer::~TlsServer()
{
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.terminate();
        // A server that ignores the polite request for ten seconds is killed, and the last wait
        // lets the process end before its QProcess is destroyed.
        if (!mProcess.waitForFinished(10000))
            mProcess.kill();
        mProcess.waitForFinished(10000);
    }
}

QStringList TlsServer::plainText() const
{
    // The log is read afresh on each call and covers all connections since the server started.
    const QString text = QString::fromUtf8(TestEnv::readBytes(mFolder + QLatin1String("/plain-text.log")));
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace FtpServer
