// The FTP server of the test run (pyftpdlib on loopback, started by scripts/test.sh, which names
// it in QUORVEX_FTP_* variables), and a folder of one test's own on it, removed again afterwards.
#pragma once

#include "publishwizard/ftp/CFtpConnection.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace FtpServer {

struct Info {
    QString host;
    int16_t port = 0;
    QString user;
    QString password;
    QString root; // the named user's folder on this machine, read to check what arrived
    QString anonymousRoot;
};

// The server the environment names; none when no server runs (the tests then skip).
std::optional<Info> fromEnvironment();

// A connection set up for the named user (not yet connected).
std::unique_ptr<CFtpConnection> connectionTo(const Info& server);

// Removes a folder of the user's home and everything in it, through a connection of its own.
bool removeTree(const Info& server, const QString& folder);

// A pyftpdlib server of one test's own (scripts/ftp-test-server.py --tls) that offers AUTH TLS
// with the given certificate, in a folder of the test root, on 127.0.0.1; stopped when it goes.
// It records every command line that reached it before the control connection was encrypted.
class TlsServer {
public:
    TlsServer(const QString& certificate, const QString& key);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    // The server, none when it could not start (error() tells why: pyftpdlib or pyOpenSSL missing).
    const std::optional<Info>& info() const { return mInfo; }
    const QString& error() const { return mError; }
    // The command lines that came in clear, in order.
    QStringList plainText() const;

private:
    QProcess mProcess;
    QString mFolder;
    std::optional<Info> mInfo;
    QString mError;
};

} // namespace FtpServer
