/*
 * Draws bounded numbers from the object's own seeded generator or, without one, from the global
 * generator. With a seed, RandomInt and RandomText advance the same sequence, so repeating a run
 * needs the same order of calls.
 */
#include "host/CoreRandom.h"

#include <algorithm>

CoreRandom::CoreRandom(quint32 seed)
    : mOwn(std::in_place, seed)
{
}

QRandomGenerator* CoreRandom::generator()
{
    return mOwn ? &*mOwn : QRandomGenerator::global();
}

const QString& CoreRandom::alphabet()
{
    static const QString chars = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    return chars;
}

int CoreRandom::RandomInt(int upper, int lower)
{
    const qint64 lo = std::min(upper, lower);
    const qint64 hi = std::max(upper, lower);
    // bounded() excludes its upper end; in 64 bits hi + 1 cannot overflow.
    return int(generator()->bounded(lo, hi + 1));
}

QString CoreRandom::RandomText(int length)
{
    if (length <= 0)
        return QString();
    const QString& chars = alphabet();
    // The loop writes each position, so the text needs no initial fill.
    QString r(length, Qt::Uninitialized);
    QRandomGenerator* g = generator();
    for (int i = 0; i < length; ++i)
        r[i] = chars.at(int(g->bounded(quint32(chars.size()))));
    return r;
}
