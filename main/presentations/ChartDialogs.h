// The chart's own dialogs over a chart model: the value axis's scale, the series' colours and
// fill patterns, the chart's properties, the 3-D rotation and the fonts of the chart's elements.
// Each works on a copy and writes it back only when the user confirms; each returns whether the
// chart changed. The numbers in the comments are the dialog codes the chart commands and older
// slide files know these dialogs by.
#pragma once

#include "reports/ChartModel.h"

#include <QString>

class QWidget;

// Dialog 29699: the value axis's minimum, maximum and step, each either fixed or automatic (found
// from the data; the default). A fixed minimum must lie below a fixed maximum and a fixed step
// must be greater than 0; the dialog says so and stays open otherwise.
bool ChartDialog_Scales(QWidget* parent, ChartModel& chart);

// Dialog 29698: the colour and fill pattern of each series (of each slice for pie and doughnut
// charts, whose slices are drawn in the entries of their points).
bool ChartDialog_Series(QWidget* parent, ChartModel& chart);

// Dialog 29697: the kind of chart, its stacking, the two legends, the values beside the points
// and the two grids. When the kind changed, `typeName` (when given) receives the kind's name as
// the chart-type menu writes it ("Horizontal Bars"), for the slide's code.
bool ChartDialog_Properties(QWidget* parent, ChartModel& chart, QString* typeName = nullptr);

// Dialog 29446: the rotation of the 3-D view about the horizontal and the vertical axis (0 to
// 359 degrees). Slide shows draw 3-D charts with these angles; the screen draws the chart flat.
bool ChartDialog_Rotate3D(QWidget* parent, ChartModel& chart);

// Dialog 29466: the font of one element of the chart (ChartElement, 0 to 8), through the
// program's font dialog. AppError(9) for another element.
bool ChartDialog_ElementFont(ChartModel& chart, int element);

// The kinds the chart-type menu and the properties dialog offer, by their menu names without
// the access keys; each is a name that cfx_SetTypeFromStr reads.
const QStringList& ChartDialog_TypeNames();
// The menu name of the chart's kind, or "" for a kind the menu does not offer.
QString ChartDialog_TypeNameOf(const ChartModel& chart);
