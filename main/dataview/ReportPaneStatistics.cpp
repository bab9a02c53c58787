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

FrequencyStatistics ReportPaneStatistics::Frequencies(const QStringList& answers, const QString& answer)
{
    const CoreCollection collection = CoreCollection::fromStringList(answers);
    const int64_t total = answers.size();
    const auto statistic = [&](const QString& code) {
        return ResRpt_GenStatFrq_Collection(collection, nullptr, code, answer, total, -1);
    };
    FrequencyStatistics f;
    f.cnt = countOf(statistic(QStringLiteral("cnt")));
    // The share of the answers left when all three classes are left out: the base of the sample
    // answering below.
    f.fraction = statistic(QStringLiteral("pctexc"));
    f.sampleAnswering = countOf(ResRpt_GenStatSmpAns(collection, QString()));
    return f;
}

std::optional<double> ReportPaneStatistics::Statistic(const QString& code, const std::vector<double>& numbers)
{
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
