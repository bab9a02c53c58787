/*
 * Computes the print preview's geometry and control states from plain numbers, keeping no state.
 * layout first sizes the picture from the zoom and the view from the window, then derives scroll
 * ranges and picture position from those sizes. zoomOf needs the view size that layout returns,
 * and its result is the zoom for the next layout.
 */
#include "richtextui/PrintPreviewRules.h"
#include "host/Runtime.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace PrintPreviewRules {

namespace {

// The frame the layout keeps to the right of the view.
constexpr int kRightGap = 60;
// A page at most this much longer than the view is not worth scrolling.
constexpr int kScrollSlack = 50;

// Clamps before the cast, because converting a double outside the range of int is undefined.
int nearest(double value)
{
    return int(std::clamp(Rt::roundHalfEven(value), double(INT_MIN), double(INT_MAX)));
}

// In a view of 5000, a picture of 5050 does not scroll, while one of 5051 gets a maximum of 51.
ScrollRange rangeOf(int view, int picture)
{
    ScrollRange r;
    if (int64_t(view) + kScrollSlack >= picture || picture <= 0)
        return r;
    r.maximum = picture - view;
    r.smallStep = nearest(double(view) / picture * r.maximum);
    r.largeStep = nearest(r.maximum * 0.02);
    return r;
}

} // namespace

Layout layout(const LayoutInput& in)
{
    Layout out;
    out.pictureWidth = nearest(in.zoom / 100.0 * in.pageWidth);
    out.pictureHeight = nearest(in.zoom / 100.0 * in.pageHeight);
    // The bar's thickness comes off whether or not a bar is needed, so the view's size does not
    // depend on the ranges computed from it.
    const int w = nearest(double(in.innerWidth) - kRightGap - in.scrollBarThickness);
    out.viewWidth = w < 1 ? 0 : w;
    const int h = nearest(double(in.innerHeight) - in.toolbarHeight - in.scrollBarThickness);
    out.viewHeight = h < 1 ? 0 : h;
    out.vertical = rangeOf(out.viewHeight, out.pictureHeight);
    out.horizontal = rangeOf(out.viewWidth, out.pictureWidth);
    out.pictureLeft = nearest((double(out.viewWidth) - out.pictureWidth) / 2);
    out.pictureTop
        = out.pictureHeight >= out.viewHeight ? 0 : nearest((double(out.viewHeight) - out.pictureHeight) / 2);
    return out;
}

QStringList zoomEntries()
{
    return { QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
        QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%"),
        QStringLiteral("Page Width"), QStringLiteral("Whole Page") };
}

int zoomOf(int index, int viewWidth, int viewHeight, int pageWidth, int pageHeight)
{
    const QStringList entries = zoomEntries();
    double zoom = 100;
    if (index == kPageWidthIndex) {
        // A view of 9000 and a page of 12240 give 66.17, cut to 66 below.
        zoom = pageWidth > 0 ? double(viewWidth) / pageWidth * 100 * 0.9 : 100;
    } else if (index == kWholePageIndex) {
        const double byWidth = pageWidth > 0 ? double(viewWidth) / pageWidth * 100 : 100;
        const double byHeight = pageHeight > 0 ? double(viewHeight) / pageHeight * 100 : 100;
        zoom = std::min(byWidth, byHeight);
    } else if (index >= 0 && index < entries.size()) {
        QString text = entries.at(index);
        zoom = text.remove(u'%').toInt();
    }
    // Cutting the fraction rather than rounding keeps a fitted page from growing past the view.
    return std::max(int(zoom), 1);
}

ToolStates toolStates(int currentPage, int pageCount, int zoomIndex)
{
    ToolStates t;
    t.firstPage = t.previousPage = currentPage != 1;
    t.nextPage = t.lastPage = currentPage != pageCount;
    // Entries 0 to 7 are the percentages, largest first, so zooming in stops at 0 and zooming out
    // at 7. On the two fitted entries both tools are off.
    t.zoomOut = zoomIndex < 7;
    t.zoomIn = zoomIndex >= 1 && zoomIndex <= 7;
    t.pageText = QString::number(currentPage);
    t.pageCountCaption = QStringLiteral("of ") + QString::number(pageCount);
    return t;
}

std::optional<int> typedPage(const QString& text, int pageCount)
{
    if (!Rt::isNumeric(text))
        return std::nullopt;
    // A fraction is dropped before the range test: 2.7 gives page 2, 0.5 gives none.
    const double whole = std::trunc(Rt::valUnbounded(text)); // beyond the range of numbers: no page
    if (!(whole >= 1 && whole <= pageCount))
        return std::nullopt;
    return int(whole);
}

int pageAfterSetup(int currentPage, int pageCount)
{
    while (pageCount < currentPage)
        --currentPage;
    // A page count of 0 still yields page 1.
    return std::max(currentPage, 1);
}

} // namespace PrintPreviewRules
