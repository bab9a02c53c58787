// Chart data text (from slide markup and the data sheet): a chart built from it, written as HTML
// bar tables, and built again from its own data text with the same series, points and values.
#include "FuzzSupport.h"
#include "host/CoreStringBuilder.h"
#include "reports/ChartOperations.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool noLegendLine = (data[0] & 1) != 0;
    ChartModel chart;
    cfx_CreateChartFromData(chart, fuzz::textOf(data + 1, size - 1), noLegendLine);
    fuzz::require(qint64(chart.seriesCount()) * chart.pointCount() <= ChartModel::kMaxValues,
        "a chart holds no more values than it may");
    for (int p = 0; p < chart.pointCount(); ++p)
        fuzz::require(chart.pointLabel(p).size() <= 40 + 2 * 40, "a point's label is shortened");

    CoreStringBuilder html;
    cfx_Export_HTMBody(chart, html);

    if (chart.seriesCount() == 0)
        return 0;
    ChartModel again;
    cfx_CreateChartFromData(again, chart.dataText(), false);
    fuzz::require(again.seriesCount() == chart.seriesCount() && again.pointCount() == chart.pointCount(),
        "a chart's data text gives the same series and points");
    for (int s = 0; s < chart.seriesCount(); ++s) {
        for (int p = 0; p < chart.pointCount(); ++p)
            fuzz::require(again.value(s, p) == chart.value(s, p), "a chart's data text gives the same values");
    }
    return 0;
}
