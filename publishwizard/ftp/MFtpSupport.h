// The program-wide marks of the FTP time-out watches: the ids of the timers that fired since they
// were last stopped or reset, one entry per firing, shared by every watch (so a reset of one watch
// forgets the marks of all of them).
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace MFtpSupport {

// The marks in firing order. An id is matched as a whole entry, never as a piece of text.
QList<int32_t>& TimedOutTimers();
// The marks in their written form: each id in decimal followed by ";".
QString TimedOutTimersText();

// The timers' callback: marks the firing timer's id once more.
void TimeoutTimerProc(int32_t idEvent);

} // namespace MFtpSupport
