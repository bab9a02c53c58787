// The statistics pane's figures from the report engine: the sample answering through
// ResRpt_GenStatSmpAns, and the count and the fraction of the current value through
// ResRpt_GenStatFrq_Collection (cnt, and pctexc over the classes that the sample answering leaves
// out: one base for both, as on the question slides), the numeric statistics
// through ResRpt_GenStat_Engine and
// the display texts through Stat_Format. It keeps the engine's state for the pane's runs (each
// computation of the pane starts one). The program gives it to the statistics pane when it makes
// the pane (DataViewPanes).
#pragma once

#include "dataview/PaneStatistics.h"

#include <memory>

class ReportRun;

class ReportPaneStatistics final : public IPaneStatistics {
public:
    ReportPaneStatistics();
    ~ReportPaneStatistics() override;
    void BeginComputation() override;
    FrequencyStatistics Frequencies(
        const QStringList& values, const QString& value, const QStringList& answers) override;
    std::optional<double> Statistic(const QString& code, const std::vector<double>& numbers) override;
    QString Format(std::optional<double> value, const QString& format) override;

private:
    std::unique_ptr<ReportRun> mRun;
};
