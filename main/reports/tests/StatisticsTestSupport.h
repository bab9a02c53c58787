// Helpers of the statistics tests: a store that keeps each field's answers in memory (one text per
// record; its numeric read follows the stores' rule) and counts its reads, and the alignment
// fixture run against every real store: twelve records, two of them without any answer, a
// numeric field holding empty, 0, negative, non-numeric, answer-code and ordinary values, and a
// group field to filter on.
#pragma once

#include "host/AppCon.h"
#include "model/IDataConnection.h"
#include "model/tests/NeutralDataConnection.h"
#include "reports/DescriptiveStatistics.h"
#include "reports/ReportStatistics.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace StatsTest {

class MemoryStore : public ModelTest::NeutralDataConnection {
public:
    std::optional<CoreCollection> GetFieldData(const QString& field) override
    {
        ++textReads;
        if (!columns.contains(field))
            return std::nullopt;
        return CoreCollection::fromStringList(columns.value(field));
    }
    std::vector<double> GetFieldDataAsDoubleArray(const QString& field) override
    {
        ++numberReads;
        std::vector<double> numbers;
        for (const QString& text : columns.value(field)) {
            bool ok = false;
            const double number = text.toDouble(&ok);
            numbers.push_back(ok && number > 0 ? number : Stat_NA);
        }
        return numbers;
    }
    int64_t GetRecordCount() override { return columns.isEmpty() ? 0 : columns.cbegin()->size(); }

    QHash<QString, QStringList> columns;
    int textReads = 0;
    int numberReads = 0;
};

// The records of the alignment fixture: the group field's and the numeric field's answer, or a
// record without any answer (blank).
struct AlignmentRecord {
    bool blank;
    const char* group;
    const char* number;
};
// clang-format off
inline const AlignmentRecord kAlignmentRecords[] = {
    { false, "1", "" },          { true, "", "" },             { false, "1", "0" },   { false, "1", "-4" },
    { false, "2", "100" },       { false, "1", "abc" },        { false, "1", "99999997" },
    { false, "1", "2.5" },       { false, "", "3" },           { false, "1", "7" },   { true, "", "" },
    { false, "1", "4.5" },
};
// clang-format on

// Adds the fixture's records to the store; blank records through AddBlankRecord.
inline void addAlignmentRecords(IDataConnection& store, const QString& group, const QString& number)
{
    for (const AlignmentRecord& r : kAlignmentRecords) {
        if (r.blank) {
            ASSERT_FALSE(store.AddBlankRecord().isEmpty());
            continue;
        }
        FieldDictionary record(FieldDictionary::CompareMode::Text);
        record.Add(group, QString::fromLatin1(r.group));
        record.Add(number, QString::fromLatin1(r.number));
        ASSERT_TRUE(store.AddRecord(record));
    }
}

// A store's one read of the field's texts and numbers gives what its two reads give, the numbers
// bit for bit; `numbersAlong` tells whether the store reads the numbers with the texts.
inline void expectOneReadAsTwo(IDataConnection& store, const QString& field, bool numbersAlong)
{
    const std::optional<CoreCollection> texts = store.GetFieldData(field);
    const std::vector<double> numbers = store.GetFieldDataAsDoubleArray(field);
    const std::optional<FieldAnswers> answers = store.GetFieldAnswers(field);
    ASSERT_TRUE(texts);
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->texts(), texts->toStringList());
    ASSERT_EQ(answers->hasNumbers(), numbersAlong);
    if (!answers->hasNumbers())
        return;
    const std::vector<double> along = answers->numbers();
    ASSERT_EQ(along.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(along.at(i)), std::bit_cast<uint64_t>(numbers[i])) << "record " << i + 1;
}

// The statistics of the numeric field over the records of group 1, against the values computed
// by hand from the fixture: the records of group 1 hold empty, 0, -4, abc, 99999997, 2.5, 7 and
// 4.5, so the present values are 2.5, 7 and 4.5, and 99999997 too when answer codes count.
inline void expectAlignedStatistics(IDataConnection& store, const QString& group, const QString& number)
{
    const QString filter = group + QLatin1String("=1|");
    const QString key = QStringLiteral("Ignore [Not Answered] in statistical calculations");
    struct Expectation {
        const char* setting;
        double mean, minimum, sum;
        int64_t count;
    };
    for (const Expectation& e :
        { Expectation { "Yes", 14.0 / 3, 2.5, 14, 3 }, Expectation { "No", 100000011.0 / 4, 2.5, 100000011, 4 } }) {
        SCOPED_TRACE(e.setting);
        AppCon_SetVal(key, QString::fromLatin1(e.setting));
        ReportRun run;
        const auto stat = [&](const char* code) {
            return ResRpt_GenStat(run, store, nullptr, number, filter, QString::fromLatin1(code), QString());
        };
        EXPECT_EQ(stat("avg"), e.mean);
        EXPECT_EQ(stat("min"), e.minimum);
        EXPECT_EQ(stat("sum"), e.sum);
        EXPECT_EQ(stat("max"), e.count == 4 ? 99999997.0 : 7.0);
        std::vector<double> values = store.GetFieldDataAsDoubleArray(number);
        EXPECT_EQ(values.size(), std::size(kAlignmentRecords));
        ResRpt_Filter_ApplyToDblAry(run, store, filter, values);
        EXPECT_EQ(ResRpt_GenStat_Engine(values, QStringLiteral("smpans"), QString()), double(e.count));
    }
    AppCon_SetVal(key, QStringLiteral("Yes"));

    // The answer texts line up with the same records.
    ReportRun run;
    const auto count = [&](const char* choice, const QString& by) {
        return ResRpt_GenStat(run, store, nullptr, number, by, QStringLiteral("cnt"), QString::fromLatin1(choice));
    };
    EXPECT_EQ(count("7", filter), 1);
    EXPECT_EQ(count("abc", filter), 1);
    EXPECT_EQ(count("100", filter), 0) << "record 5 is of group 2";
    EXPECT_EQ(count("3", filter), 0) << "record 9 has no group";
    EXPECT_EQ(count("100", group + QLatin1String("=2")), 1);
    EXPECT_EQ(count("", QStringLiteral("all")), 3) << "one record without the answer and two without any";
    EXPECT_EQ(
        ResRpt_GenStat(run, store, nullptr, number, filter, QStringLiteral("pctall"), QStringLiteral("4.5")), 1.0 / 12);
}

} // namespace StatsTest
