/*
 * Keeps a hash from each value to its position beside two parallel lists, one of values and one of
 * counts. Numbers, collections and arrays are reduced to text and end in the counting Add, the one
 * place that changes this state. The queries look a value up in the hash or walk the lists from
 * the front.
 */
#include "host/CoreFrequencyCounter.h"

#include <QLocale>
#include <QMetaType>
#include <algorithm>

void CoreFrequencyCounter::Add(const QString& value, int64_t times)
{
    if (times <= 0)
        return;
    const auto found = mIndex.constFind(value);
    if (found != mIndex.cend()) {
        mCounts[size_t(*found)] += times;
    } else {
        // The size is taken before the append, so it is the position the new value gets: with two
        // values stored, the third gets 2. The three containers must grow together, or a lookup
        // would reach the wrong count.
        mIndex.insert(value, mValues.size());
        mValues.append(value);
        mCounts.push_back(times);
    }
    mTotal += times;
}

void CoreFrequencyCounter::Add(double value)
{
    Add(NumberText(value));
}

void CoreFrequencyCounter::AddCollection(const CoreCollection& items)
{
    for (const QVariant& item : items) {
        // Integer items go through toString, yet 3 and 3.0 still meet as "3".
        const int type = item.metaType().id();
        if (type == QMetaType::Double || type == QMetaType::Float)
            Add(item.toDouble());
        else
            Add(item.toString());
    }
}

void CoreFrequencyCounter::AddArray(std::span<const double> values)
{
    for (double value : values)
        Add(value);
}

bool CoreFrequencyCounter::Exists(const QString& value) const
{
    return mIndex.contains(value);
}

int64_t CoreFrequencyCounter::Count(const QString& value) const
{
    const auto found = mIndex.constFind(value);
    return found == mIndex.cend() ? 0 : mCounts[size_t(*found)];
}

CoreCollection CoreFrequencyCounter::MostFrequent() const
{
    CoreCollection most;
    if (mCounts.empty())
        return most;
    const int64_t top = *std::max_element(mCounts.begin(), mCounts.end());
    for (qsizetype i = 0; i < mValues.size(); ++i)
        if (mCounts[size_t(i)] == top)
            most.Add(QVariant(mValues.at(i)));
    return most;
}

QString CoreFrequencyCounter::FrequencyList(
    const QString& title, const QString& lineEnd, const std::function<QString(const QString&)>& encode) const
{
    const auto text = [&](const QString& value) { return encode ? encode(value) : value; };
    QString list = text(title) + lineEnd;
    for (qsizetype i = 0; i < mValues.size(); ++i)
        list += text(mValues.at(i)) + QLatin1String(": ") + QString::number(mCounts[size_t(i)]) + lineEnd;
    return list;
}

QString CoreFrequencyCounter::NumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // -0 too
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
