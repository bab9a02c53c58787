#include "CTimeout.h"
#include "MFtpSupport.h"

#include <QTimer>
#include <algorithm>

namespace {

int32_t nextTimerId()
{
    static int32_t last = 0;
    last = last == INT32_MAX ? 1 : last + 1;
    return last;
}

} // namespace

CTimeout::CTimeout() = default;

CTimeout::~CTimeout()
{
    while (!mRunning.empty())
        StopTimer(mRunning.front().id);
}

int CTimeout::periodMs() const
{
    return int(mTimeoutValue) * 1000;
}

void CTimeout::StartTimer(int32_t& lngIDEvent)
{
    const int32_t id = nextTimerId();
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [id] { MFtpSupport::TimeoutTimerProc(id); });
    timer->start(std::max(0, periodMs()));
    mRunning.push_back(Running { id, std::move(timer) });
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
        r.timer->start(std::max(0, periodMs()));
    MFtpSupport::TimedOutTimers().clear();
}

std::vector<int32_t> CTimeout::RunningTimers() const
{
    std::vector<int32_t> ids;
    for (const Running& r : mRunning)
        ids.push_back(r.id);
    return ids;
}
