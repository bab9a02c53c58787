// Helpers of the FTP client's sources: the Busy flag held for the length of an operation, one
// armed timer of the time-out watch, stopped when it goes, and the deadline of an operation.
#pragma once

#include "CFtpConnection.h"

class CFtpConnection::BusyScope {
public:
    explicit BusyScope(CFtpConnection& connection)
        : mConnection(connection)
    {
        mConnection.mBusy = true;
        // A failure of the last operation's data connection ends no wait of this one.
        mConnection.mFailure.reset();
    }
    ~BusyScope() { mConnection.mBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CFtpConnection& mConnection;
};

// Arms a timer (and clears a cancel nobody saw) for one wait.
class CFtpConnection::WaitTimer {
public:
    explicit WaitTimer(CFtpConnection& connection)
        : mConnection(connection)
        , mId(connection.startWait())
    {
    }
    ~WaitTimer() { stop(); }
    WaitTimer(const WaitTimer&) = delete;
    WaitTimer& operator=(const WaitTimer&) = delete;

    int32_t id() const { return mId; }
    void stop()
    {
        if (mId != 0)
            mConnection.mTimeouts.watch().StopTimer(mId);
        mId = 0;
    }
    void restart()
    {
        stop();
        mId = mConnection.startWait();
    }

private:
    CFtpConnection& mConnection;
    int32_t mId;
};

// The deadline of one operation, from its start: every wait inside ends by time-out (58) once it
// has passed, however much the server trickles meanwhile. Operations nest (a transfer's commands
// inside the transfer); the earliest deadline counts.
class CFtpConnection::DeadlineScope {
public:
    DeadlineScope(CFtpConnection& connection, qint64 ms)
        : mConnection(connection)
    {
        mConnection.mTimeouts.pushDeadline(ms);
    }
    ~DeadlineScope() { mConnection.mTimeouts.popDeadline(); }
    DeadlineScope(const DeadlineScope&) = delete;
    DeadlineScope& operator=(const DeadlineScope&) = delete;

private:
    CFtpConnection& mConnection;
};

// The overall limit of a transfer, from its start: the time-out and a second for every KiB it
// moves (an upload's file size; what a download or listing has received so far).
class CFtpConnection::TransferScope {
public:
    TransferScope(CFtpConnection& connection, qint64 bytes)
        : mConnection(connection)
    {
        mConnection.mTimeouts.beginTransfer(bytes);
    }
    ~TransferScope() { mConnection.mTimeouts.endTransfer(); }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    CFtpConnection& mConnection;
};
