#include "mail/core/MailWait.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// How long one yield waits for an event before the caller looks again.
constexpr int kTickMs = 20;

} // namespace

MailWait::MailWait(WaitClock& clock)
    : mClock(clock)
{
}

void MailWait::yield()
{
    // A single-shot timer wakes the loop when nothing else arrives, so the wait neither spins nor
    // sleeps past the next test.
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(kTickMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

MailWaitEnd MailWait::until(const std::function<bool()>& done, int timeOutSeconds, const std::function<bool()>& stopped)
{
    const qint64 start = mClock.nowMs();
    const qint64 limit = qint64(timeOutSeconds) * 1000;
    // The time-out wakes the wait when nothing else does.
    const std::unique_ptr<WaitAlarm> alarm = mClock.alarmAt(start + limit + 1, [] {});
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (mClock.nowMs() - start > limit)
            return MailWaitEnd::TimedOut;
        if (stopped && stopped())
            return MailWaitEnd::Cancelled;
    }
    return MailWaitEnd::Done;
}
