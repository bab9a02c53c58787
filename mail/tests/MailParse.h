// Reads a message file with Python's email package (tests/smtp/parse_message.py) and hands back
// what it found, so the tests check the sender's messages with a real MIME parser.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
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

// Subjects and sender names that no header line can hold as they stand: each is written as
// encoded words, split between characters, and must read back equal.
struct LongHeaderCase {
    const char* what;
    QString subject;
    QString displayName;
};

inline QList<LongHeaderCase> longHeaderCases()
{
    return {
        { "1 200 letters without a blank", QString(1200, u'a'), QString(200, u'n') },
        { "300 accented letters", QString(300, u'\u00e9'), QString(300, u'\u0142') },
        { "mixed",
            QStringLiteral("Ergebnis ") + QString(500, u'\u00fc') + QStringLiteral(" and ") + QString(700, u'x')
                + QStringLiteral(" \U0001F600\U0001F600 end"),
            QStringLiteral("Zo\u00eb ") + QString(150, u'W') + QStringLiteral(" \U0001F600") },
    };
}

} // namespace MailTest
