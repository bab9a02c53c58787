// The chart engine over Qt Charts (ChartDrawing.h): the chart views of the presentation windows,
// the chart on a painter and its picture. libquorvexcharts.so (module/) hands it to the program.
#pragma once

#include "presentations/ChartEngine.h"

#include <memory>

std::unique_ptr<ChartEngine> ChartDrawing_Engine();
