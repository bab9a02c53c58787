// The FTP server of the test run (pyftpdlib on loopback, started by scripts/test.sh, which names
// it in QUORVEX_FTP_* variables), and a folder of one test's own on it, removed again afterwards.
#pragma once

#include "publishwizard/ftp/CFtpConnection.h"

#include <QString>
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

} // namespace FtpServer
