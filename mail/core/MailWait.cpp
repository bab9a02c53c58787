#include "mail/core/MailWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace {

// How long one yield waits for an event before the tests run again.
constexpr int kTickMs = 20;

} // namespace

MailWait::MailWait()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    mClock = [timer] { return timer->elapsed(); };
}

MailWait::MailWait(Clock clock)
    : mClock(std::move(clock))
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
    const qint64 start = mClock();
    const qint64 limit = qint64(timeOutSeconds) * 1000;
    while (!done()) {
        yield();
        if (mClock() - start > limit)
            return MailWaitEnd::TimedOut;
        if (stopped && stopped())
            return MailWaitEnd::Cancelled;
    }
    return MailWaitEnd::Done;
}
