/*
 * Reads the steady clock, cut down to whole seconds.
 */
#include "launcher/LauncherClock.h"

#include <chrono>

qint64 MonotonicClock::wholeSeconds() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}
