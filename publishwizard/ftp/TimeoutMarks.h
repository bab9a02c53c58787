// The marks of the time-out watches of one FTP connection: the ids of the timers that fired since
// they were last stopped or reset, one entry per firing. The connection owns them and hands them
// to its watch, so a reset forgets the marks of that connection alone, and the ids it hands out
// are unique within it.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class TimeoutMarks {
public:
    TimeoutMarks() = default;
    TimeoutMarks(const TimeoutMarks&) = delete;
    TimeoutMarks& operator=(const TimeoutMarks&) = delete;

    // A new timer id: 1, 2, ... and after the largest 1 again.
    int32_t nextId();
    // The timers' callback: marks the firing timer's id once more.
    void mark(int32_t id) { mMarks.append(id); }
    // An id is matched as a whole entry, never as a piece of text.
    bool contains(int32_t id) const { return mMarks.contains(id); }
    qsizetype count(int32_t id) const { return mMarks.count(id); }
    bool isEmpty() const { return mMarks.isEmpty(); }
    // Forgets every entry of the id.
    void forget(int32_t id) { mMarks.removeAll(id); }
    void clear() { mMarks.clear(); }
    // The marks in their written form, in firing order: each id in decimal followed by ";".
    QString text() const;

private:
    QList<int32_t> mMarks;
    int32_t mLastId = 0;
};
