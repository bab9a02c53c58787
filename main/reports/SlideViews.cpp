/*
 * Creates the views with their starting sizes: a table with one cell besides its headers, and a
 * slide list without rows.
 */
#include "reports/SlideViews.h"

#include "host/GridStore.h"
#include "reports/ChartModel.h"
#include "richtext/RichText.h"

SlideViews::SlideViews()
    : mTable(std::make_unique<GridStore>())
    , mChart(std::make_unique<ChartModel>())
    , mText(std::make_unique<RichText>())
    , mTitles(std::make_unique<GridStore>())
{
    mTable->resize(2, 2);
    mTable->setFixedRows(1);
    mTable->setFixedCols(1);
    mTitles->resize(0, 1);
}

// Defined here because unique_ptr needs the complete types to destroy them.
SlideViews::~SlideViews() = default;
