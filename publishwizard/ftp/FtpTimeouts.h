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

    // The deadline of one operation, from its start: every wait inside ends by time-out once it
    // has passed, however much the server trickles meanwhile. Operations nest (a transfer's
    // commands inside the transfer); the earliest deadline counts.
    class Deadline {
    public:
        Deadline(FtpTimeouts& timeouts, qint64 ms)
            : mTimeouts(timeouts)
        {
            mTimeouts.pushDeadline(ms);
        }
        ~Deadline() { mTimeouts.popDeadline(); }
        Deadline(const Deadline&) = delete;
        Deadline& operator=(const Deadline&) = delete;

    private:
        FtpTimeouts& mTimeouts;
    };
    // The overall limit of a transfer, from its start: the time-out and a second for every KiB it
    // moves (an upload's file size; what a download or listing has received so far, as
    // addTransferBytes adds it).
    class Transfer {
    public:
        Transfer(FtpTimeouts& timeouts, qint64 bytes)
            : mTimeouts(timeouts)
        {
            mTimeouts.beginTransfer(bytes);
        }
        ~Transfer() { mTimeouts.endTransfer(); }
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;

    private:
        FtpTimeouts& mTimeouts;
    };
    void addTransferBytes(qint64 bytes) { mTransferBytes += bytes; }

    // Arms a timer of the watch for one wait and gives its id; stopTimer stops it and forgets its
    // marks.
    int32_t startTimer();
    void stopTimer(int32_t id) { mWatch.StopTimer(id); }
    // The earliest deadline of the operations running (INT64_MAX: none).
    qint64 deadline() const;
    // The wait of the timer is over: the timer fired, or the deadline due has passed.
    bool expired(int32_t timerId, qint64 due) const;
    // Calls wake when the deadline due comes (one alarm, armed again only for another deadline).
    void wakeAt(qint64 due, const std::function<void()>& wake);

private:
    void pushDeadline(qint64 ms);
    void popDeadline();
    void beginTransfer(qint64 bytes);
    void endTransfer();

    WaitClock& mClock;
    TimeoutMarks mMarks; // the marks of this connection's watch alone
    CTimeout mWatch;
    std::vector<qint64> mDeadlines;
    qint64 mTransferStart = -1; // when the running transfer began; -1: none runs
    qint64 mTransferBytes = 0; // the bytes it will move (an upload) or has moved so far
    std::unique_ptr<WaitAlarm> mDeadlineAlarm;
    qint64 mArmedDeadline = 0;
};
