// The benchmarks' main: a QApplication (offscreen unless the caller chose a platform), every
// folder the program writes pointed at a temporary root, the heap set up as the program sets it
// up at start, then Google Benchmark. A benchmark that ends in an error (its input could not be
// made, a server is missing, its result was wrong) fails the run, as does a filter that names none.
#include "host/ProcessMemory.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The console's report, noting whether a benchmark ended in an error.
class NotingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            failed = failed || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    ProcessMemory_KeepLargeBlocks();
    QTemporaryDir root(QDir::tempPath() + QLatin1String("/quorvex-bench-XXXXXX"));
    if (!root.isValid())
        return 2;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    NotingReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed || ran == 0 ? 1 : 0;
}
