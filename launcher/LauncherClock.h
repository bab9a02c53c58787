// The clock the splash wait polls: whole seconds that only ever move forward, so a change of the
// wall clock (daylight saving, a time-zone or manual correction) cannot stretch or skip the wait.
#pragma once

#include <QtGlobal>

class LauncherClock {
public:
    virtual ~LauncherClock() = default;
    // Whole seconds since an arbitrary fixed point; never decreases during a run.
    virtual qint64 wholeSeconds() const = 0;
};

// The real clock: the system's monotonic clock, in 64 bits (no 2038 limit).
class MonotonicClock final : public LauncherClock {
public:
    qint64 wholeSeconds() const override;
};
