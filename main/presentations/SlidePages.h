// A presentation's slides as pages of a rich-text document, one slide a page: what the RTF and
// Word documents of a presentation, its printing and its print preview are built from.
//
// A slide is appended at the end of the document by its kind:
//   table  a bold question line, "Q." with the heading, two blanks and the title of the slide's
//          template code, then the table's cells from its third row as a table (the first two
//          rows hold the heading line and a blank line)
//   chart  the chart's picture, scaled so that it fills the text width (SlidePages_PictureScale)
//   text   the slide's text as it stands
// and a page break after it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class ChartEngine;
class ChartModel;
class GridStore;
class PresentationContext;
class RichText;

// What the documents of a presentation are built with besides the presentation: the main
// window's off-screen rich-text control, the chart engine, and the picture the chart view gives
// of a chart.
struct SlideDocumentTools {
    RichText& target;
    ChartEngine& charts;
    // The chart view's picture of the chart; empty: the chart drawn by the engine at
    // kChartPictureSize.
    std::function<QImage(const ChartModel&)> chartPicture = {};

    static constexpr QSize kChartPictureSize { 640, 480 };
};

// The percentage a chart picture is inserted at: 100 times the text width (the page's width less
// its left and right margins, in twips) over the picture's width (in twips at 96 pixels to the
// inch), rounded to the nearest whole number (halves to the even one) and held to 10 to 250; so
// the picture fills the text width, and never reaches past the page's edge unless it is so small
// or so wide that the bounds hold it.
int SlidePages_PictureScale(int textWidth, int pictureWidth);

// The RTF of a table slide: the letter-page header, the bold question line from the template
// code's "heading" and "title" (their entities decoded, then RTF-escaped), the table's cells from
// row 3 and column 1 as table rows, and three paragraph ends.
QString SlidePages_TableRtf(const QString& templateCode, const GridStore& table);

// Appends the current slide, as loaded in the views, to the end of the target and a page break
// after it. A slide whose content cannot be appended is reported under `procedure` and still
// gets its page break; false then.
bool SlidePages_AppendCurrent(const PresentationContext& p, const SlideDocumentTools& tools, const QString& procedure);
// Ends the page at the target's end: a page break after its last paragraph. A failure is
// reported under `procedure`.
void SlidePages_EndPage(RichText& target, const QString& procedure);
