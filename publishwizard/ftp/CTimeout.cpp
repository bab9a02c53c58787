/*
 * Runs periodic alarms that mark their timer's id when a period passes. Waits ask for the mark,
 * and Reset starts the periods again and clears the marks. The marks object is shared by reference
 * and must outlive this one, whose destructor still uses it.
 */
#include "CTimeout.h"

#include <algorithm>

CTimeout::CTimeout(WaitClock& clock, TimeoutMarks& marks)
    : mClock(clock)
    , mMarks(marks)
{
}

CTimeout::~CTimeout()
{
    while (!mRunning.empty())
        StopTimer(mRunning.front().id);
}

qint64 CTimeout::periodMs() const
{
    // Widened before multiplying: 40 seconds become 40000 ms, too large for int16_t. A negative
    // value counts as 0.
    return std::max<qint64>(0, qint64(mTimeoutValue) * 1000);
}

void CTimeout::arm(Running& running)
{
    // The callback keeps the id, not the reference, because changes to mRunning can move its
    // elements.
    const int32_t id = running.id;
    // A periodic timer: it marks its id once per period until it is stopped or reset.
    running.alarm = mClock.alarmAt(mClock.nowMs() + periodMs(), [this, id] {
        mMarks.mark(id);
        for (Running& r : mRunning)
            if (r.id == id) {
                arm(r);
                break;
            }
    });
}

void CTimeout::StartTimer(int32_t& lngIDEvent)
{
    const int32_t id = mMarks.nextId();
    mRunning.push_back(Running { id, nullptr });
    arm(mRunning.back());
    lngIDEvent = id;
}

void CTimeout::StopTimer(int32_t lngIDEvent)
{
    mRunning.erase(
        std::remove_if(mRunning.begin(), mRunning.end(), [lngIDEvent](const Running& r) { return r.id == lngIDEvent; }),
        mRunning.end());
    mMarks.forget(lngIDEvent);
}

bool CTimeout::Timeout(int32_t lngIDEvent) const
{
    return mMarks.contains(lngIDEvent);
}

void CTimeout::Reset()
{
    for (Running& r : mRunning)
        arm(r);
    mMarks.clear();
}

std::vector<int32_t> CTimeout::RunningTimers() const
{
    std::vector<int32_t> ids;
    for (const Running& r : mRunning)
        ids.push_back(r.id);
    return ids;
}
