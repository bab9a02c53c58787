/*
 * Hands out ids, going back to 1 before the signed increment overflows, and prints marks like
 * "3;3;7;".
 */
#include "TimeoutMarks.h"

int32_t TimeoutMarks::nextId()
{
    mLastId = mLastId == INT32_MAX ? 1 : mLastId + 1;
    return mLastId;
}

QString TimeoutMarks::text() const
{
    QString text;
    for (int32_t id : mMarks)
        text += QString::number(id) + u';';
    return text;
}
