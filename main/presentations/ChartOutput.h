// A chart on paper and in files: printing it, its picture for documents and the clipboard, and
// saving its format to a format file the user names. The chart engine draws the chart; where it
// cannot, the command fails with its reason.
#pragma once

#include "reports/ChartModel.h"

#include <QSize>
#include <QString>

class ChartEngine;
class ChartOperations;
class Prompter;
class QPrinter;

// Prints the chart on one page of the printer, as large as the page allows at the proportions of
// the window's chart (4:3). True when printed; failures are reported as "cfx_FilePrint".
bool cfx_FilePrint(ChartEngine& engine, const ChartModel& chart, QPrinter& printer);

// Writes the chart's picture of exactly that size to the path as given (the format by the file's
// extension: "bmp", "png", "jpg"), through a temporary file. True when written; failures are
// reported as "ChartPicture_Save".
bool ChartPicture_Save(ChartEngine& engine, const ChartModel& chart, const QString& path, const QSize& size);

// Puts the chart's picture on the clipboard, laid out as in a presentation window (800 by 600
// pixels), in place of what the clipboard held. A presentation window's Copy and Cut of a chart
// slide use it. Failures are reported as "ChartPicture_Copy".
void ChartPicture_Copy(ChartEngine& engine, const ChartModel& chart);

// Asks for a chart format file to save ("Save Chart Format", extension "chf"), saves the chart's
// format there, says so on the status line and adds the file to the recent files. Cancel ends it;
// failures are reported as "cfx_ExportTemplate_Dlg".
void cfx_ExportTemplate_Dlg(Prompter& prompts, const ChartModel& chart, const ChartOperations& operations);
