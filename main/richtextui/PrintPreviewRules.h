// The print preview's rules without its window: where the page picture goes in the view and how
// far the view scrolls, the zoom list with its fitted entries, which tools are enabled, and the
// page typed into the page box. Lengths are twips; counts and ranges are full integers, so a
// long document or a page far larger than the view previews like any other.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace PrintPreviewRules {

// What the layout starts from: the window's inside, the bars around the view and the page.
struct LayoutInput {
    int innerWidth = 0;
    int innerHeight = 0;
    int toolbarHeight = 0;
    int scrollBarThickness = 0; // of both scroll bars
    int zoom = 100; // percent
    int pageWidth = 0;
    int pageHeight = 0;
};

// One scroll bar's range: maximum 0 means no scrolling.
struct ScrollRange {
    int maximum = 0;
    int smallStep = 0;
    int largeStep = 0;
};

struct Layout {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    ScrollRange vertical;
    ScrollRange horizontal;
    // The picture's place in the view (before scrolling): centred, negative when wider.
    int pictureLeft = 0;
    int pictureTop = 0;
};

Layout layout(const LayoutInput& in);

// The zoom list in its order, and the index each opening selects ("100%").
QStringList zoomEntries();
inline constexpr int kDefaultZoomIndex = 3;
inline constexpr int kPageWidthIndex = 8;
inline constexpr int kWholePageIndex = 9;

// The zoom of a list entry: the percentage it names, or the fitted one for "Page Width" (90 %
// of the view's width) and "Whole Page" (the whole page in the view). At least 1.
int zoomOf(int index, int viewWidth, int viewHeight, int pageWidth, int pageHeight);

struct ToolStates {
    bool firstPage = false, previousPage = false, nextPage = false, lastPage = false;
    bool zoomOut = false, zoomIn = false;
    QString pageText;
    QString pageCountCaption;
};
ToolStates toolStates(int currentPage, int pageCount, int zoomIndex);

// The page typed into the page box when it is a whole number from 1 to the page count.
std::optional<int> typedPage(const QString& text, int pageCount);

// After a page setup: the current page lowered until it is a page of the document.
int pageAfterSetup(int currentPage, int pageCount);

} // namespace PrintPreviewRules
