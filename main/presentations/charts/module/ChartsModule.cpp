// libquorvexcharts.so: the charts drawn with Qt Charts, loaded by the program when a chart is
// first drawn (see presentations/ChartModule.h). Only the entry is exported.
#include "presentations/ChartModule.h"
#include "presentations/charts/ChartDrawingEngine.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) ChartEngine* quorvexcharts_create_engine()
{
    return ChartDrawing_Engine().release();
}

static_assert(std::is_same_v<decltype(&quorvexcharts_create_engine), ChartModule::CreateEngineEntry>);
