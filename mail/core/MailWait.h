// How the mail library waits for a server, a mail client or the user: it lets the event loop
// block until something happens (a socket's signal, the status window's buttons, the alarm of the
// time-out) and then tests whether the awaited thing happened, the time-out passed or the user
// pressed Stop; it never polls on a tick. Time is measured on the wait clock it is given: the
// program's is the system's monotonic clock, so a change of the wall clock (daylight saving, an
// adjustment) neither ends a wait early nor stretches it; tests move a clock of their own.
#pragma once

#include "host/WaitClock.h"

#include <QtGlobal>
#include <functional>

enum class MailWaitEnd { Done, TimedOut, Cancelled };

class MailWait {
public:
    explicit MailWait(WaitClock& clock);

    // Until `done` holds: the test of `done` comes before each turn of the event loop, the
    // time-out and the stop tests after it, so a wait ends only after more than `timeOutSeconds`
    // seconds. A stop flag that is empty never stops.
    MailWaitEnd until(const std::function<bool()>& done, int timeOutSeconds, const std::function<bool()>& stopped);

    // Runs the message loop once, waiting a short while for events when there are none (for the
    // waits on a mail client that signals nothing).
    static void yield();

private:
    WaitClock& mClock;
};
