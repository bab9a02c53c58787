/*
 * Stores a column of answers as positions into a table of distinct ones. A text goes through
 * answer(), which finds or adds its table entry, and the position it returns is then recorded, so
 * a position has to come from answer() before it is appended or set. Records sit in one of two
 * vectors, narrow or wide, and mWide tells every accessor which.
 */
#include "model/FieldAnswers.h"

#include <bit>

FieldAnswers::FieldAnswers(bool withNumbers)
    : mWithNumbers(withNumbers)
{
}

QStringList FieldAnswers::texts() const
{
    QStringList all;
    all.reserve(qsizetype(size()));
    for (int64_t r = 0; r < size(); ++r)
        all.append(text(r));
    return all;
}

std::vector<double> FieldAnswers::numbers() const
{
    std::vector<double> all;
    if (!mWithNumbers)
        return all;
    all.reserve(size_t(size()));
    for (int64_t r = 0; r < size(); ++r)
        all.push_back(number(r));
    return all;
}

uint32_t FieldAnswers::answer(const QString& text, double number)
{
    // Comparing bits lets a NaN find its own entry again, which == would never do, and keeps 0.0
    // and -0.0 apart.
    const std::pair<QString, quint64> key(text, mWithNumbers ? std::bit_cast<quint64>(number) : 0);
    const auto found = mIndex.constFind(key);
    if (found != mIndex.cend())
        return *found;
    const auto position = uint32_t(mTexts.size());
    mTexts.append(text);
    if (mWithNumbers)
        mNumbers.push_back(number);
    mIndex.insert(key, position);
    // Positions 0 to 255 fit a byte. Widening as position 256 is handed out means no record has to
    // hold it in a byte first.
    if (position > 0xFF && !mWide)
        widen();
    return position;
}

void FieldAnswers::widen()
{
    mWideRecords.assign(mNarrowRecords.begin(), mNarrowRecords.end());
    mNarrowRecords = {};
    mWide = true;
}

void FieldAnswers::appendMany(int64_t count, uint32_t answer)
{
    if (mWide)
        mWideRecords.insert(mWideRecords.end(), size_t(count), answer);
    else
        mNarrowRecords.insert(mNarrowRecords.end(), size_t(count), uint8_t(answer));
}

void FieldAnswers::prependMany(int64_t count, uint32_t answer)
{
    if (mWide)
        mWideRecords.insert(mWideRecords.begin(), size_t(count), answer);
    else
        mNarrowRecords.insert(mNarrowRecords.begin(), size_t(count), uint8_t(answer));
}

void FieldAnswers::reserve(int64_t records)
{
    // Makes room at the present width only; widening later allocates its own storage.
    if (mWide)
        mWideRecords.reserve(size_t(records));
    else
        mNarrowRecords.reserve(size_t(records));
}

size_t FieldAnswers::bytes() const
{
    size_t n
        = mNarrowRecords.capacity() + mWideRecords.capacity() * sizeof(uint32_t) + mNumbers.capacity() * sizeof(double);
    for (const QString& text : mTexts)
        n += sizeof(QString) + size_t(text.capacity()) * sizeof(QChar) + 48; // the text and its index entry
    return n;
}
