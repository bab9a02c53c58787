// Certificates for the tests of encrypted connections (FTP's AUTH TLS, SMTP's STARTTLS), made in
// the test's own folder with the openssl program: an authority of the test alone and a server
// certificate it signed for one name (a DNS name, and the address as well when the name is one).
// Nothing is installed anywhere: the client under test is handed the authority.
#pragma once

#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace TestCertificates {

struct Files {
    QString authority; // PEM
    QString certificate; // PEM, the server's
    QString key; // PEM, the server's
    QString error; // empty when everything was made
};

inline QString openssl()
{
    return QStandardPaths::findExecutable(QStringLiteral("openssl"));
}

// Runs openssl with the arguments in the folder; the error text, empty on success.
inline QString run(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(openssl(), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()));
    return QString();
}

// An authority and a certificate for `name` in a new folder `label` of the test root.
inline Files make(const QString& label, const QString& name)
{
    Files files;
    if (openssl().isEmpty()) {
        files.error = QStringLiteral("the openssl program is not installed");
        return files;
    }
    const QString folder = TestEnv::freshDir(label);
    const QStringList ec { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };
    QString alternative = QStringLiteral("DNS:") + name;
    static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    if (ipv4.match(name).hasMatch())
        alternative += QStringLiteral(",IP:") + name;
    TestEnv::writeBytes(folder + QLatin1String("/server.ext"),
        ("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n"
         "subjectAltName="
            + alternative + "\n")
            .toUtf8());
    const QList<QStringList> steps {
        QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ec
            + QStringList { QStringLiteral("-keyout"), QStringLiteral("authority.key"), QStringLiteral("-out"),
                QStringLiteral("authority.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                QStringLiteral("/CN=Quorvex test authority"), QStringLiteral("-addext"),
                QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") },
        QStringList { QStringLiteral("req") } + ec
            + QStringList { QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name },
        QStringList { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
            QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("authority.pem"),
            QStringLiteral("-CAkey"), QStringLiteral("authority.key"), QStringLiteral("-CAcreateserial"),
            QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
            QStringLiteral("-extfile"), QStringLiteral("server.ext") },
    };
    for (const QStringList& step : steps) {
        files.error = run(folder, step);
        if (!files.error.isEmpty())
            return files;
    }
    files.authority = folder + QLatin1String("/authority.pem");
    files.certificate = folder + QLatin1String("/server.pem");
    files.key = folder + QLatin1String("/server.key");
    return files;
}

} // namespace TestCertificates
