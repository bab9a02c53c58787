/*
 * Answers the statistics pane's questions by calling the report engine and translating its
 * missing-value marker. Counts turn the marker into 0, single statistics turn it into no value,
 * and formatting turns no value back into the marker. BeginComputation restarts the engine run
 * that the object owns.
 */
#include "dataview/ReportPaneStatistics.h"

#include "reports/DescriptiveStatistics.h"
#include "reports/ReportStatistics.h"

namespace {

// A count the engine could not give counts as none.
int64_t countOf(double value)
{
    return Stat_IsNA(value) ? 0 : int64_t(value);
}

} // namespace

ReportPaneStatistics::ReportPaneStatistics()
    : mRun(std::make_unique<ReportRun>())
{
}

ReportPaneStatistics::~ReportPaneStatistics() = default;

void ReportPaneStatistics::BeginComputation()
{
    mRun->Begin();
}

FrequencyStatistics ReportPaneStatistics::Frequencies(
    const QStringList& values, const QString& value, const QStringList& answers)
{
    FrequencyStatistics f;
    f.sampleAnswering = countOf(ResRpt_GenStatSmpAns(CoreCollection::fromStringList(answers), QString()));
    const CoreCollection shown = CoreCollection::fromStringList(values);
    const int64_t total = values.size();
    // The classes the sample answering leaves out, counted among the stored answers.
    const int64_t excluded = total - f.sampleAnswering;
    f.cnt = countOf(ResRpt_GenStatFrq_Collection(shown, nullptr, QStringLiteral("cnt"), value, total, excluded));
    f.fraction = ResRpt_GenStatFrq_Collection(shown, nullptr, QStringLiteral("pctexc"), value, total, excluded);
    return f;
}

std::optional<double> ReportPaneStatistics::Statistic(const QString& code, const std::vector<double>& numbers)
{
    // The engine gets a copy, so the caller's numbers stay as they are for the next statistic.
    std::vector<double> values = numbers;
    const double result = ResRpt_GenStat_Engine(values, code, QString());
    if (Stat_IsNA(result))
        return std::nullopt;
    return result;
}

QString ReportPaneStatistics::Format(std::optional<double> value, const QString& format)
{
    return Stat_Format(value.value_or(Stat_NA), format);
}
