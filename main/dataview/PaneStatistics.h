// What the statistics pane shows for the current cell of a response grid, without its window:
// how often the cell's answer occurs among the column's visible answers, that count's fraction of
// the sample answering, the sample answering and the sample size (rows 1 to 4), then, for columns
// that are not of a choose-many question and hold two numbers or more, the numeric statistics
// that the setting "Stats to show in statistics pane in database" lists ("code=Caption" items
// between "|"). The value is counted among the texts the grid shows, and the fraction divides by
// the sample answering the pane shows, counted among the stored answers (the codes of a coded
// column, whatever the grid shows for them): the answers of none of the classes not asked
// (empty, "[Not Asked]"), not answered ("[Not Answered]", "0") and coded non-answers ("-1",
// "-2", "-3"), the base of the question slides' "Percentage Excluding DK, NA, RF" and of their
// "Sample Answering". A value shown as "[Not Answered]" or "[Not Asked]" is no part of that
// sample: its fraction is 0.
//
// The statistics themselves come from the statistics engine through IPaneStatistics, which the
// pane is given when it is made (the program gives it the report engine's, ReportPaneStatistics.h);
// without one the pane says they are not available. Counts are 64-bit: grids of any size are
// counted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GridStore;
class IQuestion;

struct FrequencyStatistics {
    int64_t cnt = 0; // answers equal to the current answer
    double fraction = 0; // cnt over the sample answering (0 when nobody answered)
    int64_t sampleAnswering = 0; // the answers of none of the three classes
};

class IPaneStatistics {
public:
    virtual ~IPaneStatistics() = default;
    // Each computation of the pane begins here, before any figure is asked for: a new run of the
    // statistics engine, which forgets what an earlier computation read.
    virtual void BeginComputation() { }
    // The frequency statistics of the value among the values (the texts the grid shows), over
    // the sample answering among the answers (the stored texts, one per value).
    virtual FrequencyStatistics Frequencies(const QStringList& values, const QString& value, const QStringList& answers)
        = 0;
    // The statistic of the code over the numbers; no value for the missing-value marker.
    virtual std::optional<double> Statistic(const QString& code, const std::vector<double>& numbers) = 0;
    // The number in the format ("0.00", "0.00%", "0"); "NA" for no value.
    virtual QString Format(std::optional<double> value, const QString& format) = 0;
};

// The setting's key and its default (written to the settings when missing).
extern const char* const kStatsSettingKey;
extern const char* const kStatsSettingDefault;

// The pane's rows below its heading row, each { name, value }, for the cell (row, col) of the grid
// whose column belongs to the question (null: not a choose-many column), computed by the
// statistics engine (null: none, and the rows say so). No value when nothing is to change (a grid
// without records); no rows when the pane is to be emptied (an empty cell).
std::optional<QList<QStringList>> PaneStatisticsRows(
    const GridStore& grid, int row, int col, const IQuestion* question, IPaneStatistics* statistics);

// The text the pane shows as a whole: each row's name, then ": " and its value when the value is
// not blank, one line each (CR LF).
QString PaneStatisticsText(const QList<QStringList>& rows);
