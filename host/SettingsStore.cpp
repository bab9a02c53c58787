#include "host/SettingsStore.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <atomic>

namespace {

std::atomic<uint64_t> gGeneration { 1 };

// The text without its leading characters of code 32 or less (blanks, tabs, control codes).
QStringView withoutLeadingControls(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).unicode() <= 32)
        ++i;
    return QStringView(line).mid(i);
}

} // namespace

qsizetype MemorySettingsStore::find(const QString& key) const
{
    // Only spaces are trimmed from the pattern: a tab typed into a key stays part of it.
    QString pattern = key + QLatin1Char('=');
    while (pattern.startsWith(u' '))
        pattern.remove(0, 1);
    while (pattern.endsWith(u' '))
        pattern.chop(1);
    const QString upperPattern = pattern.toUpper();
    const auto matches = [&](qsizetype i) {
        const QStringView start = withoutLeadingControls(mLines.at(i)).left(pattern.size());
        return start.toString().toUpper() == upperPattern;
    };
    // The first line that matches, when it lies within the positions the store can count.
    const auto within = [&](qsizetype i) -> qsizetype {
        if (i >= kMaxLines)
            throw AppError(Rt::ErrOverflow);
        return i;
    };
    if (pattern.indexOf(u'=') == pattern.size() - 1) {
        // A line the pattern finds has its first "=" where the pattern has it, and upper-casing
        // keeps every "=" where it stands, so only the lines indexed under the key can match.
        if (!mIndexed) {
            mIndex.clear();
            for (qsizetype i = 0; i < mLines.size(); ++i)
                indexLine(i);
            mIndexed = true;
        }
        for (const qsizetype i : mIndex.value(pattern.chopped(1).toUpper())) {
            if (matches(i))
                return within(i);
        }
        return mLines.size() > kMaxLines ? within(kMaxLines) : -1;
    }
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        if (matches(within(i)))
            return i;
    }
    return -1;
}

void MemorySettingsStore::indexLine(qsizetype i) const
{
    const QStringView line = withoutLeadingControls(mLines.at(i));
    const qsizetype equals = line.indexOf(u'=');
    if (equals >= 0)
        mIndex[line.left(equals).toString().toUpper()].append(i);
}

void MemorySettingsStore::append(const QString& line)
{
    if (mLines.size() >= kMaxLines)
        throw AppError(Rt::ErrOverflow);
    mLines.append(line);
    if (mIndexed)
        indexLine(mLines.size() - 1);
}

QString MemorySettingsStore::getStr(const QString& key, const QString& defaultValue)
{
    const qsizetype i = find(key);
    if (i < 0) {
        append(key + QLatin1Char('=') + defaultValue);
        return defaultValue;
    }
    const QString& line = mLines.at(i);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

bool MemorySettingsStore::isPresent(const QString& key) const
{
    return find(key) >= 0;
}

void MemorySettingsStore::setVal(const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + value;
    const qsizetype i = find(key);
    if (i < 0)
        append(line);
    else
        mLines[i] = line;
}

uint64_t SettingsStore::generation()
{
    return gGeneration.load();
}

void SettingsStore::newGeneration()
{
    ++gGeneration;
}
