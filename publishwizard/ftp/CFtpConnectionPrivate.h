// Helpers of the FTP client's sources: the Busy flag held for the length of an operation, and one
// armed timer of the time-out watch, stopped when it goes.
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
            mConnection.mTimeouts.stopTimer(mId);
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
