// A field's answers read once from a response store, kept compactly: each different answer once,
// in the order first met, and per record the position of its answer. An answer is its text, as
// IDataConnection::GetFieldData gives it, and, where the store read the numbers with the texts,
// its number, as GetFieldDataAsDoubleArray gives it; two answers are the same when both their text
// and their number (bit for bit) are, so two stored values of one text may be two answers where
// their numbers differ. A survey's fields hold a handful of different answers each, so a record
// costs a byte while the field has at most 256 of them, and four bytes from the 257th on.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class FieldAnswers {
public:
    // Answers with numbers (as the store's numeric read) or without.
    explicit FieldAnswers(bool withNumbers = false);

    bool hasNumbers() const { return mWithNumbers; }

    // The records.
    int64_t size() const { return mWide ? int64_t(mWideRecords.size()) : int64_t(mNarrowRecords.size()); }
    // The position of the record's answer among the different answers.
    uint32_t answerOf(int64_t record) const
    {
        return mWide ? mWideRecords[size_t(record)] : uint32_t(mNarrowRecords[size_t(record)]);
    }
    const QString& text(int64_t record) const { return mTexts.at(answerOf(record)); }
    // The record's number; only with numbers.
    double number(int64_t record) const { return mNumbers[answerOf(record)]; }

    // The different answers, in the order first met.
    qsizetype answers() const { return mTexts.size(); }
    const QString& answerText(qsizetype answer) const { return mTexts.at(answer); }
    double answerNumber(qsizetype answer) const { return mNumbers[size_t(answer)]; }

    // Every record's text, and number (only with numbers), in record order.
    QStringList texts() const;
    std::vector<double> numbers() const;

    // The position of the answer of the text and number (0 without numbers), added when new.
    uint32_t answer(const QString& text, double number = 0);
    // Appends a record of the answer at that position.
    void append(uint32_t answer)
    {
        if (mWide)
            mWideRecords.push_back(answer);
        else
            mNarrowRecords.push_back(uint8_t(answer));
    }
    void append(const QString& text, double number = 0) { append(answer(text, number)); }
    // Gives the record the answer at that position.
    void set(int64_t record, uint32_t answer)
    {
        if (mWide)
            mWideRecords[size_t(record)] = answer;
        else
            mNarrowRecords[size_t(record)] = uint8_t(answer);
    }
    // `count` records more, each of the answer at that position, after the last record or before
    // the first.
    void appendMany(int64_t count, uint32_t answer);
    void prependMany(int64_t count, uint32_t answer);
    void reserve(int64_t records);

    // What it holds, about, in bytes.
    size_t bytes() const;

private:
    void widen();

    bool mWithNumbers;
    bool mWide = false;
    QStringList mTexts;
    std::vector<double> mNumbers;
    std::vector<uint8_t> mNarrowRecords;
    std::vector<uint32_t> mWideRecords;
    QHash<std::pair<QString, quint64>, uint32_t> mIndex;
};
