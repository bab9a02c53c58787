// What the presentation model asks of the window that shows a presentation: its presentation's
// index, showing the view of a slide's kind, redrawing the current slide, and the things only a
// window can do (the table grid's selection and the clipboard, the chart's picture on the
// clipboard, the data-sheet dialog, the slide list's focus). The presentation window implements
// it; tests implement it with a fake. The data the views show (SlideViews.h) are not here: the
// model changes them itself.
#pragma once

#include "reports/ChartModel.h"

#include <QString>
#include <cstdint>
#include <optional>

class PresentationView {
public:
    virtual ~PresentationView() = default;

    // The index of the window's presentation in the registry; 0 while it has none.
    virtual int16_t Ca_GetPresentationIndex() const = 0;
    // Gives the window the index of the presentation made for it.
    virtual void Ca_SetPresentationIndex(int16_t index) = 0;
    // Shows the view of the kind (0 table, 1 chart, 2 text) and hides the others; 4 shows the
    // slide list alone.
    virtual void UpdateVisibleSlide(int16_t kind) = 0;
    // Redraws the current slide from its template code (recalculating it when the window's
    // survey is to be read again).
    virtual void Af_Refresh() = 0;

    // The table grid's edit commands on the grid's selection, through the clipboard.
    virtual void tableEditCopy() = 0;
    virtual void tableEditCut() = 0;
    virtual void tableEditPaste() = 0;
    // Puts the chart's picture on the clipboard.
    virtual void copyChartPicture(const ChartModel& chart) = 0;
    // Shows the data-sheet dialog with the caption over the data text (lines separated by CR LF,
    // cells by tabs, the first line the series legends) and gives the text as the user left it
    // after OK, or no value after Cancel.
    virtual std::optional<QString> editDatasheet(const QString& caption, const QString& data) = 0;
    // Gives the slide list the keyboard focus.
    virtual void focusSlideList() = 0;
    // The views now hold slide `slide` (its row marked in the slide list's data): the window
    // shows that slide's view and names it in its list, so that what the user sees and types
    // into is the slide the list names. A view without a window has nothing to follow.
    virtual void slideLoaded(int16_t slide) { (void)slide; }
};
