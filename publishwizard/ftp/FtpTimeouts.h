// The time-outs of one FTP connection: the watch of the server's silence (CTimeout, with the
// connection's own marks) and the deadlines of the operations running, with the running
// transfer's share in them, all on the wait clock the connection hands in. A wait ends by
// time-out when its timer fired or the earliest deadline has passed; every arrival of data resets
// the watch, which deadlines ignore.
#pragma once

#include "CTimeout.h"
#include "TimeoutMarks.h"

#include "host/WaitClock.h"

#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FtpTimeouts {
public:
    explicit FtpTimeouts(WaitClock& clock);
    FtpTimeouts(const FtpTimeouts&) = delete;
    FtpTimeouts& operator=(const FtpTimeouts&) = delete;

    qint64 nowMs() const { return mClock.nowMs(); }
    // Seconds of silence after which every wait gives up.
    int16_t seconds() const { return mWatch.TimeoutValue(); }
    void setSeconds(int16_t seconds) { mWatch.setTimeoutValue(seconds); }
    // Milliseconds an operation may take: the time-out.
    qint64 timeoutMs() const;
    CTimeout& watch() { return mWatch; }

    // The deadline of one operation, ms from now. Operations nest (a transfer's commands inside
    // the transfer); the earliest deadline counts.
    void pushDeadline(qint64 ms);
    void popDeadline();
    // The overall limit of a transfer, from now: the time-out and a second for every KiB it moves
    // (bytes now, and what addTransferBytes adds as it arrives).
    void beginTransfer(qint64 bytes);
    void endTransfer();
    void addTransferBytes(qint64 bytes) { mTransferBytes += bytes; }
    // The earliest deadline of the operations running (INT64_MAX: none).
    qint64 deadline() const;
    // The wait of the timer is over: the timer fired, or the deadline due has passed.
    bool expired(int32_t timerId, qint64 due) const;
    // Calls wake when the deadline due comes (one alarm, armed again only for another deadline).
    void wakeAt(qint64 due, const std::function<void()>& wake);

private:
    WaitClock& mClock;
    TimeoutMarks mMarks; // the marks of this connection's watch alone
    CTimeout mWatch;
    std::vector<qint64> mDeadlines;
    qint64 mTransferStart = -1; // when the running transfer began; -1: none runs
    qint64 mTransferBytes = 0; // the bytes it will move (an upload) or has moved so far
    std::unique_ptr<WaitAlarm> mDeadlineAlarm;
    qint64 mArmedDeadline = 0;
};
