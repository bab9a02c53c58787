#pragma once
// The SMTP server scripts/test.sh starts for the tests labelled smtp (aiosmtpd on loopback): its
// port, account and spool folder, read from the variables the script sets, and the messages it
// kept for a recipient.
#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct SmtpTestServer {
    QString port = qEnvironmentVariable("QUORVEX_SMTP_PORT");
    QString spool = qEnvironmentVariable("QUORVEX_SMTP_SPOOL");
    QString user = qEnvironmentVariable("QUORVEX_SMTP_USER");
    QString password = qEnvironmentVariable("QUORVEX_SMTP_PASSWORD");
    bool there() const { return !port.isEmpty() && !spool.isEmpty(); }

    // The files the server made for a recipient: its messages, oldest first.
    QStringList received(const QString& recipient) const
    {
        QDir folder(spool + u'/' + recipient.toLower());
        QStringList files;
        for (const QString& name : folder.entryList({ QStringLiteral("*.eml") }, QDir::Files, QDir::Name))
            files << folder.filePath(name);
        return files;
    }
};

// Skips the test where the run has no SMTP server.
#define NEED_SMTP_SERVER(server)                                                                                       \
    if (!(server).there())                                                                                             \
    GTEST_SKIP() << "no SMTP server: scripts/test.sh starts aiosmtpd for the tests labelled smtp "                     \
                    "(QUORVEX_SMTP_PORT, QUORVEX_SMTP_SPOOL)"
