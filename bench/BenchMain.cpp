// The benchmarks' main: a QApplication (offscreen unless the caller chose a platform), every
// folder the program writes pointed at a temporary root, the heap set up as the program sets it
// up at start, then Google Benchmark.
#include "host/ProcessMemory.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
