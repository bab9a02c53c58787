#include "CTimeout.h"
#include "MFtpSupport.h"

#include <algorithm>

namespace {

int32_t nextTimerId()
{
    static int32_t last = 0;
    last = last == INT32_MAX ? 1 : last + 1;
    return last;
}

} // namespace

CTimeout::CTimeout(WaitClock& clock)
    : mClock(clock)
{
}

CTimeout::~CTimeout()
{
    while (!mRunning.empty())
        StopTimer(mRunning.front().id);
}

qint64 CTimeout::periodMs() const
{
    return std::max<qint64>(0, qint64(mTimeoutValue) * 1000);
}

void CTimeout::arm(Running& running)
{
    const int32_t id = running.id;
    // A periodic timer: it marks its id once per period until it is stopped or reset.
    running.alarm = mClock.alarmAt(mClock.nowMs() + periodMs(), [this, id] {
        MFtpSupport::TimeoutTimerProc(id);
        for (Running& r : mRunning)
            if (r.id == id) {
                arm(r);
                break;
            }
    });
}

void CTimeout::StartTimer(int32_t& lngIDEvent)
{
    const int32_t id = nextTimerId();
    mRunning.push_back(Running { id, nullptr });
    arm(mRunning.back());
    lngIDEvent = id;
}

void CTimeout::StopTimer(int32_t lngIDEvent)
{
    mRunning.erase(
        std::remove_if(mRunning.begin(), mRunning.end(), [lngIDEvent](const Running& r) { return r.id == lngIDEvent; }),
        mRunning.end());
    MFtpSupport::TimedOutTimers().removeAll(lngIDEvent);
}

bool CTimeout::Timeout(int32_t lngIDEvent) const
{
    return MFtpSupport::TimedOutTimers().contains(lngIDEvent);
}

void CTimeout::Reset()
{
    for (Running& r : mRunning)
        arm(r);
    MFtpSupport::TimedOutTimers().clear();
}

std::vector<int32_t> CTimeout::RunningTimers() const
{
    std::vector<int32_t> ids;
    for (const Running& r : mRunning)
        ids.push_back(r.id);
    return ids;
}
