// How a chart model is drawn with Qt Charts. Column, bar, line, area, pie, doughnut, polar,
// scatter and spline charts are drawn as such; the kinds Qt Charts lacks are drawn as their
// nearest kin while the model keeps their names: cubes and pareto charts as columns, surfaces as
// areas, high-low charts as lines. A 3-D chart is drawn flat.
//
// What the model says and where it shows:
//   the top title            the chart's title (font of the top title)
//   the left and bottom titles  the titles of the vertical and the horizontal axis
//   the right title          the title of an axis of its own on the right, without marks
//   style PointLegend        the legend of a pie's or doughnut's slices
//   style SeriesLegend       the legend of the series of every other kind
//   style ShowValues         each point's value beside it (font of the values)
//   grid 1 and 2             lines across from the vertical axis and up from the horizontal one
//   the palette              series s in entry s; a pie's slices in the entry of their point
//   the value scale          a fixed end or step of the value axis; a fixed end never hides a
//                            value (the axis reaches at least to the smallest and largest one)
// The chart's own tool, palette and pattern bars (styles 0x400, 0x800, 0x100000), the 3-D
// switch, its angles and clustering are kept by the model and not drawn.
#pragma once

#include "reports/ChartModel.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <memory>

class QChart;
class QPainter;

// The property each drawn series, bar set and slice carries: the index of its palette entry
// (ChartModel::look), so a click on it can be told which entry it shows.
constexpr const char* kChartLookProperty = "chartLook";

// A new chart of the model; the caller owns it (a chart view takes it over).
std::unique_ptr<QChart> ChartDrawing_Make(const ChartModel& model);

// Draws the chart into the target rectangle of the painter, laid out as in a window of
// `layoutSize` and scaled to the target (on a printer: drawn, not copied as a picture).
void ChartDrawing_Render(const ChartModel& model, QPainter& painter, const QRectF& target, const QSizeF& layoutSize);

// The chart drawn as a picture of exactly that size in pixels (for documents and slides).
QImage ChartDrawing_Picture(const ChartModel& model, const QSize& size);
