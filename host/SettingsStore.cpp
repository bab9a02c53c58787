#include "SettingsStore.h"

qsizetype MemorySettingsStore::find(const QString& key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (qsizetype i = 0; i < mLines.size(); ++i)
        if (mLines.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString MemorySettingsStore::getStr(const QString& key, const QString& defaultValue)
{
    const qsizetype i = find(key);
    if (i < 0) {
        mLines.append(key + QLatin1Char('=') + defaultValue);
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
        mLines.append(line);
    else
        mLines[i] = line;
}
