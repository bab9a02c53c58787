// The time-out watch of one FTP connection. Each wait of the connection arms a periodic timer of
// TimeoutValue seconds here and asks on every pass whether it fired; every arrival of data resets
// the watch, which re-arms its timers with a full period and forgets every mark, so the time-out
// measures how long the server has been silent, not how long the whole operation takes (each
// operation's deadline, which arrivals do not move, is the connection's own). The timers run on
// the wait clock the connection hands in; the marks of fired timers are the connection's own
// (TimeoutMarks), handed in as well.
#pragma once

#include "TimeoutMarks.h"

#include "host/WaitClock.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

class CTimeout {
public:
    CTimeout(WaitClock& clock, TimeoutMarks& marks);
    ~CTimeout();
    CTimeout(const CTimeout&) = delete;
    CTimeout& operator=(const CTimeout&) = delete;

    // Arms a timer and writes its id into lngIDEvent. The proposed id that the caller passes in
    // plays no part: ids are handed out by the marks, unique within the connection.
    void StartTimer(int32_t& lngIDEvent);
    // Stops the timer with that id and forgets its marks (every entry of it).
    void StopTimer(int32_t lngIDEvent);

    int16_t TimeoutValue() const { return mTimeoutValue; }
    void setTimeoutValue(int16_t seconds) { mTimeoutValue = seconds; }

    // True when the timer fired and no Reset (of a watch with these marks) or StopTimer cleared the
    // mark since.
    bool Timeout(int32_t lngIDEvent) const;
    // Re-arms every running timer of this watch with a full period, then forgets every mark of the
    // connection.
    void Reset();

    // Kept for the connection's interface; the timers belong to no window.
    void setWindowHandle(quintptr handle) { mWindowHandle = handle; }
    quintptr windowHandle() const { return mWindowHandle; }

    // The ids of the timers this watch runs, in the order they were armed.
    std::vector<int32_t> RunningTimers() const;

private:
    struct Running {
        int32_t id;
        std::unique_ptr<WaitAlarm> alarm;
    };
    qint64 periodMs() const;
    // Arms the timer of the id for one more period from now.
    void arm(Running& running);

    WaitClock& mClock;
    TimeoutMarks& mMarks;
    int16_t mTimeoutValue = 0;
    quintptr mWindowHandle = 0;
    std::vector<Running> mRunning;
};
