// The clock a wait measures its deadline on, with an alarm that wakes the event loop when the
// deadline comes. Waits never poll on a tick: they let the event loop block until something
// happens (a socket's signal, the user's click, an alarm) and then test what they wait for. The
// program hands the system's monotonic clock to what waits; tests hand a clock they move by hand
// (testsupport/ManualWaitClock.h), so no test waits for wall-clock time to pass.
#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// An armed alarm; destroying it disarms it.
class WaitAlarm {
public:
    virtual ~WaitAlarm() = default;
};

class WaitClock {
public:
    virtual ~WaitClock() = default;
    // Milliseconds since an arbitrary fixed point; never decreases.
    virtual qint64 nowMs() const = 0;
    // Calls `wake` once, from the event loop, when nowMs() has reached `at` (at the next turn of
    // the event loop when it has already), unless the returned alarm was destroyed before.
    virtual std::unique_ptr<WaitAlarm> alarmAt(qint64 at, std::function<void()> wake) = 0;
};

// The system's monotonic clock (a change of the wall clock neither ends a wait early nor
// stretches it), with the event loop's precise timers as its alarms.
class SteadyWaitClock final : public WaitClock {
public:
    SteadyWaitClock();
    qint64 nowMs() const override;
    std::unique_ptr<WaitAlarm> alarmAt(qint64 at, std::function<void()> wake) override;

private:
    qint64 mStartNs;
};
