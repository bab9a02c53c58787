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
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        if (i >= kMaxLines)
            throw AppError(Rt::ErrOverflow);
        const QStringView start = withoutLeadingControls(mLines.at(i)).left(pattern.size());
        if (start.toString().toUpper() == upperPattern)
            return i;
    }
    return -1;
}

void MemorySettingsStore::append(const QString& line)
{
    if (mLines.size() >= kMaxLines)
        throw AppError(Rt::ErrOverflow);
    mLines.append(line);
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
