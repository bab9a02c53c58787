// A chart file (a chart slide's content, a chart format file): read; what is read is written, and
// the writing reads back as the same chart and writes the same bytes again. Its format alone
// reads back as the same look without data.
#include "FuzzSupport.h"
#include "reports/ChartFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ChartFileRead read = ChartFile_Read(fuzz::bytesOf(data, size));
    if (!read.chart) {
        fuzz::require(!read.problem.isEmpty(), "a refused chart file says why");
        return 0;
    }
    const ChartModel& chart = *read.chart;
    const QByteArray saved = ChartFile_Bytes(chart, ChartFileContent::Chart);
    const ChartFileRead again = ChartFile_Read(saved);
    fuzz::require(again.chart.has_value(), "a saved chart reads again");
    fuzz::require(*again.chart == chart, "a saved chart reads back as the same chart");
    fuzz::requireSameBytes(saved, ChartFile_Bytes(*again.chart, ChartFileContent::Chart),
        "a chart read from its file saves the same bytes");

    const ChartFileRead format = ChartFile_Read(ChartFile_Bytes(chart, ChartFileContent::Format));
    fuzz::require(format.chart.has_value(), "a saved format reads again");
    ChartModel look;
    look.applyFormat(chart);
    fuzz::require(*format.chart == look, "a saved format reads back as the same look without data");
    return 0;
}
