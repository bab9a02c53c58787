// The data the presentation window shows, one slide at a time: the table grid's data, the chart,
// the rich text of a text slide, and the slide list. The presentation model fills and reads them
// (SlideContent.h); the window draws them. No widget is here, so the model runs without a window.
#pragma once

#include <memory>

class ChartModel;
class GridStore;
class RichText;

class SlideViews {
public:
    SlideViews();
    ~SlideViews();
    SlideViews(const SlideViews&) = delete;
    SlideViews& operator=(const SlideViews&) = delete;

    // The table of a table slide: row 0 and column 0 are the grid's headers, the slide's text
    // starts at row 1, column 1.
    GridStore& table() { return *mTable; }
    // The chart of a chart slide.
    ChartModel& chart() { return *mChart; }
    // The rich text of a text slide.
    RichText& text() { return *mText; }
    // The slide list: row r (from 0) shows slide r + 1 in column 0, the number of the kind's
    // picture (ImageList1: 2 table, 3 chart, 1 text) kept as the data of that cell; the rows the
    // user marked are the selected rows.
    GridStore& titles() { return *mTitles; }

    // How the window lays out the table: whether the user may type into its cells, and whether
    // its columns from 1 on fit their texts (a table computed from a question, whose first cell
    // is bold).
    bool tableEditable = false;
    bool tableFitColumns = false;

private:
    std::unique_ptr<GridStore> mTable;
    std::unique_ptr<ChartModel> mChart;
    std::unique_ptr<RichText> mText;
    std::unique_ptr<GridStore> mTitles;
};
