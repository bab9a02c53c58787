// How the mail library waits for a server, a mail client or the user: it yields to the message
// loop (so socket events and the status window's buttons run) until the awaited thing happened,
// the time-out passed or the user pressed Stop. Time is measured on a monotonic clock, so a
// change of the wall clock (daylight saving, an adjustment) neither ends a wait early nor
// stretches it.
#pragma once

#include <QtGlobal>
#include <functional>

enum class MailWaitEnd { Done, TimedOut, Cancelled };

class MailWait {
public:
    // Milliseconds on a monotonic clock; tests hand a clock of their own.
    using Clock = std::function<qint64()>;

    MailWait();
    explicit MailWait(Clock clock);

    // Until `done` holds: the test of `done` comes before each yield, the time-out and the stop
    // tests after it, so a wait ends only after more than `timeOutSeconds` seconds. A stop flag
    // that is empty never stops.
    MailWaitEnd until(const std::function<bool()>& done, int timeOutSeconds, const std::function<bool()>& stopped);

    // Runs the message loop once, waiting a short while for events when there are none.
    static void yield();

private:
    Clock mClock;
};
