// The frequency counter of the shared collection library: how often each value occurs among the
// values added. Values are counted as texts, exactly (with regard to case); a number is counted
// as its shortest text that reads back as the same double ("2.5", "3", "1e+20"; -0 as "0"), so
// the number 5 and the text "5" are one value, as CoreCollection's equality has it. The values
// are kept in the order in which each was first added, and every list the counter gives follows
// that order: among equally frequent values the one met first comes first.
#pragma once

#include "host/CoreCollection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CoreFrequencyCounter {
public:
    CoreFrequencyCounter() = default;

    void Add(const QString& value) { Add(value, 1); }
    // The value added `times` times (nothing for 0 or less).
    void Add(const QString& value, int64_t times);
    void Add(double value);
    // Every item of the collection (each as its text; numbers as numbers).
    void AddCollection(const CoreCollection& items);
    // Every element of the array.
    void AddArray(std::span<const double> values);

    bool Exists(const QString& value) const;
    // How often the value was added; 0 for a value never added.
    int64_t Count(const QString& value) const;
    // The number of values added, and of different values.
    int64_t Total() const { return mTotal; }
    qsizetype Distinct() const { return mValues.size(); }
    // The different values in the order first added.
    const QStringList& Values() const { return mValues; }
    // The values that occur most often, in the order first added; empty when nothing was added.
    CoreCollection MostFrequent() const;

    // The frequency list: the title, then one line per value in the order first added, the value,
    // ": " and its count; each line (the title's too) ends with lineEnd. `encode`, when given,
    // makes each value's text and the title's what the list's reader needs (markup, say); without
    // it they stand as they are.
    QString FrequencyList(const QString& title, const QString& lineEnd = QStringLiteral("\r\n"),
        const std::function<QString(const QString&)>& encode = {}) const;

    // The text a number is counted as.
    static QString NumberText(double value);

private:
    QHash<QString, qsizetype> mIndex; // value -> position in mValues
    QStringList mValues;
    std::vector<int64_t> mCounts; // parallel to mValues
    int64_t mTotal = 0;
};
