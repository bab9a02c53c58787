// The statistics side of the results-report engine: a statistic of a field's numeric answers,
// the count or a percentage of one answer value, a verbatim or frequency lookup of a field's
// answers, each optionally limited to the records that match a response filter. The slide
// markup evaluator calls ResRpt_GenStat for every statistic cell and ResRpt_GenLookup for every
// lookup; the statistics pane calls ResRpt_GenStatFrq_Collection and ResRpt_GenStat_Engine.
//
// Records and answers. A store's text read (GetFieldData) and numeric read
// (GetFieldDataAsDoubleArray) give one element per record in record order, so element i of
// either belongs to record i; a filter selects by record position. The numeric read marks a
// record without a number above 0 (null, empty, not a number, 0 or negative) with Stat_NA; the
// marker is dropped after filtering and before any statistic.
//
// Exclusion classes of answer texts: not asked (the empty text and "[Not Asked]"), not answered
// ("[Not Answered]" and "0"), coded non-answers ("-1", "-2", "-3"). Numeric answers from
// 99,999,995 to 99,999,999 are answer codes and are left out of the numeric statistics while the
// setting "Ignore [Not Answered] in statistical calculations" reads exactly "Yes" (its default).
//
// Statistic codes: the numeric ones absdev, avg, krt, max, mde, mdn, min, poi, rng, skw, smpans
// (values left), smpsiz (0), stddev, sum, vri, compared in lower case; the frequency codes cnt,
// pctall, pctsmp, pctans, pctexc and smpans, which ResRpt_GenStat recognises only in lower case.
// Percentages are fractions. Filtered percentages divide by the whole store.
//
// Filters: "all" (any case, blanks around it ignored), or a field name, "=" and a "|"-separated
// list of answer texts ("Q2=1|2|"; a missing final "|" is added, blanks around the name and
// around the whole list are dropped). A record matches when its answer is not empty and equals
// one of the texts exactly, with regard to case. Field names are compared without regard to
// case, the listed answers exactly.
//
// Failures: every procedure reports its own failure under its own name and gives its neutral
// result: Stat_NA for a statistic (a field that cannot be read, no value left, a statistic beyond
// the double range: never a 0 that would read as a value), 0 for an exclusion count and for an
// unknown statistic code (reported as an illegal case), a null text for a lookup.
#pragma once

#include "host/CoreCollection.h"
#include "host/CoreFrequencyCounter.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class IDataConnection;
class IQuestion;

// The engine's state for one evaluation run over one data connection: the response filters met
// in the run (at most 31, each owning one bit of the record flags, which are as many as the
// store has records), the answers of every field read in the run (kept compactly: each
// different answer once, and its position per record, its text and number together where the
// store reads them so: IDataConnection::GetFieldAnswers), the values the last numeric statistic
// was taken over, and the counts of a field's texts under each filter asked for with it. So a
// field is read once per run, and from the run's second field on (its first, where the store
// reads every field to read one) with the other fields the store's pass goes over, so that a run
// through a survey reads each table once; a filter is evaluated over the store once; the counts
// of all of a field's values under one filter are counted in one pass over its records; and the
// numeric statistics of a field under one filter share the values left after the filter and the
// missing answers.
//
// The state belongs to its caller (the presentation being evaluated, the statistics pane) and to
// one run: Begin() empties it, and the caller calls it at the start of every run (each update of
// one slide or of all slides, each insertion of slides from markup, each presentation handed to
// another program, each computation of the statistics pane), so nothing read before an edit or
// from another store is used. A run handed another data connection than the one it read from
// empties itself first, and so does a run whose store was written since it read it (the store's
// write mark moved: a write through the store, or through another connection to its file).
// Single-threaded, like the windows that own it.
class ReportRun {
public:
    ReportRun();
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // Starts a new run: forgets every filter with its record flags, the numeric answers and the
    // answer texts read so far.
    void Begin();

    // The filters met in the run, in the order first asked for (for the development messages
    // and tests): each as the field name case-folded, "=" and the list ending in "|".
    QStringList Filters() const;

    struct State; // defined with the procedures

private:
    std::unique_ptr<State> d;
    friend struct ReportRunAccess;
};

// A statistic of the field's answers over the records that match the filter. The frequency codes
// (lower case exactly) go to ResRpt_GenStatFrq; every other code is a numeric statistic over the
// field's numeric answers. An empty field is a condition failure and gives Stat_NA.
double ResRpt_GenStat(ReportRun& run, IDataConnection& dataConnection, const IQuestion* question, const QString& field,
    const QString& filter, const QString& stat, const QString& choice);

// The numeric statistic of the code over the values, which it changes: the missing-value marker
// is dropped, then the answer codes by the setting; the median sorts what is left. No value left
// gives Stat_NA; an unknown code is reported as an illegal case and gives 0. The choice is not
// used.
double ResRpt_GenStat_Engine(std::vector<double>& values, const QString& stat, const QString& choice);

// A frequency statistic of the choice among the field's answer texts. smpans (lower case exactly)
// is ResRpt_GenStatSmpAns of every answer, whatever the filter. Under a filter other than "all"
// the count comes from the matching records and the denominators from the whole store.
double ResRpt_GenStatFrq(ReportRun& run, IDataConnection& dataConnection, const IQuestion* question,
    const QString& field, const QString& filter, const QString& stat, const QString& choice);

// A frequency statistic of the choice among the answers (the code in any case): cnt the number
// of answers equal to the choice, pctall cnt / sampleSize, pctsmp, pctans and pctexc cnt over the
// sample size less the not-asked class, less the not-asked and not-answered classes, less all
// three classes (0 for the choice "[Not Asked]", and for pctans and pctexc "[Not Answered]" too,
// and 0 when nothing is left to divide by), smpans the sample size less the not-asked and coded
// classes. exclusions -1 counts the classes among these answers; any other value serves as the
// classes' count for all three percentages (a filtered call passes the count of all three over
// the whole store). A choice that is not among the answers gives 0. The question is not used.
double ResRpt_GenStatFrq_Collection(const CoreCollection& answers, const IQuestion* question, const QString& stat,
    const QString& choice, int64_t sampleSize, int64_t exclusions);

// The sample answering: the number of answers less those of all three exclusion classes;
// Stat_NA without answers. The field is not used.
double ResRpt_GenStatSmpAns(const CoreCollection& answers, const QString& field);

// The counter's counts of the texts of each class whose flag is set.
int64_t ResRpt_ExclusionCount(const CoreFrequencyCounter& counter, bool notAsked, bool notAnswered, bool coded);

// Keeps, in order, every value below 99,999,995 or above 99,999,999.
void ResRpt_RmvNotAnsCdes(std::vector<double>& values);

// A lookup of the field's answers, as slide markup; the filter is not used (every record is
// read). Type "verbatim" (any case): every answer other than the empty text, "[Not Asked]" and
// "[Not Answered]", in record order, each as a bullet (U+2022), a blank, the answer as element
// text and " <p> " (a paragraph mark); the empty text when no answer is left. Type "frequency":
// ResRpt_GenLookupFrq. No answers at all: a condition failure and "NA". Any other type: an
// illegal case and a null text.
QString ResRpt_GenLookup(
    ReportRun& run, IDataConnection& dataConnection, const QString& field, const QString& filter, const QString& type);

// The frequency list of the answers (the exclusion texts included) as slide markup: the title
// "Question " + field + " Frequency List", then one line per different answer in the order first
// met, the answer, ": " and its count; each line, the title's too, is element text followed by
// " <p> ". The empty answer shows as "(no answer)".
QString ResRpt_GenLookupFrq(const QString& field, const CoreCollection& answers);

// The bit of the filter's record flags (0 for "all"): a filter met before in the run gives its
// bit at once; a new one is evaluated over the store once. A 32nd different filter first empties
// the run's filters and flags, so it takes the bit of value 1. An empty filter is reported by an
// assertion and matches nothing.
uint32_t ResRpt_Filter_GetFlg(ReportRun& run, IDataConnection& dataConnection, const QString& filter);

// Keeps, in order, the values of the records that match the filter (element i is record i).
void ResRpt_Filter_ApplyToDblAry(
    ReportRun& run, IDataConnection& dataConnection, const QString& filter, std::vector<double>& values);

// Replaces the answers by those of the records that match the filter, in order.
void ResRpt_Filter_ApplyToLst(
    ReportRun& run, IDataConnection& dataConnection, CoreCollection& answers, const QString& filter);

// Empties the run's state (its filters and flags, numeric answers and answer texts), as Begin.
void ResRpt_Filter_Reset(ReportRun& run);
