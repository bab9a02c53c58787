// The chart's tools of the presentation window until their own file is merged: none is handled.
#include "presentations/frmPreso.h"

bool frmPreso::FormatFontMenuCommands(CommandBarTool&)
{
    return false;
}

bool frmPreso::ChartMenuCommands(CommandBarTool&)
{
    return false;
}

bool frmPreso::ChartTitleMenuCommands(CommandBarTool&)
{
    return false;
}

bool frmPreso::ChartTypeMenuCommands(CommandBarTool&)
{
    return false;
}

bool frmPreso::StackedMenuCommands(CommandBarTool&)
{
    return false;
}

bool frmPreso::SetChartTool(CommandBarTool&)
{
    return false;
}
