#include "MFtpSupport.h"

namespace MFtpSupport {

QList<int32_t>& TimedOutTimers()
{
    // Created at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static QList<int32_t> marks;
    return marks;
}

QString TimedOutTimersText()
{
    // Marks 3 and 12 give "3;12;".
    QString text;
    for (int32_t id : TimedOutTimers())
        text += QString::number(id) + u';';
    return text;
}

void TimeoutTimerProc(int32_t idEvent)
{
    TimedOutTimers().append(idEvent);
}

} // namespace MFtpSupport
