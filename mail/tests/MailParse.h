// Reads a message file with Python's email package (tests/smtp/parse_message.py) and hands back
// what it found, so the tests check the sender's messages with a real MIME parser.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <optional>

namespace MailTest {

inline QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The parse of the message file; nothing when Python is missing or the script fails.
inline std::optional<QJsonObject> parsedMessage(const QString& file, QString* error = nullptr)
{
    if (python().isEmpty()) {
        if (error)
            *error = QStringLiteral("python3 is not installed");
        return std::nullopt;
    }
    QProcess p;
    p.start(python(), { QStringLiteral(QUORVEX_MAIL_PARSE_SCRIPT), file });
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace MailTest
