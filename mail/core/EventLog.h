// Where the mail library writes the errors it catches: one error entry per failure in the
// system's log. On Linux that is syslog with the ident "VlmMail" at LOG_ERR; tests install a
// capturing log instead.
#pragma once

#include <QString>
#include <QStringList>

class MailEventLog {
public:
    virtual ~MailEventLog() = default;
    // Writes one error entry with the text as it stands.
    virtual void writeError(const QString& entry) = 0;
};

// The installed log: syslog until another is installed.
MailEventLog& mailEventLog();
// Installs `log` (not owned; nullptr restores syslog). Returns the previous one.
MailEventLog* setMailEventLog(MailEventLog* log);

// Keeps the entries in memory while it lives, installed in place of the log it found.
class CapturedEventLog final : public MailEventLog {
public:
    CapturedEventLog();
    ~CapturedEventLog() override;
    CapturedEventLog(const CapturedEventLog&) = delete;
    CapturedEventLog& operator=(const CapturedEventLog&) = delete;

    void writeError(const QString& entry) override { mEntries << entry; }
    const QStringList& entries() const { return mEntries; }
    void clear() { mEntries.clear(); }

private:
    MailEventLog* mPrevious;
    QStringList mEntries;
};
