#include "host/WaitClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

class TimerAlarm final : public WaitAlarm {
public:
    TimerAlarm(const WaitClock& clock, qint64 at, std::function<void()> wake)
        : mClock(clock)
        , mAt(at)
        , mWake(std::make_shared<std::function<void()>>(std::move(wake)))
    {
        mTimer.setSingleShot(true);
        mTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { fire(); });
        arm();
    }

private:
    void arm() { mTimer.start(int(std::clamp<qint64>(mAt - mClock.nowMs(), 0, 24 * 3600 * 1000))); }
    void fire()
    {
        // A timer may come a moment early, and a long wait is armed in pieces of a day.
        if (mClock.nowMs() < mAt) {
            arm();
            return;
        }
        // The wake runs from an event of its own, so that it may destroy this alarm.
        std::weak_ptr<std::function<void()>> weak = mWake;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                if (const auto wake = weak.lock(); wake && *wake)
                    std::exchange(*wake, nullptr)();
            },
            Qt::QueuedConnection);
    }

    const WaitClock& mClock;
    qint64 mAt;
    std::shared_ptr<std::function<void()>> mWake;
    QTimer mTimer;
};

} // namespace

SteadyWaitClock::SteadyWaitClock()
    : mStartNs(QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs())
{
}

qint64 SteadyWaitClock::nowMs() const
{
    return (QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs() - mStartNs) / 1000000;
}

std::unique_ptr<WaitAlarm> SteadyWaitClock::alarmAt(qint64 at, std::function<void()> wake)
{
    return std::make_unique<TimerAlarm>(*this, at, std::move(wake));
}
