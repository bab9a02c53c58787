/*
 * Sorts arrays of doubles, clamps whole numbers, counts seconds since 1970 and encodes Base64. The
 * public sort entry checks for an empty array and passes the full range to the engine, which
 * checks the bounds before the recursive partition runs. The seconds count reads a replaceable
 * clock held in one static function object, shared with its setter. The text encoder converts to
 * Windows-1252 bytes and leaves grouping, padding and line breaks to the byte encoder.
 */
#include "textlib/MiscHelpers.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <utility>

namespace {

void sortRange(QList<double>& a, qsizetype first, qsizetype last)
{
    // Hoare partition around the middle element. The smaller side is sorted by recursion and
    // the larger one by the loop, so the depth stays logarithmic; the two sides are disjoint,
    // so the order in which they are sorted does not change the result.
    while (first < last) {
        const qsizetype middle = qsizetype(Rt::roundHalfEven(double(first + last) / 2.0));
        const double pivot = a.at(middle);
        qsizetype i = first;
        qsizetype j = last;
        do {
            // Both scans stop at elements equal to the pivot, so a run of duplicates is split
            // between the sides instead of piling up on one.
            while (i < last && a.at(i) < pivot)
                ++i;
            while (j > first && pivot < a.at(j))
                --j;
            // Swapping even when i equals j moves both indexes on, which ends the loop. With 3, 1,
            // 2 the pivot is 1: the first swap gives 1, 3, 2 and leaves i at 1, j at 0.
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - first < last - i) {
            if (first < j)
                sortRange(a, first, j);
            first = i;
        } else {
            if (i < last)
                sortRange(a, i, last);
            last = j;
        }
    }
}

std::function<QDateTime()>& epochClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

void DblAry_Sort(QList<double>& values)
{
    guarded(QStringLiteral("DblAry_Sort"), [&] {
        if (values.isEmpty())
            throw AppError(Rt::ErrSubscript);
        if (values.size() > 1)
            DblAry_Sort_Engine(values, 0, values.size() - 1);
    });
}

void DblAry_Sort_Engine(QList<double>& values, qsizetype first, qsizetype last)
{
    guarded(QStringLiteral("DblAry_Sort_Engine"), [&] {
        // Tested before the bounds, so an empty range is accepted wherever it lies.
        if (first > last)
            return;
        if (first < 0 || last >= values.size())
            throw AppError(Rt::ErrSubscript);
        sortRange(values, first, last);
    });
}

void Long_ConstrainToRng(int32_t& value, int32_t low, int32_t high)
{
    Debug_Assert(low < high, QStringLiteral("Long_ConstrainToRng"));
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

void TimeSinceEpoch_SetClock(std::function<QDateTime()> clock)
{
    epochClock() = std::move(clock);
}

int32_t TimeSinceEpoch()
{
    return guarded(QStringLiteral("TimeSinceEpoch"), int32_t(0), [] {
        // Date and time come from the same reading, so a call just before midnight cannot pair
        // the next day's date with the old day's time.
        const QDateTime now = epochClock() ? epochClock()() : QDateTime::currentDateTime();
        const QDate date = now.date();
        const QTime time = now.time();
        const qint64 days = QDate(1970, 1, 1).daysTo(date);
        // Summed as a double so that a count beyond 32 bits reaches the conversion intact and is
        // refused there. 2 January 1970 01:00 gives 86400 + 3600 = 90000.
        const double seconds = double(days) * 86400.0 + time.hour() * 3600.0 + time.minute() * 60.0 + time.second();
        return Rt::toInt32(seconds);
    });
}

QByteArray Base64EncodeBytes(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    const qsizetype groups = (n + 2) / 3;
    QByteArray out;
    out.reserve(groups * 4 + (groups / 19) * 2);
    // Bytes past the end read as 0 to fill the last group; the unsigned cast keeps bytes above 127
    // from spreading sign bits into their neighbours.
    const auto byteAt = [&](qsizetype i) -> unsigned { return i < n ? static_cast<unsigned char>(bytes[i]) : 0u; };
    int groupsOnLine = 0;
    for (qsizetype g = 0; g < groups; ++g) {
        // The break goes in before the next group, not after the 19th, so a full last line gets
        // none.
        if (groupsOnLine == 19) {
            out.append("\r\n");
            groupsOnLine = 0;
        }
        const qsizetype i = g * 3;
        const unsigned v = (byteAt(i) << 16) | (byteAt(i + 1) << 8) | byteAt(i + 2);
        out.append(kAlphabet[(v >> 18) & 63]);
        out.append(kAlphabet[(v >> 12) & 63]);
        // A single byte 0x41 gives v = 0x410000, hence indexes 16 and 16 and two pads: "QQ==".
        out.append(i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=');
        out.append(i + 2 < n ? kAlphabet[v & 63] : '=');
        ++groupsOnLine;
    }
    return out;
}

QString Base64EncodeString(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(Base64EncodeBytes(Win1252::encode(text)));
}
