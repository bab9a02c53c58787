// The report engine over a store in memory: the ten-answer example through both paths, codes in
// capitals, filters (positions, spelling, case, the empty filter, the 32nd filter), the numeric
// answer codes by the setting, the mode, statistics that fail, a run's state kept to one store
// and one run (two stores, an edit between runs, one read per field), 40 000 records, and the
// verbatim and frequency lookups with answers escaped as slide text.
#include "StatisticsTestSupport.h"

#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

using StatsTest::MemoryStore;

namespace {

// Runs the report engine on small stores held in memory and compares its figures with counts made
// by hand. Calls go through ResRpt_GenStat, which takes either a frequency path, counting one
// choice among the text answers, or a numeric path over the field's values. A ReportRun passes
// from call to call and carries the fields already read and the bits of the filters, so the order
// of calls within a test matters. Edits to a store call for run.Begin() before the next figures.
// Faults show as the Stat_NA marker, 0 or a null text, mostly with a report in the diagnostics.
const QString kIgnore = QStringLiteral("Ignore [Not Answered] in statistical calculations");

// Each test gets a new store and a new run, as GoogleTest builds the fixture anew. Within one test
// the run is shared by the calls of stat(), which is what lets the tests watch its cached reads
// and filters.
class ReportEngine : public ::testing::Test {
protected:
    double stat(const QString& field, const QString& filter, const char* code, const QString& choice = QString())
    {
        return ResRpt_GenStat(run, store, nullptr, field, filter, QString::fromLatin1(code), choice);
    }
    // The name is counted together with its quotation marks. Without them 'ResRpt_GenStat' would
    // also be found in 'ResRpt_GenStatFrq' and 'ResRpt_GenStat_Engine'.
    int reports(const QString& procedure) { return int(TestEnv::diagnostics().count(u'\'' + procedure + u'\'')); }

    MemoryStore store;
    ReportRun run;
};

// 10 answers: three "1", two empty, one "[Not Answered]", one "-2", and three others.
const QStringList kTen = { "1", "", "2", "1", "[Not Answered]", "", "-2", "3", "1", "2" };

TEST_F(ReportEngine, TheTenAnswerExampleThroughBothPaths)
{
    // The count of "1" stays 3 and only the base shrinks: pctall divides by 10, pctsmp by 8
    // without the two empty answers, pctans by 7 without "[Not Answered]" too, and pctexc by 6
    // without "-2" as well.
    store.columns.insert(QStringLiteral("Q1"), kTen);
    const QString all = QStringLiteral("all");
    EXPECT_EQ(stat("Q1", all, "cnt", "1"), 3);
    EXPECT_EQ(stat("Q1", all, "pctall", "1"), 0.3);
    EXPECT_EQ(stat("Q1", all, "pctsmp", "1"), 3.0 / 8);
    EXPECT_EQ(stat("Q1", all, "pctans", "1"), 3.0 / 7);
    EXPECT_EQ(stat("Q1", all, "pctexc", "1"), 3.0 / 6);
    EXPECT_EQ(stat("Q1", all, "smpans", "1"), 6) << "the report path leaves out all three classes";
    // The same ten answers give 7 here and 6 through the store: 10 less two empty answers and less
    // "-2" is 7, and the report path also takes off "[Not Answered]".
    const CoreCollection answers = CoreCollection::fromStringList(kTen);
    EXPECT_EQ(ResRpt_GenStatFrq_Collection(answers, nullptr, QStringLiteral("smpans"), QStringLiteral("1"), 10, -1), 7)
        << "the collection path keeps the not-answered class";
    EXPECT_EQ(ResRpt_GenStatSmpAns(answers, QStringLiteral("Q1")), 6);
    // An empty collection has no sample, so the result is the marker for no value and not 0.
    EXPECT_TRUE(Stat_IsNA(ResRpt_GenStatSmpAns(CoreCollection(), QStringLiteral("Q1"))));
    CoreFrequencyCounter counter;
    counter.AddCollection(answers);
    // The three flags choose the classes to count. The first alone finds the two empty answers;
    // the other two together find one "[Not Answered]" and one "-2".
    EXPECT_EQ(ResRpt_ExclusionCount(counter, true, false, false), 2);
    EXPECT_EQ(ResRpt_ExclusionCount(counter, false, true, true), 2);

    // In capitals: CNT goes the numeric path and is unknown there; AVG is the mean.
    EXPECT_EQ(stat("Q1", all, "CNT", "1"), 0);
    // The choice between the two paths looks at the code's exact spelling, so "CNT" is not
    // recognised as a frequency code. The numeric engine does not know it either and reports it,
    // while "AVG" is accepted there in capitals.
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("ResRpt_GenStat_Engine"), 32766)));
    EXPECT_EQ(stat("Q1", all, "AVG"), 10.0 / 6) << "1, 2, 1, 3, 1, 2: the codes 0, -2 and the texts are no values";

    // The exclusion choices themselves.
    EXPECT_EQ(stat("Q1", all, "pctans", "[Not Answered]"), 0);
    const CoreCollection withNotAsked = CoreCollection::fromStringList({ "[Not Asked]", "1", "[Not Asked]" });
    EXPECT_EQ(ResRpt_GenStatFrq_Collection(
                  withNotAsked, nullptr, QStringLiteral("pctsmp"), QStringLiteral("[Not Asked]"), 3, -1),
        0);
    EXPECT_EQ(ResRpt_GenStatFrq_Collection(
                  withNotAsked, nullptr, QStringLiteral("pctall"), QStringLiteral("[Not Asked]"), 3, -1),
        2.0 / 3);
    EXPECT_EQ(ResRpt_GenStatFrq_Collection(withNotAsked, nullptr, QStringLiteral("cnt"), QStringLiteral("9"), 3, -1), 0)
        << "a choice not among the answers";
    // An unknown code gives 0 with a report, whereas a choice that does not occur gives 0 as an
    // ordinary count.
    EXPECT_EQ(
        ResRpt_GenStatFrq_Collection(withNotAsked, nullptr, QStringLiteral("nope"), QStringLiteral("1"), 3, -1), 0);
    EXPECT_TRUE(
        TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("ResRpt_GenStatFrq_Collection"), 32766)));
}

TEST_F(ReportEngine, AFilterSelectsRecordsByPositionAndDividesByTheWholeStore)
{
    // Records 1, 4, 6 and 9 are of group 1; records 1 and 6 of those answered "1".
    store.columns.insert(QStringLiteral("Q1"), { "1", "2", "1", "3", "2", "1", "1", "", "2", "1" });
    // The "12" of record 5 is there so that a filter on 1 must compare whole answers: a search for
    // the digit would take record 5 as well.
    store.columns.insert(QStringLiteral("Q2"), { "1", "2", "", "1", "12", "1", "x", "2", "1", "2" });
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=1|"), "cnt", "1"), 2);
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=1|"), "pctall", "1"), 2.0 / 10);
    // The filtered percentages take the classes' count over the whole store (one empty answer).
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=1|"), "pctsmp", "1"), 2.0 / 9);
    // The spellings are brought to one form before use: blanks around the parts go, and the
    // closing "|" is supplied. "Q2=1" and "Q2=1|" therefore mean the same filter.
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=1"), "cnt", "1"), 2) << "a missing final | is added";
    EXPECT_EQ(stat("Q1", QStringLiteral(" Q2 = 1|2 "), "cnt", "1"), 3) << "as Q2=1|2|: records 1, 6 and 10";
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=1|"), "smpans", "1"), 9) << "smpans takes every record";
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=1|"), "sum"), 1 + 3 + 1 + 2);
    EXPECT_EQ(stat("Q1", QStringLiteral("ALL "), "sum"), 14);
    // The word "all" takes no bit of its own. A flag of 0 means that no filter applies, which is
    // why it does not use up one of the 31 places.
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("all")), 0u);

    // The answers are compared exactly; the field's name in any case.
    store.columns.insert(QStringLiteral("Q3"), { "Yes", "yes", "YES", "Yes", "", "", "", "", "", "" });
    // Q3=Yes takes records 1 and 4, whose Q1 answers are 1 and 3, so one "1" is counted. Record 3
    // with "YES" would add a second if case were ignored.
    EXPECT_EQ(stat("Q1", QStringLiteral("Q3=Yes"), "cnt", "1"), 1);
    EXPECT_EQ(stat("Q1", QStringLiteral("Q3=yes"), "cnt", "2"), 1);
    EXPECT_EQ(stat("Q1", QStringLiteral("q3=Yes|"), "cnt", "1"), 1);
    // Equal flags show that both spellings share one cache entry, with the field's name put in
    // small letters. The answers keep their case, so "yes" and "Yes" need two entries.
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("q3=Yes|")),
        ResRpt_Filter_GetFlg(run, store, QStringLiteral("Q3=Yes")));
    EXPECT_NE(ResRpt_Filter_GetFlg(run, store, QStringLiteral("Q3=yes")),
        ResRpt_Filter_GetFlg(run, store, QStringLiteral("Q3=Yes")));

    // The lists of the Part's procedures.
    CoreCollection answers = CoreCollection::fromStringList(store.columns.value(QStringLiteral("Q1")));
    // The list is cut down in place to the records that match, by position and in their old order.
    // The empty answer of record 8 stays, because the filter looks at Q2 and not at the list's own
    // values.
    ResRpt_Filter_ApplyToLst(run, store, answers, QStringLiteral("Q2=1|2"));
    EXPECT_EQ(answers.toStringList(), (QStringList { "1", "2", "3", "1", "", "2", "1" }));
    // The numbers need not come from the store: only their positions count. Records 5 and 7 answer
    // "12" and "x" in Q2, so the fifth and seventh numbers, 9 and 11, remain.
    std::vector<double> numbers { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
    ResRpt_Filter_ApplyToDblAry(run, store, QStringLiteral("Q2=12|x"), numbers);
    EXPECT_EQ(numbers, (std::vector<double> { 9, 11 }));
    // Checked before the empty filter is tried, as that one is expected to leave a report.
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());

    // An empty filter is reported and matches nothing.
    EXPECT_EQ(stat("Q1", QString(), "cnt", "1"), 0);
    // With no record matched, a count can still be 0, but a mean has nothing to work on and is the
    // marker.
    EXPECT_TRUE(Stat_IsNA(stat("Q1", QString(), "avg")));
    EXPECT_GE(reports(QStringLiteral("ResRpt_Filter_GetFlg")), 1);
}

TEST_F(ReportEngine, TheThirtySecondFilterEmptiesTheCacheAndTakesTheFirstBit)
{
    QStringList groups;
    // The groups run from 0 to 34 and then start again, so groups 0 to 4 have two records and the
    // others one. Group 3 is found at r = 3 and r = 38, which are records 4 and 39.
    for (int r = 0; r < 40; ++r)
        groups.append(QString::number(r % 35));
    store.columns.insert(QStringLiteral("G"), groups);
    store.columns.insert(QStringLiteral("Q1"), QStringList(40, QStringLiteral("1")));
    for (int k = 0; k < 31; ++k)
        EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("G=%1").arg(k)), 1u << k);
    // Asking again must not take a new place: the bit is the mark already set on the records that
    // matched.
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("G=3")), 1u << 3) << "a cached filter keeps its bit";
    // Bits 0 to 30 are now in use, one for each of the 31 filters, and the next new filter finds
    // no place.
    EXPECT_EQ(run.Filters().size(), 31);

    // The prompter has to stand ready before the mode is switched on, as it collects the message
    // that the emptying of the filters shows in development mode. The mode is switched off again
    // at once so that it does not reach the later calls.
    ScriptedPrompter prompts;
    Debug_SetDevelopmentMode(true);
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("G=31")), 1u);
    Debug_SetDevelopmentMode(false);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Garbage collection on ResRpt filters"));
    EXPECT_EQ(run.Filters(), QStringList { "g=31|" });
    // The flags of the old filters went with them: each is evaluated again when asked for.
    EXPECT_EQ(stat("Q1", QStringLiteral("G=31"), "cnt", "1"), 1);
    EXPECT_EQ(stat("Q1", QStringLiteral("G=3"), "cnt", "1"), 2) << "records 4 and 39";
    // G=31 holds the first bit, so G=3, evaluated again by the count above, took the second. Its
    // old bit, 1u << 3, is no longer valid after the emptying.
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("G=3")), 2u);
}

TEST_F(ReportEngine, AnswerCodesCountOnlyWhenTheSettingSaysNo)
{
    store.columns.insert(QStringLiteral("N"), { "99999995", "99999999", "", "abc" });
    // The two numbers next to the range, 99999994 and 100000000, are ordinary values and stay in
    // the sum; 99999997 lies inside the range and is left out.
    store.columns.insert(QStringLiteral("M"), { "99999994", "99999997", "100000000", "5" });
    EXPECT_TRUE(Stat_IsNA(stat("N", QStringLiteral("all"), "avg"))) << "only answer codes: nothing to compute on";
    // The fallback passed here is empty, so a "Yes" can only have come from the setting itself,
    // written by the statistic above. That statistic must run first.
    EXPECT_EQ(AppCon_GetStr(kIgnore, QString()), QStringLiteral("Yes")) << "the default is written";
    EXPECT_EQ(stat("M", QStringLiteral("all"), "sum"), 99999994.0 + 100000000 + 5);
    for (const char* setting : { "No", "YES" }) { // only "Yes" exactly leaves the codes out
        SCOPED_TRACE(setting);
        AppCon_SetVal(kIgnore, QString::fromLatin1(setting));
        // Now 99999995 and 99999999 are values like others and their mean is 99999997. The empty
        // answer and "abc" still do not count.
        EXPECT_EQ(stat("N", QStringLiteral("all"), "avg"), 99999997);
        EXPECT_EQ(stat("M", QStringLiteral("all"), "sum"), 99999994.0 + 99999997 + 100000000 + 5);
    }
    // The setting is still "YES" at this point, with which the sums keep the codes, yet this
    // procedure removes them: it works on the vector in place and does not depend on the setting.
    std::vector<double> codes { 99999996, 3 };
    ResRpt_RmvNotAnsCdes(codes);
    EXPECT_EQ(codes, std::vector<double> { 3 });
}

TEST_F(ReportEngine, TheModeAndTheOtherNumericCodes)
{
    const auto engine = [](std::vector<double> values, const char* code) {
        return ResRpt_GenStat_Engine(values, QString::fromLatin1(code), QString());
    };
    EXPECT_EQ(engine({ 2, 2, 3, 3 }, "mde"), 2) << "the first of the most frequent";
    // Both values occur twice here. Together with the case above, where 2 wins, this shows that a
    // tie goes to the value that comes first in the data and not to the smaller one.
    EXPECT_EQ(engine({ 3, 3, 2, 2, 1 }, "mde"), 3);
    EXPECT_EQ(engine({ 1.5, Stat_NA, 4 }, "smpans"), 2) << "the marker is no value";
    EXPECT_EQ(engine({ 1.5, 4 }, "smpsiz"), 0);
    EXPECT_EQ(engine({ 1, 3, 2 }, "MDN"), 2);
    EXPECT_TRUE(Stat_IsNA(engine({}, "avg")));
    // The order of the checks decides the result: with no usable value the answer is the marker,
    // even for an unknown code, while the same code on a single value below gives 0.
    EXPECT_TRUE(Stat_IsNA(engine({ Stat_NA }, "nonsense"))) << "no value comes before the code";
    EXPECT_EQ(engine({ 1 }, "nonsense"), 0);

    // A statistic that fails is no value, never 0.
    TestEnv::clearDiagnostics();
    EXPECT_TRUE(Stat_IsNA(engine(std::vector<double>(200, 2.0), "poi")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("ResRpt_GenStat_Engine"), 6)));
    // Twice 1e308 is beyond the largest double, about 1.8e308, so the sum and the mean overflow
    // and become no value. The maximum adds nothing up and stays exact.
    const double big = 1e308;
    EXPECT_TRUE(Stat_IsNA(engine({ big, big }, "avg")));
    EXPECT_TRUE(Stat_IsNA(engine({ big, big }, "sum")));
    EXPECT_EQ(engine({ big, big }, "max"), big);

    // A field that cannot be read, and an empty field.
    EXPECT_TRUE(Stat_IsNA(stat("Missing", QStringLiteral("all"), "cnt", "1")));
    EXPECT_TRUE(Stat_IsNA(stat("Missing", QStringLiteral("all"), "avg")));
    EXPECT_TRUE(Stat_IsNA(stat(QString(), QStringLiteral("all"), "avg")));
    // The three calls above leave one report under each of the two names: the count fails in the
    // frequency path, under its own procedure, and the mean in ResRpt_GenStat.
    EXPECT_EQ(reports(QStringLiteral("ResRpt_GenStat")), 1);
    EXPECT_EQ(reports(QStringLiteral("ResRpt_GenStatFrq")), 1);
}

TEST_F(ReportEngine, ARunReadsEachFieldOnceAndOnlyFromItsOwnStore)
{
    store.columns.insert(QStringLiteral("Q1"), { "1", "2", "3", "1" });
    store.columns.insert(QStringLiteral("Q2"), { "a", "b", "a", "a" });
    // Five statistics, three counts and one lookup follow on the same field and, but for the
    // lookup, under the same filter, so that a second read of any field would show in the store's
    // counters.
    for (const char* code : { "avg", "min", "max", "sum", "stddev" })
        stat("Q1", QStringLiteral("Q2=a"), code);
    for (const char* code : { "cnt", "pctall", "pctans" })
        stat("Q1", QStringLiteral("Q2=a"), code, QStringLiteral("1"));
    EXPECT_EQ(ResRpt_GenLookup(run, store, QStringLiteral("Q1"), QStringLiteral("all"), QStringLiteral("verbatim")),
        QString::fromUtf8("• 1 <p> • 2 <p> • 3 <p> • 1 <p> "));
    // The numbers and the texts of Q1 are separate reads in this store, one of each. The filter
    // compares texts, so Q2 is never read as numbers.
    EXPECT_EQ(store.numberReads, 1);
    EXPECT_EQ(store.textReads, 2) << "Q1 and the filter's Q2, once each";

    // Another store with the same field names, evaluated with the same run.
    MemoryStore other;
    other.columns.insert(QStringLiteral("Q1"), { "10", "20", "30" });
    // The matching records differ between the stores: 1, 3 and 4 in the first, 2 and 3 here. A
    // filter flag or an answer kept from the first store would spoil the mean of 20 and 30.
    other.columns.insert(QStringLiteral("Q2"), { "b", "a", "a" });
    EXPECT_EQ(ResRpt_GenStat(
                  run, other, nullptr, QStringLiteral("Q1"), QStringLiteral("Q2=a"), QStringLiteral("avg"), QString()),
        25);
    EXPECT_EQ(ResRpt_GenStat(run, other, nullptr, QStringLiteral("Q1"), QStringLiteral("Q2=a"), QStringLiteral("cnt"),
                  QStringLiteral("10")),
        0);
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=a"), "avg"), 5.0 / 3) << "and back";

    // The store edited between two runs.
    store.columns[QStringLiteral("Q1")][1] = QStringLiteral("8");
    store.columns[QStringLiteral("Q2")][1] = QStringLiteral("a");
    run.Begin();
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=a"), "avg"), 13.0 / 4);
    EXPECT_EQ(stat("Q1", QStringLiteral("Q2=a"), "cnt", QStringLiteral("8")), 1);
    EXPECT_TRUE(run.Filters().size() == 1);
    // The reset drops the filters within the run, without the start of a new one.
    ResRpt_Filter_Reset(run);
    EXPECT_TRUE(run.Filters().isEmpty());
}

TEST_F(ReportEngine, FortyThousandRecordsGiveTheirTrueCounts)
{
    QStringList answers, groups;
    for (int r = 1; r <= 40000; ++r) {
        // Every fourth record answers "2", which makes 10 000 of them and 30 000 with "1".
        answers.append(r % 4 == 0 ? QStringLiteral("2") : QStringLiteral("1"));
        // The groups part at 32 767, the largest signed 16-bit number, so a record number or a
        // count held in 16 bits would go wrong in the late group or in the totals.
        groups.append(r > 32767 ? QStringLiteral("late") : QStringLiteral("early"));
    }
    store.columns.insert(QStringLiteral("Q1"), answers);
    store.columns.insert(QStringLiteral("G"), groups);
    EXPECT_EQ(stat("Q1", QStringLiteral("all"), "cnt", "1"), 30000);
    EXPECT_EQ(stat("Q1", QStringLiteral("all"), "pctall", "2"), 0.25);
    EXPECT_EQ(stat("Q1", QStringLiteral("all"), "smpans", "2"), 40000);
    // Records 32 768 to 40 000: 7 233 records, 1 809 of them with "2".
    EXPECT_EQ(stat("Q1", QStringLiteral("G=late"), "cnt", "2"), 1809);
    // Of the 10 000 records with "2", 8 191 lie among the first 32 767, which leaves 1 809. The
    // share is taken of the whole store, not of the 7 233 records in the group.
    EXPECT_EQ(stat("Q1", QStringLiteral("G=late"), "pctall", "2"), 1809.0 / 40000);
    EXPECT_EQ(stat("Q1", QStringLiteral("G=late"), "sum"), 7233 + 1809);
    EXPECT_EQ(stat("Q1", QStringLiteral("all"), "sum"), 50000);
    std::vector<double> numbers = store.GetFieldDataAsDoubleArray(QStringLiteral("Q1"));
    EXPECT_EQ(ResRpt_GenStat_Engine(numbers, QStringLiteral("smpans"), QString()), 40000);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST_F(ReportEngine, LookupsListTheAnswersAsSlideText)
{
    // Each call has its own store and its own run, so no answers from an earlier lookup can be
    // reused under the same field name Q1.
    const auto lookup = [&](const QStringList& answers, const char* type) {
        MemoryStore one;
        one.columns.insert(QStringLiteral("Q1"), answers);
        ReportRun fresh;
        return ResRpt_GenLookup(fresh, one, QStringLiteral("Q1"), QStringLiteral("all"), QString::fromLatin1(type));
    };
    EXPECT_EQ(lookup({}, "verbatim"), QStringLiteral("NA"));
    EXPECT_EQ(reports(QStringLiteral("ResRpt_GenLookup")), 1);
    const QString onlyNotAsked = lookup({ "[Not Asked]", "[Not Asked]" }, "verbatim");
    // Three results must be told apart: "NA" for a field without records, an empty text when no
    // answer is worth listing, and a null text when the lookup fails.
    EXPECT_TRUE(onlyNotAsked.isEmpty());
    EXPECT_FALSE(onlyNotAsked.isNull());
    EXPECT_EQ(lookup({ "Good", "", "[Not Answered]", "Bad" }, "Verbatim"), QString::fromUtf8("• Good <p> • Bad <p> "));
    // Only "<" and "&" are replaced; ">" stays as it is. The " <p> " between the answers is the
    // lookup's own and is not escaped.
    EXPECT_EQ(lookup({ "<b>Fish & Chips</b>" }, "verbatim"), QString::fromUtf8("• &lt;b>Fish &amp; Chips&lt;/b> <p> "));
    // The values are listed in the order in which they first occur, with an empty answer shown as
    // "(no answer)". Unlike the verbatim list, the frequency list leaves no class out, and the
    // type's name is accepted in any case.
    EXPECT_EQ(lookup({ "Good", "", "<i>", "Good" }, "FREQUENCY"),
        QStringLiteral("Question Q1 Frequency List <p> Good: 2 <p> (no answer): 1 <p> &lt;i>: 1 <p> "));
    EXPECT_EQ(ResRpt_GenLookupFrq(QStringLiteral("Q&A"), CoreCollection::fromStringList({ "[Not Asked]", "1" })),
        QStringLiteral("Question Q&amp;A Frequency List <p> [Not Asked]: 1 <p> 1: 1 <p> "));

    TestEnv::clearDiagnostics();
    EXPECT_TRUE(lookup({ "Good" }, "list").isNull());
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("ResRpt_GenLookup"), 32766)));
    ReportRun fresh;
    // The store has no such field, and the result is null as for an unknown type, not the "NA" of
    // a field that exists but is empty.
    EXPECT_TRUE(
        ResRpt_GenLookup(fresh, store, QStringLiteral("Nowhere"), QStringLiteral("all"), QStringLiteral("verbatim"))
            .isNull());
}

// Q1's answers and the groups of the records: a (records 1, 3, 4, 7, 10), b (2, 5, 8), c (6, 9).
const QStringList kCountedAnswers = { "1", "2", "1", "3", "2", "1", "1", "", "2", "1" };
const QStringList kCountedGroups = { "a", "b", "a", "a", "b", "c", "a", "b", "c", "a" };

TEST_F(ReportEngine, EveryValuesCountUnderEachFilterIsItsOwn)
{
    store.columns.insert(QStringLiteral("Q1"), kCountedAnswers);
    store.columns.insert(QStringLiteral("G"), kCountedGroups);
    QStringList others;
    for (int r = 0; r < 10; ++r)
        others.append(QStringLiteral("h%1").arg(r));
    store.columns.insert(QStringLiteral("H"), others);

    // The counts of the values "1", "2", "3" and the empty answer, counted by hand.
    struct Case {
        const char* filter;
        int64_t counts[4];
    };
    const Case cases[] = {
        { "all", { 5, 3, 1, 1 } },
        { "G=a", { 4, 0, 1, 0 } },
        { "G=b", { 0, 2, 0, 1 } },
        { "G=c", { 1, 1, 0, 0 } },
        { "G=a|c", { 5, 1, 1, 0 } },
    };
    // The order must match that of the counts in Case, as one index is used for both.
    const char* values[] = { "1", "2", "3", "" };
    const auto expectCounts = [&](const Case& c) {
        SCOPED_TRACE(c.filter);
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(values[v]);
            const QString filter = QString::fromLatin1(c.filter);
            EXPECT_EQ(stat("Q1", filter, "cnt", QString::fromLatin1(values[v])), double(c.counts[v]));
            // The fraction of the whole store: ten records.
            EXPECT_EQ(stat("Q1", filter, "pctall", QString::fromLatin1(values[v])), c.counts[v] / 10.0);
        }
    };
    // The second round repeats the same questions after every filter has been used, so a count
    // stored under the wrong filter or value in the first round would now come back.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            expectCounts(c);

    // The 32nd filter empties the filters and takes the first filter's bit (that of G=a): its
    // counts (records 2, 5, 6, 8 and 9) are its own, not those counted under G=a.
    for (int k = int(std::size(cases)) - 1; k < 31; ++k)
        ResRpt_Filter_GetFlg(run, store, QStringLiteral("H=x%1").arg(k));
    // "all" takes no place, so the cases left four filters. The loop added the 27 from H=x4 to
    // H=x30, which match no record and serve only to fill the places.
    ASSERT_EQ(run.Filters().size(), 31);
    ScriptedPrompter prompts;
    Debug_SetDevelopmentMode(true);
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("G=c|b")), 1u);
    Debug_SetDevelopmentMode(false);
    expectCounts({ "G=c|b", { 1, 3, 0, 1 } });
    // G=a had the first bit before the emptying and has the second now. Its counts are checked
    // again because figures stored for either bit would belong to other filters.
    EXPECT_EQ(ResRpt_Filter_GetFlg(run, store, QStringLiteral("G=a")), 2u);
    expectCounts(cases[1]);

    // The answers edited between two runs: record 1 now answers "2", record 2 is of group a.
    store.columns[QStringLiteral("Q1")][0] = QStringLiteral("2");
    store.columns[QStringLiteral("G")][1] = QStringLiteral("a");
    run.Begin();
    expectCounts({ "G=a", { 3, 2, 1, 0 } });
    expectCounts({ "G=b", { 0, 1, 0, 1 } });
    expectCounts({ "all", { 4, 4, 1, 1 } });
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

// A store that reads a field's texts and numbers in one pass, as the database stores do.
class OneReadStore : public MemoryStore {
public:
    std::optional<FieldAnswers> GetFieldAnswers(const QString& field, const FieldAnswersTaker& = {}) override
    {
        // Counted before the field is looked up, so a read that fails counts as a read too.
        ++answerReads;
        if (!columns.contains(field))
            return std::nullopt;
        FieldAnswers answers(true);
        for (const QString& text : columns.value(field)) {
            bool ok = false;
            const double number = text.toDouble(&ok);
            // A number counts only if the whole text converts and is above 0. An empty answer, a
            // word, 0 and a negative code such as "-2" become the marker, while their text is kept
            // for the counts.
            answers.append(text, ok && number > 0 ? number : Stat_NA);
        }
        return answers;
    }
    int answerReads = 0;
};

TEST(ReportEngineReads, TheCountsAndStatisticsOfAFieldTakeOneReadOfIt)
{
    OneReadStore store;
    store.columns.insert(QStringLiteral("Q1"), kCountedAnswers);
    store.columns.insert(QStringLiteral("G"), kCountedGroups);
    ReportRun run;
    const auto stat = [&](const char* filter, const char* code, const char* choice) {
        return ResRpt_GenStat(run, store, nullptr, QStringLiteral("Q1"), QString::fromLatin1(filter),
            QString::fromLatin1(code), QString::fromLatin1(choice));
    };
    EXPECT_EQ(stat("all", "cnt", "1"), 5);
    EXPECT_EQ(stat("all", "cnt", "2"), 3);
    EXPECT_EQ(stat("all", "sum", ""), 5 + 6 + 3);
    EXPECT_EQ(stat("all", "max", ""), 3);
    EXPECT_EQ(stat("all", "mdn", ""), 1) << "1, 1, 1, 1, 1, 2, 2, 2, 3: the fifth";
    EXPECT_EQ(store.answerReads, 1);
    // The counters of the separate reads stay at 0: with a store that delivers texts and numbers
    // together, the engine has no need of the other two.
    EXPECT_EQ(store.textReads + store.numberReads, 0);

    // The filter's field lends its numbers to no statistic of Q1.
    EXPECT_EQ(stat("G=b", "sum", ""), 4);
    EXPECT_EQ(stat("G=b", "cnt", "2"), 2);
    // Records 2, 5, 6, 8 and 9 match, with the answers 2, 2, 1, empty and 2. The empty one is no
    // value, so 7 is divided by 4 and not by 5.
    EXPECT_EQ(stat("G=c|b", "avg", ""), 7.0 / 4);
    EXPECT_EQ(store.answerReads, 2) << "Q1 and G, once each";
    EXPECT_EQ(store.textReads + store.numberReads, 0);
}

} // namespace
