#include "FtpServerSupport.h"

#include <QtGlobal>

namespace FtpServer {

std::optional<Info> fromEnvironment()
{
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
    ok = c->SetParentAsCurrentDirectory() && ok;
    ok = c->RemoveDirectory(folder) && ok;
    c->CloseConnection();
    return ok;
}

} // namespace FtpServer
