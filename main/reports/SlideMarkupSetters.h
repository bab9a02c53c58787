// The setters that rewrite parts of the current slide's template code (its slide markup) when the
// user edits a title, a chart type or a chart's data, and the blank template codes of new slides.
// They work on the code's text: attributes are replaced where they stand and every other
// character of the code stays as it was.
#pragma once

#include "reports/PresentationContext.h"

#include <QString>
#include <cstdint>

// Stores the blank template code of the kind (0 table, 1 chart, 2 text) as the current slide's
// code; another kind is reported and stores an empty slide.
void Preso_StoreXMLTemplate(const PresentationContext& p, int16_t kind);
// Writes the chart type (a menu caption's "&" left out) into the current chart slide's code.
void Preso_SetXMLChartType(const PresentationContext& p, const QString& name);
// Writes the title into the current slide's code (a chart slide's top title too) and has the
// window redraw the slide. A text slide's code is left as it is.
void Preso_SetSlideTitleXML(const PresentationContext& p, const QString& title);
// Writes one title of the current chart slide (0 left, 1 right, 2 top and the slide's title,
// 3 bottom) into its code, has the window redraw it (unless `noRefresh`; the top title always)
// and shows the presentation again after saving the slide on view.
void Preso_SetChartTitlesXML(const PresentationContext& p, const QString& title, int16_t which, bool noRefresh);
// Sets the attribute of the code's first chart tag: replaced where the tag carries it (in double
// quotes, apostrophes or none), inserted after "<chart" otherwise; the value is written in double
// quotes, a double quote in it as two apostrophes. A name that stands anywhere else in the code
// changes nothing there. A code without a chart tag is a condition failure and stays. True when
// the code was changed.
bool Preso_SetChartAttributeInXML(QString& code, const QString& name, const QString& value);
// Replaces the data rows of the current chart slide's table by the data text (lines separated by
// CR LF, cells by tabs; without `noHeader` its first line, the legends, is left out): the code up
// to the end of the table's first row stays, then one row per line of the label (at most 40
// characters) and the number each other cell begins with (0 for none). A line with fewer cells
// than the first fails and stores nothing.
void Preso_UpdateChartDataXML(const PresentationContext& p, const QString& data, bool noHeader);
