/*
 * Decides when a wait must end, from the watch's timers and from absolute times on the same clock.
 * deadline() is worked out anew at each call, so bytes added during a transfer push its limit
 * back.
 */
#include "FtpTimeouts.h"

#include <algorithm>

namespace {

// The pace a transfer may not fall below for long: its overall limit grows by a second per KiB.
constexpr qint64 kMinimumBytesPerSecond = 1024;

} // namespace

FtpTimeouts::FtpTimeouts(WaitClock& clock)
    : mClock(clock)
    , mWatch(clock, mMarks)
{
}

qint64 FtpTimeouts::timeoutMs() const
{
    return qint64(std::max<int16_t>(seconds(), 0)) * 1000;
}

int32_t FtpTimeouts::startTimer()
{
    int32_t id = 0; // the watch hands out the id
    mWatch.StartTimer(id);
    return id;
}

void FtpTimeouts::pushDeadline(qint64 ms)
{
    // A negative span counts as zero, and such a deadline has expired at once.
    mDeadlines.push_back(mClock.nowMs() + std::max<qint64>(ms, 0));
}

void FtpTimeouts::popDeadline()
{
    // Removes the newest entry, which relies on Deadline objects ending in reverse order of their
    // creation.
    mDeadlines.pop_back();
}

void FtpTimeouts::beginTransfer(qint64 bytes)
{
    mTransferStart = mClock.nowMs();
    mTransferBytes = bytes;
}

void FtpTimeouts::endTransfer()
{
    mTransferStart = -1;
}

qint64 FtpTimeouts::deadline() const
{
    qint64 earliest = INT64_MAX;
    for (qint64 d : mDeadlines)
        earliest = std::min(earliest, d);
    // With 30 seconds and 10240 bytes the limit is 30000 + 10000 = 40000 ms after the start.
    if (mTransferStart >= 0)
        earliest = std::min(earliest,
            mTransferStart + qint64(std::max<int16_t>(seconds(), 0)) * 1000
                + mTransferBytes * 1000 / kMinimumBytesPerSecond);
    return earliest;
}

bool FtpTimeouts::expired(int32_t timerId, qint64 due) const
{
    return mWatch.Timeout(timerId) || mClock.nowMs() >= due;
}

void FtpTimeouts::wakeAt(qint64 due, const std::function<void()>& wake)
{
    // Replacing the alarm destroys the one held before.
    if (due != INT64_MAX && (!mDeadlineAlarm || mArmedDeadline != due)) {
        mArmedDeadline = due;
        mDeadlineAlarm = mClock.alarmAt(due, wake);
    }
}
