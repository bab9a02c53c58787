/*
 * Hands out the one log in use, syslog or an installed replacement, through a plain global
 * pointer.
 */
#include "mail/core/EventLog.h"

#include <syslog.h>

namespace {

class SyslogEventLog final : public MailEventLog {
public:
    void writeError(const QString& entry) override
    {
        // The ident must outlive the log's use of it: a literal does.
        openlog("VlmMail", LOG_PID, LOG_USER);
        // The fixed format keeps percent signs in an entry from being read as conversions.
        syslog(LOG_ERR, "%s", entry.toUtf8().constData());
        closelog();
    }
};

SyslogEventLog gSyslog;
MailEventLog* gInstalled = nullptr;

} // namespace

MailEventLog& mailEventLog()
{
    return gInstalled ? *gInstalled : static_cast<MailEventLog&>(gSyslog);
}

MailEventLog* setMailEventLog(MailEventLog* log)
{
    MailEventLog* old = gInstalled;
    gInstalled = log;
    return old;
}

CapturedEventLog::CapturedEventLog()
    : mPrevious(setMailEventLog(this))
{
}

CapturedEventLog::~CapturedEventLog()
{
    // Puts back the log found at construction, so nested captures must end in reverse order.
    setMailEventLog(mPrevious);
}
